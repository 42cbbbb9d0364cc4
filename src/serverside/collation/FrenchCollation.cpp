#include "collation/FrenchCollation.h"

namespace collation {

namespace {

/// Decodes the next character; a malformed byte stands for itself.
char32_t Next(std::string_view text, size_t& i) {
  const auto b = static_cast<unsigned char>(text[i]);
  const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  if (extra == 0 || i + extra >= text.size()) {
    ++i;
    return b;
  }
  char32_t c = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const auto cont = static_cast<unsigned char>(text[i + k]);
    if ((cont & 0xC0) != 0x80) {
      ++i;
      return b;
    }
    c = (c << 6) | (cont & 0x3F);
  }
  i += extra + 1;
  return c;
}

/// The base letters of a Latin-1 or Latin Extended-A letter, lower case; empty when none.
const char* Base(char32_t c) {
  struct Row {
    char32_t from, to;
    const char* base;
  };
  static constexpr Row ROWS[] = {
      {0xC0, 0xC5, "a"},  {0xC6, 0xC6, "ae"}, {0xC7, 0xC7, "c"},    {0xC8, 0xCB, "e"},   {0xCC, 0xCF, "i"},
      {0xD1, 0xD1, "n"},  {0xD2, 0xD6, "o"},  {0xD8, 0xD8, "o"},    {0xD9, 0xDC, "u"},   {0xDD, 0xDD, "y"},
      {0xDF, 0xDF, "ss"}, {0xE0, 0xE5, "a"},  {0xE6, 0xE6, "ae"},   {0xE7, 0xE7, "c"},   {0xE8, 0xEB, "e"},
      {0xEC, 0xEF, "i"},  {0xF1, 0xF1, "n"},  {0xF2, 0xF6, "o"},    {0xF8, 0xF8, "o"},   {0xF9, 0xFC, "u"},
      {0xFD, 0xFD, "y"},  {0xFF, 0xFF, "y"},  {0x152, 0x153, "oe"}, {0x178, 0x178, "y"},
  };
  for (const Row& row : ROWS)
    if (c >= row.from && c <= row.to) return row.base;
  return nullptr;
}

bool IsUpper(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || c == 0x152 || c == 0x178;
}

struct Keys {
  std::u32string primary, accents, cases;
};

Keys KeysOf(std::string_view text) {
  Keys keys;
  for (size_t i = 0; i < text.size();) {
    const char32_t c = Next(text, i);
    if (const char* base = Base(c)) {
      for (const char* p = base; *p; ++p) keys.primary += static_cast<char32_t>(*p);
      keys.accents += c | 0x20;
    } else if (c >= 'A' && c <= 'Z') {
      keys.primary += c + ('a' - 'A');
      keys.accents += U'\0';
    } else {
      keys.primary += c;
      keys.accents += U'\0';
    }
    keys.cases += IsUpper(c) ? U'\1' : U'\0';
  }
  return keys;
}

int Compare(const std::u32string& a, const std::u32string& b) { return a < b ? -1 : b < a ? 1 : 0; }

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

}  // namespace

int CompareFrench(std::string_view a, std::string_view b) {
  const Keys ka = KeysOf(a), kb = KeysOf(b);
  if (int c = Compare(ka.primary, kb.primary)) return c;
  if (int c = Compare(ka.accents, kb.accents)) return c;
  if (int c = Compare(ka.cases, kb.cases)) return c;
  return a < b ? -1 : b < a ? 1 : 0;
}

size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++count) Next(text, i);
  return count;
}

std::string FoldFrench(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const char32_t c = Next(text, i);
    if (const char* base = Base(c)) {
      out += base;
    } else if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c + ('a' - 'A'));
    } else {
      Append(out, c);
    }
  }
  return out;
}

}  // namespace collation
