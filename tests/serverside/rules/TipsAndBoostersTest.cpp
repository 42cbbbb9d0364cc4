/*
 * Drives matches by hand to pin down how tips are scored and ranked, what boosters reveal, where
 * the right choice is shown and how robots decide. The tip tests begin with TipTable, which leaves
 * a tip question open; the booster and question tests run a MatchTable up to a choice question,
 * and the robot tests use a RobotPolicy alone. Expected values are mostly written relative to the
 * right answer the match reports, so they hold whichever question the seed draws. After a tip, a
 * test reads either the seat at once or the messages that the next step leaves.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "MatchTable.h"

namespace rules::test {
namespace {

// Start state 5 asks all three seats (tied at 2400) for a tip at once.
struct TipTable : MatchTable {
  // Both triggers belong here because the tests tip straight after construction and need the
  // question open by then.
  explicit TipTable(uint64_t seed = 31) : MatchTable(seed) {
    Start(RuleSet::LONG, 5);
    Trigger();
    Trigger();
  }
  int good() const { return match.tip_good(); }
};

// Up to 500 the cases fit 100 minus a fifth of the distance, rounded: 3 gives 99.4, so 99, and 499
// gives 0.2, so 0. From 501 on they expect 1.
TEST(Tips, AccuracyFallsWithTheDistanceAndNeverBelowOneBeyondTheSpan) {
  const struct {
    int distance;
    int accuracy;
  } cases[] = {{0, 100}, {3, 99}, {250, 50}, {499, 0}, {500, 0}, {501, 1}, {5000, 1}};
  // Each case needs a fresh table, since a seat's second tip is ignored.
  for (const auto& c : cases) {
    TipTable t;
    t.match.Tip(1, t.good() + c.distance);
    EXPECT_EQ(t.match.seat(1).tip_accuracy, c.accuracy) << c.distance;
  }
}

TEST(Tips, RankingIsByDistanceThenByTime) {
  TipTable t;
  const int g = t.good();
  t.match.Tip(2, g + 700);
  t.clock.Advance(1200);
  t.match.Tip(3, g + 600);
  t.clock.Advance(300);
  t.match.Tip(1, g + 600);  // as close as seat 3, but later
  const auto messages = t.Trigger();
  const TipResult& result = *messages.back().results.tip_result;
  EXPECT_EQ(result.winner, 3);
  EXPECT_EQ(result.second, 1);
  EXPECT_EQ(result.good, g);
  const TipInfo& info = *messages.back().results.tip_info;
  // The order lists seats as they tipped, not as they ranked, while ms and accuracy are indexed by
  // seat minus one: ms[2] is seat 3 at 1200, ms[0] is seat 1 at 1200 + 300.
  EXPECT_EQ(info.order, (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(info.ms[2], 1200);
  EXPECT_EQ(info.ms[0], 1500);
  // Seats 2 and 3 are 700 and 600 off and both get 1, so accuracy could not have ranked them; the
  // distance does.
  EXPECT_EQ(info.accuracy[1], 1);
  EXPECT_EQ(info.accuracy[2], 1);
}

TEST(Tips, EachTipSendsAHalfResultAndASecondTipChangesNothing) {
  TipTable t;
  const int g = t.good();
  t.match.Tip(1, g + 40);
  // An exact hit, so it would show in the seat's tip, and later in the winner, if it counted.
  t.match.Tip(1, g);
  const auto halves = t.match.TakeMessages();
  ASSERT_EQ(halves.size(), 2u);
  for (const MatchMessage& m : halves) {
    EXPECT_EQ(m.kind, MatchMessage::Kind::HALF);
    ASSERT_TRUE(m.results.tip_info);
    EXPECT_FALSE(m.results.tip_info->with_values);
    EXPECT_EQ(m.results.tip_info->order, std::vector<int>{1});
  }
  EXPECT_EQ(t.match.seat(1).tip, g + 40);
  // A step that completes the tips composes the full result, which replaces the half one.
  t.match.SetReady(true);
  t.match.Tip(2, g + 1);
  t.match.Tip(3, g + 2);
  const auto last = t.match.TakeMessages();
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last.back().kind, MatchMessage::Kind::FULL);
  EXPECT_TRUE(last.back().results.tip_info->with_values);
  EXPECT_EQ(last.back().results.tip_result->winner, 2);
}

TEST(Tips, AMissedTipRanksBehindEveryTipGiven) {
  TipTable t;
  t.match.TimeOut(1);  // the first to come in, but missed
  t.clock.Advance(5000);
  // Far off, yet still second: any value given beats none. The missed tip has accuracy 0, where
  // one beyond the span has 1.
  t.match.Tip(2, t.good() + 4000);
  t.match.TimeOut(2);  // already tipped: nothing changes
  t.match.Tip(3, t.good() + 900);
  const auto messages = t.Trigger();
  const TipResult& result = *messages.back().results.tip_result;
  EXPECT_EQ(result.winner, 3);
  EXPECT_EQ(result.second, 2);
  EXPECT_EQ(messages.back().results.tip_info->accuracy[0], 0);
  EXPECT_EQ(t.match.seat(2).tip, t.good() + 4000);
}

TEST(Boosters, RevealWhatTheOpenQuestionHolds) {
  MatchTable t(41);
  t.Start(RuleSet::LONG, 2);
  ASSERT_TRUE(t.RunTo(MatchState::SPREADING, 5));
  ASSERT_NE(t.match.open_question(), nullptr);
  EXPECT_FALSE(t.match.open_question()->tip);
  const int good = t.match.choice_good();
  ASSERT_GE(good, 1);
  // A refused booster returns nothing and must leave the seat's used_boosters untouched.
  EXPECT_FALSE(t.match.UseBooster(1, Booster::AVERAGE)) << "no tip question is open";
  EXPECT_FALSE(t.match.UseBooster(1, static_cast<Booster>(99)));
  EXPECT_FALSE(t.match.UseBooster(1, Booster::FORTRESS));
  EXPECT_FALSE(t.match.UseBooster(7, Booster::HALF));
  EXPECT_EQ(t.match.seat(1).used_boosters, 0);

  // HALF names two wrong positions, counted from 1 and in ascending order.
  const auto half = t.match.UseBooster(1, Booster::HALF);
  ASSERT_TRUE(half);
  ASSERT_EQ(half->values.size(), 2u);
  EXPECT_LT(half->values[0], half->values[1]);
  for (int position : half->values) EXPECT_NE(position, good);
  const auto ratios = t.match.UseBooster(1, Booster::ANSWERS);
  ASSERT_TRUE(ratios);
  ASSERT_EQ(ratios->values.size(), 4u);
  EXPECT_EQ(ratios->values[good - 1], 51);
  EXPECT_EQ(std::accumulate(ratios->values.begin(), ratios->values.end(), 0), 100);
  // The used boosters add up as bits: HALF and ANSWERS make 3 here, AVERAGE and RANGE make 12 in
  // the tip test.
  EXPECT_EQ(t.match.seat(1).used_boosters, 3);
}

TEST(Boosters, TipBoostersTellTheValueAndARangeAroundIt) {
  TipTable t;
  const int g = t.good();
  EXPECT_FALSE(t.match.UseBooster(2, Booster::HALF));
  EXPECT_EQ(t.match.UseBooster(2, Booster::AVERAGE)->values, std::vector<int>{g});
  // The range is not centred: the right value is the second of the five.
  EXPECT_EQ(t.match.UseBooster(2, Booster::RANGE)->values, (std::vector<int>{g - 1, g, g + 1, g + 2, g + 3}));
  EXPECT_EQ(t.match.seat(2).used_boosters, 12);
}

TEST(Questions, TheRightAnswerKeepsItsTextWhereverItIsShown) {
  // Five slots let positions 1 to 4 index directly; slot 0 stays unused.
  std::array<int, 5> seen_at{};
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    MatchTable t(seed);
    t.Start(RuleSet::LONG, 2);
    std::optional<ShownQuestion> question;
    for (int i = 0; i < 50 && !question; ++i) {
      for (const MatchMessage& m : t.Trigger())
        if (m.question) question = m.question;
      // Leaves before the robots act, so that choice_good() still belongs to the question just
      // caught.
      if (question) break;
      for (int seat = 1; seat <= SEATS; ++seat) t.robot.Act(t.match, seat);
    }
    ASSERT_TRUE(question) << seed;
    ASSERT_FALSE(question->tip);
    const int good = t.match.choice_good();
    const bool rome = question->options[good - 1] == "Rome";
    const bool six = question->options[good - 1] == "6";
    EXPECT_TRUE(rome || six) << question->options[good - 1];
    EXPECT_GE(question->subject, 1);
    ++seen_at[good];
  }
  for (int position = 1; position <= 4; ++position) EXPECT_GT(seen_at[position], 0) << position;
}

TEST(Robots, ChooseAsTheirPolicySays) {
  SeededRandom random(5);
  RobotPolicy policy(random);
  int right = 0;
  for (int i = 0; i < 2000; ++i) {
    const int good = 1 + i % 4;
    const int answer = policy.ChooseAnswer(good);
    // A wrong answer is fixed, not random: 1, or 4 when 1 is the right one.
    if (answer == good)
      ++right;
    else
      EXPECT_EQ(answer, good == 1 ? 4 : 1);
    const int64_t thinking = policy.ThinkingMs();
    EXPECT_GE(thinking, 3000);
    EXPECT_LT(thinking, 8000);
    const int tip = policy.ChooseTip(1789);
    EXPECT_GE(tip, 0);
    EXPECT_LE(tip, 999);
  }
  // 1200 of 2000 is a right answer 60 times in 100; the margin of 120 is over five standard
  // deviations wide.
  EXPECT_NEAR(right, 1200, 120);

  RobotPolicy near(random, RobotPolicy::Tips::NEAR);
  for (int i = 0; i < 500; ++i) {
    EXPECT_NEAR(near.ChooseTip(1789), 1789, 178);
    // A tenth of 2 would leave no spread at all, so small values are allowed 3 either way.
    EXPECT_NEAR(near.ChooseTip(2), 2, 3);
  }
}

TEST(Robots, PlayAsTheyAreSteered) {
  SeededRandom random(9);
  RobotPolicy policy(random, RobotPolicy::Tips::NEAR);
  struct Case {
    RobotPolicy::Play play;
    int good;
    int answer;
    int tip_good;
    int tip;
  };
  // A steered wrong tip is twice the right value plus the offset, capped at MAX_TIP: 900000000
  // doubled hits the cap.
  const Case cases[] = {
      {RobotPolicy::Play::RIGHT, 1, 1, 1789, 1789},
      {RobotPolicy::Play::RIGHT, 4, 4, 0, 0},
      {RobotPolicy::Play::WRONG, 1, 4, 1789, 1789 * 2 + RobotPolicy::WRONG_TIP_OFFSET},
      {RobotPolicy::Play::WRONG, 3, 1, 900000000, RobotPolicy::MAX_TIP},
  };
  for (const Case& c : cases) {
    policy.SetPlay(c.play);
    for (int i = 0; i < 50; ++i) {
      EXPECT_EQ(policy.ChooseAnswer(c.good), c.answer);
      EXPECT_EQ(policy.ChooseTip(c.tip_good), c.tip);
      const int64_t thinking = policy.ThinkingMs();
      EXPECT_GE(thinking, RobotPolicy::MIN_THINKING_MS);
      EXPECT_LT(thinking, RobotPolicy::MIN_THINKING_MS + RobotPolicy::THINKING_SPREAD_MS);
    }
  }
  // Slow robots play by chance, only later.
  policy.SetPlay(RobotPolicy::Play::SLOW);
  int right = 0;
  for (int i = 0; i < 500; ++i) {
    right += policy.ChooseAnswer(2) == 2;
    const int64_t thinking = policy.ThinkingMs();
    EXPECT_GE(thinking, RobotPolicy::SLOW_THINKING_MS);
    EXPECT_LT(thinking, RobotPolicy::SLOW_THINKING_MS + RobotPolicy::SLOW_SPREAD_MS);
  }
  // The bounds lie around 300 of 500, the same 60 in 100 as an unsteered robot.
  EXPECT_GT(right, 200);
  EXPECT_LT(right, 400);
}

}  // namespace
}  // namespace rules::test
