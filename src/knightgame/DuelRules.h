// The rules of the knight duel, apart from its window: the question file, the draw of a
// question, the scoring of a side's answers in a row, who leads, and the rival's moves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Random;
}

namespace knightgame {

/// A question of the file: `a1` is the right answer, `a2` to `a4` the wrong ones.
struct DuelQuestion {
  std::string question;
  std::string a1, a2, a3, a4;
};

/// One move of a side: when it came, in seconds since the charge began, and how it went.
struct DuelMove {
  double time = 0;
  bool right = false;
  bool skip = false;
};

/// Which side leads.
enum class Leader { Equal, Left, Right };

/// One side's points and its streak of right answers.
class DuelSide {
 public:
  /// What each right answer in a row adds to the streak's worth.
  static constexpr int STREAK_STEP = 5;

  /// A right answer adds the grown streak to the points, a wrong one breaks the streak; a skip
  /// leaves both. Answers what the move earned.
  int Play(const DuelMove& move);
  int Points() const { return points_; }
  int Streak() const { return streak_; }

 private:
  int points_ = 0;
  int streak_ = 0;
};

class DuelRules {
 public:
  DuelRules() = delete;

  /// Seconds of a charge; the time lines span them.
  static constexpr int GAME_SECONDS = 30;
  /// Seconds between two moves of the rival.
  static constexpr int RIVAL_PACE_SECONDS = 3;
  static constexpr int RIVAL_MOVES = GAME_SECONDS / RIVAL_PACE_SECONDS;

  /// The questions of the file's text: a JSON object or list whose every member is a question
  /// record. Nothing when the text is no such JSON; a member that is no record is left out, and
  /// a missing field reads as empty.
  static std::optional<std::vector<DuelQuestion>> ReadQuestions(std::string_view text);
  /// The index of the next question out of `count` (at least 1).
  static size_t PickQuestion(size_t count, rt::Random& random);
  static Leader Lead(int left_points, int right_points);
  /// The rival's moves for one charge, one every RIVAL_PACE_SECONDS up to the end: a third of
  /// them skipped, and of the others seven in eight right.
  static std::vector<DuelMove> RivalMoves(rt::Random& random);
};

}  // namespace knightgame
