/*
 * Deals match questions through a picker, which is replaced by a newly seeded one when it has
 * nothing more to give. The public calls go through Next and keep a pointer to the question they
 * return.
 */
#include "standin/BankQuestions.h"

namespace standin {

BankQuestions::BankQuestions(const questions::QuestionBank& bank, uint64_t seed)
    : bank_(bank), seed_(seed), picker_(std::make_unique<questions::QuestionPicker>(bank, seed)) {}

namespace {
constexpr int LAST_SUBJECT = 10;
}

const questions::Question& BankQuestions::Next(questions::QuestionKind kind, int subject) {
  // A chosen set of subjects takes turns, each while it has questions left.
  for (size_t tries = 0; subject == questions::QuestionPicker::ANY_SUBJECT && tries < allowed_.size(); ++tries) {
    // turn_ carries over between calls: with subjects 3 and 7 the turns go 3, 7, 3. A used-up
    // subject is passed over, and if all are used up the subject stays ANY_SUBJECT.
    const int candidate = allowed_[turn_++ % allowed_.size()];
    if (picker_->Remaining(kind, candidate) > 0) subject = candidate;
  }
  const questions::Question* q = picker_->Next(kind, subject);
  if (!q) {
    picker_ = std::make_unique<questions::QuestionPicker>(bank_, ++seed_);
    q = picker_->Next(kind, subject);
  }
  return *q;
}

void BankQuestions::AskSubject(int subject) {
  if (subject >= questions::QuestionPicker::ANY_SUBJECT && subject <= LAST_SUBJECT) subject_ = subject;
}

rules::ChoiceQuestion BankQuestions::NextChoice(rules::RandomSource&) {
  const questions::Question& q = Next(questions::QuestionKind::Choice, subject_);
  // A subject request holds for one question only.
  subject_ = questions::QuestionPicker::ANY_SUBJECT;
  last_choice_ = &q;
  return {q.text, q.answers, q.subject};
}

rules::TipQuestion BankQuestions::NextTip(rules::RandomSource&) {
  const questions::Question& q = Next(questions::QuestionKind::Numeric, questions::QuestionPicker::ANY_SUBJECT);
  last_tip_ = &q;
  return {q.text, static_cast<int>(q.value), q.subject};
}

}  // namespace standin
