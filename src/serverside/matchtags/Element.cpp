#include "matchtags/Element.h"

namespace matchtags {

namespace {
constexpr unsigned char FIRST_PRINTABLE = 32;
}  // namespace

Element::Element(std::string_view name) : name_(name), text_("<" + std::string(name)) {}

// The same escaping as the client core's: this writer serves the stand-in server too, which
// must not depend on the client, so it keeps its own copy. Change both together.
std::string Element::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default:
        if (static_cast<unsigned char>(c) >= FIRST_PRINTABLE) out += c;
    }
  }
  return out;
}

Element& Element::Attr(std::string_view name, std::string_view value) {
  text_ += " ";
  text_ += name;
  text_ += "=\"" + Escape(value) + "\"";
  return *this;
}

Element& Element::Attr(std::string_view name, int64_t value) {
  text_ += " ";
  text_ += name;
  text_ += "=\"" + std::to_string(value) + "\"";
  return *this;
}

std::string Element::Text() const { return text_ + " />"; }

std::string Element::Around(std::string_view children) const {
  return text_ + ">" + std::string(children) + "</" + name_ + ">";
}

}  // namespace matchtags
