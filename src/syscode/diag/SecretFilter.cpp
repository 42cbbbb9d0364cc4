#include "syscode/diag/SecretFilter.h"

#include <array>
#include <cctype>

namespace syscode {
namespace {

// The login token, the social network's token, the payment token, passwords, purchase
// signatures, and the wrapped per-login key of the game server's login.
constexpr std::array<std::string_view, 8> SECRET_NAMES = {"stoc", "access_token", "payment_stoc", "password",
                                                          "pass", "sign",         "signature",    "kd"};

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }

/// Where the value of a `name=value` pair ends in an address or a query text; a quoted value
/// (an XML attribute) ends after its closing quote.
size_t EndOfQueryValue(std::string_view text, size_t from) {
  if (from < text.size() && (text[from] == '"' || text[from] == '\'')) {
    const size_t close = text.find(text[from], from + 1);
    return close == std::string_view::npos ? text.size() : close + 1;
  }
  size_t end = from;
  while (end < text.size() && text[end] != '&' && text[end] != '#' && text[end] != '"' && text[end] != '\'' &&
         !std::isspace(static_cast<unsigned char>(text[end]))) {
    ++end;
  }
  return end;
}

/// Where the value of a JSON member ends, given the position just after the colon; `from` is
/// moved past white space. A quoted value ends after its closing quote.
size_t EndOfJsonValue(std::string_view text, size_t& from) {
  while (from < text.size() && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
  if (from < text.size() && text[from] == '"') {
    size_t end = from + 1;
    while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
    return std::min(end + 1, text.size());
  }
  size_t end = from;
  while (end < text.size() && text[end] != ',' && text[end] != '}' && text[end] != ']' &&
         !std::isspace(static_cast<unsigned char>(text[end]))) {
    ++end;
  }
  return end;
}

/// The name that ends just before `end` (exclusive), read backwards over name characters.
std::string_view NameBefore(std::string_view text, size_t end) {
  size_t begin = end;
  while (begin > 0 && IsNameChar(text[begin - 1])) --begin;
  return text.substr(begin, end - begin);
}

}  // namespace

bool SecretFilter::IsSecretName(std::string_view name) {
  for (std::string_view secret : SECRET_NAMES) {
    if (EqualsNoCase(name, secret)) return true;
  }
  return false;
}

std::string SecretFilter::Text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t copied = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    size_t value_begin = 0;
    size_t value_end = 0;
    if (text[i] == '=') {
      if (!IsSecretName(NameBefore(text, i))) continue;
      value_begin = i + 1;
      value_end = EndOfQueryValue(text, value_begin);
    } else if (text[i] == ':' && i >= 2 && text[i - 1] == '"') {
      // A member of JSON text, or of JSON text quoted inside another JSON text.
      const size_t name_end = text[i - 2] == '\\' ? i - 2 : i - 1;
      if (!IsSecretName(NameBefore(text, name_end))) continue;
      value_begin = i + 1;
      value_end = EndOfJsonValue(text, value_begin);
    } else {
      continue;
    }
    if (value_end == value_begin) continue;
    const char quote = text[value_begin] == '"' || text[value_begin] == '\'' ? text[value_begin] : 0;
    if (quote && value_end - value_begin <= 2) continue;  // an empty quoted value hides nothing
    out.append(text.substr(copied, value_begin - copied));
    if (quote) out += quote;
    out += MASK;
    if (quote) out += quote;
    copied = value_end;
    i = value_end - 1;
  }
  out.append(text.substr(copied));
  return out;
}

rt::Value SecretFilter::Record(const rt::Value& value) {
  if (value.IsList()) {
    rt::Value list = rt::Value::MakeList();
    for (const rt::Value& item : value.Items()) list.Push(Record(item));
    return list;
  }
  if (value.IsRecord()) {
    rt::Value record = rt::Value::MakeRecord();
    for (size_t i = 0; i < value.Keys().size(); ++i) {
      const std::string& key = value.Keys()[i];
      record.Set(key, IsSecretName(key) ? rt::Value(MASK) : Record(value.Items()[i]));
    }
    return record;
  }
  if (value.IsText()) return rt::Value(Text(value.Text()));
  return value;
}

}  // namespace syscode
