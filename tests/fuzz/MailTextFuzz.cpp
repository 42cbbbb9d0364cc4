// Reads mail texts as the screens show them. Any wire text decodes without growing; a text as a
// player types it, escaped as the back end escapes it (the angle brackets as entities, each line
// break as "<br />" with CR LF), decodes back to what was typed, line breaks made single.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "standin/MailEscape.h"
#include "syscode/mail/MailText.h"

namespace {

std::string SingleBreaks(std::string_view typed) {
  std::string text;
  for (size_t i = 0; i < typed.size(); ++i) {
    if (typed[i] == '\r') {
      if (i + 1 < typed.size() && typed[i + 1] == '\n') ++i;
      text += '\n';
    } else {
      text += typed[i];
    }
  }
  return text;
}

/// A typed entity is sent as it stands and shows decoded: the wire cannot tell it apart.
bool HoldsEntity(std::string_view typed) {
  for (size_t i = 0; i + 4 <= typed.size(); ++i) {
    if (typed[i] != '&' || typed[i + 3] != ';') continue;
    const char a = static_cast<char>(typed[i + 1] | 0x20);
    if ((a == 'l' || a == 'g') && (typed[i + 2] | 0x20) == 't') return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (syscode::MailText::Plain(input).size() > input.size()) std::abort();
  if (!HoldsEntity(input) && syscode::MailText::Plain(standin::EscapeMailText(input)) != SingleBreaks(input))
    std::abort();
  return 0;
}
