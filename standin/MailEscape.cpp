/*
 * Rewrites the text in one pass, byte by byte, so UTF-8 characters come through whole.
 */
#include "standin/MailEscape.h"

namespace standin {

std::string EscapeMailText(std::string_view typed) {
  std::string wire;
  wire.reserve(typed.size());
  for (size_t i = 0; i < typed.size(); ++i) {
    const char c = typed[i];
    if (c == '<') {
      wire += "&lt;";
    } else if (c == '>') {
      wire += "&gt;";
    } else if (c == '\r' || c == '\n') {
      // Skips the LF of a CR LF pair, which would otherwise count as a second break.
      if (c == '\r' && i + 1 < typed.size() && typed[i + 1] == '\n') ++i;
      wire += "<br />\r\n";
    } else {
      wire += c;
    }
  }
  return wire;
}

}  // namespace standin
