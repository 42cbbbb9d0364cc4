/*
 * Builds the two request texts by appending keys to the configured script address. The "act" pair
 * comes first and brings no "&" of its own; each later value goes through Key, the one place that
 * encodes.
 */
#include "library/QuestionQueries.h"

#include <string_view>

#include "syscode/config/Config.h"

namespace library {

namespace {

constexpr std::string_view UNRESERVED_MARKS = "-_.!~*'()";
constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
constexpr int NIBBLE = 4;
constexpr unsigned LOW_NIBBLE = 0x0F;

// Plain ranges keep the test independent of the locale. Bytes of 0x80 and above match nothing
// here, so they are escaped.
bool StandsForItself(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         UNRESERVED_MARKS.find(static_cast<char>(c)) != std::string_view::npos;
}

void Key(std::string& out, std::string_view name, std::string_view value) {
  out += '&';
  out += name;
  out += '=';
  out += QuestionQueries::Encode(value);
}

}  // namespace

std::string QuestionQueries::Encode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Where char is signed, a byte such as 0xC3 would be negative and give a wrong index into
    // HEX_DIGITS. As unsigned it splits into 12 and 3, which gives "%C3".
    const auto c = static_cast<unsigned char>(ch);
    if (StandsForItself(c)) {
      out += ch;
    } else {
      out += '%';
      out += HEX_DIGITS[c >> NIBBLE];
      out += HEX_DIGITS[c & LOW_NIBBLE];
    }
  }
  return out;
}

std::string QuestionQueries::ListQuery(const std::string& stoc, int themeid) {
  std::string out(syscode::Config::QUESTIONS_PHP);
  out += "act=list";
  Key(out, "stoc", stoc);
  Key(out, "themeid", std::to_string(themeid));
  return out;
}

std::string QuestionQueries::SaveQuery(const SavedQuestion& q) {
  std::string out(syscode::Config::QUESTIONS_PHP);
  out += "act=savequestion";
  Key(out, "stoc", q.stoc);
  Key(out, "platform", std::to_string(q.platform));
  Key(out, "id", std::to_string(q.id));
  Key(out, "qtype", std::to_string(q.qtype));
  Key(out, "themeid", std::to_string(q.themeid));
  Key(out, "question", q.question);
  Key(out, "source", q.source);
  if (q.qtype == TIP) {
    Key(out, "anstip", q.anstip);
  } else {
    Key(out, "a1", q.a1);
    Key(out, "a2", q.a2);
    Key(out, "a3", q.a3);
    Key(out, "a4", q.a4);
  }
  return out;
}

}  // namespace library
