#include "runtime/codec/Utf8.h"

#include <algorithm>

namespace rt {

namespace {
constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";
bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

size_t Utf8::SequenceAt(std::string_view text, size_t pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t size = 0;
  char32_t cp = 0, min = 0;
  if ((lead & 0xE0) == 0xC0) {
    size = 2, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    size = 3, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    size = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (pos + size > text.size()) return 0;
  for (size_t i = 1; i < size; ++i) {
    if (!Continuation(byte(i))) return 0;
    cp = cp << 6 | (byte(i) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return size;
}

bool Utf8::IsValid(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    const size_t size = SequenceAt(text, pos);
    if (size == 0) return false;
    pos += size;
  }
  return true;
}

size_t Utf8::Length(std::string_view text) {
  size_t count = 0;
  for (size_t pos = 0; pos < text.size(); ++count) pos += std::max<size_t>(SequenceAt(text, pos), 1);
  return count;
}

size_t Utf8::ByteOffset(std::string_view text, size_t index) {
  size_t pos = 0;
  for (size_t i = 0; i < index && pos < text.size(); ++i) pos += std::max<size_t>(SequenceAt(text, pos), 1);
  return pos;
}

std::string_view Utf8::Slice(std::string_view text, size_t start, size_t count) {
  const size_t from = ByteOffset(text, start);
  std::string_view rest = text.substr(from);
  if (count == std::string_view::npos) return rest;
  return rest.substr(0, ByteOffset(rest, count));
}

std::string Utf8::Repair(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const size_t size = SequenceAt(text, pos);
    if (size == 0) {
      out += REPLACEMENT;
      ++pos;
    } else {
      out += text.substr(pos, size);
      pos += size;
    }
  }
  return out;
}

std::string Utf8::Encode(char32_t cp) {
  std::string out;
  Append(out, cp);
  return out;
}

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
  static constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < SMALLEST[length] || c > MAX_CODE_POINT) return false;
  return c < 0xd800 || c > 0xdfff;
}
}  // namespace

std::u32string Utf8::Decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    char32_t c = 0;
    const int n = SequenceLength(static_cast<unsigned char>(s[i]), c);
    int taken = 1;
    while (n > 1 && taken < n && i + taken < s.size() && IsContinuation(static_cast<unsigned char>(s[i + taken]))) {
      c = (c << 6) | (static_cast<unsigned char>(s[i + taken]) & 0x3f);
      ++taken;
    }
    out.push_back(n != 0 && taken == n && Acceptable(c, n) ? c : REPLACEMENT_CHAR);
    i += taken;
  }
  return out;
}

void Utf8::Append(std::string& out, char32_t c) {
  if (c > MAX_CODE_POINT || (c >= 0xd800 && c <= 0xdfff)) c = REPLACEMENT_CHAR;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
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

std::string Utf8::Encode(std::u32string_view chars) {
  std::string out;
  out.reserve(chars.size());
  for (char32_t c : chars) Append(out, c);
  return out;
}

}  // namespace rt
