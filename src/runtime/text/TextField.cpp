/*
 * Keeps the text as code points with its format runs beside them, and derives from these the UTF-8
 * copy and the layout. Content changes meet in ContentReplaced, which ends in Relayout; that
 * rebuilds the layout, fits the box to it, brings the scroll positions back into range and calls
 * Invalidate. Measures, hit tests and drawing then read that layout. The layout also holds text
 * still being composed, so its indexes can differ from those of the text, and TextToDisplay and
 * DisplayToText convert between the two.
 */
#include "runtime/text/TextField.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "runtime/codec/Utf8.h"
#include "runtime/display/Canvas.h"
#include "runtime/loop/Loop.h"
#include "runtime/text/CharFilter.h"
#include "runtime/text/FormatRuns.h"
#include "runtime/text/HtmlText.h"
#include "runtime/text/TextFieldState.h"
#include "runtime/text/TextLayout.h"

namespace rt {

namespace {
constexpr double DEFAULT_SIDE = 100;
constexpr double LARGEST_SIDE = 100000;
constexpr double BORDER_WIDTH = 1;
constexpr char32_t PASSWORD_MASK = 0x2022;  // a bullet
// Control characters are drawn as nothing and open no line break inside a word: there they join
// the character before them; after a space or a hyphen, where the break must stay, they are
// zero-width spaces; at the start of a line, where there is nothing to join, word joiners.
constexpr char32_t INVISIBLE_JOINER = 0x034f;
constexpr char32_t ZERO_WIDTH_SPACE = 0x200b;
constexpr char32_t WORD_JOINER = 0x2060;

// Takes the character already put in place of the one before, so a row of control characters after
// a space all become zero-width spaces.
char32_t InvisibleAfter(char32_t before) {
  if (before == U'\n' || before == WORD_JOINER) return WORD_JOINER;
  if (before == U' ' || before == U'\t' || before == U'-' || before == ZERO_WIDTH_SPACE) return ZERO_WIDTH_SPACE;
  return INVISIBLE_JOINER;
}

bool IsControl(char32_t c) { return (c < 0x20 && c != U'\n' && c != U'\t') || (c >= 0x7f && c <= 0x9f); }

}  // namespace

void TextField::SetSourceRgb(Canvas& canvas, uint32_t rgb) {
  cairo_set_source_rgb(canvas.Cairo(), ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0);
}

std::u32string TextField::State::Normalised(const std::string& utf8) {
  std::u32string in = Utf8::Decode(utf8), out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != U'\r') {
      out.push_back(in[i]);
    } else if (i + 1 >= in.size() || in[i + 1] != U'\n') {
      out.push_back(U'\n');
    }
  }
  return out;
}

int TextField::State::TextToDisplay(int i) const {
  const int at = ComposeAt();
  // With two composed characters at 3, text index 2 stays 2 and 3 becomes 5.
  return i < at || preedit.empty() ? i : i + static_cast<int>(preedit.size());
}

int TextField::State::DisplayToText(int d) const {
  const int at = ComposeAt(), n = static_cast<int>(preedit.size());
  if (d <= at) return d;
  // The way back for the same case: 3, 4 and 5 all give 3, and 6 gives 4, so a position inside the
  // composed text falls where that text is being inserted.
  return d < at + n ? at : d - n;
}

double TextField::State::ScrollTop() const {
  const auto& lines = layout.Lines();
  const size_t first = static_cast<size_t>(std::clamp(scrollV, 1, static_cast<int>(lines.size())) - 1);
  const double top = lines.empty() ? 0 : lines[first].top;
  const double spare = height - 2 * GUTTER - layout.Height();
  // Vertical alignment applies only to text that is unscrolled and shorter than the box. The
  // result may be negative, which moves the text down: in a box 100 high with text 20 high, 76 is
  // spare and Middle gives the first line's top minus 38.
  if (valign == VerticalAlign::Top || first > 0 || spare <= 0) return top;
  // Moved by whole units, so that a text at scale 1 stays on whole pixels as a top one does.
  return top - std::round(valign == VerticalAlign::Middle ? spare / 2 : spare);
}

