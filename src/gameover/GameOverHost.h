// The seams of the result window: how it sends a command, opens another window and shows a
// message. The defaults go through the core; tests put recorders in.
#pragma once

#include <functional>
#include <string>

#include "runtime/codec/XmlAttributes.h"
#include "runtime/value/Value.h"

namespace gameover {

struct GameOverHost {
  /// Sends a command with its attributes; `onresult`, when given, gets the result code.
  std::function<void(const std::string& command, const rt::XmlAttributes& attributes,
                     std::function<void(int)> onresult)>
      send_command;
  /// Opens a window by its qualified name with the properties record.
  std::function<void(const std::string& window, const rt::Value& properties)> open_window;
  std::function<void(const std::string& title, const std::string& text)> show_message;

  static GameOverHost& Current();
  static void Reset();
};

}  // namespace gameover
