// The sounds of the waiting hall, the pick and the score boxes. Start-up leaves the defaults,
// which go to the sound manager; the hall's tests listen to the music through them, since the
// sound manager reports only what a loaded sound plays.
#pragma once

#include <functional>
#include <string>

namespace velmora {

struct HallHost {
  std::function<void(const std::string& name)> play_effect;
  std::function<void(const std::string& name)> play_music;
  std::function<void(const std::string& name)> stop_music;

  /// The one host of the program, changed in place.
  static HallHost& Current();
  /// Back to the defaults.
  static void Reset();
  /// A shortcut of the current host.
  static void Effect(const std::string& name) { Current().play_effect(name); }
};

}  // namespace velmora
