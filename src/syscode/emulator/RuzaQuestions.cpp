#include "syscode/emulator/RuzaQuestions.h"

#include <string_view>

#include "rules/QuestionList.h"
#include "rules/Sources.h"

namespace syscode {

/// The text of the canned question file, built into the program (RuzaCannedQuestions.cpp).
extern const std::string_view CANNED_QUESTIONS;

namespace {
constexpr const char* CANNED_NAME = "canned.json";
}

RuzaQuestions::RuzaQuestions(bool rtl)
    : bank_(std::shared_ptr<const questions::QuestionBank>(&Canned(), [](const questions::QuestionBank*) {})),
      rtl_(rtl) {}

RuzaQuestions::RuzaQuestions(questions::QuestionBank bank, bool rtl)
    : bank_(std::make_shared<const questions::QuestionBank>(std::move(bank))), rtl_(rtl) {}

const questions::QuestionBank& RuzaQuestions::Canned() {
  static const questions::QuestionBank canned = questions::QuestionBank::Parse(CANNED_QUESTIONS, CANNED_NAME);
  return canned;
}

const std::vector<questions::Question>& RuzaQuestions::Set(questions::QuestionKind kind) const {
  const auto& own = bank_->Set(kind, rtl_ ? questions::Script::RightToLeft : questions::Script::Latin);
  return own.empty() ? bank_->Set(kind) : own;  // a site without its own set asks the usual one
}

// The subject is left to the match, which draws one for every question.
rules::ChoiceQuestion RuzaQuestions::NextChoice(rules::RandomSource& random) {
  const auto& set = Set(questions::QuestionKind::Choice);
  if (set.empty()) return {};
  const questions::Question& q = set[rules::QuestionList::DrawIndex(random.NextDouble(), set.size())];
  return rules::ChoiceQuestion{q.text, q.answers, 0};
}

rules::TipQuestion RuzaQuestions::NextTip(rules::RandomSource& random) {
  const auto& set = Set(questions::QuestionKind::Numeric);
  if (set.empty()) return {};
  const questions::Question& q = set[rules::QuestionList::DrawIndex(random.NextDouble(), set.size())];
  return rules::TipQuestion{q.text, static_cast<int>(q.value), 0};
}

}  // namespace syscode
