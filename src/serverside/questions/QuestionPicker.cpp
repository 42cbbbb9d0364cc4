/*
 * Draws questions at random so that none comes twice from one picker. For each kind it keeps a
 * list of indices into the bank's set, full at the start; a draw removes one index, and the
 * questions themselves stay untouched.
 */
#include "questions/QuestionPicker.h"

#include <algorithm>
#include <numeric>

namespace questions {
namespace {

std::vector<int> AllOf(const std::vector<Question>& set) {
  std::vector<int> indices(set.size());
  std::iota(indices.begin(), indices.end(), 0);
  return indices;
}

}  // namespace

QuestionPicker::QuestionPicker(const QuestionBank& bank, uint64_t seed, Script script)
    : bank_(bank),
      script_(script),
      random_(seed),
      choice_left_(AllOf(bank.Set(QuestionKind::Choice, script))),
      numeric_left_(AllOf(bank.Set(QuestionKind::Numeric, script))) {}

// Prefers the subject asked for but falls back to any question left, so the caller may get another
// subject; null comes only when the kind is used up.
const Question* QuestionPicker::Next(QuestionKind kind, int subject) {
  const std::vector<Question>& set = bank_.Set(kind, script_);
  std::vector<int>& left = Left(kind);
  if (left.empty()) return nullptr;
  // Positions in `left` of the questions of the subject; all of them when it has none left.
  std::vector<size_t> candidates;
  for (size_t i = 0; i < left.size(); ++i) {
    if (subject == ANY_SUBJECT || set[static_cast<size_t>(left[i])].subject == subject) candidates.push_back(i);
  }
  if (candidates.empty()) {
    candidates.resize(left.size());
    std::iota(candidates.begin(), candidates.end(), size_t{0});
  }
  const auto drawn = static_cast<size_t>(random_.NextInt(0, static_cast<int64_t>(candidates.size()) - 1));
  const size_t position = candidates[drawn];
  // Read before the erase, which moves the later indices down one position.
  const int index = left[position];
  left.erase(left.begin() + static_cast<std::ptrdiff_t>(position));
  return &set[static_cast<size_t>(index)];
}

// For a subject this counts strictly: it can return 0 while Next would still find a question of
// another subject.
int QuestionPicker::Remaining(QuestionKind kind, int subject) const {
  const std::vector<Question>& set = bank_.Set(kind, script_);
  const std::vector<int>& left = Left(kind);
  if (subject == ANY_SUBJECT) return static_cast<int>(left.size());
  return static_cast<int>(
      std::count_if(left.begin(), left.end(), [&](int i) { return set[static_cast<size_t>(i)].subject == subject; }));
}

}  // namespace questions
