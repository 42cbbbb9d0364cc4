// A box of text, laid out with Pango: static or dynamic text, simple HTML, and input fields
// that edit like the desktop's own (caret, selection, clipboard, dead keys and input methods).
//
// The box has its own width and height (setting them resizes the box instead of scaling it);
// text wraps inside it when `WordWrap` is on, and `AutoSize` makes the box follow the text.
// Lengths and indexes count characters (code points), never bytes. Only the first
// MAX_LAID_OUT characters are laid out and drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/InputEvents.h"
#include "runtime/text/TextFormat.h"

namespace rt {

struct LayoutRun;

enum class TextType { Dynamic, Input };
enum class AutoSize { None, Left, Center, Right };

struct LineMetrics {
  double x = 0;  ///< left edge of the line's text in the field
  double width = 0;
  double height = 0;  ///< ascent + descent + leading
  double ascent = 0;
  double descent = 0;
  double leading = 0;
};

class TextField : public DisplayObject {
 public:
  /// The gutter between the box and its text on every side, as the player would expect.
  static constexpr double GUTTER = 2;
  /// The most characters laid out and drawn; the text beyond stays in `Text` but is not shown.
  static constexpr int MAX_LAID_OUT = 8192;

  TextField();
  ~TextField() override;

  // ---- Content ----
  /// The plain text (lines separated by '\n').
  const std::string& Text() const;
  /// Replaces the text; it takes the default format.
  void SetText(const std::string& utf8);
  void AppendText(const std::string& utf8);
  /// Simple HTML: <font color="#rrggbb" size="n" face="...">, <b>, <i>, <u>, <br>, <p>, entities
  /// (&amp; &lt; &gt; &quot; &apos; &nbsp; &#n; &#xh;). Any other tag is shown as text.
  void SetHtmlText(const std::string& html);
  std::string HtmlText() const;
  int Length() const;

  // ---- Formats ----
  const TextFormat& DefaultFormat() const;
  /// The format of text set or typed from now on.
  void SetDefaultFormat(const TextFormat& format);
  /// Changes the format of the characters in [begin, end); -1, -1 means all of them, an end of -1
  /// the one character at begin. A paragraph takes its alignment and leading from its first
  /// character; margins and indent are the first character's for the whole field.
  void SetTextFormat(const TextFormatChange& change, int begin = -1, int end = -1);
  TextFormat TextFormatAt(int index) const;

  // ---- The box ----
  double Width() const override;
  double Height() const override;
  void SetWidth(double w) override;
  void SetHeight(double h) override;
  bool WordWrap() const;
  void SetWordWrap(bool on);
  bool Multiline() const;
  void SetMultiline(bool on);
  AutoSize GetAutoSize() const;
  void SetAutoSize(AutoSize mode);
  VerticalAlign GetVerticalAlign() const;
  void SetVerticalAlign(VerticalAlign align);
  bool Border() const;
  uint32_t BorderColor() const;
  void SetBorder(bool on, uint32_t rgb = 0x000000);
  bool Background() const;
  uint32_t BackgroundColor() const;
  void SetBackground(bool on, uint32_t rgb = 0xffffff);
  bool Selectable() const;
  void SetSelectable(bool on);

  // ---- Measures ----
  /// The size of the laid-out text, without the gutter.
  double TextWidth() const;
  double TextHeight() const;
  int NumLines() const;
  LineMetrics GetLineMetrics(int line) const;
  std::string LineText(int line) const;
  int LineOffset(int line) const;
  /// The line at a y position of the field's space, or -1.
  int LineIndexAtPoint(double x, double y) const;
  /// The character at a point of the field's space, or -1.
  int CharIndexAtPoint(double x, double y) const;
  /// The box of one character in the field's space; empty for an index outside the text.
  Rect CharBoundaries(int index) const;

  // ---- Scrolling (lines from 1; pixels horizontally) ----
  int ScrollV() const;
  void SetScrollV(int line);
  int MaxScrollV() const;
  int BottomScrollV() const;
  double ScrollH() const;
  void SetScrollH(double px);
  double MaxScrollH() const;

  // ---- Input ----
  TextType Type() const;
  void SetType(TextType type);
  bool DisplayAsPassword() const;
  void SetDisplayAsPassword(bool on);
  /// 0 for no limit.
  int MaxChars() const;
  void SetMaxChars(int n);
  /// Characters that may be typed: "a-zA-Z0-9 _-" style ranges, "^" to exclude what follows,
  /// "\\" to escape; "" allows everything.
  const std::string& Restrict() const;
  void SetRestrict(const std::string& pattern);
  int CaretIndex() const;
  int SelectionBegin() const;
  int SelectionEnd() const;
  void SetSelection(int begin, int end);
  /// Replaces the selection as if typed, without the checks of typing (restrict, max chars).
  void ReplaceSelectedText(const std::string& utf8);
  void ReplaceText(int begin, int end, const std::string& utf8);

  /// Input routed here by the window while the field has the focus. Typed text first goes out
  /// as a cancelable TEXT_INPUT event, then passes restrict and max chars; every change the
  /// player makes ends with a CHANGE event.
  void HandleKey(const KeyboardEvent& key);
  void HandleTextInput(const std::string& utf8);
  void HandleComposition(const std::string& preedit, int cursor);
  void HandlePointer(const MouseEvent& event);
  bool HasFocus() const;
  /// Called by the window when the focus arrives or leaves; the field then sends FOCUS_IN or
  /// FOCUS_OUT (bubbling). Losing the focus drops any text still being composed.
  void SetFocused(bool on);
  /// The caret's box in the field's space, where an input method places its window.
  Rect CaretRect() const;
  /// Whether the field draws its caret now: it has the focus, takes input, its blink is on and
  /// nothing is selected.
  bool CaretShown() const;

  // ---- Display object ----
  Rect ContentBounds() const override;
  bool ContentHit(Point local) const override;
  void DrawContent(Canvas& canvas) const override;
  bool GetProperty(std::string_view name, double& value) const override;
  bool SetProperty(std::string_view name, double value) override;

 private:
  struct State;
  void Relayout();
  void ContentReplaced();
  void Splice(int begin, int end, const std::u32string& chars);
  std::u32string DisplayChars() const;
  std::vector<LayoutRun> DisplayRuns() const;
  Point ToTextArea(double x, double y) const;
  static void SetSourceRgb(Canvas& canvas, uint32_t rgb);
  void DrawSelection(Canvas& canvas, double ox, double oy) const;
  void DrawCaret(Canvas& canvas) const;

  // Editing.
  bool Editable() const { return Type() == TextType::Input; }
  bool TypeText(std::u32string typed);
  void Erase(int begin, int end);
  void MoveCaret(int index, bool extend);
  bool HandleEditKey(const KeyboardEvent& key);
  bool HandleMoveKey(const KeyboardEvent& key);
  int StepIndex(int index, int direction, bool by_word) const;
  int LineStepIndex(int lines);
  size_t CaretLine() const;
  int LineEndIndex(size_t line) const;
  void Copy();
  void Paste();
  /// Keeps the text as it is for undo, unless `typing` continues a run of typed letters.
  void Remember(bool typing);
  void ForgetEdits();
  /// Undoes the last edit, or with `redo` does again the last one undone.
  void Restore(bool redo);
  void SelectWordAt(int index);
  void ShowCaret();
  void ScrollToCaret();
  void Changed();
  int CaretIndexAtPoint(Point local) const;

  std::unique_ptr<State> s_;
};

}  // namespace rt
