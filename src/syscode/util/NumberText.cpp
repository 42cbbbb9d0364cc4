/*
 * Converts between doubles and text, with the standard library's character conversions doing the
 * exact arithmetic and the code around them fixing the accepted and written forms. Parse trims the
 * text and hands it to the hex or the decimal reader. Format takes the digits and exponent from
 * Shortest and only decides where the point and zeros go. The functions keep no state between
 * calls.
 */
#include "syscode/util/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "runtime/codec/Hex.h"

namespace syscode {

namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr std::string_view INFINITY_WORD = "Infinity";
/// Magnitudes whose decimal form is written without an exponent: [1e-6, 1e21).
constexpr int MAX_PLAIN_DIGITS = 21;
constexpr int MIN_PLAIN_EXPONENT = -6;
constexpr double TWO_TO_32 = 4294967296.0;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Returns `i` unchanged where no digit stands, which is how the caller detects a missing exponent.
size_t SkipDigits(std::string_view text, size_t i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

}  // namespace

double NumberText::Parse(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  if (text.empty()) return 0;
  // A bare "0x" is too short for this branch and ends as NaN in ParseDecimal, as does a signed
  // "-0x10".
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return ParseHex(text.substr(2));
  return ParseDecimal(text);
}

double NumberText::ParseHex(std::string_view digits) {
  double value = 0;
  for (char c : digits) {
    const int d = rt::Hex::DigitValue(c);
    if (d < 0) return NOT_A_NUMBER;
    // "1F" goes 1, then 1 * 16 + 15 = 31. The sum is a double, so long inputs lose low digits
    // instead of wrapping.
    value = value * 16 + d;
  }
  return value;
}

// Needs a non-empty text, since the first character is read unchecked; Parse has returned for ""
// by then.
double NumberText::ParseDecimal(std::string_view text) {
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text == INFINITY_WORD) return negative ? -INF : INF;
  // Check the whole grammar first: digits, an optional point with digits on at least one side,
  // and an optional exponent with digits.
  size_t i = SkipDigits(text, 0);
  size_t mantissa_digits = i;
  if (i < text.size() && text[i] == '.') {
    const size_t after = SkipDigits(text, i + 1);
    // The point itself is not counted: ".5" gives 2 - 0 - 1 = 1 digit, "5." stays at 1, and "."
    // alone has 0 and is refused.
    mantissa_digits += after - i - 1;
    i = after;
  }
  if (mantissa_digits == 0) return NOT_A_NUMBER;
  bool negative_exponent = false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) negative_exponent = text[j++] == '-';
    const size_t end = SkipDigits(text, j);
    if (end == j) return NOT_A_NUMBER;
    i = end;
  }
  if (i != text.size()) return NOT_A_NUMBER;
  double value = 0;
  // The sign is already gone, as from_chars takes no leading plus, and the grammar check has kept
  // out its "inf" and "nan" forms. On a range error it leaves `value` untouched, so the error code
  // has to be looked at.
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) value = negative_exponent ? 0 : INF;
  return negative ? -value : value;
}

// Expects a finite number above zero; Format handles the rest first. 1234.5 is written as
// 1.2345e+03 and gives the digits "12345" with exponent 3.
NumberText::Digits NumberText::Shortest(double positive) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, positive, std::chars_format::scientific);
  const std::string_view text(buffer, result.ptr);
  const size_t e = text.find('e');
  Digits out;
  for (char c : text.substr(0, e)) {
    if (c != '.') out.digits += c;
  }
  // from_chars reads a minus but not a plus, so a plus is stepped over.
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), out.exponent);
  return out;
}

std::string NumberText::Format(double n) {
  if (std::isnan(n)) return "NaN";
  if (std::isinf(n)) return n > 0 ? "Infinity" : "-Infinity";
  if (n == 0) return "0";
  if (n < 0) return "-" + Format(-n);
  const Digits d = Shortest(n);
  const int k = static_cast<int>(d.digits.size());
  const int point = d.exponent + 1;  // digits before the decimal point
  // 1500 has digits "15" and point 4, so two zeros follow. Next, 12.5 has "125" and point 2, which
  // splits it after "12".
  if (k <= point && point <= MAX_PLAIN_DIGITS) return d.digits + std::string(point - k, '0');
  if (0 < point && point <= MAX_PLAIN_DIGITS) return d.digits.substr(0, point) + "." + d.digits.substr(point);
  // 0.05 has point -1, hence one zero after "0.". 1e-6 has point -5 and still fits; 1e-7 has -6
  // and takes the exponent form.
  if (MIN_PLAIN_EXPONENT < point && point <= 0) return "0." + std::string(-point, '0') + d.digits;
  std::string out = d.digits.substr(0, 1);
  if (k > 1) out += "." + d.digits.substr(1);
  out += d.exponent < 0 ? "e-" : "e+";
  out += std::to_string(std::abs(d.exponent));
  return out;
}

int32_t NumberText::ToInt32(double n) {
  if (!std::isfinite(n)) return 0;
  double wrapped = std::fmod(std::trunc(n), TWO_TO_32);
  // fmod keeps the sign of its first operand, so -1 becomes 4294967295 here, which the casts turn
  // back into -1. Without this step a negative double would be cast to unsigned, which is
  // undefined.
  if (wrapped < 0) wrapped += TWO_TO_32;
  return static_cast<int32_t>(static_cast<uint32_t>(wrapped));
}

}  // namespace syscode
