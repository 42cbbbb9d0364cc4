// Calendar dates of the player's time zone, read from the loop's clock.
#pragma once

#include <cstdint>

namespace rt {

struct Date {
  int year = 1970;
  int month = 1;  ///< 1 to 12
  int day = 1;    ///< 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int weekday = 4;  ///< 0 Sunday to 6 Saturday
};

class Calendar {
 public:
  /// The local date at the given wall-clock milliseconds since the epoch.
  static Date Local(int64_t epoch_ms);
  /// The UTC date at the given wall-clock milliseconds since the epoch.
  static Date Utc(int64_t epoch_ms);
  /// Wall-clock milliseconds of a local date (fields out of range roll over, as in mktime).
  static int64_t FromLocal(const Date& date);
};

}  // namespace rt
