/*
 * Turns UTF-8 bytes into code points and back, letting neither surrogates nor values above
 * U+10FFFF through. Decode takes one sequence per pass: the lead byte gives the length,
 * continuation bytes add six bits apiece, and the result is checked last. Encode passes each code
 * point to Append. Bad input is not reported, only replaced by REPLACEMENT.
 */
#include "runtime/text/Utf8.h"

namespace rt::utf8 {

namespace {
constexpr char32_t MAX_CODE_POINT = 0x10ffff;

bool IsContinuation(unsigned char c) { return (c & 0xc0) == 0x80; }

// The length of the sequence a lead byte starts and the bits it carries; 0 for a bad lead.
int SequenceLength(unsigned char lead, char32_t& bits) {
  if (lead < 0x80) return bits = lead, 1;
  if ((lead & 0xe0) == 0xc0) return bits = lead & 0x1f, 2;
  if ((lead & 0xf0) == 0xe0) return bits = lead & 0x0f, 3;
  if ((lead & 0xf8) == 0xf0) return bits = lead & 0x07, 4;
  return 0;
}

bool Acceptable(char32_t c, int length) {
  // Indexed by sequence length, so overlong forms fail: C0 80 yields 0 with length 2, below the
  // 0x80 that first needs two bytes.
  static constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < SMALLEST[length] || c > MAX_CODE_POINT) return false;
  return c < 0xd800 || c > 0xdfff;
}
}  // namespace

std::u32string Decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    char32_t c = 0;
    const int n = SequenceLength(static_cast<unsigned char>(s[i]), c);
    int taken = 1;
    // A byte that does not continue the sequence is left for the next pass, so E2 82 41 gives one
    // U+FFFD and then 'A'.
    while (n > 1 && taken < n && i + taken < s.size() && IsContinuation(static_cast<unsigned char>(s[i + taken]))) {
      c = (c << 6) | (static_cast<unsigned char>(s[i + taken]) & 0x3f);
      ++taken;
    }
    out.push_back(n != 0 && taken == n && Acceptable(c, n) ? c : REPLACEMENT);
    i += taken;
  }
  return out;
}

void Append(std::string& out, char32_t c) {
  if (c > MAX_CODE_POINT || (c >= 0xd800 && c <= 0xdfff)) c = REPLACEMENT;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // U+00E9 becomes C3 A9: the top bits 3 go into the lead, the low six bits 0x29 into the second
    // byte.
    out.push_back(static_cast<char>(0xc0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xe0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
  } else {
    out.push_back(static_cast<char>(0xf0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
  }
}

std::string Encode(std::u32string_view chars) {
  std::string out;
  out.reserve(chars.size());
  for (char32_t c : chars) Append(out, c);
  return out;
}

}  // namespace rt::utf8
