// The wiring that every chat panel of the game shares: the send button, an input field that
// sends on Return, the lines of a chat buffer under their mask, the scroll bar and the mouse
// wheel. The chat window of a match and the chat page of the result window each hold one and
// tell it what to do when the player sends or scrolls.
//
// The panel's layout has `INPUT` (or an input of another name), `BTNSEND`, `MASK`, `MESSAGES` (the chat layout of the
// buffer) and `SCROLLBAR`; a missing part is left out.
#pragma once

#include <functional>
#include <memory>

#include "syscode/util/Util.h"

namespace rt {
class Container;
class Event;
class TextField;
}  // namespace rt

namespace syscode {
class ChatBuffer;
}

namespace uibase {

class ChatPanel {
 public:
  static constexpr const char* SEND_ICON = "PLAY";
  /// The input field's name where the layout does not give another.
  static constexpr const char* INPUT = "INPUT";
  /// One arrow click of the scroll bar moves the lines this many units.
  static constexpr double SCROLL_STEP = 22;

  /// What the panel's owner does. Bind each to the owner (`rt::Bind`): the panel may outlive it.
  struct Handlers {
    /// The send button was tapped or Return typed in the input field.
    std::function<void()> send;
    /// The scroll bar moved to a list position.
    std::function<void(double position)> scroll;
    /// The mouse wheel turned anywhere on the stage.
    std::function<void(rt::Event& event)> wheel;
  };

  ChatPanel() = default;
  ChatPanel(const ChatPanel&) = delete;
  ChatPanel& operator=(const ChatPanel&) = delete;

  /// Hides the row prototype, makes `INPUT` a multi-line chat input, sets the scroll bar up for
  /// the buffer's lines and masks the lines; the stage listeners stay until `Unwire`.
  void Wire(rt::Container& panel, const syscode::ChatBuffer& buffer, Handlers handlers, const char* input = INPUT);
  /// Removes the stage listeners (the owner calls it when it goes); the children keep their
  /// handlers.
  void Unwire();

  /// The height of the panel's `MASK`, 0 without one.
  static double MaskHeight(const rt::Container& panel);
  /// The panel's input field; null without one.
  static std::shared_ptr<rt::TextField> Input(const rt::Container& panel, const char* name = INPUT);
  /// Shows the scroll bar while the lines overflow the mask and, unless it is being dragged,
  /// puts its thumb at the buffer's top.
  static void UpdateScrollBar(rt::Container& panel, const syscode::ChatBuffer& buffer);
  /// Whether the buffer's view stands within `lines` of its default line heights of the end.
  static bool NearEnd(const rt::Container& panel, const syscode::ChatBuffer& buffer, double lines);
  /// Puts the view at the end of the lines, `slack` units past the last, and the scroll bar with
  /// it; the owner draws the lines again.
  static void ScrollToEnd(rt::Container& panel, syscode::ChatBuffer& buffer, double slack);

 private:
  syscode::Util::EventHandler textlistener_;
  syscode::Util::EventHandler wheellistener_;
};

}  // namespace uibase
