// The seams of the chat lists: how they send a command, label and arm a button of a row, and
// open or replace a window. Each hook has a working default over the core; the base UI may put
// its own button handling in, and tests put recorders in.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/codec/XmlAttributes.h"
#include "runtime/value/Value.h"
#include "syscode/imitation/TouchEvent.h"

namespace rt {
class DisplayObject;
}

namespace syscode {

struct ChatHost {
  /// Sends a command with its attributes; the callback, when given, receives the result code.
  std::function<void(const std::string& command, const rt::XmlAttributes& attributes,
                     std::function<void(int)> onresult)>
      send_command;
  /// Makes a click on the object run the handler (replacing the one before).
  std::function<void(rt::DisplayObject& object, TouchFunction onclick)> add_click;
  /// Writes the caption into the button and makes a click on it run the handler (replacing the
  /// one before).
  std::function<void(rt::DisplayObject& button, const std::string& caption, TouchFunction onclick)> set_button;
  /// Opens a window by its qualified name with the properties record.
  std::function<void(const std::string& window, const rt::Value& properties)> open_window;
  /// True while a window is shown.
  std::function<bool()> window_shown;
  /// Puts a window in place of the one shown (nothing shown: opens it).
  std::function<void(const std::string& window, const rt::Value& properties)> replace_window;

  static ChatHost& Current();
  /// Back to the defaults.
  static void Reset();
};

}  // namespace syscode
