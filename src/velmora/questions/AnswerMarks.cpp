/*
 * Stateless arithmetic on the seats' answers and on comma-separated booster results. ChoosersOf
 * packs the seats behind one answer into bits, which FrameFor turns into a face. HiddenPair's list
 * suits AnswerAfterHalf, and Percentages' shares suit AnswerAfterPoll.
 */
#include "velmora/questions/AnswerMarks.h"

#include <cmath>

#include "syscode/util/Util.h"
#include "velmora/questions/QuestionText.h"

namespace velmora {

namespace {

/// Frames of the keys "1", "2", "12", "3", "13", "23", "123" by their bit sets 1 to 7.
constexpr std::array<int, 8> FRAME_OF_SET = {0, 2, 3, 5, 4, 6, 7, 8};

}  // namespace

// The mask keeps the index inside the table: seats 1 and 2 make set 3, which gives frame 5.
int AnswerMarks::FrameFor(unsigned choosers) { return FRAME_OF_SET[choosers & 7u]; }

unsigned AnswerMarks::ChoosersOf(const std::array<int, 4>& answers, int answer) {
  unsigned set = 0;
  // Without this test, asking for answer 0 would match seats whose entry is 0.
  if (answer < 1 || answer > ANSWERS) return 0;
  for (int seat = 1; seat <= 3; ++seat)
    if (answers[static_cast<size_t>(seat)] == answer) set |= 1u << (seat - 1);
  return set;
}

std::vector<int> AnswerMarks::HiddenPair(const std::string& result) {
  const std::vector<std::string> parts = QuestionText::Split(result, ',');
  if (parts.size() < 2) return {};
  const double first = syscode::Util::NumberVal(rt::Value(parts[0]), -1);
  const double second = syscode::Util::NumberVal(rt::Value(parts[1]), -1);
  // Fractions such as 2.5 are refused, not rounded, and NaN fails the comparisons.
  const auto answer = [](double n) { return n >= 1 && n <= ANSWERS && n == std::floor(n); };
  if (!answer(first) || !answer(second) || first == second) return {};
  return {static_cast<int>(first), static_cast<int>(second)};
}

int AnswerMarks::AnswerAfterHalf(int start, const std::vector<int>& hidden) {
  int answer = start >= 1 && start <= ANSWERS ? start : 1;
  // Four steps at most, so the loop ends even if all are hidden. Start 4 with 4 and 1 hidden gives
  // 2.
  for (int tries = 0; tries < ANSWERS; ++tries) {
    bool gone = false;
    for (int h : hidden) gone = gone || h == answer;
    if (!gone) return answer;
    answer = answer % ANSWERS + 1;
  }
  return answer;
}

std::array<double, 4> AnswerMarks::Percentages(const std::string& result) {
  const std::vector<std::string> parts = QuestionText::Split(result, ',');
  std::array<double, 4> shares{};
  for (size_t i = 0; i < shares.size() && i < parts.size(); ++i) {
    const double share = syscode::Util::NumberVal(rt::Value(parts[i]), 0);
    // Clamping alone would let NaN through.
    shares[i] = std::isfinite(share) ? std::clamp(share, 0.0, 100.0) : 0;
  }
  return shares;
}

int AnswerMarks::AnswerAfterPoll(const std::array<double, 4>& percentages) {
  int best = 0;
  double largest = 0;
  for (size_t i = 0; i < percentages.size(); ++i) {
    // 40.2 and 40.9 tie at 40, and a share below 1 counts as 0.
    const double whole = std::floor(percentages[i]);
    if (whole > largest) {
      largest = whole;
      best = static_cast<int>(i) + 1;
    }
  }
  return best;
}

}  // namespace velmora
