// The base UI's symbols whose behaviour is one of the widgets: the start-up registers them once,
// before the base UI's module file is read, so that the library makes each as its class.
#pragma once

namespace uibase {

/// Registers every widget class under the names of the symbols built on it (again: no harm).
void RegisterWidgetClasses();

}  // namespace uibase
