// The layout of one text field's characters with Pango: lines, their metrics and places,
// caret positions, hit tests and drawing.
//
// Everything is in units of the field's text area and never depends on the scale the field
// is drawn at, so that widths stay the same at every zoom: hinting is off and glyph positions
// are not rounded. Indexes count the characters given to `Build`.
#pragma once

#include <string>
#include <vector>

#include "runtime/display/Geometry.h"
#include "runtime/text/TextFormat.h"

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

namespace rt {

struct LayoutRun {
  int begin = 0;
  int end = 0;
  TextFormat format;
  bool composing = false;  ///< text of an input method not yet committed: underlined
};

class TextLayout {
 public:
  struct Line {
    int begin = 0;      ///< first character
    int end = 0;        ///< one past the last, the line break excluded
    double origin = 0;  ///< where the line's own x = 0 lies in the text area
    double x = 0, top = 0, width = 0;
    double ascent = 0, descent = 0, leading = 0;
    bool paragraphStart = true;
    bool rightToLeft = false;           ///< the paragraph's direction
    TextAlign align = TextAlign::Left;  ///< the paragraph's
    double Height() const { return ascent + descent + leading; }
  };

  TextLayout();
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  /// Lays out `chars`. Each paragraph takes its alignment and leading from the format of its
  /// first character; `paragraph` gives margins and indent for all, justification, and the font
  /// of an empty text. With `wrap`, lines break to fit `area_width` less the margins; without,
  /// every paragraph stays on one line.
  void Build(const std::u32string& chars, const std::vector<LayoutRun>& runs, const TextFormat& paragraph,
             double area_width, bool wrap);
  /// The paragraph format in use, its numbers made safe.
  const TextFormat& Paragraph() const { return paragraph_; }
  /// Places the lines horizontally in a text area of `area_width`, as the alignment says.
  void Align(double area_width);

  const std::vector<Line>& Lines() const { return lines_; }
  double Width() const;
  double Height() const;
  /// The line holding `index` (a caret position between characters).
  int LineOfIndex(int index) const;
  /// The line at a height, clamped to the first and last.
  int LineAtY(double y) const;
  /// The caret's x for a position, and its line.
  double CaretX(int index, int& line) const;
  /// The caret position nearest to `x` on a line; `inside` tells whether x falls on a character.
  int IndexAtX(int line, double x) const;
  /// The character under `x` on a line, or -1.
  int CharAtX(int line, double x) const;
  /// The box of one character; empty outside the text.
  Rect CharBox(int index) const;
  /// The horizontal spans of [begin, end) on a line, in the text area.
  std::vector<std::pair<double, double>> Spans(int line, int begin, int end) const;

  /// The caret position one step to the left (direction -1) or right (+1) on the screen, which in
  /// right-to-left text is the other way through the characters.
  int StepVisually(int index, int direction) const;
  bool IsCaretStop(int index) const;
  bool IsWordStart(int index) const;
  bool IsWordEnd(int index) const;
  int Length() const { return static_cast<int>(char_bytes_.size()) - 1; }

  /// Draws the lines that meet [top, bottom) of the text area, the area's origin at (x, y) of `cr`.
  void Draw(cairo_t* cr, double x, double y, double top, double bottom) const;

 private:
  int ByteOf(int index) const;
  int IndexOfByte(int byte) const;
  void ReadLines(const std::vector<LayoutRun>& runs);

  PangoLayout* layout_ = nullptr;
  std::vector<int> char_bytes_{0};  // the byte offset of each character, and of the end
  std::vector<Line> lines_;
  TextFormat paragraph_;
};

}  // namespace rt
