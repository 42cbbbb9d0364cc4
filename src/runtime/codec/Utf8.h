// Working with UTF-8 text. Lengths and positions in the program count characters (code points), never
// bytes; these functions translate between the two.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

class Utf8 {
 public:
  /// True for well-formed UTF-8: no stray continuation byte, overlong form, surrogate or code
  /// point beyond U+10FFFF.
  static bool IsValid(std::string_view text);
  /// The number of characters; each byte of a malformed sequence counts as one.
  static size_t Length(std::string_view text);
  /// The byte offset of character `index`, or the text's size when it lies past the end.
  static size_t ByteOffset(std::string_view text, size_t index);
  /// Up to `count` characters from character `start`.
  static std::string_view Slice(std::string_view text, size_t start, size_t count = std::string_view::npos);
  /// The text with each malformed sequence replaced by U+FFFD.
  static std::string Repair(std::string_view text);
  static std::string Encode(char32_t code_point);

  /// The character every malformed sequence becomes.
  static constexpr char32_t REPLACEMENT_CHAR = 0xfffd;
  /// The code points of a text; each invalid, overlong or surrogate sequence (a bad lead byte and
  /// the continuation bytes after it) becomes one U+FFFD.
  static std::u32string Decode(std::string_view text);
  /// The UTF-8 of code points; surrogates and values past U+10FFFF become U+FFFD.
  static std::string Encode(std::u32string_view chars);
  static void Append(std::string& out, char32_t code_point);

 private:
  /// The length of the well-formed sequence at `pos`, or 0 when it is malformed.
  static size_t SequenceAt(std::string_view text, size_t pos);
};

}  // namespace rt
