// Writes one element of an emulated server answer as text: the name, then the attributes in
// the order they are added. Text values are escaped exactly once here, so that whatever a
// player or the configuration typed cannot break the answer; numbers are written in decimal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace syscode {

class RuzaTag {
 public:
  explicit RuzaTag(std::string_view name);

  /// A text value, escaped for XML.
  RuzaTag& Attr(std::string_view name, std::string_view value);
  RuzaTag& Attr(std::string_view name, const char* value) { return Attr(name, std::string_view(value)); }
  RuzaTag& Attr(std::string_view name, const std::string& value) { return Attr(name, std::string_view(value)); }
  /// A whole number in decimal.
  RuzaTag& Attr(std::string_view name, int64_t value);
  RuzaTag& Attr(std::string_view name, int value) { return Attr(name, static_cast<int64_t>(value)); }

  /// The empty element: `<NAME A="1" B="x" />`.
  std::string Text() const;

 private:
  std::string text_;
};

}  // namespace syscode
