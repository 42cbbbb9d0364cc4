#include "runtime/device/InputRouter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"

namespace rt {

namespace {

/// What lies under the pointer in one subtree: whether anything is drawn there, and who takes
/// the pointer (null when the drawing belongs to a container that has to decide).
struct Probe {
  std::shared_ptr<DisplayObject> target;
  bool hit = false;
};

/// Shapes and bitmaps never take the pointer themselves: their container does.
bool Interactive(const DisplayObject& object) {
  return !dynamic_cast<const Shape*>(&object) && !dynamic_cast<const Bitmap*>(&object);
}

bool KeepsChildrensInput(const Container& container) {
  if (!container.MouseChildren()) return true;
  const auto* sprite = dynamic_cast<const Sprite*>(&container);
  return sprite && sprite->ButtonMode();
}

Probe Taker(const std::shared_ptr<DisplayObject>& object) {
  if (object->MouseEnabled()) return {object, true};
  return {};  // a mouse-disabled object lets the pointer through to what lies below
}

/// `local` is the point in `object`'s own space, `global` in the stage's drawing space. A
/// subtree that the stage's last measure puts away from the point is passed over unprobed.
Probe ProbeAt(const Stage& stage, const std::shared_ptr<DisplayObject>& object, Point global, Point local) {
  if (!object->Visible() || object->IsMask()) return {};
  if (stage.PaintsNothingAt(*object, local)) return {};
  if (const auto& mask = object->Mask(); mask && !mask->HitTestPoint(global.x, global.y, true)) return {};
  if (auto* container = dynamic_cast<Container*>(object.get())) {
    const auto& children = container->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      Probe below = ProbeAt(stage, *it, global, (*it)->GetMatrix().Inverted().Apply(local));
      if (!below.hit) continue;
      if (KeepsChildrensInput(*container)) return Taker(object);
      if (below.target) return below;
      if (object->MouseEnabled()) return {object, true};
    }
  }
  if (!object->ContentHit(local)) return {};
  if (!Interactive(*object)) return {nullptr, true};
  return Taker(object);
}

/// Rows of a form closer than this count as one row for the order of Tab.
constexpr double TAB_ROW_PIXELS = 8;

/// Every visible, editable input field below `object`, in the order of the tree.
void CollectInputFields(DisplayObject& object, std::vector<std::shared_ptr<TextField>>& into) {
  if (!object.Visible()) return;
  if (auto* field = dynamic_cast<TextField*>(&object)) {
    if (field->Type() == TextType::Input && field->MouseEnabled()) into.push_back(field->SharedAs<TextField>());
    return;
  }
  if (auto* container = dynamic_cast<Container*>(&object))
    for (const auto& child : container->Children()) CollectInputFields(*child, into);
}

/// The character a key stands for, as key events carry it; the number pad's digits are digits.
uint32_t CharacterCodeOf(SDL_Keycode code, Key key) {
  if (code >= SDLK_KP_1 && code <= SDLK_KP_9) return uint32_t('1' + (code - SDLK_KP_1));
  if (code == SDLK_KP_0) return '0';
  return key == Key::None && code < 0x110000 ? uint32_t(code) : 0;
}

/// The digit that a key of the top row types where the layout puts signs there and the digits
/// under Shift or Caps Lock (the French layout); 0 for any other key.
uint32_t ShiftedDigitOf(const SDL_Keysym& sym) {
  if (sym.sym >= '0' && sym.sym <= '9') return 0;
  if (sym.scancode < SDL_SCANCODE_1 || sym.scancode > SDL_SCANCODE_0 || !(sym.mod & (KMOD_SHIFT | KMOD_CAPS))) return 0;
  return sym.scancode == SDL_SCANCODE_0 ? '0' : uint32_t('1' + (sym.scancode - SDL_SCANCODE_1));
}

Key KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Back;  // Escape is the back key
    case SDLK_SPACE: return Key::Space;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_MENU: return Key::Menu;
    case SDLK_AC_SEARCH: return Key::Search;
    case SDLK_KP_BACKSPACE: return Key::Backspace;
    default: break;
  }
  // Letters, digits and signs come as their (lower-case) character.
  if (code > 32 && code < 127) return static_cast<Key>(code);
  return Key::None;
}

bool ReachesField(std::string_view type) {
  return type == events::MOUSE_DOWN || type == events::MOUSE_MOVE || type == events::MOUSE_UP ||
         type == events::MOUSE_WHEEL;
}

/// The input field that `object` is, or null.
std::shared_ptr<TextField> AsInputField(const std::shared_ptr<DisplayObject>& object) {
  auto field = std::dynamic_pointer_cast<TextField>(object);
  return field && field->Type() == TextType::Input ? field : nullptr;
}

}  // namespace

