// How a robot seat plays: which area it picks, which answer it gives and what it tips, and how
// long it thinks first. The owner runs the timers; the policy only chooses, from its own
// random source, so that robots replay from a seed.
#pragma once

#include <cstdint>

namespace rules {

class Match;
class RandomSource;

class RobotPolicy {
 public:
  enum class Tips {
    RANDOM,  ///< any whole number from 0 to 999
    NEAR,    ///< close to the right value, as a player who roughly knows
  };

  /// How the robots play, where chance would otherwise decide: a test or a scenario steers the
  /// match with it.
  enum class Play {
    CHANCE,  ///< right six times in ten, tips as `Tips` says, 3 s to 8 s of thought
    RIGHT,   ///< every answer right, every tip the right value
    WRONG,   ///< every answer wrong, every tip far off
    SLOW,    ///< as by chance, but each move only shortly before a player's clock runs out
  };

  explicit RobotPolicy(RandomSource& random, Tips tips = Tips::RANDOM) : random_(random), tips_(tips) {}

  void SetPlay(Play play) { play_ = play; }
  Play play() const { return play_; }

  /// The time a robot takes before it answers a command: 3 s to just under 8 s, or 12 s to just
  /// under 13 s when slow.
  int64_t ThinkingMs();

  /// Carries out the command pending for the seat. Does nothing, and says so, when the match
  /// was left or is over, or when nothing is pending (it was answered or replaced meanwhile).
  bool Act(Match& match, int seat);

  /// The choices on their own.
  int ChooseArea(const Match& match);
  int ChooseAnswer(int good);
  int ChooseTip(int good);

  static constexpr int RIGHT_ANSWER_PERCENT = 60;
  static constexpr int MIN_THINKING_MS = 3000;
  static constexpr int THINKING_SPREAD_MS = 5000;
  static constexpr int SLOW_THINKING_MS = 12000;
  static constexpr int SLOW_SPREAD_MS = 1000;
  /// A wrong tip lies at least this far from the right value.
  static constexpr int WRONG_TIP_OFFSET = 5000;
  /// The largest tip a player can type: nine digits.
  static constexpr int MAX_TIP = 999999999;

 private:
  RandomSource& random_;
  Tips tips_;
  Play play_ = Play::CHANCE;
};

}  // namespace rules
