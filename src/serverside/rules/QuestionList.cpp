/*
 * Keeps two lists that are never empty and draws from them with repeats, one random number for
 * each question.
 */
#include "rules/QuestionList.h"

#include <cmath>
#include <stdexcept>

#include "rules/Sources.h"

namespace rules {

QuestionList::QuestionList(std::vector<ChoiceQuestion> choices, std::vector<TipQuestion> tips)
    : choices_(std::move(choices)), tips_(std::move(tips)) {
  if (choices_.empty() || tips_.empty()) throw std::invalid_argument("a question list needs questions of both kinds");
}

size_t QuestionList::DrawIndex(double r, size_t n) {
  if (n == 0) return 0;
  // With n = 5, r = 0.9 gives floor(4.1) = 4. The first and last index are each half as likely as
  // one between them.
  const auto index = static_cast<size_t>(std::floor(r * static_cast<double>(n - 1) + 0.5));
  return index < n ? index : n - 1;
}

ChoiceQuestion QuestionList::NextChoice(RandomSource& random) {
  return choices_[DrawIndex(random.NextDouble(), choices_.size())];
}

TipQuestion QuestionList::NextTip(RandomSource& random) { return tips_[DrawIndex(random.NextDouble(), tips_.size())]; }

}  // namespace rules
