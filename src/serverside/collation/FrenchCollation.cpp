#include "collation/FrenchCollation.h"

#include <cstdint>

namespace collation {

namespace {

/// Decodes the next character and moves past it; a malformed byte stands for itself and is
/// reported through `stray`, so that it can be written back unchanged.
char32_t Next(std::string_view text, size_t& i, bool& stray) {
  const auto b = static_cast<unsigned char>(text[i]);
  const size_t extra = b >= 0xF8 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  stray = b >= 0x80;
  if (extra == 0 || i + extra >= text.size()) {
    ++i;
    return b;
  }
  char32_t c = b & (0x3F >> extra);
  for (size_t k = 1; k <= extra; ++k) {
    const auto cont = static_cast<unsigned char>(text[i + k]);
    if ((cont & 0xC0) != 0x80) {
      ++i;
      return b;
    }
    c = (c << 6) | (cont & 0x3F);
  }
  stray = false;
  i += extra + 1;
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

/// The small letter of a Latin, Greek or Cyrillic capital; any other character as it is.
char32_t LowerOf(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;  // Latin-1, the multiplication sign aside
  if (c == 0x130) return 'i';
  if (c == 0x178) return 0xFF;
  // Latin Extended-A pairs each capital with the small letter after it; two runs pair odd first.
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 1 ? c + 1 : c;
  if (c >= 0x100 && c <= 0x17F && c != 0x138 && c != 0x149 && c != 0x17F) return c % 2 == 0 ? c + 1 : c;
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

/// The plain small letters of U+00E0 to U+00FF and of U+0100 to U+017F.
constexpr std::string_view LATIN1_BASES = "aaaaaaaceeeeiiiidnooooo/ouuuuyty";
constexpr std::string_view LATIN_A_BASES =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkklllllllllln"
    "nnnnnnnnoooooooorrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";

/// Appends the plain small letters that a character sorts as: "É" as "e", "Œ" as "oe".
void AppendBase(std::string& out, char32_t c) {
  c = LowerOf(c);
  if (c == 0xE6) return out.append("ae"), void();
  if (c == 0x153) return out.append("oe"), void();
  if (c == 0xDF) return out.append("ss"), void();
  if (c >= 0xE0 && c <= 0xFF && c != 0xF7) return out.push_back(LATIN1_BASES[c - 0xE0]), void();
  if (c >= 0x100 && c <= 0x17F) return out.push_back(LATIN_A_BASES[c - 0x100]), void();
  Append(out, c);
}

struct Keys {
  std::string primary;  ///< plain small letters
  std::string accents;  ///< small letters with their accents
  std::string cases;    ///< one mark a character: 1 for a capital
};

Keys KeysOf(std::string_view text) {
  Keys keys;
  for (size_t i = 0; i < text.size();) {
    bool stray = false;
    const char32_t c = Next(text, i, stray);
    if (stray) {
      keys.primary += static_cast<char>(c);
      keys.accents += static_cast<char>(c);
      keys.cases += '\0';
      continue;
    }
    AppendBase(keys.primary, c);
    Append(keys.accents, LowerOf(c));
    keys.cases += LowerOf(c) != c ? '\1' : '\0';
  }
  return keys;
}

int Sign(int n) { return n < 0 ? -1 : n > 0 ? 1 : 0; }

/// The text with each character passed through `map`, stray bytes kept as they are.
template <typename Map>
std::string Mapped(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    bool stray = false;
    const char32_t c = Next(text, i, stray);
    if (stray)
      out += static_cast<char>(c);
    else
      map(out, c);
  }
  return out;
}

}  // namespace

int CompareFrench(std::string_view a, std::string_view b) {
  // UTF-8 keeps the order of code points, so the keys compare as bytes.
  const Keys ka = KeysOf(a), kb = KeysOf(b);
  if (const int c = ka.primary.compare(kb.primary)) return Sign(c);
  if (const int c = ka.accents.compare(kb.accents)) return Sign(c);
  if (const int c = ka.cases.compare(kb.cases)) return Sign(c);
  return Sign(a.compare(b));
}

size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  bool stray = false;
  for (size_t i = 0; i < text.size(); ++count) Next(text, i, stray);
  return count;
}

std::string Lower(std::string_view text) {
  return Mapped(text, [](std::string& out, char32_t c) { Append(out, LowerOf(c)); });
}

bool Contains(std::string_view text, std::string_view needle) {
  return needle.empty() || Lower(text).find(Lower(needle)) != std::string::npos;
}

std::string FoldFrench(std::string_view text) { return Mapped(text, AppendBase); }

}  // namespace collation
