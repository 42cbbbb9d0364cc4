// The lenient reader of object-literal text that the server uses for booster offers.
#include <cmath>

#include "runtime/codec/Hex.h"
#include "runtime/codec/Utf8.h"
#include "syscode/util/NumberText.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

// Lies outside 0 to 255, the codes that Next makes of bytes, so a zero byte in the text is not
// taken for its end.
constexpr int END = -1;
constexpr int LAST_BLANK = 32;  // every code up to this one counts as white space
/// Lists and records nested deeper than this are refused, so that no text can exhaust the stack.
constexpr int MAX_DEPTH = 200;
constexpr int UNICODE_ESCAPE_DIGITS = 4;

bool IsKeyChar(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

// Reads one text in a single pass, by recursive descent with one character of lookahead in `ch_`.
// Each reading method starts with `ch_` on the first character of its item and leaves it on the
// first one after. The first failure sets `failed_` for good, and every level then returns without
// reading on. A reader serves for one text only.
class JsVarReader {
 public:
  explicit JsVarReader(std::string_view text) : text_(text) {}

  rt::Value Read() {
    rt::Value value = ReadValue(0);
    // A failure anywhere discards what was built so far. Text after the first complete value is
    // not looked at.
    return failed_ ? rt::Value(nullptr) : value;
  }

 private:
  void Next() {
    // Without the unsigned cast, the byte 0xFF could read as -1 and pass for END. Calls past the
    // end keep giving END.
    ch_ = pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : END;
    ++pos_;
  }

  void SkipWhite() {
    while (!failed_ && ch_ != END && ch_ <= LAST_BLANK) Next();
  }

  rt::Value Fail(const char* words) {
    // Only the first failure is written, so a broken text gives one line on the console.
    if (!failed_) Util::DebugConsole(std::string("ParseJsObjectError: ") + words);
    failed_ = true;
    return nullptr;
  }

  rt::Value ReadValue(int depth) {
    SkipWhite();
    if (failed_) return nullptr;
    if (ch_ == '{' || ch_ == '[') {
      // The outermost value has depth 0, so 200 nested levels are read and the 201st is refused.
      if (depth >= MAX_DEPTH) return Fail("Too deep");
      return ch_ == '{' ? ReadRecord(depth + 1) : ReadList(depth + 1);
    }
    if (ch_ == '"') return ReadText();
    if (ch_ == '-' || (ch_ >= '0' && ch_ <= '9')) return ReadNumber();
    return ReadWord();
  }

  // Keys are bare runs of letters, digits and underscores; a quoted key fails at the check for the
  // colon. So does a comma before the closing brace, as in `{A:1,}`, because another key and colon
  // must follow it.
  rt::Value ReadRecord(int depth) {
    rt::Value record = rt::Value::MakeRecord();
    Next();
    SkipWhite();
    if (ch_ == '}') {
      Next();
      return record;
    }
    while (!failed_) {
      std::string key;
      for (; IsKeyChar(ch_); Next()) key += static_cast<char>(ch_);
      SkipWhite();
      if (ch_ != ':') return Fail("Bad object");
      Next();
      rt::Value value = ReadValue(depth);
      // The flag is asked and not the value, since null is also a valid member.
      if (failed_) break;
      record.Set(key, std::move(value));
      SkipWhite();
      if (ch_ == '}') {
        Next();
        return record;
      }
      if (ch_ != ',') return Fail("Bad object");
      Next();
      SkipWhite();
    }
    return nullptr;
  }

  // After a comma another value must follow, so `[1,]` fails in ReadWord on the bracket, while
  // `[]` is accepted above the loop.
  rt::Value ReadList(int depth) {
    rt::Value list = rt::Value::MakeList();
    Next();
    SkipWhite();
    if (ch_ == ']') {
      Next();
      return list;
    }
    while (!failed_) {
      rt::Value value = ReadValue(depth);
      if (failed_) break;
      list.Push(std::move(value));
      SkipWhite();
      if (ch_ == ']') {
        Next();
        return list;
      }
      if (ch_ != ',') return Fail("Bad array");
      Next();
      SkipWhite();
    }
    return nullptr;
  }

  // Bytes are collected as they come and checked as UTF-8 once at the closing quote.
  // `high_surrogate` holds the first half of a pair until the next escape; whatever else follows
  // turns it into U+FFFD first, so that the order of characters is kept.
  rt::Value ReadText() {
    std::string out;
    char32_t high_surrogate = 0;
    while (true) {
      Next();
      if (ch_ == END) return Fail("Bad string");
      if (ch_ == '"') {
        FlushSurrogate(out, high_surrogate);
        Next();
        // Texts are UTF-8 everywhere past the readers: a malformed byte shows as U+FFFD.
        return rt::Utf8::IsValid(out) ? out : rt::Utf8::Repair(out);
      }
      if (ch_ != '\\') {
        FlushSurrogate(out, high_surrogate);
        out += static_cast<char>(ch_);
        continue;
      }
      Next();
      if (ch_ == END) return Fail("Bad string");
      if (ch_ == 'u') {
        ReadUnicodeEscape(out, high_surrogate);
      } else {
        FlushSurrogate(out, high_surrogate);
        out += Escaped(ch_);
      }
    }
  }

  static char Escaped(int c) {
    switch (c) {
      case 'b': return '\b';
      case 'f': return '\f';
      case 'n': return '\n';
      case 'r': return '\r';
      case 't': return '\t';
      // Quotes, backslashes, slashes and unknown escapes stand for themselves.
      default: return static_cast<char>(c);
    }
  }

  /// Up to four hexadecimal digits; a character that is not one ends the escape, is consumed and
  /// adds nothing. A surrogate pair becomes one character; a lone surrogate becomes U+FFFD.
  void ReadUnicodeEscape(std::string& out, char32_t& high_surrogate) {
    char32_t code = 0;
    for (int i = 0; i < UNICODE_ESCAPE_DIGITS; ++i) {
      Next();
      const int digit = ch_ == END ? -1 : rt::Hex::DigitValue(static_cast<char>(ch_));
      // ReadText moves on before it looks again, which drops the character that ended the escape,
      // even a quote. At the end of the text it meets END once more and fails.
      if (digit < 0) return;
      code = code * 16 + static_cast<char32_t>(digit);
    }
    if (code >= 0xdc00 && code <= 0xdfff && high_surrogate != 0) {
      // Each half carries ten bits: d83d and de00 give 0x10000 + 0xf400 + 0x200 = 0x1f600.
      rt::Utf8::Append(out, 0x10000 + ((high_surrogate - 0xd800) << 10) + (code - 0xdc00));
      high_surrogate = 0;
      return;
    }
    // A half still waiting here has no partner, also when `code` is another first half, which then
    // waits in its place.
    FlushSurrogate(out, high_surrogate);
    if (code >= 0xd800 && code <= 0xdbff) {
      high_surrogate = code;
    } else {
      rt::Utf8::Append(out, code >= 0xdc00 && code <= 0xdfff ? rt::Utf8::REPLACEMENT_CHAR : code);
    }
  }

  static void FlushSurrogate(std::string& out, char32_t& high_surrogate) {
    if (high_surrogate == 0) return;
    rt::Utf8::Append(out, rt::Utf8::REPLACEMENT_CHAR);
    high_surrogate = 0;
  }

  // Collects the longest run that has the shape of a number and leaves its value to NumberText. A
  // leading "+" or "." never gets here, since ReadValue sends it to ReadWord, where it fails.
  rt::Value ReadNumber() {
    std::string collected;
    auto take = [&] {
      collected += static_cast<char>(ch_);
      Next();
    };
    auto take_digits = [&] {
      while (ch_ >= '0' && ch_ <= '9') take();
    };
    if (ch_ == '-') take();
    take_digits();
    if (ch_ == '.') {
      take();
      take_digits();
    }
    if (ch_ == 'e' || ch_ == 'E') {
      take();
      if (ch_ == '+' || ch_ == '-') take();
      take_digits();
    }
    const double n = NumberText::Parse(collected);
    // One number that is not finite makes the whole text fail.
    if (!std::isfinite(n)) return Fail("Bad number");
    return n;
  }

  rt::Value ReadWord() {
    // Compares letter by letter and does not check what follows the word; in a list or record the
    // caller then fails on anything but a comma or the closing bracket.
    auto expect = [&](std::string_view word, rt::Value result) {
      for (char c : word) {
        if (ch_ != c) return Fail("Syntax error");
        Next();
      }
      return result;
    };
    switch (ch_) {
      case 't': return expect("true", true);
      case 'f': return expect("false", false);
      case 'n': return expect("null", nullptr);
      default: return Fail("Syntax error");
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  int ch_ = ' ';
  bool failed_ = false;
};

}  // namespace

rt::Value Util::ParseJsVar(const rt::Value& text) {
  // Kept in a local because the reader only views the text. An empty text is not replaced by "{}":
  // it fails as a syntax error and gives null.
  const std::string source = text.IsAbsent() || text.IsNull() ? std::string("{}") : StringVal(text);
  return JsVarReader(source).Read();
}

}  // namespace syscode
