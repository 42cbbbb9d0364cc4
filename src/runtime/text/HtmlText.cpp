/*
 * Turns a small HTML dialect into characters with format runs, and back. The helpers give up on
 * input they cannot read, and the Parser then keeps the source as text or the format value it had.
 * The Parser walks the string once, with an index that OpenTag and Entity advance only when they
 * succeed. Opening tags push a changed copy of the current format, closing tags pop it, and
 * PutChars adds characters and their runs together. Writing goes run by run and escapes what the
 * parser would take for markup.
 */
#include "runtime/text/HtmlText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <vector>

#include "runtime/codec/Utf8.h"

namespace rt {

namespace {
constexpr size_t LONGEST_ENTITY = 10;
constexpr double SMALLEST_SIZE = 1;
constexpr double LARGEST_SIZE = 1000;
constexpr char32_t NO_BREAK_SPACE = 0xa0;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

struct Tag {
  std::string name;  // lower case, without the slash
  bool closing = false;
  std::map<std::string, std::string> attributes;  // names in lower case
};

// Reads the attributes `name="value"`, `name='value'` or `name=value` of a tag's inside.
bool ParseAttributes(std::string_view s, std::map<std::string, std::string>& out) {
  size_t i = 0;
  auto skip_space = [&] {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  };
  for (skip_space(); i < s.size(); skip_space()) {
    const size_t name_start = i;
    while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '-')) ++i;
    if (i == name_start) return false;
    std::string name = Lower(std::string(s.substr(name_start, i - name_start)));
    skip_space();
    // An attribute needs a value: a font tag with just the word bold in it fails here, and the
    // whole tag is then shown as text.
    if (i >= s.size() || s[i] != '=') return false;
    ++i;
    skip_space();
    if (i >= s.size()) return false;
    const char quote = s[i] == '"' || s[i] == '\'' ? s[i] : 0;
    if (quote) ++i;
    const size_t value_start = i;
    while (i < s.size() && (quote ? s[i] != quote : !std::isspace(static_cast<unsigned char>(s[i])))) ++i;
    if (quote && i >= s.size()) return false;
    out[name] = std::string(s.substr(value_start, i - value_start));
    if (quote) ++i;
  }
  return true;
}

// A tag of the known set, or nothing.
std::optional<Tag> ParseTag(std::string_view inside) {
  static const char* const KNOWN[] = {"font", "b", "i", "u", "br", "p"};
  Tag tag;
  if (!inside.empty() && inside.front() == '/') tag.closing = true, inside.remove_prefix(1);
  // Without this a br tag ending in a slash would be refused, since only white space may follow a
  // tag's name.
  if (!inside.empty() && inside.back() == '/' && !tag.closing) inside.remove_suffix(1);
  size_t n = 0;
  while (n < inside.size() && std::isalpha(static_cast<unsigned char>(inside[n]))) ++n;
  tag.name = Lower(std::string(inside.substr(0, n)));
  if (std::find(std::begin(KNOWN), std::end(KNOWN), tag.name) == std::end(KNOWN)) return std::nullopt;
  if (n < inside.size() && !std::isspace(static_cast<unsigned char>(inside[n]))) return std::nullopt;
  // A closing tag takes nothing after its name, not even a space, or it stays text.
  if (tag.closing ? n != inside.size() : !ParseAttributes(inside.substr(n), tag.attributes)) return std::nullopt;
  return tag;
}

std::optional<char32_t> ParseEntity(std::string_view name) {
  static const std::map<std::string_view, char32_t> NAMED = {{"amp", U'&'},  {"lt", U'<'},    {"gt", U'>'},
                                                             {"quot", U'"'}, {"apos", U'\''}, {"nbsp", NO_BREAK_SPACE}};
  if (auto it = NAMED.find(name); it != NAMED.end()) return it->second;
  if (name.size() < 2 || name[0] != '#') return std::nullopt;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  std::string_view digits = name.substr(hex ? 2 : 1);
  uint32_t code = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
  // from_chars stops at the first character it cannot use, so the end is checked too: 12x would
  // otherwise pass as 12.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  // A number that is zero, a surrogate or beyond 0x10ffff still counts as an entity and yields the
  // replacement character, while one too large for 32 bits has already failed and stays text.
  const bool valid = code != 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
  return valid ? char32_t(code) : Utf8::REPLACEMENT_CHAR;
}