// ---- Construction and content ----

TextField::TextField() : s_(std::make_unique<State>()) {
  s_->width = s_->height = DEFAULT_SIDE;
  Relayout();
}

TextField::~TextField() = default;

const std::string& TextField::Text() const { return s_->text; }

void TextField::SetText(const std::string& utf8) {
  s_->chars = State::Normalised(utf8);
  s_->runs.Clear();
  s_->runs.Append(Length(), s_->format);
  ContentReplaced();
  ForgetEdits();
}

void TextField::AppendText(const std::string& utf8) { ReplaceText(Length(), Length(), utf8); }

void TextField::SetHtmlText(const std::string& html) {
  // Before the double colon only types and namespaces are looked up, so this means the class and
  // not the member function HtmlText.
  FormattedText parsed = HtmlText::Parse(html, s_->format);
  s_->chars = std::move(parsed.chars);
  s_->runs = std::move(parsed.runs);
  ContentReplaced();
  ForgetEdits();
}

std::string TextField::HtmlText() const { return HtmlText::Write(s_->chars, s_->runs); }

int TextField::Length() const { return static_cast<int>(s_->chars.size()); }

// Expects chars and runs to agree already. The selection is cut to the new length before the
// layout is rebuilt, and the UTF-8 copy is refreshed so that Text can return a reference.
void TextField::ContentReplaced() {
  s_->anchor = std::min(s_->anchor, Length());
  s_->caret = std::min(s_->caret, Length());
  s_->text = Utf8::Encode(s_->chars);
  Relayout();
}

void TextField::ReplaceSelectedText(const std::string& utf8) { ReplaceText(SelectionBegin(), SelectionEnd(), utf8); }

void TextField::ReplaceText(int begin, int end, const std::string& utf8) {
  Splice(begin, end, State::Normalised(utf8));
  ForgetEdits();
}

void TextField::Splice(int begin, int end, const std::u32string& chars) {
  begin = std::clamp(begin, 0, Length());
  end = std::clamp(end, begin, Length());
  const int count = static_cast<int>(chars.size());
  s_->chars.replace(static_cast<size_t>(begin), static_cast<size_t>(end - begin), chars);
  s_->runs.Replace(begin, end, count, s_->format);
  // The caret follows the text it stood beside; one inside the replaced range ends after the new text.
  auto follow = [&](int i) { return i >= end ? i + count - (end - begin) : (i > begin ? begin + count : i); };
  // This must come before ContentReplaced, which would clamp the old indexes to the new length.
  // Replacing the selection, or inserting at a bare caret, leaves the caret after the new text.
  // Otherwise the indexes follow: when [2, 5) becomes one character, 7 moves to 5, 4 to 3, and 1
  // stays.
  if (SelectionBegin() == begin && SelectionEnd() == end) {
    s_->anchor = s_->caret = begin + count;
  } else {
    s_->anchor = follow(s_->anchor);
    s_->caret = follow(s_->caret);
  }
  ContentReplaced();
}

// ---- Formats ----

const TextFormat& TextField::DefaultFormat() const { return s_->format; }

void TextField::SetDefaultFormat(const TextFormat& format) {
  s_->format = format;
  Relayout();
}

void TextField::SetTextFormat(const TextFormatChange& change, int begin, int end) {
  // Comes before the next test, which would turn -1, -1 into an empty range.
  if (begin < 0 && end < 0) begin = 0, end = Length();
  if (end < 0) end = begin + 1;
  s_->runs.Apply(begin, end, change);
  Relayout();
}

TextFormat TextField::TextFormatAt(int index) const { return s_->runs.At(index, s_->format); }

// ---- The box ----

double TextField::Width() const { return DisplayObject::Width(); }
double TextField::Height() const { return DisplayObject::Height(); }

void TextField::SetWidth(double w) {
  if (!std::isfinite(w)) return;
  // The width asked for is a scaled one, while the box is kept unscaled: 200 at a scale of 2 or -2
  // stores 100. A scale of zero counts as 1 to avoid dividing by it.
  const double scale = std::abs(ScaleX()) > 0 ? std::abs(ScaleX()) : 1;
  s_->width = std::clamp(w / scale, 0.0, LARGEST_SIDE);
  Relayout();
}

