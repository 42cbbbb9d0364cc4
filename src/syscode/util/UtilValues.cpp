// The tolerant readers and the small conversions of Util.
#include <bit>
#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>

#include "runtime/codec/Hex.h"
#include "runtime/codec/PercentEncoding.h"
#include "runtime/loop/Loop.h"
#include "syscode/util/NumberText.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
constexpr int HEX_BASE = 16;
constexpr std::string_view RECORD_TEXT = "[object Object]";
constexpr double EXACT_DOUBLE_LIMIT = 9007199254740992.0;  // 2^53

// Empty until SetDebugConsole is called; DebugConsole writes to standard error as long as it is.
std::function<void(const std::string&)>& Console() {
  static std::function<void(const std::string&)> console;
  return console;
}

/// A draw in [0, 1) from the loop's seedable source, or from one of our own before a loop exists.
double Draw() {
  // Looked up on each draw, so the numbers come from the loop's source as soon as a loop exists.
  if (rt::Loop::HasCurrent()) return rt::Loop::Current().GetRandom().NextDouble();
  static rt::Random fallback;
  return fallback.NextDouble();
}

}  // namespace

// The fallback serves only absent and null values, and only if it is itself a text; otherwise they
// give an empty string.
std::string Util::StringVal(const rt::Value& value, const rt::Value& fallback) {
  switch (value.Type()) {
    case rt::ValueType::Absent:
    case rt::ValueType::Null: return fallback.IsText() ? fallback.Text() : std::string();
    case rt::ValueType::Bool: return value.Bool() ? "true" : "false";
    case rt::ValueType::Number: {
      // Whole numbers beyond the 53 bits of a double's fraction (64-bit user ids) keep all
      // their digits; the shortest form would round them.
      const int64_t whole = value.Integer(0);
      // Asking with two different fallbacks shows whether the value has a whole-number form at
      // all: without one the answers would be 0 and 1. So 9007199254740993 keeps its final 3,
      // which a double would turn into 2.
      if (whole == value.Integer(1) && std::fabs(value.Number()) >= EXACT_DOUBLE_LIMIT) return std::to_string(whole);
      return NumberToText(value.Number());
    }
    case rt::ValueType::Text: return value.Text();
    // Items are joined by commas without brackets, and null or absent items leave an empty place:
    // 1, null, 2 gives "1,,2".
    case rt::ValueType::List: {
      std::string out;
      for (size_t i = 0; i < value.Size(); ++i) {
        if (i > 0) out += ',';
        out += StringVal(value[i]);
      }
      return out;
    }
    case rt::ValueType::Record: return std::string(RECORD_TEXT);
  }
  return {};
}

// Works through NaN as the mark for "no number": whatever still is NaN after the switch takes the
// fallback, or 0 if the fallback is not a number.
double Util::NumberVal(const rt::Value& value, const rt::Value& fallback) {
  double n = std::numeric_limits<double>::quiet_NaN();
  switch (value.Type()) {
    case rt::ValueType::Absent: break;
    // Null counts as a real 0 here and does not take the fallback, unlike in StringVal.
    case rt::ValueType::Null: n = 0; break;
    case rt::ValueType::Bool: n = value.Bool() ? 1 : 0; break;
    case rt::ValueType::Number: n = value.Number(); break;
    case rt::ValueType::Text: n = NumberText::Parse(value.Text()); break;
    // A list is read through its joined text, so a list holding just 5 is parsed as "5".
    case rt::ValueType::List: n = NumberText::Parse(StringVal(value)); break;
    case rt::ValueType::Record: break;
  }
  if (!std::isnan(n)) return n;
  return fallback.IsNumber() ? fallback.Number() : 0;
}

std::string Util::NumberToText(double n) { return NumberText::Format(n); }

