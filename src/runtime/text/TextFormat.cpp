/*
 * Overwrites only those fields of a format for which the change holds a value, so a set false or 0
 * is applied like anything else.
 */
#include "runtime/text/TextFormat.h"

namespace rt {

void TextFormatChange::ApplyTo(TextFormat& f) const {
  if (font) f.font = *font;
  if (size) f.size = *size;
  if (color) f.color = *color;
  if (bold) f.bold = *bold;
  if (italic) f.italic = *italic;
  if (underline) f.underline = *underline;
  if (align) f.align = *align;
  if (leading) f.leading = *leading;
  if (letterSpacing) f.letterSpacing = *letterSpacing;
  if (leftMargin) f.leftMargin = *leftMargin;
  if (rightMargin) f.rightMargin = *rightMargin;
  if (indent) f.indent = *indent;
}

}  // namespace rt
