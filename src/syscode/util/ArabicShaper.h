// Turns a text into the HTML that shows it right to left in a given text field: the letters in
// their joined forms and mixed runs in display order (both done by the field's layout), the
// lines broken at 98 % of the field's width, in the format's font, size, colour and alignment.
#pragma once

#include <string>

#include "runtime/text/TextFormat.h"

namespace rt {
class TextField;
}

namespace syscode {

class ArabicShaper {
 public:
  /// A line is broken once its width would reach this share of the field's text width.
  static constexpr double WRAP_FACTOR = 0.98;

  /// The HTML text for `field` (only read, never changed; it need not be on the stage).
  static std::string Shape(const std::string& text, const rt::TextField& field, const rt::TextFormat& format);

 private:
  static std::string WrapLines(const std::string& text, double max_width, const rt::TextFormat& format);
  static std::string Escape(const std::string& text);
};

}  // namespace syscode
