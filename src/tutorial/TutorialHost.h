// The windows that the tutorials open, as replaceable hooks: the defaults ask the window manager,
// and the tutorials' tests note what would open instead, since a test has neither those windows
// nor the settings module's avatar window.
#pragma once

#include <functional>
#include <string>

namespace tutorial {

struct TutorialHost {
  /// Asks the window manager for a window with an empty properties record.
  std::function<void(const std::string& window)> open;
  /// Opens the avatar window with `callback` as its completion; with `withdefinition` its
  /// properties also carry the player's avatar definition.
  std::function<void(const std::function<void()>& callback, bool withdefinition)> open_avatar;
  /// Whether this build has the avatar window.
  std::function<bool()> avatar_window_available;

  /// The one host of the program, changed in place.
  static TutorialHost& Current();
  /// Back to the defaults.
  static void Reset();
};

}  // namespace tutorial
