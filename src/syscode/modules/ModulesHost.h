// What the module registry needs of subsystems that start after it: the window manager's
// overlay layer and the base UI's wait art for the module wait overlay, and the notification
// bar that it hides. The stage's size and the announcements to the mirroring go through
// `MirrorApi`. Until they are installed the overlay is not shown.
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
