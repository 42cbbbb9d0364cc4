// The attributes of one XML element, written in the order they are added, each value escaped
// exactly once here: `ID="12" NAME="Jo &amp; Lu"`. Commands to the game server and the
// server's answers are written with it, so that whatever a player or a setting typed cannot
// break the element it goes into.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace rt {

class XmlAttributes {
 public:
  /// One attribute: a text value, or a whole number written in decimal.
  struct Entry {
    Entry(std::string_view name, std::string_view value) : name(name), value(value) {}
    Entry(std::string_view name, const char* value) : name(name), value(std::string_view(value)) {}
    Entry(std::string_view name, const std::string& value) : name(name), value(std::string_view(value)) {}
    Entry(std::string_view name, std::integral auto value) : name(name), value(static_cast<int64_t>(value)) {}
    std::string_view name;
    std::variant<std::string_view, int64_t> value;
  };

  XmlAttributes() = default;
  XmlAttributes(std::initializer_list<Entry> entries);  // NOLINT: implicit, so a list reads as attributes

  XmlAttributes& Add(std::string_view name, std::string_view value);
  XmlAttributes& Add(std::string_view name, const char* value) { return Add(name, std::string_view(value)); }
  XmlAttributes& Add(std::string_view name, const std::string& value) { return Add(name, std::string_view(value)); }
  XmlAttributes& Add(std::string_view name, std::integral auto value) {
    return AddNumber(name, static_cast<int64_t>(value));
  }
  /// Adds the attributes of `more`, already written, after these.
  XmlAttributes& Append(const XmlAttributes& more);

  /// The attributes separated by single blanks, without a leading one; empty without any.
  const std::string& Text() const { return text_; }
  operator const std::string&() const { return text_; }  // NOLINT: passes where attribute text is taken
  bool Empty() const { return text_.empty(); }

  /// Quotes, apostrophes, ampersands and angle brackets become entities; control characters
  /// (below the blank) are dropped, since an attribute cannot carry them back unchanged.
  static std::string Escape(std::string_view text);

 private:
  XmlAttributes& AddNumber(std::string_view name, int64_t value);
  void AddRaw(std::string_view name, std::string_view written);

  std::string text_;
};

}  // namespace rt
