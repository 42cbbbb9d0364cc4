// Reading a message text of the game server: it has no single root element (the header tag
// and the message's elements are siblings), so it is parsed inside a wrapping root.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace syscode {

class CommMessage {
 public:
  /// Parses `text` as the children of a root element into `doc`; false, with the parser's
  /// reason in `error`, when it does not parse.
  static bool Parse(std::string_view text, pugi::xml_document& doc, std::string* error = nullptr);
  /// The wrapping root of a parsed message.
  static pugi::xml_node Root(const pugi::xml_document& doc);
  /// An attribute read as a whole number: missing, empty or not a number gives `fallback`.
  static int64_t NumberAttr(const pugi::xml_node& node, const char* name, int64_t fallback = 0);
  /// Whether the attribute is there and holds a whole number that `NumberAttr` reads as it stands.
  static bool HasNumberAttr(const pugi::xml_node& node, const char* name);
  /// The text with every run of CR and LF written as one line break, as the log shows it.
  static std::string ForLog(std::string_view text);
};

}  // namespace syscode
