// Values written into the attributes of the game server's answers, escaped exactly once.
#pragma once

#include <string>
#include <string_view>

namespace standin {

inline std::string XmlEscaped(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace standin
