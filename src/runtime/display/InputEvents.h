// The events that carry the player's input into the display tree: pointer, keys and text.
// The window turns device input into these; text fields, buttons and the game consume them.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/display/Event.h"

namespace rt {

namespace events {
inline constexpr const char* MOUSE_DOWN = "mouseDown";  ///< bubbles
inline constexpr const char* MOUSE_UP = "mouseUp";      ///< bubbles
inline constexpr const char* MOUSE_MOVE = "mouseMove";  ///< bubbles
inline constexpr const char* CLICK = "click";           ///< bubbles; down and up on the same object
inline constexpr const char* MOUSE_WHEEL = "mouseWheel";
inline constexpr const char* MOUSE_OVER = "mouseOver";
inline constexpr const char* MOUSE_OUT = "mouseOut";
inline constexpr const char* KEY_DOWN = "keyDown";  ///< bubbles, to the focus (or the stage)
inline constexpr const char* KEY_UP = "keyUp";
/// Text about to be typed into a field; cancelable: preventing it keeps the text out.
inline constexpr const char* TEXT_INPUT = "textInput";
inline constexpr const char* FOCUS_IN = "focusIn";
inline constexpr const char* FOCUS_OUT = "focusOut";
inline constexpr const char* SCROLL = "scroll";
}  // namespace events

class MouseEvent : public Event {
 public:
  MouseEvent(std::string type, double stage_x, double stage_y, bool button_down, bool bubbles = true)
      : Event(std::move(type), bubbles), stageX(stage_x), stageY(stage_y), buttonDown(button_down) {}
  double stageX, stageY;
  double localX = 0, localY = 0;  ///< in the current target's space, set at dispatch
  bool buttonDown;
  int delta = 0;  ///< wheel steps, positive away from the player
  bool shift = false, ctrl = false, alt = false;
};

/// Keys that the game and text editing need by name; letters and digits come as their
/// lower-case character code.
enum class Key : uint32_t {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Enter = 13,
  Escape = 27,
  Space = 32,
  Delete = 127,
  Left = 0x100,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
  Back,  ///< the device's back key (Escape on the desktop)
  Menu,
  Search,
};

class KeyboardEvent : public Event {
 public:
  KeyboardEvent(std::string type, Key key, uint32_t code = 0)
      : Event(std::move(type), true, true), key(key), keyCode(code ? code : static_cast<uint32_t>(key)) {}
  Key key;
  uint32_t keyCode;  ///< the key as a code: a Key value, or a character code for other keys
  bool shift = false, ctrl = false, alt = false;
  bool repeat = false;
};

class TextEvent : public Event {
 public:
  TextEvent(std::string type, std::string text) : Event(std::move(type), true, true), text(std::move(text)) {}
  std::string text;  ///< UTF-8
};

/// Text being composed by an input method, before it is committed as a TEXT_INPUT.
class CompositionEvent : public Event {
 public:
  CompositionEvent(std::string text, int cursor) : Event("composition", false), text(std::move(text)), cursor(cursor) {}
  std::string text;
  int cursor;  ///< in characters
};

}  // namespace rt
