// The questions of one stand-in match, dealt from the question bank: none twice in the match,
// and the bank's own record of the last question of each kind given, for what the rules do not
// carry (its picture, its colour, whether it may be reported, its unit).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "questions/QuestionBank.h"
#include "questions/QuestionPicker.h"
#include "rules/QuestionSource.h"

namespace standin {

class BankQuestions final : public rules::QuestionSource {
 public:
  /// `bank` must outlive the source; the seed replays the match's questions.
  BankQuestions(const questions::QuestionBank& bank, uint64_t seed);

  rules::ChoiceQuestion NextChoice(rules::RandomSource& random) override;
  rules::TipQuestion NextTip(rules::RandomSource& random) override;

  /// The next multiple-choice question is of `subject` (1 to 10) while the bank has one left;
  /// a subject booster asks for it. 0 asks for any subject again; other numbers are ignored.
  void AskSubject(int subject);
  /// The match's questions come only from these subjects (all when empty), while the bank has
  /// questions of them left.
  void Restrict(std::vector<int> subjects) { allowed_ = std::move(subjects); }

  /// The last question given of each kind, null before the first.
  const questions::Question* LastChoice() const { return last_choice_; }
  const questions::Question* LastTip() const { return last_tip_; }

 private:
  /// The next question of a kind; once every one has been given, the bank is dealt anew.
  const questions::Question& Next(questions::QuestionKind kind, int subject);

  const questions::QuestionBank& bank_;
  uint64_t seed_;
  std::unique_ptr<questions::QuestionPicker> picker_;
  const questions::Question* last_choice_ = nullptr;
  const questions::Question* last_tip_ = nullptr;
  int subject_ = questions::QuestionPicker::ANY_SUBJECT;
  std::vector<int> allowed_;
  size_t turn_ = 0;
};

}  // namespace standin