std::optional<uint32_t> ParseColor(std::string v) {
  if (!v.empty() && v[0] == '#')
    v.erase(0, 1);
  else if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X'))
    v.erase(0, 2);
  uint32_t rgb = 0;
  auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), rgb, 16);
  // Exactly six digits must remain after the prefix: #f00 is refused, and the caller keeps the
  // colour it had.
  if (v.size() != 6 || error != std::errc() || end != v.data() + v.size()) return std::nullopt;
  return rgb;
}

// "14" sets the size, "+2" and "-2" change it.
void ApplySize(const std::string& v, TextFormat& f) {
  const bool relative = !v.empty() && (v[0] == '+' || v[0] == '-');
  // from_chars accepts a minus sign but no plus, so only the plus is stepped over. At size 12,
  // "+2" reads as 2 and gives 14, and "-2" reads as -2 and gives 10.
  const char* first = v.data() + (relative && v[0] == '+' ? 1 : 0);
  double n = 0;
  auto [end, error] = std::from_chars(first, v.data() + v.size(), n);
  if (error != std::errc() || end != v.data() + v.size()) return;
  f.size = std::clamp(relative ? f.size + n : n, SMALLEST_SIZE, LARGEST_SIZE);
}

std::optional<TextAlign> ParseAlign(const std::string& v) {
  const std::string a = Lower(v);
  if (a == "left") return TextAlign::Left;
  if (a == "center") return TextAlign::Center;
  if (a == "right") return TextAlign::Right;
  if (a == "justify") return TextAlign::Justify;
  return std::nullopt;
}

class Parser {
 public:
  // The nameless entry at the bottom holds the base format; Close never removes it, so Current has
  // an entry to return.
  Parser(const std::string& html, const TextFormat& base) : html_(html) { stack_.push_back({"", base}); }

  FormattedText Run() {
    size_t i = 0;
    while (i < html_.size()) {
      if (html_[i] == '<' && OpenTag(i)) continue;
      if (html_[i] == '&' && Entity(i)) continue;
      if (html_[i] == '\r') {
        Put(U'\n');
        i += html_.compare(i, 2, "\r\n") == 0 ? 2 : 1;
        continue;
      }
      // The search starts after i, so a '<' or '&' refused above is taken as text with what
      // follows it, and the loop moves on.
      size_t next = html_.find_first_of("<&\r", i + 1);
      if (next == std::string::npos) next = html_.size();
      PutText(std::string_view(html_).substr(i, next - i));
      i = next;
    }
    // The break of a closing p only separates, so one left at the very end is taken back: two
    // paragraphs a and b give a, newline, b.
    if (paragraph_break_pending_ && !out_.chars.empty() && out_.chars.back() == U'\n') {
      out_.chars.pop_back();
      const int n = static_cast<int>(out_.chars.size());
      out_.runs.Replace(n, n + 1, 0, Current());
    }
    return std::move(out_);
  }

 private:
  const TextFormat& Current() const { return stack_.back().second; }

  void Put(char32_t c) { PutChars(std::u32string(1, c)); }
  void PutText(std::string_view s) { PutChars(Utf8::Decode(s)); }
  void PutChars(const std::u32string& chars) {
    out_.chars += chars;
    out_.runs.Append(static_cast<int>(chars.size()), Current());
    paragraph_break_pending_ = false;
  }

  bool OpenTag(size_t& i) {
    const size_t close = html_.find('>', i);
    if (close == std::string::npos) return false;
    std::optional<Tag> tag = ParseTag(std::string_view(html_).substr(i + 1, close - i - 1));
    if (!tag) return false;
    i = close + 1;
    tag->closing ? Close(*tag) : Open(*tag);
    return true;
  }