void TextField::SetHeight(double h) {
  if (!std::isfinite(h)) return;
  const double scale = std::abs(ScaleY()) > 0 ? std::abs(ScaleY()) : 1;
  s_->height = std::clamp(h / scale, 0.0, LARGEST_SIDE);
  Relayout();
}

bool TextField::WordWrap() const { return s_->wordWrap; }
void TextField::SetWordWrap(bool on) { s_->wordWrap = on, Relayout(); }
bool TextField::Multiline() const { return s_->multiline; }
void TextField::SetMultiline(bool on) { s_->multiline = on, Relayout(); }
AutoSize TextField::GetAutoSize() const { return s_->autoSize; }
void TextField::SetAutoSize(AutoSize mode) { s_->autoSize = mode, Relayout(); }
VerticalAlign TextField::GetVerticalAlign() const { return s_->valign; }
void TextField::SetVerticalAlign(VerticalAlign align) {
  s_->valign = align;
  Invalidate();
}
bool TextField::Border() const { return s_->border; }
bool TextField::Background() const { return s_->background; }
uint32_t TextField::BorderColor() const { return s_->borderColor; }
uint32_t TextField::BackgroundColor() const { return s_->backgroundColor; }
bool TextField::Selectable() const { return s_->selectable; }

void TextField::SetBorder(bool on, uint32_t rgb) {
  s_->border = on, s_->borderColor = rgb;
  Invalidate();
}

void TextField::SetBackground(bool on, uint32_t rgb) {
  s_->background = on, s_->backgroundColor = rgb;
  Invalidate();
}

void TextField::SetSelectable(bool on) {
  s_->selectable = on;
  if (!on) s_->dragging = false;
}

// ---- Layout ----

void TextField::Relayout() {
  State& s = *s_;
  const TextFormat paragraph = s.runs.At(0, s.format);
  s.layout.Build(DisplayChars(), DisplayRuns(), paragraph, s.width - 2 * GUTTER, s.wordWrap);
  if (s.autoSize != AutoSize::None && !s.wordWrap) {
    s.layout.Align(0);
    // The growth is negative when the box shrinks. Going from 100 to 140 wide at scale 1, Center
    // moves x by -20 to hold the middle and Right by -40 to hold the right edge. A wrapped field
    // skips this, as its lines depend on the width, and only its height follows the text.
    const double grown = s.layout.Width() + s.layout.Paragraph().rightMargin + 2 * GUTTER - s.width;
    if (s.autoSize == AutoSize::Center) SetX(X() - grown * ScaleX() / 2);
    if (s.autoSize == AutoSize::Right) SetX(X() - grown * ScaleX());
    s.width += grown;
  }
  if (s.autoSize != AutoSize::None) s.height = s.layout.Height() + 2 * GUTTER;
  // Lines are aligned only now that the width is final, and the scroll limits below depend on the
  // new size and layout.
  s.layout.Align(s.width - 2 * GUTTER);
  s.scrollV = std::clamp(s.scrollV, 1, MaxScrollV());
  s.scrollH = std::clamp(s.scrollH, 0.0, MaxScrollH());
  Invalidate();
}

std::u32string TextField::DisplayChars() const {
  std::u32string shown = s_->chars;
  char32_t before = U'\n';
  for (char32_t& c : shown) {
    // Each character is swapped for exactly one other, so indexes and runs still match. Masking
    // comes first, so a control character in a password shows as a bullet like the rest.
    if (s_->password && c != U'\n') c = PASSWORD_MASK;
    if (IsControl(c)) c = InvisibleAfter(before);
    before = c;
  }
  shown.insert(static_cast<size_t>(s_->ComposeAt()), s_->preedit);
  // Laying out grows faster than the text: a damaged or hostile text of a hundred thousand
  // characters would hold the program for minutes. No box shows more than this anyway.
  if (shown.size() > static_cast<size_t>(MAX_LAID_OUT)) shown.resize(static_cast<size_t>(MAX_LAID_OUT));
  return shown;
}

