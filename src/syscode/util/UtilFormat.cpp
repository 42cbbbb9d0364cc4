// Numbers, countdowns, dates and time stamps as the client shows and traces them.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <numbers>

#include "runtime/codec/Utf8.h"
#include "runtime/loop/Loop.h"
#include "syscode/util/NumberText.h"
#include "syscode/util/Util.h"
#include "syscode/util/UtilHost.h"

namespace syscode {

namespace {

constexpr int SECONDS_PER_DAY = 86400;
constexpr int SECONDS_PER_HOUR = 3600;
constexpr int SECONDS_PER_MINUTE = 60;
constexpr int MAX_DECIMALS = 20;
// From this size on FormatNumber leaves the digits to NumberText, so FixedPoint never meets more
// than 21 digits before the point, which its buffer relies on.
constexpr double EXPONENT_FORM_FROM = 1e21;
/// Enough fraction digits to write any double exactly, so that a tie is seen as one.
constexpr int EXACT_FRACTION_DIGITS = 1080;
constexpr int DIGIT_GROUP = 3;
/// Dates before 2000-01-01 00:00 at UTC+1 are not shown; values above the 2035 limit are
/// milliseconds, all others seconds.
constexpr double FIRST_DATE_SECONDS = 946681200;
constexpr double MILLISECONDS_FROM = 2051218800;
/// The last instant a calendar can hold (year 275760), beyond which a value is no date.
constexpr double LAST_DATE_MS = 8.64e15;
constexpr int MS_PER_SECOND = 1000;

// Milliseconds since 1970 from the loop's clock when there is a loop, else from the system clock,
// so time stamps also work before a loop exists.
int64_t EpochMs() {
  if (rt::Loop::HasCurrent()) return rt::Loop::Current().GetClock().EpochMs();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string Two(int n) { return Util::PaddingLeft(std::to_string(n), "0", 2); }

/// A part of a countdown in at least two digits; a fraction stays ("5.5" becomes "05.5").
std::string TwoDigits(double v) { return (v < 10 ? "0" : "") + NumberText::Format(v); }

// Only the first occurrence is replaced; a text without it stays as it is.
void ReplaceFirst(std::string& text, std::string_view what, const std::string& with) {
  const size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
}

/// The number in fixed-point form with `decimals` digits, rounded half away from zero on its
/// exact binary value.
std::string FixedPoint(double number, int decimals) {
  char buffer[EXACT_FRACTION_DIGITS + 64];
  const double magnitude = std::fabs(number);
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, EXACT_FRACTION_DIGITS);
  std::string exact(buffer, result.ptr);
  const size_t point = exact.find('.');
  // The point is left out so that a carry can run through fraction and whole part alike; it goes
  // back in by counting `decimals` digits from the right. For 9.99 with 1 decimal this gives "99".
  std::string digits = exact.substr(0, point) + exact.substr(point + 1, decimals);
  // The first dropped digit decides alone, since the digits are exact and not already rounded: 2.5
  // with 0 decimals gives 3, while 1.005 with 2 gives 1.00 because its binary value lies just
  // below the tie.
  if (exact[point + 1 + decimals] >= '5') {
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      // All digits were nines and are now zeros, so the number grows by one digit: "99" became
      // "00" and now "100", which prints as 10.0 with 1 decimal.
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[i - 1];
    }
  }
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  std::string out = number < 0 && !zero ? "-" : "";  // no "-0" for what rounds to zero
  const size_t whole = digits.size() - decimals;
  out += digits.substr(0, whole);
  if (decimals > 0) out += "." + digits.substr(whole);
  return out;
}

// Copies everything but digits unchanged and groups each run of digits from its right end, so a
// sign does not shift the groups.
std::string GroupDigitRuns(const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = i;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end == i) {
      out += text[i++];
      continue;
    }
    const size_t run = end - i;
    for (size_t k = 0; k < run; ++k) {
      // A separator goes before a digit when a multiple of three digits is left, but not before
      // the first: in 1234567 it falls at k = 1 and k = 4, giving "1 234 567".
      if (run >= DIGIT_GROUP + 1 && k > 0 && (run - k) % DIGIT_GROUP == 0) out += Util::thousand_separator;
      out += text[i + k];
    }
    i = end;
  }
  return out;
}

