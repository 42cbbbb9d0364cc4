// The weekly countdown in its layouts: the parts of the time left, the rounding of the time
// passed since the reference, one timer however often it starts, and its end.
#include <gtest/gtest.h>

#include "MissionFixture.h"

namespace uibase {
namespace {

class VuzoWeeklyTimerTest : public MissionFixture {
 protected:
  // Gives a timer placed and filled in but not started, so a test can look at it first. The clock
  // runs on by ago_ms before the reference is set that far back, which keeps the reference from
  // lying before the time at which the test began.
  std::shared_ptr<VuzoWeeklyTimer> Timer(const char* symbol, const char* name, int32_t remaining, int64_t ago_ms = 0) {
    Run(ago_ms);
    auto timer = Place<VuzoWeeklyTimer>(symbol);
    timer->SetName(name);
    timer->rlresetremaining = remaining;
    timer->rlresettimeref = loop.NowMs() - ago_ms;
    return timer;
  }
  static std::string Icon(rt::Clip& timer, const char* child) { return timer.Child<rt::Clip>(child)->CurrentLabel(); }
};

constexpr const char* BIG = "uibase.VuzoWeeklyTimer";
constexpr const char* SMALL = "uibase.VuzoWeeklyTimerSmall";

TEST_F(VuzoWeeklyTimerTest, TheLayoutsShowTheTimeLeft) {
  // The small layout shows the two largest units that matter: 93784 seconds are 1 day, 2 hours, 3
  // minutes and 4 seconds, so it shows 1 and 2 under SUN and TIME. Under a day it moves to hours
  // and minutes, under an hour to minutes and seconds. A negative remainder counts as zero.
  const struct {
    int32_t remaining;
    const char* time;
    const char* days;
    const char* small1;
    const char* small2;
    const char* icon1;
    const char* icon2;
  } cases[] = {{86400 + 2 * 3600 + 3 * 60 + 4, "2:03:04", "1", "1", "2", "SUN", "TIME"},
               {3600 + 2 * 60 + 5, "1:02:05", "0", "1", "02", "TIME", "MINUTE"},
               {59, "0:00:59", "0", "00", "59", "MINUTE", "SECOND"},
               {-20, "0:00:00", "0", "00", "00", "MINUTE", "SECOND"}};
  for (const auto& c : cases) {
    const auto big = Timer(BIG, "VUZO_DAILY_RESET_BIG", c.remaining);
    big->Start();
    EXPECT_EQ(Text(*big, "DAILYTIME"), c.time) << c.remaining;
    EXPECT_EQ(Text(*big, "DAILYRESETDAY"), c.days) << c.remaining;
    EXPECT_EQ(Text(*big, "DAILYRESET"), "Fin de la semaine dans :");
    const auto one = Timer(BIG, "TIMER_ONE", c.remaining);
    one->Start();
    EXPECT_EQ(Text(*one, "DAILYTIME"), c.time) << c.remaining;
    // The no-break space before the colon tells the two titles apart: this layout leaves the art's
    // text alone, while the BIG layout above writes its own with a plain space.
    EXPECT_EQ(Text(*one, "DAILYRESET"), "Fin de la semaine dans\u00a0:") << "the title is the art's";
    const auto small = Timer(SMALL, "TIMER_SMALL", c.remaining);
    small->Start();
    EXPECT_EQ(Text(*small, "LABEL1"), c.small1) << c.remaining;
    EXPECT_EQ(Text(*small, "LABEL2"), c.small2) << c.remaining;
    EXPECT_EQ(Icon(*small, "ICON1"), c.icon1) << c.remaining;
    EXPECT_EQ(Icon(*small, "ICON2"), c.icon2) << c.remaining;
  }
}

TEST_F(VuzoWeeklyTimerTest, TheTimePassedRoundsHalvesUp) {
  // From 100 seconds, 1500 ms passed count as 2 and leave 98, shown as 01 and 38. 1499 ms count as
  // 1 and leave 99, shown as 01 and 39.
  const struct {
    int64_t ago_ms;
    const char* seconds;
  } cases[] = {{1500, "38"}, {1499, "39"}, {0, "40"}};
  for (const auto& c : cases) {
    const auto timer = Timer(SMALL, "TIMER_SMALL", 100, c.ago_ms);
    timer->Start();
    EXPECT_EQ(Text(*timer, "LABEL1"), "01");
    EXPECT_EQ(Text(*timer, "LABEL2"), c.seconds) << c.ago_ms << " ms ago";
  }
}

TEST_F(VuzoWeeklyTimerTest, ACountdownStartedAfterAMonthOfPlayCountsFromItsOwnReference) {
  // The loop's clock counts from the start of the process, past 2^31 ms after some 25 days.
  clock.Advance(int64_t{30} * 24 * 3600 * 1000);
  // Thirty days are 2592000000 ms, more than a signed 32-bit number holds. The 1500 ms since the
  // reference must still round to 2 seconds and leave 98.
  const auto timer = Timer(SMALL, "TIMER_SMALL", 100, 1500);
  timer->Start();
  EXPECT_EQ(Text(*timer, "LABEL1"), "01");
  EXPECT_EQ(Text(*timer, "LABEL2"), "38");
}

TEST_F(VuzoWeeklyTimerTest, StartsHiddenThenTicksEverySecondUntilDestroyed) {
  const auto timer = Timer(SMALL, "TIMER_SMALL", 100);
  EXPECT_FALSE(timer->Visible());
  timer->Start();
  timer->Start();
  EXPECT_TRUE(timer->Running());
  EXPECT_TRUE(timer->Visible());
  Run(3000);
  EXPECT_EQ(Text(*timer, "LABEL2"), "37");
  // The reference stays where it was, three seconds back, so 10 seconds given now read as 7.
  timer->rlresetremaining = 10;
  timer->Start();
  EXPECT_EQ(Text(*timer, "LABEL2"), "07") << "a new start redraws with the fields given";
  timer->Destroy();
  EXPECT_EQ(timer->Parent(), nullptr);
  EXPECT_FALSE(timer->Running());
  // A second Destroy finds no parent and no running countdown, and must do no harm.
  timer->Destroy();
  timer->Start();
  EXPECT_TRUE(timer->Running()) << "a countdown started again after its end runs again";
  timer->Destroy();
}

TEST_F(VuzoWeeklyTimerTest, DestroyBeforeStartLeavesTheParentAndStartsNoTimer) {
  // Nothing has started yet, so Destroy only has to take the timer off its parent; the two seconds
  // below would show a late start.
  const auto timer = Timer(SMALL, "TIMER_SMALL", 100);
  timer->Destroy();
  EXPECT_EQ(timer->Parent(), nullptr);
  Run(2000);
  EXPECT_FALSE(timer->Running());
}

TEST_F(VuzoWeeklyTimerTest, AKeyWordAtTheStartOfTheNameDrawsNoLayout) {
  // SMALL stands at the very start of this name, where it does not count as a key word; in
  // TIMER_SMALL it comes later and does. The timer still becomes visible, but its labels keep the
  // art's text.
  const auto timer = Timer(SMALL, "SMALLTIMER", 100);
  const std::string before = Text(*timer, "LABEL1");
  timer->Start();
  EXPECT_TRUE(timer->Visible());
  EXPECT_EQ(Text(*timer, "LABEL1"), before);
  timer->Destroy();
}

}  // namespace
}  // namespace uibase
