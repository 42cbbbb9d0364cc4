// Conversions between UTF-8 and code points for the text fields. Damaged UTF-8 never reaches
// the layout: every invalid sequence becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace rt::utf8 {

inline constexpr char32_t REPLACEMENT = 0xfffd;

/// Decodes UTF-8, replacing every invalid, overlong or surrogate sequence by U+FFFD.
std::u32string Decode(std::string_view utf8);
std::string Encode(std::u32string_view chars);
void Append(std::string& out, char32_t c);

}  // namespace rt::utf8
