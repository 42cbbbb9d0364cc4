// A question source over two fixed lists, drawing each question with an index of
// round(r · (n − 1)), r uniform in [0, 1).
#pragma once

#include <vector>

#include "rules/QuestionSource.h"

namespace rules {

class QuestionList final : public QuestionSource {
 public:
  /// Both lists must hold at least one question.
  QuestionList(std::vector<ChoiceQuestion> choices, std::vector<TipQuestion> tips);

  ChoiceQuestion NextChoice(RandomSource& random) override;
  TipQuestion NextTip(RandomSource& random) override;

  /// The index that the draw r gives in a list of n (halves round upward).
  static size_t DrawIndex(double r, size_t n);

 private:
  std::vector<ChoiceQuestion> choices_;
  std::vector<TipQuestion> tips_;
};

}  // namespace rules
