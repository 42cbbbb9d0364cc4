// The arithmetic of the multiple-choice window that needs no display: which face an answer
// button takes for the players who chose it, and which answer the clock's end sends after each
// of the two answer boosters.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace velmora {

class AnswerMarks {
 public:
  AnswerMarks() = delete;

  static constexpr int ANSWERS = 4;
  /// The plain face of an answer button.
  static constexpr int PLAIN_FRAME = 1;

  /// The face for the players who chose an answer, as a bit set (bit p-1 for seat p): frames 2
  /// to 8 for "1", "2", "3", "12", "13", "23", "123"; 0 when nobody chose it (face unchanged).
  static int FrameFor(unsigned choosers);
  /// The bit set of the seats whose answer (seats 1 to 3, index 0 unused) is `answer`.
  static unsigned ChoosersOf(const std::array<int, 4>& answers, int answer);

  /// The two answers that the halving booster removes, from its result text ("2,4"); empty
  /// unless it names two different answers 1 to 4.
  static std::vector<int> HiddenPair(const std::string& result);
  /// The clock's answer after the halving booster: `start` (1 to 4), moved on past hidden ones,
  /// 4 being followed by 1.
  static int AnswerAfterHalf(int start, const std::vector<int>& hidden);
  /// The four percentages of the poll booster's result text, a missing one as 0.
  static std::array<double, 4> Percentages(const std::string& result);
  /// The clock's answer after the poll: the largest whole percentage, the first on a tie; 0 when
  /// every share is 0.
  static int AnswerAfterPoll(const std::array<double, 4>& percentages);
};

}  // namespace velmora
