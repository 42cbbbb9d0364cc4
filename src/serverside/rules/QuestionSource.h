// Where a match takes its questions from. The owner gives one: the built-in emulator a short
// canned list, the stand-in its data file.
#pragma once

#include <array>
#include <string>

namespace rules {

class RandomSource;

/// A question with four answers, the first of which is right.
struct ChoiceQuestion {
  std::string text;
  std::array<std::string, 4> answers;
  int subject = 0;  ///< 1 to 10; 0 lets the match draw one
};

/// A question whose answer is a whole number.
struct TipQuestion {
  std::string text;
  int answer = 0;
  int subject = 0;  ///< 1 to 10; 0 lets the match draw one
};

class QuestionSource {
 public:
  virtual ~QuestionSource() = default;
  /// The next question of each kind. The match copies what it returns.
  virtual ChoiceQuestion NextChoice(RandomSource& random) = 0;
  virtual TipQuestion NextTip(RandomSource& random) = 0;
};

}  // namespace rules
