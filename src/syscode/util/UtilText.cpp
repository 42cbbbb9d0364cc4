// Cleaning, case folding and dumping of texts.
#include <clocale>
#include <cwctype>

#include "runtime/codec/Utf8.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

// The four forms of the letter i that UpperCase folds into one.
constexpr char32_t SMALL_I = U'i';
constexpr char32_t CAPITAL_I = U'I';
constexpr char32_t CAPITAL_I_WITH_DOT = 0x130;
constexpr char32_t DOTLESS_SMALL_I = 0x131;
constexpr std::string_view EN_DASH = "\u2013";
constexpr char FIRST_PRINTABLE = 32;
const std::string INDENT = "  ";

// ASCII white space only; a non-breaking space counts as an ordinary character.
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

/// Unicode's simple case mapping, the same whatever the user's locale.
char32_t SimpleUpper(char32_t c) {
  // Created on the first call and kept for the program's life. If the system lacks this locale,
  // only a to z are raised and a letter such as é stays as it is.
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (unicode == static_cast<locale_t>(nullptr)) return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
  return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), unicode));
}

// Prints a list in square brackets and anything else, null included, in braces. It calls
// FormatTrace for each item with a deeper prefix, and FormatTrace comes back here for nested
// values. A record with a = 1 and no prefix gives the lines "{", "  a:1," and "}".
std::string Block(const rt::Value& value, const std::string& prefix, const std::string& postfix) {
  const bool list = value.IsList();
  // A nested block follows its key on the same line, so it first breaks the line; the outermost
  // one has no prefix and starts directly.
  std::string out = prefix.empty() ? "" : "\n";
  out += prefix + (list ? "[" : "{") + "\n";
  for (size_t i = 0; i < value.Size(); ++i) {
    out += prefix + INDENT;
    if (!list) out += value.Keys()[i] + ":";
    out += Util::FormatTrace(value.Items()[i], prefix + INDENT, ",");
  }
  return out + prefix + (list ? "]" : "}") + postfix + "\n";
}

}  // namespace

// Cuts white space from both ends and shrinks each inner run that holds a line feed to that one
// line feed: "a \n\n b" becomes "a\nb". Runs without a line feed, such as two spaces, are kept in
// full.
std::string Util::StrTrim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsWhite(text[begin])) ++begin;
  while (end > begin && IsWhite(text[end - 1])) --end;
  std::string out;
  for (size_t i = begin; i < end;) {
    if (!IsWhite(text[i])) {
      out += text[i++];
      continue;
    }
    size_t run_end = i;
    while (run_end < end && IsWhite(text[run_end])) ++run_end;
    const std::string_view run = text.substr(i, run_end - i);
    out += run.find('\n') != std::string_view::npos ? std::string("\n") : std::string(run);
    i = run_end;
  }
  return out;
}

std::string Util::CleanupChatMessage(const rt::Value& value) {
  // Control characters cannot travel in the command's attribute; its writer escapes the rest.
  std::string text = StringVal(value);
  // The cast matters: where char is signed, the bytes of non-ASCII UTF-8 letters are negative and
  // would be erased too. Line feeds and tabs go without a replacement, so "a\nb" becomes "ab" and
  // StrTrim has only spaces left to cut.
  std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < FIRST_PRINTABLE; });
  return StrTrim(text);
}

// Every form of i ends as a small i, so "Title" gives "TiTLE". Texts that differ only in case or
// in the form of their i therefore come out equal, Turkish spellings included.
std::string Util::UpperCase(std::string_view text) {
  std::u32string chars = rt::Utf8::Decode(text);
  for (char32_t& c : chars) {
    const bool letter_i = c == CAPITAL_I || c == SMALL_I || c == CAPITAL_I_WITH_DOT || c == DOTLESS_SMALL_I;
    c = letter_i ? SMALL_I : SimpleUpper(c);
  }
  return rt::Utf8::Encode(chars);
}

// Turns each en dash into a hyphen and copies all other bytes as they are.
std::string Util::RemoveInvisibleChars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    // The dash takes three bytes in UTF-8, so a match moves on by three. Near the end substr
    // merely returns a shorter piece, which cannot match.
    if (text.substr(at, EN_DASH.size()) == EN_DASH) {
      out += '-';
      at += EN_DASH.size();
    } else {
      out += text[at++];
    }
  }
  return out;
}

std::string Util::FormatTrace(const rt::Value& value, const std::string& prefix, const std::string& postfix) {
  switch (value.Type()) {
    case rt::ValueType::List:
    case rt::ValueType::Record:
    case rt::ValueType::Null: return Block(value, prefix, postfix);
    case rt::ValueType::Text: return "\"" + value.Text() + "\"" + postfix + "\n";
    case rt::ValueType::Number: return StringVal(value) + postfix + "\n";
    case rt::ValueType::Bool: return std::string(value.Bool() ? "true" : "false") + postfix + "\n";
    case rt::ValueType::Absent: return "";
  }
  return "";
}

}  // namespace syscode
