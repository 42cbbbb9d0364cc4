/*
 * Decodes mail text in one left-to-right pass and marks the title of an answer.
 */
#include "syscode/mail/MailText.h"

namespace syscode {

namespace {

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view word) {
  // `at` may equal the text's size but not pass it, or the unsigned subtraction would wrap; `word`
  // must be in lower case.
  if (text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    char c = text[at + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

}  // namespace

std::string MailText::Plain(std::string_view wire) {
  std::string plain;
  plain.reserve(wire.size());
  for (size_t i = 0; i < wire.size();) {
    // Decoded output is not scanned again: "&lt;br&gt;" comes out as the literal tag, not as a
    // line break.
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

std::string MailText::AnswerTitle(std::string_view title) { return ">" + std::string(title); }

}  // namespace syscode
