/*
 * Checks how Util turns numbers, durations and dates into text, together with its padding,
 * rounding and angle helpers. The fixture fixes the time zone and the translations, so the
 * expected texts do not depend on the machine. Most tests run a table of inputs through one
 * function, and the time stamps read a virtual clock through a loop. Separators, zone and host
 * hooks are state of the whole process, so whatever a test changes has to be put back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <numbers>
#include <optional>

#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"
#include "syscode/util/Util.h"
#include "syscode/util/UtilHost.h"

namespace syscode {
namespace {

using rt::Value;

/// Central European time without the machine's zone files, and French-like translations.
class FormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    // The text is copied because the setenv below may invalidate the pointer that getenv returned.
    // An unset variable is kept apart from an empty one, so TearDown can restore either.
    saved_zone_ = zone ? std::optional<std::string>(zone) : std::nullopt;
    // In a POSIX zone text the offset counts westward, so CET-1 means UTC+1. Summer time runs from
    // the last Sunday of March to the last Sunday of October.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    UtilHost::Current().translate = [](const std::string& id) -> std::string {
      if (id == "days") return "D";
      if (id == "date_format") return "dd.mm.yyyy";
      return id;
    };
  }
  void TearDown() override {
    if (saved_zone_) {
      setenv("TZ", saved_zone_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
    UtilHost::Reset();
  }

 private:
  std::optional<std::string> saved_zone_;
};

TEST_F(FormatTest, FormatNumberRoundsTiesAwayFromZeroAndGroupsEveryRunOfDigits) {
  struct Case {
    double number;
    int decimals;
    bool grouped;
    const char* text;
  };
  // Digits after the point are grouped from the right as well, so 5678 becomes "5 678". A result
  // that rounds to zero loses its minus sign, as -0.4 shows.
  const Case cases[] = {
      {0, 0, true, "0"},
      {1000, 0, true, "1 000"},
      {999.5, 0, true, "1 000"},
      {1234567, 0, true, "1 234 567"},
      {-1234, 0, true, "-1 234"},
      {999, 0, true, "999"},
      {1234.5, 2, true, "1 234.50"},
      {1234.5678, 4, true, "1 234.5 678"},
      {1234567, 0, false, "1234567"},
      {2.5, 0, true, "3"},
      {-2.5, 0, true, "-3"},
      {0.125, 2, true, "0.13"},
      {1.005, 2, true, "1.00"},  // the stored value lies just below 1.005
      {-0.4, 0, true, "0"},
      {0.1, 20, false, "0.10000000000000000555"},
      {1e21, 0, true, "1e+21"},
      {NAN, 2, true, "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(Util::FormatNumber(c.number, c.decimals, c.grouped), c.text) << c.text;
  EXPECT_EQ(Util::FormatNumber(Util::NumberVal(Value(), NAN)), "NaN");
  EXPECT_EQ(Util::FormatNumber(Util::NumberVal("")), "0");
}

TEST_F(FormatTest, FormatNumberUsesTheSeparatorFields) {
  // The separators are static fields that TearDown does not touch, so the test sets them back
  // itself.
  Util::thousand_separator = ".";
  Util::decimal_separator = ",";
  EXPECT_EQ(Util::FormatNumber(1234567.25, 2), "1.234.567,25");
  Util::thousand_separator = " ";
  Util::decimal_separator = ".";
}

TEST_F(FormatTest, PaddingPutsTheWholePadUntilTheLengthIsReached) {
  EXPECT_EQ(Util::PaddingLeft("5", "0", 2), "05");
  EXPECT_EQ(Util::PaddingLeft("123", "0", 2), "123");
  EXPECT_EQ(Util::PaddingLeft("5", "", 3), "5");
  // The pad is never cut: "ab7" has three characters, so another "ab" is added and the result is
  // five long. An empty pad returns the text unchanged.
  EXPECT_EQ(Util::PaddingLeft("7", "ab", 4), "abab7");
  EXPECT_EQ(Util::PaddingLeft("é", "0", 2), "0é");  // characters, not bytes
  EXPECT_EQ(Util::PaddingRight("7", "ab", 4), "7abab");
  EXPECT_EQ(Util::PaddingRight("x", "-", 3), "x--");
}

TEST_F(FormatTest, FormatRemainingShowsDaysOrTheTimeOfDay) {
  struct Case {
    Value seconds;
    bool separatedays, separatedate;
    const char* text;
  };
  // 90061 seconds are one day, one hour, one minute and one second. The first flag cuts that to
  // the day alone, the second to the time alone, and with neither both are shown. Zero hours are
  // left out: 86465 gives "1 D 01:05".
  const Case cases[] = {
      {0, true, false, "00:00"},
      {59, true, false, "00:59"},
      {3600, true, false, "01:00:00"},
      {3725, true, false, "01:02:05"},
      {86400, true, false, "1 D"},
      {90061, true, false, "1 D"},
      {90061, false, false, "1 D 01:01:01"},
      {86465, false, false, "1 D 01:05"},
      {90061, false, true, "01:01:01"},
      {-5, true, false, "00:00"},
      {Value(), true, false, "00:00"},
      {"125", true, false, "02:05"},
      {65.5, true, false, "01:05.5"},
      {"Infinity", true, false, "00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Util::FormatRemaining(c.seconds, c.separatedays, c.separatedate), c.text) << c.text;
  }
  // Minutes are not carried into hours here: 3725 = 62 * 60 + 5.
  EXPECT_EQ(Util::FormatRemaining2(3725), "62:05");
  EXPECT_EQ(Util::FormatRemaining2(-1), "00:00");
}

TEST_F(FormatTest, FormatLocalDateTakesSecondsOrMillisecondsAfter2000) {
  // This is midnight of 1 January 2000 in the fixture's zone, and the bound is exclusive: only the
  // next second gives a date.
  EXPECT_EQ(Util::FormatLocalDate(946681200), "");
  EXPECT_EQ(Util::FormatLocalDate(946681201), "01.01.2000");
  EXPECT_EQ(Util::FormatLocalDate(1709596800), "05.03.2024");  // 2024-03-05 00:00 UTC, 01:00 in Paris
  EXPECT_EQ(Util::FormatLocalDate(1709596800000.0), "05.03.2024");
  EXPECT_EQ(Util::FormatLocalDate(1709593199), "04.03.2024");  // 22:59:59 UTC, a second before midnight in Paris
  EXPECT_EQ(Util::FormatLocalDate("1709596800"), "05.03.2024");
  EXPECT_EQ(Util::FormatLocalDate(Value()), "");
  EXPECT_EQ(Util::FormatLocalDate(1e300), "");
  EXPECT_EQ(Util::FormatLocalDate(rt::Date{.year = 2024, .month = 12, .day = 24}), "24.12.2024");
}

TEST_F(FormatTest, FormatDateFollowsTheSite) {
  EXPECT_EQ(Util::FormatDate(""), "");
  EXPECT_EQ(Util::FormatDate("2024-03-05"), "05/03/24");
  UtilHost::Current().siteid = [] { return std::string("hu"); };
  EXPECT_EQ(Util::FormatDate("2024-03-05"), "24. 03. 05");
  UtilHost::Current().siteid = [] { return std::string("us"); };
  EXPECT_EQ(Util::FormatDate("2024-03-05"), "03/05/24");
  // Missing parts become empty, but their slashes stay.
  EXPECT_EQ(Util::FormatDate("2024"), "//24");
}

TEST_F(FormatTest, TimeStampsComeFromTheLoopsClock) {
  // 2024-03-05 07:04:09.045 UTC.
  rt::VirtualClock clock(1709622249045);
  rt::Loop loop(clock);
  EXPECT_EQ(Util::FormatTimeStamp(true, true), "2024-03-05 07:04:09.045");
  EXPECT_EQ(Util::FormatTimeStamp(true), "2024-03-05 07:04:09");
  EXPECT_EQ(Util::FormatTimeStamp(), "2024-03-05 08:04:09");
  clock.Advance(1500);
  // 1500 ms have passed on the clock, and 1500 - 250 = 1250 ms is returned in seconds.
  EXPECT_DOUBLE_EQ(Util::CalcDelay(250), 1.25);
  EXPECT_EQ(Util::FormatDateTime(2024, 3, 5, 7, 4, 9), "2024-03-05T07:04:09");
  // The parts are padded but not checked for range, so 100 seconds are printed as given.
  EXPECT_EQ(Util::FormatDateTime(12345, 11, 30, 23, 59, 100), "12345-11-30T23:59:100");
}

TEST_F(FormatTest, RoundingAndAngles) {
  EXPECT_EQ(Util::RoundDecimalPlace(2.5, 0), 3);
  // Ties go upward here, to -2, whereas FormatNumber turns -2.5 into "-3".
  EXPECT_EQ(Util::RoundDecimalPlace(-2.5, 0), -2);
  EXPECT_DOUBLE_EQ(Util::RoundDecimalPlace(3.14159, 2), 3.14);
  EXPECT_DOUBLE_EQ(Util::RoundDecimalPlace(1.23456789, 9), 1.23456789);
  EXPECT_DOUBLE_EQ(Util::DegreesToRadians(180), std::numbers::pi);
  EXPECT_DOUBLE_EQ(Util::RadiansToDegrees(std::numbers::pi / 2), 90);
}

}  // namespace
}  // namespace syscode
