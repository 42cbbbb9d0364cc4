// Writes one element of a game server answer as text: the name, then the attributes in the
// order they are added. Text values are escaped exactly once here, so that whatever a player or
// a setting typed cannot break the answer; numbers are written in decimal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace matchtags {

class Element {
 public:
  explicit Element(std::string_view name);

  /// A text value, escaped for an attribute.
  Element& Attr(std::string_view name, std::string_view value);
  Element& Attr(std::string_view name, const char* value) { return Attr(name, std::string_view(value)); }
  Element& Attr(std::string_view name, const std::string& value) { return Attr(name, std::string_view(value)); }
  /// A whole number in decimal.
  Element& Attr(std::string_view name, int64_t value);
  Element& Attr(std::string_view name, int value) { return Attr(name, static_cast<int64_t>(value)); }

  /// The empty element: `<NAME A="1" B="x" />`.
  std::string Text() const;
  /// The element around `children`: `<NAME A="1">children</NAME>`.
  std::string Around(std::string_view children) const;

  /// Quotes, apostrophes, ampersands and angle brackets become entities; control characters
  /// (below the blank) are dropped, since an attribute cannot carry them back unchanged.
  static std::string Escape(std::string_view text);

 private:
  std::string name_;
  std::string text_;
};

}  // namespace matchtags
