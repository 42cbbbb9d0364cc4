// Small text rules of the question windows: splitting the servers' comma lists, the leading
// whole number of a text, and the attribute text of a command whose values are escaped once.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

class QuestionText {
 public:
  QuestionText() = delete;

  /// The text cut at `separator`; an empty text gives no item.
  static std::vector<std::string> Split(std::string_view text, char separator);
  /// The whole number that the text begins with (a sign and digits; a fraction is cut), or
  /// nothing when it begins with none. Held within the range of 64-bit integers.
  static std::optional<int64_t> LeadingWhole(std::string_view text);
  /// `NAME="value" …` with every value made safe for an attribute.
};

}  // namespace velmora
