/*
 * Builds a tag as text from its name and attributes: both endings share one opening part, and a
 * text already returned does not take up attributes added later.
 */
#include "matchtags/Element.h"

namespace matchtags {

Element::Element(std::string_view name) : name_(name) {}

Element& Element::Attr(std::string_view name, std::string_view value) {
  attributes_.Add(name, value);
  return *this;
}

Element& Element::Attr(std::string_view name, int64_t value) {
  attributes_.Add(name, value);
  return *this;
}

std::string Element::Open() const { return "<" + name_ + (attributes_.Empty() ? "" : " ") + attributes_.Text(); }

std::string Element::Text() const { return Open() + " />"; }

// The children go in unescaped, so they must already be markup.
std::string Element::Around(std::string_view children) const {
  return Open() + ">" + std::string(children) + "</" + name_ + ">";
}

}  // namespace matchtags
