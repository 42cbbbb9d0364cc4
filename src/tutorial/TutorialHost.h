// What the tutorials need of the rest of the client, as replaceable hooks: opening windows,
// sending a command, the avatar window of the settings and the village screen. The defaults
// reach the window manager, the server link and the core's shared state; tests replace them.
#pragma once

#include <functional>
#include <string>

#include "runtime/codec/XmlAttributes.h"

namespace tutorial {

struct TutorialHost {
  /// Asks the window manager for a window with an empty properties record.
  std::function<void(const std::string& window)> open;
  /// Opens the avatar window with `callback` as its completion; with `withdefinition` its
  /// properties also carry the player's avatar definition.
  std::function<void(const std::function<void()>& callback, bool withdefinition)> open_avatar;
  /// Opens the avatar window with only its completion.
  std::function<void(const std::function<void()>& callback)> open_avatar_then;
  /// Whether this build has the avatar window.
  std::function<bool()> avatar_window_available;
  /// Sends a command with its attribute text.
  std::function<void(const std::string& command, const rt::XmlAttributes& attributes)> send;
  /// Whether the village screen is shown, and whether its last level-up brought a new farm (1).
  std::function<bool()> village_open;
  std::function<int()> last_farm_state;
  /// Asks the village to draw its buildings again at its next chance.
  std::function<void()> village_redraw;

  /// The one host of the program, changed in place.
  static TutorialHost& Current();
  /// Back to the defaults.
  static void Reset();
};

}  // namespace tutorial
