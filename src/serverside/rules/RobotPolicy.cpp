/*
 * Reads the command pending for a seat and answers it through the match's own Select, Answer or
 * Tip. The choices draw on the policy's random source, while the play setting can replace chance
 * with right or wrong answers and tips. Waiting for ThinkingMs before calling Act is left to the
 * caller.
 */
#include "rules/RobotPolicy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "rules/Match.h"

namespace rules {
namespace {

constexpr int RANDOM_TIP_MAX = 999;
constexpr int NEAR_TIP_SHARE = 10;  // a near tip is off by up to a tenth of the right value
constexpr int NEAR_TIP_MIN_SPREAD = 3;
constexpr int WRONG_ANSWER = 1, WRONG_ANSWER_WHEN_1_IS_RIGHT = 4;

}  // namespace

int64_t RobotPolicy::ThinkingMs() {
  if (play_ == Play::SLOW)
    return SLOW_THINKING_MS + static_cast<int64_t>(std::floor(random_.NextDouble() * SLOW_SPREAD_MS));
  return MIN_THINKING_MS + static_cast<int64_t>(std::floor(random_.NextDouble() * THINKING_SPREAD_MS));
}

bool RobotPolicy::Act(Match& match, int seat) {
  if (match.finished() || seat < 1 || seat > SEATS) return false;
  switch (match.seat(seat).pending.command) {
    case Command::SELECT: return match.Select(seat, ChooseArea(match));
    case Command::ANSWER: match.Answer(seat, ChooseAnswer(match.choice_good())); return true;
    case Command::TIP: match.Tip(seat, ChooseTip(match.tip_good())); return true;
    case Command::NONE: return false;
  }
  return false;
}

int RobotPolicy::ChooseArea(const Match& match) {
  const AreaMask mask = match.available();
  const int count = MatchMap::Count(mask);
  if (count == 0) return 0;
  // Counts down over the offered areas: with 2, 5 and 9 on offer and k = 2, area 5 is returned.
  int k = random_.Between(1, count);
  for (int n = 1; n <= match.map().area_count(); ++n)
    if ((mask & MatchMap::Bit(n)) && --k == 0) return n;
  return 0;
}

int RobotPolicy::ChooseAnswer(int good) {
  if (play_ == Play::RIGHT) return good;
  if (play_ != Play::WRONG && random_.Chance(RIGHT_ANSWER_PERCENT)) return good;
  // Answers 1, or 4 when 1 is right, so it never hits by accident.
  return good == WRONG_ANSWER ? WRONG_ANSWER_WHEN_1_IS_RIGHT : WRONG_ANSWER;
}

int RobotPolicy::ChooseTip(int good) {
  if (play_ == Play::RIGHT) return std::max(0, good);
  // A right value of 100 gives 5200. The sum is made in 64 bits, as doubling could overflow an int
  // before the cap applies.
  if (play_ == Play::WRONG)
    return static_cast<int>(std::min<int64_t>(MAX_TIP, int64_t{std::max(0, good)} * 2 + WRONG_TIP_OFFSET));
  if (tips_ == Tips::RANDOM) return random_.Between(0, RANDOM_TIP_MAX);
  // A right value of 250 allows 25 either way; one of 12 would allow 1, so the minimum of 3
  // applies.
  const int spread = std::max(NEAR_TIP_MIN_SPREAD, std::abs(good) / NEAR_TIP_SHARE);
  // The sum of two draws leans towards the right value.
  const int offset = random_.Between(-spread, spread) / 2 + random_.Between(-spread, spread) / 2;
  return std::max(0, good + offset);
}

}  // namespace rules