std::vector<LayoutRun> TextField::DisplayRuns() const {
  std::vector<LayoutRun> runs;
  const int at = s_->ComposeAt(), n = static_cast<int>(s_->preedit.size());
  auto shift = [&](int i) { return i < at ? i : i + n; };
  for (const FormatRun& r : s_->runs.Runs()) {
    // A run around the insertion point is cut in two: [0, 10) with two characters composed at 4
    // gives [0, 4) and [6, 12), and the composed text's own run [4, 6) is added after the loop.
    if (r.begin < at && r.end > at) {
      runs.push_back({r.begin, at, r.format});
      runs.push_back({at + n, r.end + n, r.format});
    } else {
      runs.push_back({shift(r.begin), shift(r.end), r.format});
    }
  }
  if (n > 0) runs.push_back({at, at + n, s_->format, true});
  return runs;
}

// ---- Measures ----

double TextField::TextWidth() const {
  double w = 0;
  for (const auto& line : s_->layout.Lines()) w = std::max(w, line.width);
  return w;
}

double TextField::TextHeight() const { return s_->layout.Height(); }

int TextField::NumLines() const { return static_cast<int>(s_->layout.Lines().size()); }

LineMetrics TextField::GetLineMetrics(int line) const {
  if (line < 0 || line >= NumLines()) return {};
  const auto& l = s_->layout.Lines()[static_cast<size_t>(line)];
  return {GUTTER + l.x, l.width, l.Height(), l.ascent, l.descent, l.leading};
}

std::string TextField::LineText(int line) const {
  if (line < 0 || line >= NumLines()) return "";
  // A line's text holds its line break, so that the lines joined give the whole text back.
  const int begin = LineOffset(line);
  // The last line ends where the layout does, which is before the end of the text when that
  // exceeds MAX_LAID_OUT.
  const int end = line + 1 < NumLines() ? LineOffset(line + 1) : s_->DisplayToText(s_->layout.Length());
  return Utf8::Encode(
      std::u32string_view(s_->chars).substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin)));
}

int TextField::LineOffset(int line) const {
  if (line < 0 || line >= NumLines()) return -1;
  return s_->DisplayToText(s_->layout.Lines()[static_cast<size_t>(line)].begin);
}

Point TextField::ToTextArea(double x, double y) const {
  return {x - GUTTER + s_->scrollH, y - GUTTER + s_->ScrollTop()};
}

int TextField::LineIndexAtPoint(double x, double y) const {
  const Point p = ToTextArea(x, y);
  // Here x is checked against the box and y against the text, so a point in the left gutter still
  // finds its line, while one below the last line gives -1.
  if (x < 0 || x >= s_->width || p.y < 0 || p.y >= TextHeight()) return -1;
  return s_->layout.LineAtY(p.y);
}

int TextField::CharIndexAtPoint(double x, double y) const {
  const int line = LineIndexAtPoint(x, y);
  if (line < 0) return -1;
  const int d = s_->layout.CharAtX(line, ToTextArea(x, y).x);
  return d < 0 ? -1 : s_->DisplayToText(d);
}

Rect TextField::CharBoundaries(int index) const {
  if (index < 0 || index >= Length()) return {};
  Rect r = s_->layout.CharBox(s_->TextToDisplay(index));
  r.x += GUTTER - s_->scrollH;
  r.y += GUTTER - s_->ScrollTop();
  return r;
}

// ---- Scrolling ----

int TextField::ScrollV() const { return s_->scrollV; }

void TextField::SetScrollV(int line) {
  const int v = std::clamp(line, 1, MaxScrollV());
  if (v == s_->scrollV) return;
  s_->scrollV = v;
  Invalidate();
  Dispatch(events::SCROLL);
}

