// The simple HTML of text fields: <font color size face>, <b>, <i>, <u>, <br>, <p align> and
// character entities. Anything else, and any tag that does not parse, is kept as text.
#pragma once

#include <string>

#include "runtime/text/FormatRuns.h"

namespace rt {

struct FormattedText {
  std::u32string chars;
  FormatRuns runs;
};

class HtmlText {
 public:
  /// Parses `html`; text outside any tag takes `base`.
  static FormattedText Parse(const std::string& html, const TextFormat& base);
  /// Writes text and formats back as HTML that `Parse` reads into the same text and formats.
  static std::string Write(const std::u32string& chars, const FormatRuns& runs);
};

}  // namespace rt
