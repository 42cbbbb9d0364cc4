#include "runtime/codec/XmlAttributes.h"

namespace rt {

namespace {
constexpr unsigned char FIRST_PRINTABLE = 32;
}  // namespace

XmlAttributes::XmlAttributes(std::initializer_list<Entry> entries) {
  for (const Entry& e : entries) {
    if (const auto* text = std::get_if<std::string_view>(&e.value))
      Add(e.name, *text);
    else
      AddNumber(e.name, std::get<int64_t>(e.value));
  }
}

std::string XmlAttributes::Escape(std::string_view text) {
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

XmlAttributes& XmlAttributes::Add(std::string_view name, std::string_view value) {
  AddRaw(name, Escape(value));
  return *this;
}

XmlAttributes& XmlAttributes::AddNumber(std::string_view name, int64_t value) {
  AddRaw(name, std::to_string(value));
  return *this;
}

XmlAttributes& XmlAttributes::Append(const XmlAttributes& more) {
  if (!text_.empty() && !more.text_.empty()) text_ += ' ';
  text_ += more.text_;
  return *this;
}

void XmlAttributes::AddRaw(std::string_view name, std::string_view written) {
  if (!text_.empty()) text_ += ' ';
  text_ += name;
  text_ += "=\"";
  text_ += written;
  text_ += '"';
}

}  // namespace rt
