/*
 * Builds one HTML paragraph with a single font element around the escaped text. Shape works out
 * the usable width and the attributes; for a multiline field WrapLines then breaks the text by
 * measuring candidate lines, while a single-line field only has its text escaped. Breaks are added
 * after escaping, since otherwise they would show as literal characters. The measuring goes
 * through one text field shared by all calls.
 */
#include "syscode/util/ArabicShaper.h"

#include <fmt/format.h>

#include <memory>

#include "runtime/text/TextField.h"

namespace syscode {

namespace {

constexpr std::string_view LINE_BREAK = "<br>";

const char* AlignName(rt::TextAlign align) {
  switch (align) {
    case rt::TextAlign::Left: return "left";
    case rt::TextAlign::Center: return "center";
    case rt::TextAlign::Right: return "right";
    case rt::TextAlign::Justify: return "justify";
  }
  // Reached only by a value outside the four enumerators.
  return "left";
}

/// The width of one line of text in the format, laid out as the field would lay it out.
double LineWidth(const std::string& line, const rt::TextFormat& format) {
  // Created at the first call and then reused. Format and text are both set anew for each
  // measurement, so the result doesn't depend on the line measured before.
  static const auto measure = std::make_shared<rt::TextField>();
  measure->SetDefaultFormat(format);
  measure->SetText(line);
  return measure->TextWidth();
}

}  // namespace

std::string ArabicShaper::Shape(const std::string& text, const rt::TextField& field, const rt::TextFormat& format) {
  // A field 200 wide with margins of 5 and 5 leaves 190 less the two gutters.
  const double text_width = field.Width() - 2 * rt::TextField::GUTTER - format.leftMargin - format.rightMargin;
  // Without a font of its own the text is laid out, and so measured, in the field's font.
  rt::TextFormat measured = format;
  if (measured.font.empty()) measured.font = field.DefaultFormat().font;
  const std::string body = field.Multiline() ? WrapLines(text, text_width * WRAP_FACTOR, measured) : Escape(text);
  // The opening tag stays unclosed here so that a face can still be added; the last format string
  // closes it. The mask drops the bits above the 24 of the colour: 0xff00ff00 is written as
  // 00ff00.
  std::string font = fmt::format("<font size=\"{}\" color=\"#{:06x}\"", format.size, format.color & 0xffffff);
  if (!format.font.empty()) font += fmt::format(" face=\"{}\"", Escape(format.font));
  const std::string inner = format.bold ? "<b>" + body + "</b>" : body;
  return fmt::format("<p align=\"{}\">{}>{}</font></p>", AlignName(format.align), font, inner);
}

std::string ArabicShaper::WrapLines(const std::string& text, double max_width, const rt::TextFormat& format) {
  std::string out;
  size_t paragraph_begin = 0;
  // The comparison includes the end, so a text ending in a newline still gets its empty last
  // paragraph: "a\n" becomes "a" and one break.
  while (paragraph_begin <= text.size()) {
    size_t paragraph_end = text.find('\n', paragraph_begin);
    if (paragraph_end == std::string::npos) paragraph_end = text.size();
    const std::string paragraph = text.substr(paragraph_begin, paragraph_end - paragraph_begin);
    if (paragraph_begin > 0) out += LINE_BREAK;
    // Greedy breaking at blanks: a word longer than a line stays whole on a line of its own.
    std::string line;
    size_t word_begin = 0;
    while (word_begin <= paragraph.size()) {
      size_t word_end = paragraph.find(' ', word_begin);
      if (word_end == std::string::npos) word_end = paragraph.size();
      const std::string word = paragraph.substr(word_begin, word_end - word_begin);
      // A doubled blank inside a line survives as an empty word, but blanks at the start of a line
      // vanish because the line is still empty then.
      const std::string longer = line.empty() ? word : line + " " + word;
      // Measured unescaped, as an entity would count as several characters. The blank at the break
      // is not written.
      if (!line.empty() && LineWidth(longer, format) >= max_width) {
        out += Escape(line) + std::string(LINE_BREAK);
        line = word;
      } else {
        line = longer;
      }
      word_begin = word_end + 1;
    }
    out += Escape(line);
    paragraph_begin = paragraph_end + 1;
  }
  return out;
}

std::string ArabicShaper::Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\n': out += LINE_BREAK; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace syscode
