// The base UI's symbols whose behaviour is an editor component: the start-up registers them once,
// before the base UI's module file is read, so that the library makes each as its class.
#pragma once

namespace components {

/// Registers every component class under its symbol's name (again: no harm).
void RegisterComponentClasses();

}  // namespace components
