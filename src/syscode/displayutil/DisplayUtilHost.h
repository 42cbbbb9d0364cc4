// What the display helpers and the listener registry of Util need of the rest of the core: the
// stage size and root clip of the display mirroring, the module registry's classes and root
// clips, the hosting page's script bridge and the address that relative requests start from.
// Each part installs its answers when it starts; until then there is no module, no page and
// a stage of the default window size.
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
  static constexpr int DEFAULT_STAGE_WIDTH = 800;
  static constexpr int DEFAULT_STAGE_HEIGHT = 480;

  /// The stage size of the display mirroring.
  std::function<int()> stage_width = [] { return DEFAULT_STAGE_WIDTH; };
  std::function<int()> stage_height = [] { return DEFAULT_STAGE_HEIGHT; };
  /// The mirroring's root clip; null while there is none.
  std::function<std::shared_ptr<rt::Container>()> root = [] { return std::shared_ptr<rt::Container>(); };
  /// Tells the mirroring that an object now shows in a solid colour.
  std::function<void(rt::DisplayObject&, uint32_t colour)> mirror_color = [](rt::DisplayObject&, uint32_t) {};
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

  /// The hosting page's script bridge; empty where there is none. Optional: only a build that
  /// runs inside a web page has a page to call, and this program has none, so page calls of
  /// the browser's path are traced as unavailable.
  std::function<rt::Value(const std::string& name, const rt::Value& args)> page_bridge;
  /// Where relative request addresses start; the default is the web base address.
  std::function<std::string()> request_base;

  /// The one host of the program, changed in place.
  static DisplayUtilHost& Current();
  /// Back to the defaults above.
  static void Reset();
};

}  // namespace syscode
