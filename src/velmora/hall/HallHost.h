// What the waiting hall, the pick and the score boxes need of the rest of the client and cannot
// name directly: the server command route and the sounds. Start-up leaves the defaults, which go
// to the game-server session and the sound manager; tests put their own answers in place.
#pragma once

#include <functional>
#include <string>

#include "runtime/codec/XmlAttributes.h"
#include "syscode/comm/CommCommand.h"

namespace velmora {

struct HallHost {
  /// Queues a server command with its attribute text; `onresult` may be empty.
  std::function<void(const std::string& command, const rt::XmlAttributes& attributes, syscode::CommResult onresult)>
      send_command;
  std::function<void(const std::string& name)> play_effect;
  std::function<void(const std::string& name)> play_music;
  std::function<void(const std::string& name)> stop_music;
  /// Hides the in-game chat window, where the match screen has one.
  std::function<void()> hide_chat;

  /// The one host of the program, changed in place.
  static HallHost& Current();
  /// Back to the defaults.
  static void Reset();
  /// Shortcuts of the current host.
  static void Send(const std::string& command, const rt::XmlAttributes& attributes = {},
                   syscode::CommResult onresult = {});
  static void Effect(const std::string& name) { Current().play_effect(name); }
};

}  // namespace velmora