// Fills the digits from the right, padding with zeros and dropping what does not fit: 10 in four
// digits is "000A", 0x1FF in two is "FF".
std::string Util::IntToHex(uint32_t value, unsigned count) {
  std::string out(count, '0');
  for (unsigned i = count; i > 0; --i) {
    out[i - 1] = HEX_DIGITS[value % HEX_BASE];
    value /= HEX_BASE;
  }
  return out;
}

// Reads up to the first character that is not a hex digit: "1Fz" gives 31, while an empty text or
// a leading "x" gives 0. Of more than eight digits the last eight count.
uint32_t Util::HexToInt(std::string_view text) {
  uint32_t value = 0;  // unsigned arithmetic wraps modulo 2^32
  for (char c : text) {
    const int digit = rt::Hex::DigitValue(c);
    if (digit < 0) break;
    value = value * HEX_BASE + static_cast<uint32_t>(digit);
  }
  return value;
}

int Util::CountBits(uint32_t value) { return std::popcount(value); }

// Both ends are included: for max 6 and min 1 the span is 6, and a draw of 0.5 gives floor(3) + 1
// = 4. The span is computed in doubles because max - min + 1 can overflow 32 bits.
int32_t Util::Random(int32_t max, int32_t min) {
  const double span = static_cast<double>(max) - static_cast<double>(min) + 1;
  return NumberText::ToInt32(std::floor(Draw() * span) + min);
}

// Takes the digits at the end of the text, so "item42" gives 42; a minus sign before them is not
// part of the number.
int32_t Util::IdFromStringEnd(std::string_view text) {
  size_t begin = text.size();
  while (begin > 0 && text[begin - 1] >= '0' && text[begin - 1] <= '9') --begin;
  // With no digit at the end, the whole text is read as a number, and NumberVal makes 0 of what is
  // none.
  if (begin == text.size()) return NumberText::ToInt32(NumberVal(rt::Value(text)));
  return NumberText::ToInt32(NumberText::Parse(text.substr(begin)));
}

// Shuffles in place and returns the same list; lists of one item or none stay as they are.
rt::Value& Util::ShuffleArray(rt::Value& list) {
  // A plain Fisher-Yates shuffle: every order is equally likely and the walk always ends.
  for (size_t i = list.Size(); i > 1; --i) {
    // The draw is below 1, so j runs from 0 to i - 1. It must be able to hit i - 1, leaving the
    // item in place, or some orders could never occur.
    const auto j = static_cast<size_t>(std::floor(Draw() * static_cast<double>(i)));
    if (j != i - 1) std::swap(*list.ItemAt(i - 1), *list.ItemAt(j));
  }
  return list;
}

// Walks one name per dot, so "a.b" reads value["a"]["b"]. A key that contains a dot cannot be
// reached this way. The result is a reference, not a copy, so it must not be used beyond the life
// of what it refers to.
const rt::Value& Util::ObjByPath(std::string_view path, const rt::Value& value) {
  const size_t dot = path.find('.');
  if (dot == std::string_view::npos) return value[path];
  return ObjByPath(path.substr(dot + 1), value[path.substr(0, dot)]);
}

std::string Util::FormatGetParams(rt::Value* params, bool addrnd) {
  rt::Value empty = rt::Value::MakeRecord();
  rt::Value& record = params ? *params : empty;  // a null or absent one reads as empty
  // Written into the caller's own record when one is passed, so the entry is still there after the
  // call.
  if (addrnd) record.Set("rnd", Random());
  std::vector<std::pair<std::string, std::string>> pairs;
  for (size_t i = 0; i < record.Keys().size(); ++i) pairs.emplace_back(record.Keys()[i], StringVal(record.Items()[i]));
  return rt::PercentEncoding::Query(pairs);
}

// Passing an empty function sends the lines back to standard error.
void Util::SetDebugConsole(std::function<void(const std::string&)> console) { Console() = std::move(console); }

void Util::DebugConsole(const std::string& line) {
  if (Console()) {
    Console()(line);
  } else {
    std::cerr << line << '\n';
  }
}

}  // namespace syscode
