#include "standin/BankQuestions.h"

namespace standin {

BankQuestions::BankQuestions(const questions::QuestionBank& bank, uint64_t seed)
    : bank_(bank), seed_(seed), picker_(std::make_unique<questions::QuestionPicker>(bank, seed)) {}

const questions::Question& BankQuestions::Next(questions::QuestionKind kind) {
  const questions::Question* q = picker_->Next(kind);
  if (!q) {
    picker_ = std::make_unique<questions::QuestionPicker>(bank_, ++seed_);
    q = picker_->Next(kind);
  }
  return *q;
}

rules::ChoiceQuestion BankQuestions::NextChoice(rules::RandomSource&) {
  const questions::Question& q = Next(questions::QuestionKind::Choice);
  last_choice_ = &q;
  return {q.text, q.answers, q.subject};
}

rules::TipQuestion BankQuestions::NextTip(rules::RandomSource&) {
  const questions::Question& q = Next(questions::QuestionKind::Numeric);
  last_tip_ = &q;
  return {q.text, static_cast<int>(q.value), q.subject};
}

}  // namespace standin