InputRouter::InputRouter(Stage& stage) : stage_(stage) {
  // Text input runs only while an input field has the focus, so that no input method pops up
  // over the game.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

InputRouter::~InputRouter() {
  if (auto field = field_.lock()) field->SetFocused(false);
}

std::shared_ptr<DisplayObject> InputRouter::TargetAt(Stage& stage, Point point) {
  auto self = stage.SharedAs<Stage>();
  if (!self) return nullptr;
  const Probe probe = ProbeAt(stage, self, point, self->GetMatrix().Inverted().Apply(point));
  return probe.target ? probe.target : self;
}

bool InputRouter::Handle(const SDL_Event& event) {
  const SDL_Keymod state = SDL_GetModState();
  const Modifiers mods{(state & KMOD_SHIFT) != 0, (state & KMOD_CTRL) != 0, (state & KMOD_ALT) != 0};
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) PointerDown({double(event.button.x), double(event.button.y)}, mods);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) PointerUp({double(event.button.x), double(event.button.y)}, mods);
      return true;
    case SDL_MOUSEMOTION:
      PointerMove({double(event.motion.x), double(event.motion.y)}, (event.motion.state & SDL_BUTTON_LMASK) != 0, mods);
      return true;
    case SDL_MOUSEWHEEL:
      Wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y, mods);
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: KeyEvent(event); return true;
    case SDL_TEXTINPUT: TextInput(event.text.text); return true;
    case SDL_TEXTEDITING: Composition(event.edit.text, event.edit.start); return true;
    case SDL_TEXTEDITING_EXT:
      Composition(event.editExt.text ? event.editExt.text : "", event.editExt.start);
      return true;
    default: return false;
  }
}

void InputRouter::Frame() {
  SyncFocus();
  // Something may have moved, appeared or hidden under a pointer that stands still. Looking
  // walks the whole tree, so it is done again only once the tree has changed. A mark of the open
  // epoch may still be touched again without changing: the look closes that epoch first, so that
  // every later change, the hover's own handlers' among them, carries a newer mark.
  if (!pointer_) return;
  const uint64_t tree = stage_.ChangedEpoch();
  if (looked_ && looked_->at == *pointer_ && looked_->tree == tree) return;
  if (tree >= DisplayObject::OpenChangeEpoch()) DisplayObject::CloseChangeEpoch();
  looked_ = Look{*pointer_, tree};
  Hover(TargetAt(stage_, *pointer_), *pointer_, button_down_, {});
}

void InputRouter::PointerLeft() {
  if (pointer_) Hover(nullptr, *pointer_, false, {});
  pointer_.reset();
}

void InputRouter::SendPointer(DisplayObject& target, const char* type, Point p, bool button_down, Modifiers mods,
                              bool bubbles, int delta) {
  MouseEvent event(type, p.x, p.y, button_down, bubbles);
  const Point local = target.GlobalToLocal(p);
  event.localX = local.x;
  event.localY = local.y;
  event.delta = delta;
  event.shift = mods.shift;
  event.ctrl = mods.ctrl;
  event.alt = mods.alt;
  target.Dispatch(event);
  if (!ReachesField(type)) return;
  // The focused field edits with the pointer on it, and drags a selection from it anywhere.
  if (auto field = field_.lock(); field && (field.get() == &target || field == pressed_.lock())) {
    field->HandlePointer(event);
  }
}

void InputRouter::Hover(const std::shared_ptr<DisplayObject>& target, Point p, bool button_down, Modifiers mods) {
  auto old = hovered_.lock();
  if (old == target) return;
  hovered_ = target;
  ShowCursorFor(target.get());
  if (old) SendPointer(*old, events::MOUSE_OUT, p, button_down, mods, false);
  if (target) SendPointer(*target, events::MOUSE_OVER, p, button_down, mods, false);
}

