/*
 * Converts between epoch milliseconds and calendar fields through the C library, which works in
 * whole seconds; the milliseconds are split off before and added back after.
 */
#include "runtime/loop/Calendar.h"

#include <ctime>

namespace rt {

namespace {
Date FromTm(const std::tm& tm, int64_t epoch_ms) {
  int ms = static_cast<int>(epoch_ms % 1000);
  if (ms < 0) ms += 1000;
  return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms, tm.tm_wday};
}

// Rounds down, not towards zero, to match the remainder in `FromTm`: -1 ms is second -1 plus 999
// ms.
std::time_t Seconds(int64_t epoch_ms) {
  int64_t s = epoch_ms / 1000;
  if (epoch_ms % 1000 < 0) --s;
  return static_cast<std::time_t>(s);
}
}  // namespace

Date Calendar::Local(int64_t epoch_ms) {
  std::time_t t = Seconds(epoch_ms);
  std::tm tm{};
  localtime_r(&t, &tm);
  return FromTm(tm, epoch_ms);
}

Date Calendar::Utc(int64_t epoch_ms) {
  std::time_t t = Seconds(epoch_ms);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return FromTm(tm, epoch_ms);
}

int64_t Calendar::FromLocal(const Date& d) {
  std::tm tm{};
  tm.tm_year = d.year - 1900;
  tm.tm_mon = d.month - 1;
  tm.tm_mday = d.day;
  tm.tm_hour = d.hour;
  tm.tm_min = d.minute;
  tm.tm_sec = d.second;
  // Lets mktime decide whether daylight saving time applies; the weekday of `d` is not used.
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm)) * 1000 + d.millisecond;
}

}  // namespace rt