  void Open(const Tag& tag) {
    if (tag.name == "br") return Put(U'\n');
    TextFormat f = Current();
    if (tag.name == "b") f.bold = true;
    if (tag.name == "i") f.italic = true;
    if (tag.name == "u") f.underline = true;
    if (auto it = tag.attributes.find("color"); it != tag.attributes.end()) {
      if (auto rgb = ParseColor(it->second)) f.color = *rgb;
    }
    if (auto it = tag.attributes.find("size"); it != tag.attributes.end()) ApplySize(it->second, f);
    if (auto it = tag.attributes.find("face"); it != tag.attributes.end() && !it->second.empty()) f.font = it->second;
    if (auto it = tag.attributes.find("align"); it != tag.attributes.end()) {
      if (auto a = ParseAlign(it->second)) f.align = *a;
    }
    // Put comes before the push, so the break takes the format outside the paragraph. Nothing is
    // added at the start of the text or after an existing break.
    if (tag.name == "p" && !out_.chars.empty() && out_.chars.back() != U'\n') Put(U'\n');
    stack_.push_back({tag.name, std::move(f)});
  }

  void Close(const Tag& tag) {
    // Closing a tag also closes any left open inside it; a stray closing tag does nothing.
    for (size_t depth = stack_.size(); depth-- > 1;) {
      // With the base, b and i on the stack, a closing b skips i, finds b at depth 1 and cuts the
      // stack to the base alone.
      if (stack_[depth].first != tag.name) continue;
      stack_.resize(depth);
      if (tag.name == "p") {
        Put(U'\n');
        // Set after Put, which clears the flag.
        paragraph_break_pending_ = true;
      }
      return;
    }
  }

  bool Entity(size_t& i) {
    const size_t semi = html_.find(';', i);
    // The limit keeps a bare ampersand from pairing with a semicolon far on in the text;
    // &#x10FFFF; has a distance of 9 and fits.
    if (semi == std::string::npos || semi - i > LONGEST_ENTITY) return false;
    std::optional<char32_t> c = ParseEntity(std::string_view(html_).substr(i + 1, semi - i - 1));
    if (!c) return false;
    Put(*c);
    i = semi + 1;
    return true;
  }

  // Held by reference: the string must outlive the parser, as it does in Parse, where the parser
  // is a temporary.
  const std::string& html_;
  std::vector<std::pair<std::string, TextFormat>> stack_;
  FormattedText out_;
  // True while the last character written is the break of a closing p.
  bool paragraph_break_pending_ = false;
};

std::string Escape(std::u32string_view chars) {
  std::string out;
  for (char32_t c : chars) {
    switch (c) {
      case U'&': out += "&amp;"; break;
      case U'<': out += "&lt;"; break;
      case U'>': out += "&gt;"; break;
      case U'"': out += "&quot;"; break;
      case U'\'': out += "&apos;"; break;
      case U'\n': out += "<br/>"; break;
      default: Utf8::Append(out, c);
    }
  }
  return out;
}

const char* AlignName(TextAlign a) {
  switch (a) {
    case TextAlign::Center: return "center";
    case TextAlign::Right: return "right";
    case TextAlign::Justify: return "justify";
    case TextAlign::Left: break;
  }
  return "left";
}

std::string WriteRun(std::u32string_view chars, const TextFormat& f) {
  std::string inner = Escape(chars);
  if (f.underline) inner = "<u>" + inner + "</u>";
  if (f.italic) inner = "<i>" + inner + "</i>";
  if (f.bold) inner = "<b>" + inner + "</b>";
  // The colour is padded to six digits because ParseColor takes no fewer: 0xff is written as
  // #0000ff.
  return fmt::format("<font face=\"{}\" size=\"{}\" color=\"#{:06x}\">{}</font>", Escape(Utf8::Decode(f.font)), f.size,
                     f.color, inner);
}
}  // namespace

FormattedText HtmlText::Parse(const std::string& html, const TextFormat& base) { return Parser(html, base).Run(); }

std::string HtmlText::Write(const std::u32string& chars, const FormatRuns& runs) {
  std::string out;
  for (const FormatRun& r : runs.Runs()) {
    out += WriteRun(std::u32string_view(chars).substr(r.begin, r.end - r.begin), r.format);
  }
  const TextAlign align = runs.Runs().empty() ? TextAlign::Left : runs.Runs().front().format.align;
  // The wrapping paragraph adds no character, since Run drops the break of a closing p that ends
  // the text.
  if (align != TextAlign::Left) out = fmt::format("<p align=\"{}\">{}</p>", AlignName(align), out);
  return out;
}

}  // namespace rt
