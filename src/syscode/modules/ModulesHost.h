// What the module registry needs of subsystems that start after it: the window manager's
// overlay layer and the base UI's wait art for the module wait overlay, the stage size to
// centre it, the display mirroring to announce it, and the notification bar that it hides.
// Until they are installed the overlay is not shown.
#pragma once

#include <functional>
#include <memory>

#include "runtime/display/Clip.h"

namespace rt {
class Clip;
class Container;
class Loop;
}  // namespace rt

namespace syscode {

struct ModulesHost {
  /// The loop that a failed batch raises its error on; null raises nowhere but the debug output.
  rt::Loop* loop = nullptr;
  /// The window manager's overlay layer; null while there is none. Not owned.
  std::function<rt::Container*()> overlaymc = [] { return static_cast<rt::Container*>(nullptr); };
  /// Makes the base UI's wait overlay (children `BOOK` and `PROGRESS` with its fill `BAR`);
  /// null while the base UI is not loaded.
  std::function<std::shared_ptr<rt::Clip>()> make_wait = [] { return std::shared_ptr<rt::Clip>(); };
  std::function<double()> stage_width = [] { return 0.0; };
  std::function<double()> stage_height = [] { return 0.0; };
  /// Shows a frame of a clip and tells the display mirroring, which does not follow frame
  /// changes by itself.
  std::function<void(rt::Clip& clip, int frame)> goto_frame = [](rt::Clip& clip, int frame) {
    clip.GotoAndStop(frame);
  };
  /// Tells the display mirroring that a layer's children changed.
  std::function<void(rt::Container& layer)> collect_children_all = [](rt::Container&) {};
  /// Whether the notification bar has been created, and its two calls.
  std::function<bool()> notifications_created = [] { return false; };
  std::function<void()> notifications_hide = [] {};
  std::function<void()> notifications_window_change = [] {};

  /// The one host of the program, changed in place.
  static ModulesHost& Current();
  /// Back to the defaults above.
  static void Reset();
};

}  // namespace syscode