int TextField::MaxScrollV() const {
  const auto& lines = s_->layout.Lines();
  const double room = s_->height - 2 * GUTTER, total = TextHeight();
  for (size_t i = 0; i < lines.size(); ++i) {
    // Finds the first line from which the rest fits: five lines of 20 in a room of 60 give 3, as
    // 100 - 40 is 60. If not even the last line fits, that line is the limit.
    if (total - lines[i].top <= room) return static_cast<int>(i) + 1;
  }
  return std::max(1, static_cast<int>(lines.size()));
}

int TextField::BottomScrollV() const {
  const auto& lines = s_->layout.Lines();
  const double bottom = s_->ScrollTop() + s_->height - 2 * GUTTER;
  int last = s_->scrollV;
  // scrollV counts from 1, so as an index it is the line after the top one. The top line counts as
  // visible even when it is taller than the box.
  for (size_t i = static_cast<size_t>(s_->scrollV); i < lines.size(); ++i) {
    if (lines[i].top + lines[i].Height() > bottom) break;
    last = static_cast<int>(i) + 1;
  }
  return last;
}

double TextField::ScrollH() const { return s_->scrollH; }

void TextField::SetScrollH(double px) {
  const double h = std::clamp(std::isfinite(px) ? px : 0, 0.0, MaxScrollH());
  if (h == s_->scrollH) return;
  s_->scrollH = h;
  Invalidate();
  Dispatch(events::SCROLL);
}

double TextField::MaxScrollH() const {
  if (s_->wordWrap) return 0;
  return std::max(0.0, s_->layout.Width() + s_->layout.Paragraph().rightMargin - (s_->width - 2 * GUTTER));
}

// ---- Display object ----

Rect TextField::ContentBounds() const { return {0, 0, s_->width, s_->height}; }

bool TextField::ContentHit(Point local) const { return ContentBounds().Contains(local.x, local.y); }

void TextField::DrawContent(Canvas& canvas) const {
  cairo_t* cr = canvas.Cairo();
  const State& s = *s_;
  cairo_save(cr);
  if (s.background) {
    SetSourceRgb(canvas, s.backgroundColor);
    cairo_rectangle(cr, 0, 0, s.width, s.height);
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 0, 0, s.width, s.height);
  // The clip holds for the selection, text and caret, and ends at cairo_restore, before the border
  // is drawn.
  cairo_clip(cr);
  const double ox = GUTTER - s.scrollH, oy = GUTTER - s.ScrollTop();
  DrawSelection(canvas, ox, oy);
  SetSourceRgb(canvas, s.format.color);
  s.layout.Draw(cr, ox, oy, s.ScrollTop(), s.ScrollTop() + s.height);
  DrawCaret(canvas);
  cairo_restore(cr);
  if (s.border) {
    SetSourceRgb(canvas, s.borderColor);
    cairo_set_line_width(cr, BORDER_WIDTH);
    // A stroke lies half on each side of its path, so the path is set in by half the line width:
    // in a box 100 wide the right edge covers 99 to 100.
    cairo_rectangle(cr, BORDER_WIDTH / 2, BORDER_WIDTH / 2, s.width - BORDER_WIDTH, s.height - BORDER_WIDTH);
    cairo_stroke(cr);
  }
}

bool TextField::GetProperty(std::string_view name, double& value) const {
  if (name == "scrollV") return value = ScrollV(), true;
  if (name == "scrollH") return value = ScrollH(), true;
  if (name == "textWidth") return value = TextWidth(), true;
  if (name == "textHeight") return value = TextHeight(), true;
  if (name == "numLines") return value = NumLines(), true;
  if (name == "length") return value = Length(), true;
  if (name == "maxChars") return value = MaxChars(), true;
  return DisplayObject::GetProperty(name, value);
}

bool TextField::SetProperty(std::string_view name, double value) {
  // lround has no defined result for NaN or infinity, so such values go to the base class, even
  // for the names handled here.
  if (!std::isfinite(value)) return DisplayObject::SetProperty(name, value);
  if (name == "scrollV") return SetScrollV(static_cast<int>(std::lround(value))), true;
  if (name == "scrollH") return SetScrollH(value), true;
  if (name == "maxChars") return SetMaxChars(static_cast<int>(std::lround(value))), true;
  return DisplayObject::SetProperty(name, value);
}

}  // namespace rt
