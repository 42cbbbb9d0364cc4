// What the display helpers and the listener registry of Util need of the rest of the core: the
// module registry's classes and root clips and the skins' colour variables. The stage and the
// mirroring they reach through `MirrorApi`, and relative requests start from the web back end's
// address. Each part installs its answers when it starts; until then there is no module.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/value/Value.h"

namespace rt {
class Container;
class DisplayObject;
}  // namespace rt

namespace syscode {

struct DisplayUtilHost {
  /// A new instance of a module's class; null while the module is not loaded or lacks it.
  std::function<std::shared_ptr<rt::DisplayObject>(const std::string& module, const std::string& name)> new_instance =
      [](const std::string&, const std::string&) { return std::shared_ptr<rt::DisplayObject>(); };
  /// A module's root clip; null while it is not loaded.
  std::function<std::shared_ptr<rt::Container>(const std::string& module)> module_root = [](const std::string&) {
    return std::shared_ptr<rt::Container>();
  };
  /// True for a clip that is the root clip of its own module file.
  std::function<bool(const rt::DisplayObject&)> is_module_root = [](const rt::DisplayObject&) { return false; };
  /// The skin colour variables of a loaded skin module by name; absent for none.
  std::function<rt::Value(const std::string& module, const std::string& variable)> skin_variable =
      [](const std::string&, const std::string&) { return rt::Value(); };

  /// The one host of the program, changed in place.
  static DisplayUtilHost& Current();
  /// Back to the defaults above.
  static void Reset();
};

}  // namespace syscode
