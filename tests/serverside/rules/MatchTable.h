// A match with everything it needs for a test: a map, a few questions, a seed and a clock that
// moves only when told, and the ways a test drives it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "rules/ManualClock.h"
#include "rules/Match.h"
#include "rules/QuestionList.h"
#include "rules/RobotPolicy.h"
#include "rules/SeededRandom.h"

namespace rules::test {

inline QuestionList SmallQuestionList() {
  return QuestionList({{"Quelle est la capitale de l'Italie ?", {"Rome", "Milan", "Naples", "Turin"}, 3},
                       {"Combien de côtés a un hexagone ?", {"6", "5", "7", "8"}, 6}},
                      {{"En quelle année a eu lieu la prise de la Bastille ?", 1789, 4},
                       {"Combien de départements compte la Corse ?", 2, 3},
                       {"Quelle est l'altitude du mont Blanc, en mètres ?", 4806, 3}});
}

struct MatchTable {
  explicit MatchTable(uint64_t seed, MatchMap m = MatchMap::France())
      : map(std::move(m)),
        questions(SmallQuestionList()),
        random(seed),
        robot_random(seed ^ 0x5eed),
        robot(robot_random, RobotPolicy::Tips::NEAR),
        match(map, questions, random, clock) {}

  void Start(RuleSet rules, int start_state = 0, bool random_order = false, int start_round = 1) {
    MatchSetup setup;
    setup.start_round = start_round;
    setup.rules = rules;
    setup.start_state = start_state;
    setup.random_order = random_order;
    setup.entrants = {Entrant{15, 14000}, Entrant{12, 4000}, Entrant{20, 50000}};
    match.Start(setup);
  }

  /// One trigger by a ready client; returns the messages it gave.
  std::vector<MatchMessage> Trigger() {
    match.SetReady(true);
    match.Step();
    match.SetReady(false);
    return match.TakeMessages();
  }

  /// Triggers until the match reaches the state and phase, letting robots answer every
  /// command on the way; false when it never does.
  bool RunTo(MatchState state, int phase, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (match.state() == state && match.phase() == phase) return true;
      if (match.finished()) return false;
      Trigger();
      if (match.state() == state && match.phase() == phase) return true;
      clock.Advance(1000);
      for (int seat = 1; seat <= SEATS; ++seat) robot.Act(match, seat);
    }
    return false;
  }

  int OwnerOf(int area) const { return match.areas()[area - 1].owner; }

  /// Answers the open duel question for the offender and the defender, then triggers the step
  /// that shows the result.
  void AnswerDuel(int offender, bool offender_right, int defender, bool defender_right) {
    const int good = match.choice_good();
    const int wrong = good == 1 ? 2 : 1;
    match.Answer(offender, offender_right ? good : wrong);
    if (defender != offender) match.Answer(defender, defender_right ? good : wrong);
    Trigger();
  }

  MatchMap map;
  QuestionList questions;
  SeededRandom random;
  SeededRandom robot_random;
  ManualClock clock;
  RobotPolicy robot;
  Match match;
};

}  // namespace rules::test
