// How a run of text looks: font, size, colour, weight and paragraph settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rt {

enum class TextAlign { Left, Center, Right, Justify };
/// Where a text that leaves room in its box stands in it; a taller text starts at the top.
enum class VerticalAlign { Top, Middle, Bottom };

struct TextFormat {
  /// A font family installed on the system, optionally followed by a weight ("Vollkorn
  /// ExtraBold", "Cabin Medium"), or a name registered with FontRegistry; `bold` makes it at
  /// least bold.
  std::string font = "Cabin";
  double size = 14;           ///< in units of the field's space
  uint32_t color = 0x33200f;  ///< 0xRRGGBB
  bool bold = false;
  bool italic = false;
  bool underline = false;
  TextAlign align = TextAlign::Left;
  double leading = 0;        ///< extra space between lines
  double letterSpacing = 0;  ///< extra space between characters
  double leftMargin = 0, rightMargin = 0, indent = 0;
  bool operator==(const TextFormat&) const = default;
};

/// A change to some fields of a format, applied to a range of text: unset fields stay as they
/// are in each run.
struct TextFormatChange {
  std::optional<std::string> font;
  std::optional<double> size;
  std::optional<uint32_t> color;
  std::optional<bool> bold, italic, underline;
  std::optional<TextAlign> align;
  std::optional<double> leading, letterSpacing, leftMargin, rightMargin, indent;

  void ApplyTo(TextFormat& f) const;
};

}  // namespace rt
