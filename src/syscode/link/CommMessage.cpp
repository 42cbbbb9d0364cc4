/*
 * Wraps a message text in a root element for pugixml, reads whole-number attributes strictly and
 * tidies line breaks for the log.
 */
#include "syscode/link/CommMessage.h"

#include <charconv>
#include <optional>

namespace syscode {

namespace {
constexpr std::string_view OPEN = R"(<?xml version="1.0" encoding="utf-8"?><ROOT>)";
constexpr std::string_view CLOSE = "</ROOT>";

std::optional<int64_t> ReadNumber(const pugi::xml_node& node, const char* name) {
  const std::string_view value = node.attribute(name).value();
  int64_t n = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  // The whole value must be a number: "12a" stops at the "a" and gives nothing, as do " 5" and
  // "+5", because from_chars skips neither blanks nor a plus sign. A missing attribute reads as
  // empty text and ends here too.
  if (ec != std::errc() || end != value.data() + value.size() || value.empty()) return std::nullopt;
  return n;
}
}  // namespace

bool CommMessage::Parse(std::string_view text, pugi::xml_document& doc, std::string* error) {
  std::string wrapped;
  wrapped.reserve(OPEN.size() + text.size() + CLOSE.size());
  wrapped.append(OPEN).append(text).append(CLOSE);
  // load_buffer makes its own copy, so the document stays valid after the local text is gone.
  const pugi::xml_parse_result result = doc.load_buffer(wrapped.data(), wrapped.size());
  if (result) return true;
  if (error) *error = std::to_string(static_cast<int>(result.status)) + ": " + result.description();
  return false;
}

pugi::xml_node CommMessage::Root(const pugi::xml_document& doc) { return doc.child("ROOT"); }

int64_t CommMessage::NumberAttr(const pugi::xml_node& node, const char* name, int64_t fallback) {
  return ReadNumber(node, name).value_or(fallback);
}

bool CommMessage::HasNumberAttr(const pugi::xml_node& node, const char* name) {
  return ReadNumber(node, name).has_value();
}

std::string CommMessage::ForLog(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Carries over from one character to the next, so "a\r\n\r\nb" becomes "a\nb".
  bool in_break = false;
  for (char c : text) {
    const bool is_break = c == '\r' || c == '\n';
    if (is_break && !in_break) out += '\n';
    if (!is_break) out += c;
    in_break = is_break;
  }
  return out;
}

}  // namespace syscode
