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
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::string(REPLACEMENT);
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

}  // namespace rt
