// The text field as an input field: selection, caret, keys, typing, input methods, clipboard.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <vector>

#include "runtime/codec/Utf8.h"
#include "runtime/display/Canvas.h"
#include "runtime/text/Clipboard.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextFieldState.h"

namespace rt {

namespace {
// The timer flips the caret once per interval, so a full cycle of shown and hidden takes 2 × 530 =
// 1060 ms.
constexpr int64_t BLINK_MS = 530;
constexpr int64_t DOUBLE_CLICK_MS = 400;
constexpr double CARET_WIDTH = 1;
constexpr uint32_t SELECTION_COLOR = 0xb4d5fe;
constexpr int WHEEL_LINES = 1;
constexpr size_t MOST_UNDO_STEPS = 100;

// A shortcut is Ctrl and a letter; Ctrl with Alt is how some keyboards type characters.
bool IsShortcut(const KeyboardEvent& key, char letter) {
  // Shift is left unchecked, so Ctrl+Shift+Z still matches 'z' and HandleEditKey can read Shift to
  // choose redo.
  return key.ctrl && !key.alt && key.keyCode == static_cast<uint32_t>(letter);
}
}  // namespace

// ---- Settings ----

TextType TextField::Type() const { return s_->type; }

void TextField::SetType(TextType type) {
  s_->type = type;
  // Text still being composed belongs to an input field only, so it goes before the new layout is
  // made.
  if (type != TextType::Input) s_->preedit.clear();
  Relayout();
}

bool TextField::DisplayAsPassword() const { return s_->password; }
void TextField::SetDisplayAsPassword(bool on) { s_->password = on, Relayout(); }
int TextField::MaxChars() const { return s_->maxChars; }
// Zero means no limit, as TypeText checks maxChars > 0, so a negative number lifts the limit too.
// Text already in the field is not cut.
void TextField::SetMaxChars(int n) { s_->maxChars = std::max(0, n); }
const std::string& TextField::Restrict() const { return s_->restrict; }

void TextField::SetRestrict(const std::string& pattern) {
  // The pattern is kept beside the filter built from it so that Restrict() can return it. Set both
  // together, since TypeText consults the filter alone.
  s_->restrict = pattern;
  s_->filter = CharFilter(pattern);
}

// ---- Selection ----

int TextField::CaretIndex() const { return s_->caret; }
// The anchor stays where a selection began and the caret moves, so either may be the greater. Code
// that needs an ordered range goes through these two methods.
int TextField::SelectionBegin() const { return std::min(s_->anchor, s_->caret); }
int TextField::SelectionEnd() const { return std::max(s_->anchor, s_->caret); }

void TextField::SetSelection(int begin, int end) {
  s_->goalX.reset();
  s_->anchor = std::clamp(begin, 0, Length());
  s_->caret = std::clamp(end, 0, Length());
  ShowCaret();
  ScrollToCaret();
}

// Moves the caret for keys and pointer. With extend the anchor stays, so the selection grows or
// shrinks; without it the anchor follows and the selection is empty. Clearing typing makes the
// next letter start an undo step of its own, and clearing goalX drops the column that up and down
// were aiming at.
void TextField::MoveCaret(int index, bool extend) {
  s_->goalX.reset();
  s_->typing = false;
  s_->caret = std::clamp(index, 0, Length());
  if (!extend) s_->anchor = s_->caret;
  ShowCaret();
  ScrollToCaret();
}

// Widens outwards from index until the layout reports a word start on the left and a word end on
// the right; the text's two ends stop the loops as well. The anchor is set first, then MoveCaret
// extends from it to the word's end.
void TextField::SelectWordAt(int index) {
  int begin = index, end = index;
  while (begin > 0 && !s_->layout.IsWordStart(begin)) --begin;
  while (end < Length() && !s_->layout.IsWordEnd(end)) ++end;
  s_->anchor = begin;
  MoveCaret(end, true);
}

// Shows the caret steadily after a move or an edit, blinking again from there.
void TextField::ShowCaret() {
  s_->caretOn = true;
  // The old timer goes first, so repeated calls never leave two timers flipping caretOn. Without
  // focus or editing no new one starts.
  s_->blink.Cancel();
  if (s_->focused && Editable() && Loop::HasCurrent()) {
    s_->blink = Loop::Current().Every(BLINK_MS, Bind(this, [this] {
                                        s_->caretOn = !s_->caretOn;
                                        Invalidate();
                                      }));
  }
  Invalidate();
}

// Lines count from 0 and scrollV from 1, hence line + 1 throughout. Moving down goes one line at a
// time, asking again for the bottom line after each step, because lines may differ in height;
// MaxScrollV ends the loop.
void TextField::ScrollToCaret() {
  int line = 0;
  const double x = s_->layout.CaretX(s_->TextToDisplay(s_->caret), line);
  if (line + 1 < ScrollV()) SetScrollV(line + 1);
  while (line + 1 > BottomScrollV() && ScrollV() < MaxScrollV()) SetScrollV(ScrollV() + 1);
  // With room for 100 units and the caret at x = 150, the scroll asked for is 150 + 1 - 100 = 51,
  // which puts the whole caret just inside the right edge.
  const double room = s_->width - 2 * GUTTER;
  if (x < ScrollH()) SetScrollH(x);
  if (x + CARET_WIDTH > ScrollH() + room) SetScrollH(x + CARET_WIDTH - room);
}

// ---- Editing ----

void TextField::Changed() {
  // The common end of every edit. Listeners are told last, when the caret has been shown and
  // scrolled to.
  s_->goalX.reset();
  ShowCaret();
  ScrollToCaret();
  Event change(events::CHANGE, true);
  Dispatch(change);
}

// Typed or pasted text: offered to listeners, then kept to what the field accepts.
bool TextField::TypeText(std::u32string typed) {
  if (!Editable() || typed.empty()) return false;
  TextEvent input(events::TEXT_INPUT, Utf8::Encode(typed));
  if (!Dispatch(input)) return false;
  if (!s_->multiline) std::erase(typed, U'\n');
  std::u32string accepted;
  for (char32_t c : typed) {
    // Line breaks pass whatever the filter says; single-line fields have lost theirs above.
    if (c == U'\n' || s_->filter.Allows(c)) accepted.push_back(c);
  }
  if (s_->maxChars > 0) {
    // The selection is about to be replaced, so its characters count as free. With a limit of 10,
    // 9 characters and 3 of them selected, room is 10 - (9 - 3) = 4. A text already over the limit
    // gives a negative room, which the clamp turns into 0.
    const int room = s_->maxChars - (Length() - (SelectionEnd() - SelectionBegin()));
    accepted.resize(static_cast<size_t>(std::clamp(room, 0, static_cast<int>(accepted.size()))));
  }
  if (accepted.empty()) return false;
  // Letters typed one after another undo together, up to a space or a jump of the caret.
  const bool letter = accepted.size() == 1 && !std::iswspace(static_cast<wint_t>(accepted[0]));
  // The snapshot must be taken before Splice changes the text. Replacing a selection is never
  // joined to earlier typing.
  Remember(letter && SelectionBegin() == SelectionEnd());
  Splice(SelectionBegin(), SelectionEnd(), accepted);
  Changed();
  return true;
}

// Takes the ends in either order, and an empty range leaves no undo step. Remember comes before
// the caret moves, so that undo brings back the old selection too.
void TextField::Erase(int begin, int end) {
  begin = std::clamp(begin, 0, Length());
  end = std::clamp(end, 0, Length());
  if (begin == end) return;
  Remember(false);
  s_->anchor = s_->caret = std::min(begin, end);
  Splice(std::min(begin, end), std::max(begin, end), {});
  Changed();
}

// ---- Undo ----

void TextField::Remember(bool typing) {
  const bool joins = typing && s_->typing;
  s_->typing = typing;
  if (joins) return;
  s_->undo.push_back({s_->chars, s_->runs, s_->anchor, s_->caret});
  if (s_->undo.size() > MOST_UNDO_STEPS) s_->undo.erase(s_->undo.begin());
  s_->redo.clear();
}

void TextField::ForgetEdits() {
  s_->undo.clear();
  s_->redo.clear();
  // Left true, this would make the next letter join a step that has just been thrown away, and it
  // could not be undone.
  s_->typing = false;
}

// Undo and redo are one exchange: the present state goes onto one stack and the last state of the
// other takes its place. The present state must be pushed before chars and runs are overwritten.
void TextField::Restore(bool redo) {
  auto& from = redo ? s_->redo : s_->undo;
  auto& to = redo ? s_->undo : s_->redo;
  if (from.empty()) return;
  to.push_back({std::move(s_->chars), std::move(s_->runs), s_->anchor, s_->caret});
  State::Snapshot back = std::move(from.back());
  from.pop_back();
  s_->chars = std::move(back.chars);
  s_->runs = std::move(back.runs);
  s_->anchor = back.anchor;
  s_->caret = back.caret;
  s_->typing = false;
  ContentReplaced();
  Changed();
}

void TextField::Copy() {
  // Characters of a password field never reach the clipboard.
  if (s_->password || SelectionBegin() == SelectionEnd()) return;
  const auto selected = std::u32string_view(s_->chars).substr(static_cast<size_t>(SelectionBegin()),
                                                              static_cast<size_t>(SelectionEnd() - SelectionBegin()));
  Clipboard::Current().Set(Utf8::Encode(selected));
}

void TextField::Paste() {
  std::u32string pasted = State::Normalised(Clipboard::Current().Get());
  // TypeText would delete the breaks of a single-line field and run words together; as spaces,
  // "one\ntwo" becomes "one two".
  if (!s_->multiline) std::replace(pasted.begin(), pasted.end(), U'\n', U' ');
  TypeText(std::move(pasted));
}

// ---- Keys ----

int TextField::StepIndex(int index, int direction, bool by_word) const {
  const TextLayout& l = s_->layout;
  do {
    index += direction;
  } while (index > 0 && index < Length() &&
           !(by_word ? (direction < 0 ? l.IsWordStart(index) : l.IsWordEnd(index)) : l.IsCaretStop(index)));
  return std::clamp(index, 0, Length());
}

// Keeps aiming at the x where the vertical movement began, so passing through a short line does
// not pull the caret left for good. Beyond the first or last line it goes to the start or end of
// the text, without setting a new goal.
int TextField::LineStepIndex(int lines) {
  int line = 0;
  const double here = s_->layout.CaretX(s_->caret, line);
  const double x = s_->goalX.value_or(here);
  const int target = line + lines;
  if (target < 0) return 0;
  if (target >= NumLines()) return Length();
  s_->goalX = x;
  return std::min(s_->layout.IndexAtX(target, x), LineEndIndex(static_cast<size_t>(target)));
}

size_t TextField::CaretLine() const { return static_cast<size_t>(std::max(0, s_->layout.LineOfIndex(s_->caret))); }

// The end of a line as the caret sees it: before the space where a long line was wrapped, which
// the caret would otherwise show at the start of the next line.
int TextField::LineEndIndex(size_t line) const {
  const auto& lines = s_->layout.Lines();
  const int end = lines[line].end;
  const bool wrapped =
      line + 1 < lines.size() && lines[line + 1].begin == end && end > lines[line].begin && end <= Length();
  return wrapped && std::iswspace(static_cast<wint_t>(s_->chars[static_cast<size_t>(end - 1)])) ? end - 1 : end;
}

// Returns false for keys that do not move the caret, which HandleKey then offers to HandleEditKey.
bool TextField::HandleMoveKey(const KeyboardEvent& key) {
  // A plain Left or Right with a selection only drops it: with 2 to 5 selected, Left goes to 2 and
  // Right to 5, wherever the caret stood.
  const bool collapse = !key.shift && SelectionBegin() != SelectionEnd();
  const int page = std::max(1, BottomScrollV() - ScrollV() + 1);
  // Arrows move on the screen; with Ctrl they jump over words in reading order.
  auto step = [&](int direction, bool by_word) {
    return by_word ? StepIndex(s_->caret, direction, true) : s_->layout.StepVisually(s_->caret, direction);
  };
  int to = s_->caret;
  switch (key.key) {
    case Key::Left: to = collapse && !key.ctrl ? SelectionBegin() : step(-1, key.ctrl); break;
    case Key::Right: to = collapse && !key.ctrl ? SelectionEnd() : step(1, key.ctrl); break;
    case Key::Up: to = LineStepIndex(-1); break;
    case Key::Down: to = LineStepIndex(1); break;
    case Key::PageUp: to = LineStepIndex(-page); break;
    case Key::PageDown: to = LineStepIndex(page); break;
    case Key::Home: to = key.ctrl ? 0 : s_->layout.Lines()[CaretLine()].begin; break;
    case Key::End: to = key.ctrl ? Length() : LineEndIndex(CaretLine()); break;
    default: return false;
  }
  // MoveCaret clears the goal, so it is saved here and put back after a vertical move; a sideways
  // move lets it go.
  const std::optional<double> goal = s_->goalX;
  MoveCaret(to, key.shift);
  const bool vertical =
      key.key == Key::Up || key.key == Key::Down || key.key == Key::PageUp || key.key == Key::PageDown;
  if (vertical) s_->goalX = goal;
  return true;
}

bool TextField::HandleEditKey(const KeyboardEvent& key) {
  const bool selection = SelectionBegin() != SelectionEnd();
  if (key.key == Key::Backspace) {
    selection ? Erase(SelectionBegin(), SelectionEnd()) : Erase(StepIndex(s_->caret, -1, key.ctrl), s_->caret);
  } else if (key.key == Key::Delete) {
    selection ? Erase(SelectionBegin(), SelectionEnd()) : Erase(s_->caret, StepIndex(s_->caret, 1, key.ctrl));
  } else if (key.key == Key::Enter) {
    // A single-line field types no line break, but its screen hears the Return and sends the form.
    TypeText(U"\n");
  } else if (IsShortcut(key, 'x')) {
    // Copy takes nothing from a password field, so erasing there would lose the text; the key is
    // used up without effect.
    if (s_->password || !selection) return true;
    Copy();
    Erase(SelectionBegin(), SelectionEnd());
  } else if (IsShortcut(key, 'v')) {
    Paste();
  } else if (IsShortcut(key, 'z')) {
    Restore(key.shift);
  } else if (IsShortcut(key, 'y')) {
    Restore(true);
  } else {
    return false;
  }
  return true;
}

void TextField::HandleKey(const KeyboardEvent& key) {
  // While an input method is composing, keys are left to it; moving or erasing here would shift
  // the text under the composition.
  if (key.Type() != events::KEY_DOWN || !s_->preedit.empty()) return;
  if (!Editable() && !s_->selectable) return;
  if (IsShortcut(key, 'a')) return SetSelection(0, Length());
  if (IsShortcut(key, 'c')) return Copy();
  // Selecting all, copying and moving come before the editing test, so they also work in a field
  // that is selectable but not editable.
  if (HandleMoveKey(key)) return;
  if (Editable()) HandleEditKey(key);
}

void TextField::HandleTextInput(const std::string& utf8) {
  // Committed text takes the place of the composition, so that goes first. If TypeText refuses the
  // text, the layout still shows the composition and must be made anew.
  s_->preedit.clear();
  const std::u32string typed = State::Normalised(utf8);
  if (!TypeText(typed)) Relayout();
}

void TextField::HandleComposition(const std::string& preedit, int cursor) {
  if (!Editable()) return;
  // Composed text stays out of chars, the undo steps and the character limit until it is
  // committed. The cursor is clamped after line breaks are removed, since that can shorten the
  // text.
  s_->preedit = State::Normalised(preedit);
  if (!s_->multiline) std::erase(s_->preedit, U'\n');
  s_->preeditCursor = std::clamp(cursor, 0, static_cast<int>(s_->preedit.size()));
  Relayout();
  ShowCaret();
  ScrollToCaret();
}

// ---- Pointer ----

int TextField::CaretIndexAtPoint(Point local) const {
  const Point p = ToTextArea(local.x, local.y);
  const int line = std::max(0, s_->layout.LineAtY(p.y));
  const int index = std::min(s_->layout.IndexAtX(line, p.x), LineEndIndex(static_cast<size_t>(line)));
  // The layout's indices count composed text as well, so they are turned back into indices of the
  // field's own characters.
  return std::clamp(s_->DisplayToText(index), 0, Length());
}

void TextField::HandlePointer(const MouseEvent& event) {
  const Point local = GlobalToLocal({event.stageX, event.stageY});
  const std::string& type = event.Type();
  if (type == events::MOUSE_WHEEL) return SetScrollV(ScrollV() - event.delta * WHEEL_LINES);
  if (!s_->selectable) return;
  if (type == events::MOUSE_DOWN) {
    const int index = CaretIndexAtPoint(local);
    const int64_t now = Loop::HasCurrent() ? Loop::Current().NowMs() : -1;
    const bool twice =
        now >= 0 && s_->lastDownMs >= 0 && now - s_->lastDownMs <= DOUBLE_CLICK_MS && index == s_->lastDownIndex;
    // Forgetting the time after a double click makes a third click count as a first one. Without a
    // loop now is -1 and no click counts as double.
    s_->lastDownMs = twice ? -1 : now;
    s_->lastDownIndex = index;
    // A double click starts no drag, otherwise the least movement would replace the selected word.
    s_->dragging = !twice;
    twice ? SelectWordAt(index) : MoveCaret(index, event.shift);
  } else if (type == events::MOUSE_MOVE && s_->dragging) {
    if (event.buttonDown) MoveCaret(CaretIndexAtPoint(local), true);
    // If the button was let go where the field heard no release, the next move ends the drag.
    s_->dragging = event.buttonDown;
  } else if (type == events::MOUSE_UP) {
    s_->dragging = false;
  }
}

// ---- Focus and caret ----

bool TextField::HasFocus() const { return s_->focused; }

void TextField::SetFocused(bool on) {
  // Setting the same state again does nothing, so listeners hear of each change once.
  if (on == s_->focused) return;
  s_->focused = on;
  s_->dragging = false;
  if (!on) {
    s_->blink.Cancel();
    if (!s_->preedit.empty()) s_->preedit.clear(), Relayout();
  }
  ShowCaret();
  Event focus(on ? events::FOCUS_IN : events::FOCUS_OUT, true);
  Dispatch(focus);
}

Rect TextField::CaretRect() const {
  int line = 0;
  // While composing, the caret stands inside the composed text, preeditCursor characters after its
  // place in the field.
  const int at = s_->TextToDisplay(s_->caret) + (s_->preedit.empty() ? 0 : s_->preeditCursor);
  const double x = s_->layout.CaretX(at, line);
  const auto& l = s_->layout.Lines()[static_cast<size_t>(line)];
  return {GUTTER - s_->scrollH + x, GUTTER - s_->ScrollTop() + l.top, CARET_WIDTH, l.ascent + l.descent};
}

void TextField::DrawSelection(Canvas& canvas, double ox, double oy) const {
  const int begin = SelectionBegin(), end = SelectionEnd();
  // During composition the lines count composed characters too, so the selection's indices would
  // not match them.
  if (!s_->focused || begin == end || !s_->preedit.empty()) return;
  cairo_t* cr = canvas.Cairo();
  SetSourceRgb(canvas, SELECTION_COLOR);
  const auto& lines = s_->layout.Lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto& l = lines[i];
    // Clips the selection to this line; where they do not meet, to is not above from and Spans
    // returns nothing.
    const int from = std::max(begin, l.begin), to = std::min(end, l.end);
    // A selected line break shows as a little room after the line.
    const bool takes_break = end > l.end && i + 1 < lines.size() && begin <= l.end;
    for (auto [a, b] : s_->layout.Spans(static_cast<int>(i), from, to)) {
      cairo_rectangle(cr, ox + std::min(a, b), oy + l.top, std::abs(b - a), l.Height());
    }
    if (takes_break) cairo_rectangle(cr, ox + l.x + l.width, oy + l.top, l.ascent / 2, l.Height());
  }
  cairo_fill(cr);
}

bool TextField::CaretShown() const {
  // A selection hides the caret, except during composition, when the selection is not drawn.
  return s_->focused && Editable() && s_->caretOn && (SelectionBegin() == SelectionEnd() || !s_->preedit.empty());
}

void TextField::DrawCaret(Canvas& canvas) const {
  if (!CaretShown()) return;
  cairo_t* cr = canvas.Cairo();
  const Rect r = CaretRect();
  SetSourceRgb(canvas, s_->format.color);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
}

}  // namespace rt
