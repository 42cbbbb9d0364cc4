// Whole matches from seeds under both rule sets: random legal moves, boosters and robots, with
// the client sometimes ready and sometimes busy. Every match must reach its end, and every
// point of every score must come from the scoring table.
#include <gtest/gtest.h>

#include <map>

#include "MatchTable.h"
#include "ScoreLedger.h"

namespace rules::test {
namespace {

constexpr int MATCHES_PER_RULE_SET = 1000;
constexpr int STEP_LIMIT = 5000;

// A player who makes random legal moves, boosters included.
class RandomPlayer {
 public:
  explicit RandomPlayer(uint64_t seed) : random_(seed), robot_(random_) {}

  void Move(Match& match, int seat) {
    const Seat& s = match.seat(seat);
    if (s.pending.command == Command::NONE) return;
    if (random_.Chance(20)) UseBoosters(match, seat);
    if (s.pending.command == Command::SELECT && s.pending.map_boosters && random_.Chance(10)) {
      const AreaMask own = OwnedNonCastles(match, seat);
      if (own != 0 && match.SelectWithBooster(seat, FirstOf(own), MapBooster::FORTRESS)) return;
    }
    if (s.pending.command == Command::SELECT && random_.Chance(10)) {
      match.Select(seat, 0);  // a pick left to chance
      return;
    }
    if (random_.Chance(5)) {
      match.TimeOut(seat);  // the clock ran out
      return;
    }
    if (s.pending.command == Command::ANSWER && random_.Chance(50)) {
      match.Answer(seat, random_.Between(1, 4));
      return;
    }
    robot_.Act(match, seat);
  }

 private:
  void UseBoosters(Match& match, int seat) {
    static constexpr Booster ALL[] = {Booster::HALF, Booster::ANSWERS, Booster::AVERAGE, Booster::RANGE};
    match.UseBooster(seat, ALL[random_.Between(0, 3)]);
  }
  static AreaMask OwnedNonCastles(const Match& match, int seat) {
    AreaMask mask = 0;
    for (const Area& a : match.areas())
      if (a.owner == seat && !a.base && !a.fortress) mask |= MatchMap::Bit(a.number);
    return mask;
  }
  static int FirstOf(AreaMask mask) {
    for (int n = 1; n <= 32; ++n)
      if (mask & MatchMap::Bit(n)) return n;
    return 0;
  }

  SeededRandom random_;
  RobotPolicy robot_;
};

struct Tally {
  int matches = 0, defeats = 0, tie_breaks = 0, fortresses = 0, rebuilt = 0;
  std::map<MatchState, int> states;
};

void PlayOne(RuleSet rules, uint64_t seed, Tally& tally) {
  const std::string where =
      (rules == RuleSet::LONG ? "long rules, seed " : "short rules, seed ") + std::to_string(seed);
  MatchTable t(seed, seed % 3 == 0 ? MatchMap::Builtin() : MatchMap::France());
  RandomPlayer player(seed * 7919);
  SeededRandom chance(seed + 1);
  MatchSetup setup;
  setup.rules = rules;
  setup.random_order = seed % 2 == 0;
  setup.refuse_unoffered = seed % 4 == 1;
  setup.entrants = {Entrant{chance.Between(0, 40), 5000, chance.Between(1, 3)}, Entrant{12, 0, 3}, Entrant{30, 0, 3}};
  t.match.Start(setup);
  int steps = 0;
  bool tie_break = false;
  while (!t.match.finished() && steps < STEP_LIMIT) {
    ++steps;
    // Sometimes the client is ready when the moves come, so that they run the step themselves.
    t.match.SetReady(chance.Chance(30));
    if (chance.Chance(70)) t.match.Step();
    for (int seat = 1; seat <= SEATS; ++seat) {
      t.clock.Advance(chance.Between(0, 3000));
      player.Move(t.match, seat);
    }
    for (const MatchMessage& m : t.match.TakeMessages()) {
      tally.states[m.state]++;
      for (const Seat& s : m.seats) {
        EXPECT_GE(s.points, 0) << where;
        // A turn never waits for a pick that cannot be made, and the defeated are asked nothing.
        EXPECT_TRUE(s.pending.command != Command::SELECT || s.pending.available != 0) << where;
        EXPECT_TRUE(!s.passive || s.pending.command == Command::NONE) << where;
      }
      if (m.state == MatchState::WAROVER) tie_break = true;
      if (m.state == MatchState::WAR && m.phase == 19) tally.fortresses++;
      if (m.state == MatchState::WAR && m.phase == 17) tally.rebuilt++;
    }
  }
  ASSERT_TRUE(t.match.finished()) << where << " stopped in state " << static_cast<int>(t.match.state()) << " phase "
                                  << t.match.phase();
  ASSERT_TRUE(t.match.results().game_over) << where;
  const GameOverResult& over = *t.match.results().game_over;
  EXPECT_EQ(over.seat, t.match.SeatOfEntrant(0)) << where;
  EXPECT_EQ(over.new_xp, over.old_xp + over.gain.total) << where;
  ExpectScoresAccountedFor(t.match, where);
  tally.matches++;
  tally.tie_breaks += tie_break ? 1 : 0;
  for (int seat = 1; seat <= SEATS; ++seat) tally.defeats += t.match.seat(seat).passive ? 1 : 0;
}

class SeededMatches : public ::testing::TestWithParam<RuleSet> {};

TEST_P(SeededMatches, AllReachTheirEndWithEveryScoreAccountedFor) {
  Tally tally;
  for (uint64_t seed = 1; seed <= MATCHES_PER_RULE_SET; ++seed) {
    PlayOne(GetParam(), seed, tally);
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(tally.matches, MATCHES_PER_RULE_SET);
  // The seeds reach the roads that matter, not only the plain one.
  EXPECT_GT(tally.defeats, 0);
  EXPECT_GT(tally.tie_breaks, 0);
  EXPECT_GT(tally.fortresses, 0);
  EXPECT_GT(tally.states[MatchState::FREEAREAS], 0);
  if (GetParam() == RuleSet::LONG) {
    EXPECT_GT(tally.states[MatchState::SPREADING], 0);
    EXPECT_GT(tally.rebuilt, 0) << "only the long rules offer a player its own castle";
  } else {
    EXPECT_EQ(tally.states[MatchState::SPREADING], 0);
  }
}

INSTANTIATE_TEST_SUITE_P(BothRuleSets, SeededMatches, ::testing::Values(RuleSet::LONG, RuleSet::SHORT),
                         [](const ::testing::TestParamInfo<RuleSet>& param) {
                           return param.param == RuleSet::LONG ? "Long" : "Short";
                         });

}  // namespace
}  // namespace rules::test