size_t CharCount(std::string_view text) { return rt::Utf8::Decode(text).size(); }

/// Puts the whole pad in front of or behind the text until it has at least `length` characters.
std::string Pad(std::string_view text, std::string_view pad, int length, bool in_front) {
  std::string out(text);
  // An empty pad would never lengthen the text, and the loop below would not end.
  if (pad.empty()) return out;
  const size_t pad_chars = CharCount(pad);
  // The comparison is signed so that a negative length adds nothing. A pad of several characters
  // can overshoot: "7" padded with "ab" to 4 becomes "abab7".
  for (size_t chars = CharCount(text); static_cast<int64_t>(chars) < length; chars += pad_chars) {
    out.insert(in_front ? 0 : out.size(), pad);
  }
  return out;
}

}  // namespace

std::string Util::FormatTimeStamp(bool utc, bool subsecond) {
  // The clock is read once, so that all parts of the stamp belong to the same instant.
  const int64_t now = EpochMs();
  const rt::Date d = utc ? rt::Calendar::Utc(now) : rt::Calendar::Local(now);
  std::string out = std::to_string(d.year) + "-" + Two(d.month) + "-" + Two(d.day) + " " + Two(d.hour) + ":" +
                    Two(d.minute) + ":" + Two(d.second);
  if (subsecond) out += "." + PaddingLeft(std::to_string(d.millisecond), "0", 3);
  return out;
}

std::string Util::FormatDateTime(int year, int month, int day, int hour, int minute, int second) {
  return std::to_string(year) + "-" + Two(month) + "-" + Two(day) + "T" + Two(hour) + ":" + Two(minute) + ":" +
         Two(second);
}

// Infinities take the NumberText branch together with the huge numbers; NaN must be caught first
// because it fails every comparison. Decimals outside 0 to 20 are clamped.
std::string Util::FormatNumber(double number, int decimals, bool usethousandsep) {
  if (std::isnan(number)) return "NaN";
  std::string text = std::fabs(number) >= EXPONENT_FORM_FROM
                         ? NumberText::Format(number)
                         : FixedPoint(number, std::clamp(decimals, 0, MAX_DECIMALS));
  // The decimal separator is put in before grouping. The other way round, a thousand separator of
  // "." or "," would itself be replaced here.
  std::string separated;
  for (char c : text) {
    if (c == '.' || c == ',') {
      separated += decimal_separator;
    } else {
      separated += c;
    }
  }
  return usethousandsep ? GroupDigitRuns(separated) : separated;
}

std::string Util::PaddingLeft(std::string_view text, std::string_view pad, int length) {
  return Pad(text, pad, length, true);
}

std::string Util::PaddingRight(std::string_view text, std::string_view pad, int length) {
  return Pad(text, pad, length, false);
}

// Splits off days, hours and minutes in turn, each time going on with the remainder: 93784 seconds
// are 1 day, 2 hours, 3 minutes and 4 seconds, shown as "1 days", or as "1 days 02:03:04" with
// `separatedays` false.
std::string Util::FormatRemaining(const rt::Value& seconds, bool separatedays, bool separatedate) {
  double s = NumberVal(seconds);
  // Written as a negated comparison so that NaN also counts as 0, like negative and infinite
  // values.
  if (!(s > 0) || !std::isfinite(s)) s = 0;
  const double days = std::floor(s / SECONDS_PER_DAY);
  s = std::fmod(s, SECONDS_PER_DAY);
  const double hours = std::floor(s / SECONDS_PER_HOUR);
  s = std::fmod(s, SECONDS_PER_HOUR);
  const double minutes = std::floor(s / SECONDS_PER_MINUTE);
  const double secs = std::fmod(s, SECONDS_PER_MINUTE);
  std::string out;
  if (days > 0) {
    out = NumberText::Format(days) + " " + UtilHost::Current().translate("days");
    if (separatedays) return out;
    out += " ";
  }
  // Reached with days in `out` only when `separatedays` is false, so a caller who wants just the
  // time within the day passes both flags.
  if (separatedate) out.clear();
  // Hours of 0 are left out even after days: 86584 seconds give "1 days 03:04".
  if (hours > 0) out += TwoDigits(hours) + ":";
  return out + TwoDigits(minutes) + ":" + TwoDigits(secs);
}

