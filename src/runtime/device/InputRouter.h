// Carries the player's pointer, keys and text from SDL's events into the display tree of a
// stage: pointer events to the topmost object that takes the pointer, keys to the stage's focus,
// typed and composed text to the focused input field, whose taps also give it the focus.
// Pointer events carry their local point in the target's own space.
#pragma once

#include <memory>
#include <optional>

#include "runtime/display/Geometry.h"
#include "runtime/display/InputEvents.h"

union SDL_Event;

namespace rt {

class DisplayObject;
class Stage;
class TextField;

class InputRouter {
 public:
  /// Routes into `stage`, which must outlive the router.
  explicit InputRouter(Stage& stage);
  ~InputRouter();
  InputRouter(const InputRouter&) = delete;
  InputRouter& operator=(const InputRouter&) = delete;

  /// Handles one event of SDL; false when it carries no input.
  bool Handle(const SDL_Event& event);
  /// Once a frame: follows focus changes made in code (text input on or off, the input method's
  /// place at the caret) and sends over and out when the tree moved under a still pointer.
  void Frame();
  /// The pointer left the window: whatever it was over gets its out.
  void PointerLeft();

  /// The object that takes the pointer at a stage point: the topmost visible, mouse-enabled
  /// object drawn there, or the container that keeps its children's input (mouse children off,
  /// button mode); the stage when nothing is there. Shapes and bitmaps hand the pointer to
  /// their container.
  static std::shared_ptr<DisplayObject> TargetAt(Stage& stage, Point point);

  /// Where the pointer was at the last pointer event, in stage pixels; none before the first.
  std::optional<Point> Pointer() const { return pointer_; }
  /// The object under the pointer at the last pointer event, or null.
  std::shared_ptr<DisplayObject> Hovered() const { return hovered_.lock(); }
  /// The input field that has the keys, or null.
  std::shared_ptr<TextField> FocusedField() const { return field_.lock(); }

 private:
  struct Modifiers {
    bool shift = false, ctrl = false, alt = false;
  };
  void PointerDown(Point p, Modifiers mods);
  void PointerMove(Point p, bool button_down, Modifiers mods);
  void PointerUp(Point p, Modifiers mods);
  void Wheel(int delta, Modifiers mods);
  void KeyEvent(const SDL_Event& event);
  void TextInput(const char* utf8);
  /// Tab: the keys go to the next input field on the stage (the one before with Shift), in the
  /// order of the form's rows, and its text is selected for typing over.
  void FocusNextField(bool backwards);
  void Composition(const char* utf8, int cursor);

  /// Sends a pointer event of `type` to `target`, its local point in the target's space.
  void SendPointer(DisplayObject& target, const char* type, Point p, bool button_down, Modifiers mods,
                   bool bubbles = true, int delta = 0);
  void Hover(const std::shared_ptr<DisplayObject>& target, Point p, bool button_down, Modifiers mods);
  void FocusOnPress(const std::shared_ptr<DisplayObject>& target);
  void SyncFocus();
  void PlaceInputMethod(TextField& field);
  /// The hand over buttons, the arrow elsewhere.
  void ShowCursorFor(const DisplayObject* target);

  Stage& stage_;
  std::weak_ptr<DisplayObject> hovered_;
  std::weak_ptr<DisplayObject> pressed_;
  std::weak_ptr<TextField> field_;
  std::optional<Point> pointer_;
  bool button_down_ = false;
  /// Where the frame's last look under the still pointer was taken, and the stage's change mark
  /// then: while neither moves, what lies under the pointer is the same.
  struct Look {
    Point at;
    uint64_t tree = 0;
  };
  std::optional<Look> looked_;
  Rect input_method_place_;
  bool hand_ = false;
};

}  // namespace rt
