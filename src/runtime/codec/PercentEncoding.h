// Percent-encoding of names and values in the query text of an address.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

class PercentEncoding {
 public:
  /// Keeps letters, digits and "-._~"; every other byte becomes "%XX" with upper-case digits.
  static std::string Encode(std::string_view text);
  /// Reads "%XX" escapes and, when `plus_is_space`, "+" as a blank. Nothing for a broken escape.
  static std::optional<std::string> Decode(std::string_view text, bool plus_is_space = false);
  /// name=value pairs, each side encoded, joined by "&".
  static std::string Query(const std::vector<std::pair<std::string, std::string>>& pairs);
};

}  // namespace rt
