/*
 * Builds one XML element as text: the constructor opens it, each Attr appends an attribute and
 * returns the tag for chaining, and Text closes a copy, so more attributes can follow.
 */
#include "syscode/emulator/RuzaTag.h"

#include "syscode/util/Util.h"

namespace syscode {

RuzaTag::RuzaTag(std::string_view name) : text_("<" + std::string(name)) {}

RuzaTag& RuzaTag::Attr(std::string_view name, std::string_view value) {
  text_ += " ";
  text_ += name;
  text_ += "=\"" + Util::StrXmlSafe(value) + "\"";
  return *this;
}

RuzaTag& RuzaTag::Attr(std::string_view name, int64_t value) {
  text_ += " ";
  text_ += name;
  text_ += "=\"" + std::to_string(value) + "\"";
  return *this;
}

std::string RuzaTag::Text() const { return text_ + " />"; }

}  // namespace syscode
