// The emulator's canned questions as a question source for the match rules: the sets that ship
// with the emulator, or their right-to-left sets on a right-to-left site, drawn at random.
#pragma once

#include <memory>

#include "questions/QuestionBank.h"
#include "rules/QuestionSource.h"

namespace syscode {

class RuzaQuestions final : public rules::QuestionSource {
 public:
  /// The canned sets built into the emulator; the right-to-left ones when `rtl`.
  explicit RuzaQuestions(bool rtl = false);
  /// The sets of `bank`, for tests.
  RuzaQuestions(questions::QuestionBank bank, bool rtl);

  rules::ChoiceQuestion NextChoice(rules::RandomSource& random) override;
  rules::TipQuestion NextTip(rules::RandomSource& random) override;

  /// The canned sets, read once from the copy built into the program.
  static const questions::QuestionBank& Canned();

 private:
  const std::vector<questions::Question>& Set(questions::QuestionKind kind) const;

  std::shared_ptr<const questions::QuestionBank> bank_;
  bool rtl_;
};

}  // namespace syscode
