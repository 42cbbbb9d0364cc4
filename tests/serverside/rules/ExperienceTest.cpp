/*
 * Pins the experience rules to worked numbers: the level for a total of points, the least points
 * of a level, and the gain from one match. The first two are checked against each other as
 * inverses, the gain part by part and as a sum.
 */
#include <gtest/gtest.h>

#include "rules/Experience.h"

namespace rules {
namespace {

TEST(Experience, LevelTableAtItsBorders) {
  // Level 10 is one point wide: 999 gives 9, 1000 gives 10 and 1001 already gives 11. A negative
  // total counts as level 0.
  const struct {
    int64_t points;
    int level;
  } cases[] = {{0, 0},       {99, 0},        {950, 9},       {999, 9},       {1000, 10},      {1001, 11},
               {3499, 11},   {3500, 12},     {6499, 12},     {6500, 13},     {14000, 15},     {18499, 15},
               {18500, 16},  {29000, 18},    {37000, 19},    {46000, 20},    {56000, 21},     {106000, 25},
               {781000, 50}, {4006000, 100}, {4095999, 100}, {4096000, 101}, {34196000, 201}, {-5, 0}};
  for (const auto& c : cases) EXPECT_EQ(Experience::LevelOf(c.points), c.level) << c.points;
}

TEST(Experience, LevelStartsAgreeWithTheTable) {
  for (int level = 0; level <= 230; ++level) {
    const int64_t start = Experience::LevelStart(level);
    EXPECT_EQ(Experience::LevelOf(start), level) << level;
    // Level 0 has no level below it, so one point less than its start is not tried.
    if (level > 0) {
      EXPECT_EQ(Experience::LevelOf(start - 1), level - 1) << level;
    }
  }
  EXPECT_EQ(Experience::LevelStart(15), 14000);
  EXPECT_EQ(Experience::LevelStart(16), 18500);
}

TEST(Experience, BelowLevelTenEveryMatchGivesTheFlatAmount) {
  for (int place = 1; place <= 3; ++place) {
    // Neither the place, nor 5000 of 6000 points, nor opponents of level 40 change the amount at
    // level 9.
    const ExperienceGain gain = Experience::Gain(9, place, 5000, 6000, 40, 40);
    EXPECT_EQ(gain.total, 100);
    EXPECT_EQ(gain.base, 0);
    EXPECT_EQ(gain.level_bonus, 0);
  }
}

TEST(Experience, FullGainAddsItsFiveParts) {
  const ExperienceGain winner = Experience::Gain(20, 1, 3000, 6000, 20, 20);
  // First place gives a base of 300; 3000 of 6000 points adds 50 percent of it, and the opponents'
  // mean level of 20 adds 20 percent: 300 + 150 + 60 + 200 + 250 = 960.
  EXPECT_EQ(winner.base, 300);
  EXPECT_EQ(winner.share_percent, 50);
  EXPECT_EQ(winner.share_bonus, 150);
  EXPECT_EQ(winner.opponents_level, 20);
  EXPECT_EQ(winner.level_bonus, 60);
  EXPECT_EQ(winner.series_bonus, 200);
  EXPECT_EQ(winner.second_series_bonus, 250);
  EXPECT_EQ(winner.total, 960);

  // A third place with a third of the points against levels 15 and 16: the shares and the mean
  // round halves upward.
  const ExperienceGain third = Experience::Gain(10, 3, 1000, 3000, 15, 16);
  EXPECT_EQ(third.base, 100);
  EXPECT_EQ(third.share_percent, 33);
  EXPECT_EQ(third.share_bonus, 33);
  EXPECT_EQ(third.opponents_level, 16);  // 15.5
  EXPECT_EQ(third.level_bonus, 16);      // 15.5
  EXPECT_EQ(third.total, 100 + 33 + 16 + 200 + 250);

  // No points at all on the table: no share.
  EXPECT_EQ(Experience::Gain(12, 2, 0, 0, 10, 10).share_bonus, 0);
}

}  // namespace
}  // namespace rules