void InputRouter::ShowCursorFor(const DisplayObject* target) {
  const auto* sprite = dynamic_cast<const Sprite*>(target);
  const bool hand = sprite && sprite->ButtonMode();
  if (hand == hand_ || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  hand_ = hand;
  // System cursors live as long as the program; SDL frees them at exit.
  static SDL_Cursor* const arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  static SDL_Cursor* const pointing = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  SDL_SetCursor(hand ? pointing : arrow);
}

void InputRouter::PointerDown(Point p, Modifiers mods) {
  pointer_ = p;
  button_down_ = true;
  auto target = TargetAt(stage_, p);
  Hover(target, p, true, mods);
  FocusOnPress(target);
  pressed_ = target;
  SendPointer(*target, events::MOUSE_DOWN, p, true, mods);
}

void InputRouter::PointerMove(Point p, bool button_down, Modifiers mods) {
  pointer_ = p;
  button_down_ = button_down;
  auto target = TargetAt(stage_, p);
  Hover(target, p, button_down, mods);
  SendPointer(*target, events::MOUSE_MOVE, p, button_down, mods);
}

void InputRouter::PointerUp(Point p, Modifiers mods) {
  pointer_ = p;
  button_down_ = false;
  auto target = TargetAt(stage_, p);
  Hover(target, p, false, mods);
  SendPointer(*target, events::MOUSE_UP, p, false, mods);
  auto pressed = pressed_.lock();
  pressed_.reset();
  // A click is a press and a release on the same object, wherever the pointer went between.
  if (pressed && pressed == target) SendPointer(*target, events::CLICK, p, false, mods);
}

void InputRouter::Wheel(int delta, Modifiers mods) {
  if (!pointer_ || delta == 0) return;
  auto target = TargetAt(stage_, *pointer_);
  SendPointer(*target, events::MOUSE_WHEEL, *pointer_, button_down_, mods, true, delta);
}

void InputRouter::FocusOnPress(const std::shared_ptr<DisplayObject>& target) {
  // A tap on an input field gives it the keys; a tap anywhere else takes them from a field.
  if (auto field = AsInputField(target)) {
    stage_.SetFocus(field);
  } else if (AsInputField(stage_.Focus())) {
    stage_.SetFocus(nullptr);
  }
  SyncFocus();
}

void InputRouter::KeyEvent(const SDL_Event& event) {
  const SDL_Keysym& sym = event.key.keysym;
  const uint32_t digit = ShiftedDigitOf(sym);
  const Key key = digit ? static_cast<Key>(digit) : KeyOf(sym.sym);
  KeyboardEvent out(event.type == SDL_KEYDOWN ? events::KEY_DOWN : events::KEY_UP, key,
                    digit ? digit : CharacterCodeOf(sym.sym, key));
  out.shift = (sym.mod & KMOD_SHIFT) != 0;
  out.ctrl = (sym.mod & KMOD_CTRL) != 0;
  out.alt = (sym.mod & KMOD_ALT) != 0;
  out.repeat = event.key.repeat != 0;
  SyncFocus();
  auto focus = stage_.Focus();
  std::shared_ptr<DisplayObject> target = focus && focus->GetStage() == &stage_ ? focus : stage_.SharedAs<Stage>();
  if (!target) return;
  const bool go_on = target->Dispatch(out);
  auto field = field_.lock();
  if (go_on && key == Key::Tab && event.type == SDL_KEYDOWN && !out.ctrl && !out.alt) return FocusNextField(out.shift);
  if (go_on && field && event.type == SDL_KEYDOWN) field->HandleKey(out);
  if (field) PlaceInputMethod(*field);
}

void InputRouter::FocusNextField(bool backwards) {
  std::vector<std::shared_ptr<TextField>> fields;
  CollectInputFields(stage_, fields);
  if (fields.empty()) return;
  // The order the player reads a form in: by rows from the top, then from the left.
  const auto place = [](const TextField& f) {
    const Rect r = f.ConcatenatedMatrix().ApplyRect({0, 0, f.Width(), f.Height()});
    return std::pair{std::round(r.y / TAB_ROW_PIXELS), r.x};
  };
  std::stable_sort(fields.begin(), fields.end(), [&](const auto& a, const auto& b) { return place(*a) < place(*b); });
  const auto current = std::find(fields.begin(), fields.end(), field_.lock());
  size_t next = 0;
  if (current != fields.end()) {
    const size_t at = size_t(current - fields.begin());
    next = backwards ? (at + fields.size() - 1) % fields.size() : (at + 1) % fields.size();
  } else if (backwards) {
    next = fields.size() - 1;
  }
  stage_.SetFocus(fields[next]);
  SyncFocus();
  fields[next]->SetSelection(0, fields[next]->Length());
}

void InputRouter::TextInput(const char* utf8) {
  SyncFocus();
  if (auto field = field_.lock()) {
    field->HandleTextInput(utf8);
    PlaceInputMethod(*field);
  }
}

void InputRouter::Composition(const char* utf8, int cursor) {
  SyncFocus();
  if (auto field = field_.lock()) {
    field->HandleComposition(utf8, cursor);
    PlaceInputMethod(*field);
  }
}

void InputRouter::SyncFocus() {
  auto wanted = AsInputField(stage_.Focus());
  if (wanted && (wanted->GetStage() != &stage_ || !wanted->VisibleInTree())) wanted = nullptr;
  auto current = field_.lock();
  if (wanted != current) {
    field_ = wanted;
    if (current) current->SetFocused(false);
    if (wanted) wanted->SetFocused(true);
    input_method_place_ = {};
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
      if (wanted) {
        SDL_StartTextInput();
      } else {
        SDL_StopTextInput();
      }
    }
  }
  if (wanted) PlaceInputMethod(*wanted);
}

void InputRouter::PlaceInputMethod(TextField& field) {
  const Rect caret = field.ConcatenatedMatrix().ApplyRect(field.CaretRect());
  if (caret == input_method_place_) return;
  input_method_place_ = caret;
  SDL_Rect place{int(caret.x), int(caret.y), std::max(1, int(caret.width)), std::max(1, int(caret.height))};
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetTextInputRect(&place);
}

}  // namespace rt