std::string Util::FormatRemaining2(const rt::Value& seconds) {
  double s = NumberVal(seconds);
  if (!(s > 0) || !std::isfinite(s)) s = 0;
  return TwoDigits(std::floor(s / SECONDS_PER_MINUTE)) + ":" + TwoDigits(std::fmod(s, SECONDS_PER_MINUTE));
}

std::string Util::FormatLocalDate(const rt::Value& value) {
  const double n = NumberVal(value);
  // The negated comparison also turns away NaN.
  if (!(n > FIRST_DATE_SECONDS)) return "";
  // 1709622249 is taken as seconds and multiplied by 1000; 1709622249000 lies above the limit and
  // is used as it stands.
  const double ms = n > MILLISECONDS_FROM ? n : n * MS_PER_SECOND;
  // Checked before the cast below, which is undefined for a double that does not fit the integer,
  // infinity included.
  if (ms > LAST_DATE_MS) return "";
  return FormatLocalDate(rt::Calendar::Local(static_cast<int64_t>(ms)));
}

std::string Util::FormatLocalDate(const rt::Date& date) {
  // Each placeholder is filled once, and the order does not matter because the digits put in hold
  // no letters. While no translations are installed the pattern is the id itself, which has no
  // placeholder and comes back unchanged.
  std::string out = UtilHost::Current().translate("date_format");
  ReplaceFirst(out, "yyyy", PaddingLeft(std::to_string(date.year), "0", 4));
  ReplaceFirst(out, "mm", Two(date.month));
  ReplaceFirst(out, "dd", Two(date.day));
  return out;
}

std::string Util::FormatDate(std::string_view text) {
  if (text.empty()) return "";
  std::string parts[3];
  // Cuts at the dashes without checking the parts: a missing part stays empty, and anything after
  // a third dash is ignored.
  for (int i = 0; i < 3; ++i) {
    const size_t dash = text.find('-');
    parts[i] = std::string(text.substr(0, dash));
    text = dash == std::string_view::npos ? std::string_view() : text.substr(dash + 1);
  }
  // Drops the first two characters of the year, so "2024-03-05" shows as "24. 03. 05" on "hu",
  // "03/05/24" on "us" and "05/03/24" elsewhere.
  const std::string year = parts[0].size() > 2 ? parts[0].substr(2) : "";
  const std::string site = UtilHost::Current().siteid();
  if (site == "hu") return year + ". " + parts[1] + ". " + parts[2];
  if (site == "us") return parts[1] + "/" + parts[2] + "/" + year;
  return parts[2] + "/" + parts[1] + "/" + year;
}

double Util::RoundDecimalPlace(double number, int decimals) {
  const double p = NumberText::ToInt32(std::pow(10.0, decimals));
  // Adding a half and rounding down sends -2.5 to -2 with 0 decimals, where FormatNumber, which
  // rounds ties away from zero, shows -3.
  return std::floor(number * p + 0.5) / p;
}

// `start` must come from the same loop's NowMs. The cast comes before the division so that parts
// of a second survive: 1500 ms give 1.5.
double Util::CalcDelay(int64_t start) {
  const int64_t now = rt::Loop::HasCurrent() ? rt::Loop::Current().NowMs() : 0;
  return static_cast<double>(now - start) / MS_PER_SECOND;
}

double Util::DegreesToRadians(double d) { return d * std::numbers::pi / 180; }

double Util::RadiansToDegrees(double r) { return r * 180 / std::numbers::pi; }

}  // namespace syscode
