/*
 * Decodes UTF-8 one character at a time, changes each character by code point and encodes it
 * again, without any locale. `Compare` builds on this in three passes: plain letters, then
 * accents, then the raw bytes. Broken input never stops a loop, because `Next` always moves on by
 * at least one byte.
 */
#include "profile2/TextOrder.h"

#include <cstdint>

namespace profile2 {

namespace {

/// The plain letter of each character from U+0100 to U+017F, in lower case.
constexpr std::string_view LATIN_A_BASES =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkklllllllllln"
    "nnnnnnnnoooooooorrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";

/// The next character of `text` from `at`, which moves past it; a broken sequence gives U+FFFD.
char32_t Next(std::string_view text, size_t& at) {
  // Needs `at` below the text's size. For "é", bytes C3 A9, the lead gives one extra byte and mask
  // 0x1F, so 3 shifted by six plus 0x29 makes U+00E9.
  const auto lead = static_cast<unsigned char>(text[at++]);
  int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (; extra > 0; --extra) {
    // The byte that breaks the sequence is not consumed, so the next call reads it as a character
    // of its own.
    if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return c;
}

void Append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t LowerOf(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x130) return 'i';
  // Must stand before the ranges below: U+0178 is even, and the general rule would turn it into
  // U+0179.
  if (c == 0x178) return 0xFF;
  // In these two stretches the capitals have odd codes (U+0139 becomes U+013A); in the rest of the
  // block they have even ones.
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 1 ? c + 1 : c;
  if (c >= 0x100 && c <= 0x17F && c != 0x138 && c != 0x149 && c != 0x17F) return c % 2 == 0 ? c + 1 : c;
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

/// The plain lower-case letters a character sorts as: "É" as "e", "Œ" as "oe".
void AppendBase(std::string& out, char32_t c) {
  c = LowerOf(c);
  // Letters that sort as two must be caught before the tables, which give one letter for each
  // character.
  if (c == 0xE6) return out.append("ae"), void();
  if (c == 0x153) return out.append("oe"), void();
  if (c == 0xDF) return out.append("ss"), void();
  if (c >= 0xE0 && c <= 0xFF) {
    constexpr std::string_view LATIN1 = "aaaaaaaceeeeiiiidnooooo/ouuuuyty";
    return Append(out, static_cast<char32_t>(LATIN1[c - 0xE0])), void();
  }
  if (c >= 0x100 && c <= 0x17F) return Append(out, static_cast<char32_t>(LATIN_A_BASES[c - 0x100])), void();
  Append(out, c);
}

std::string BaseKey(std::string_view text) {
  std::string key;
  for (size_t at = 0; at < text.size();) AppendBase(key, Next(text, at));
  return key;
}

int Sign(int n) { return n < 0 ? -1 : n > 0 ? 1 : 0; }

}  // namespace

// The result can differ in byte length from the input, as a broken byte becomes the three bytes of
// U+FFFD.
std::string TextOrder::Lower(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) Append(out, LowerOf(Next(utf8, at)));
  return out;
}

int TextOrder::Compare(std::string_view a, std::string_view b) {
  // UTF-8 keeps the order of code points, so the keys compare as bytes.
  if (const int primary = BaseKey(a).compare(BaseKey(b))) return Sign(primary);
  // Reached only when the plain letters agree: "Ecole" and "École" share the key "ecole", and here
  // the accent puts "École" second. "Ecole" and "ecole" tie here too, and the raw bytes put the
  // capital first.
  if (const int accents = Lower(a).compare(Lower(b))) return Sign(accents);
  return Sign(a.compare(b));
}

// Counts a broken sequence as one character, as `Next` returns it.
size_t TextOrder::Length(std::string_view utf8) {
  size_t count = 0;
  for (size_t at = 0; at < utf8.size();) {
    Next(utf8, at);
    ++count;
  }
  return count;
}

}  // namespace profile2
