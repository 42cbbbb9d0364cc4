// Writes one element of a game server answer as text: the name, then the attributes in the
// order they are added, escaped by the one attribute writer; numbers are written in decimal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/codec/XmlAttributes.h"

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

 private:
  /// The name and the attributes, without the end of the tag.
  std::string Open() const;

  std::string name_;
  rt::XmlAttributes attributes_;
};

}  // namespace matchtags
