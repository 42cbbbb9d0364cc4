#include "syscode/mail/MailText.h"

#include <cstdint>

namespace syscode {

namespace {

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    char c = text[at + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

void AppendUtf8(std::string& out, char32_t c) {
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

/// The next character of UTF-8 text and its length; a broken byte stands for itself.
char32_t NextChar(std::string_view text, size_t at, size_t& length) {
  const auto byte = static_cast<unsigned char>(text[at]);
  size_t count = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
  if (count == 0 || at + count > text.size()) {
    length = 1;
    return byte;
  }
  char32_t c = count == 1 ? byte : byte & (0x7F >> count);
  for (size_t i = 1; i < count; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) {
      length = 1;
      return byte;
    }
    c = (c << 6) | (next & 0x3F);
  }
  length = count;
  return c;
}

char32_t LowerChar(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  // Latin-1 capitals, the multiplication sign aside.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  // Latin Extended-A pairs capitals and small letters side by side (Œ and œ among them).
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x178) {
    const bool odd_pairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (odd_pairs ? (c % 2 == 1) : (c % 2 == 0)) return c + 1;
  }
  if (c == 0x178) return 0xFF;
  if (c == 0x130) return U'i';
  return c;
}

}  // namespace

std::string MailText::Plain(std::string_view wire) {
  std::string plain;
  plain.reserve(wire.size());
  for (size_t i = 0; i < wire.size();) {
    if (StartsWithNoCase(wire, i, "&lt;")) {
      plain += '<';
      i += 4;
    } else if (StartsWithNoCase(wire, i, "&gt;")) {
      plain += '>';
      i += 4;
    } else if (StartsWithNoCase(wire, i, "<br />") || StartsWithNoCase(wire, i, "<br/>") ||
               StartsWithNoCase(wire, i, "<br>")) {
      i = wire.find('>', i) + 1;
      if (StartsWithNoCase(wire, i, "\r\n")) i += 2;
      plain += '\n';
    } else {
      plain += wire[i++];
    }
  }
  return plain;
}

std::string MailText::Lower(std::string_view text) {
  std::string lower;
  lower.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t length = 1;
    const char32_t c = NextChar(text, i, length);
    if (length == 1 && c >= 0x80) {
      lower += text[i];
    } else {
      AppendUtf8(lower, LowerChar(c));
    }
    i += length;
  }
  return lower;
}

bool MailText::Contains(std::string_view text, std::string_view needle) {
  if (needle.empty()) return true;
  return Lower(text).find(Lower(needle)) != std::string::npos;
}

std::string MailText::AnswerTitle(std::string_view title) { return ">" + std::string(title); }

}  // namespace syscode
