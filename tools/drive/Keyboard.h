// The driver's keyboard: keys and typed text sent into the window as SDL's own key and text
// events, so that they reach the focused input field and the back key through the real input
// route.
#pragma once

#include <string>
#include <string_view>

namespace rt {
class Window;
}

namespace drive {

class Keyboard {
 public:
  /// The named keys a script may press, besides single letters and digits; "Ctrl+a" holds
  /// Ctrl with the key.
  static constexpr const char* NAMES =
      "Enter, Escape, Back, Tab, Backspace, Delete, Left, Right, Up, Down, Home, End, PageUp, PageDown, Space, Menu, "
      "or a letter or digit, each after any of Ctrl+, Shift+ and Alt+";

  static bool Known(std::string_view name);

  /// Sends the window one key going down or up; the name must be `Known`.
  static void Key(rt::Window& window, std::string_view name, bool down);
  /// Sends the text as typed text events, in pieces that SDL's event can hold.
  static void Type(rt::Window& window, std::string_view text);
};

}  // namespace drive
