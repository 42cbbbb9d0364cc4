// The seams of the result window: how it opens another window and shows a message. The defaults
// go through the core's window manager and dialogs; the result window's tests note what would
// open instead, since a test has neither the bank's window nor the base UI's dialogs.
#pragma once

#include <functional>
#include <string>

#include "runtime/value/Value.h"

namespace gameover {

struct GameOverHost {
  /// Opens a window by its qualified name with the properties record.
  std::function<void(const std::string& window, const rt::Value& properties)> open_window;
  std::function<void(const std::string& title, const std::string& text)> show_message;

  static GameOverHost& Current();
  static void Reset();
};

}  // namespace gameover
