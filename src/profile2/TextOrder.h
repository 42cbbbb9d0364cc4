// The order and matching of names in the profile's lists: lower-casing of Unicode text and the
// French collation, in which an accented letter sorts beside its plain form ("É" beside "E")
// and case matters only between names that are otherwise equal.
#pragma once

#include <string>
#include <string_view>

namespace profile2 {

class TextOrder {
 public:
  /// The text with every letter in lower case; the letters of the Latin, Greek and Cyrillic
  /// scripts change, everything else stays.
  static std::string Lower(std::string_view utf8);
  /// Below zero when `a` sorts before `b`, zero when they are the same text.
  static int Compare(std::string_view a, std::string_view b);
  static bool Less(std::string_view a, std::string_view b) { return Compare(a, b) < 0; }
  /// The number of characters of a UTF-8 text.
  static size_t Length(std::string_view utf8);
};

}  // namespace profile2
