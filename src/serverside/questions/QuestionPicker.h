// Deals the questions of one match from a bank: each question at most once in the match, of the
// subject asked for while that subject has any left, drawn from a seeded random source so that a
// seed replays the match's questions exactly. Make one picker per match.
#pragma once

#include <cstdint>
#include <vector>

#include "questions/QuestionBank.h"
#include "runtime/loop/Random.h"

namespace questions {

class QuestionPicker {
 public:
  /// Any subject will do.
  static constexpr int ANY_SUBJECT = 0;

  /// `bank` must outlive the picker; the questions it hands out point into it.
  QuestionPicker(const QuestionBank& bank, uint64_t seed, Script script = Script::Latin);

  /// A question of `kind` not yet given in this match: of `subject` when one of it is left, else
  /// of any subject; null once every question of the kind has been given.
  const Question* Next(QuestionKind kind, int subject = ANY_SUBJECT);

  /// Questions of `kind` (of `subject`, or of any) that the match can still be given.
  int Remaining(QuestionKind kind, int subject = ANY_SUBJECT) const;

 private:
  const QuestionBank& bank_;
  Script script_;
  rt::Random random_;
  /// Indices into the bank's sets of the questions not given yet, by kind.
  std::vector<int> choice_left_, numeric_left_;

  std::vector<int>& Left(QuestionKind kind) { return kind == QuestionKind::Choice ? choice_left_ : numeric_left_; }
  const std::vector<int>& Left(QuestionKind kind) const {
    return kind == QuestionKind::Choice ? choice_left_ : numeric_left_;
  }
};

}  // namespace questions
