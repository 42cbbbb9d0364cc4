/*
 * Deals questions from a small bank through seeded pickers and checks what comes out. SmallBank
 * builds the bank from JSON text, and DrawAll asks one picker until it gives null, returning the
 * ids in the order dealt. Made into a set, that order shows repeats; compared between pickers, it
 * shows the effect of the seed. A picker remembers what it has dealt, so the order of calls within
 * a test matters.
 */
#include "questions/QuestionPicker.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <set>
#include <string>
#include <vector>

namespace questions {
namespace {

/// Three subjects: 1 with three multiple-choice questions, 2 with two, 3 with one; two numeric
/// questions of subject 1 and one of subject 2; and one record of each kind right-to-left.
QuestionBank SmallBank() {
  std::string choice, numeric;
  const std::vector<int> choice_subjects = {1, 1, 1, 2, 2, 3};
  for (size_t i = 0; i < choice_subjects.size(); ++i) {
    if (i) choice += ",";
    // Doubled braces come out of fmt as single ones, which keeps the text valid JSON; i = 0 gives
    // "Q0 ?".
    choice += fmt::format(R"({{"subject": {}, "question": "Q{} ?", "answers": ["a", "b", "c", "d"]}})",
                          choice_subjects[i], i);
  }
  const std::vector<int> numeric_subjects = {1, 1, 2};
  for (size_t i = 0; i < numeric_subjects.size(); ++i) {
    if (i) numeric += ",";
    numeric += fmt::format(R"({{"subject": {}, "question": "N{} ?", "answer": {}}})", numeric_subjects[i], i, i);
  }
  return QuestionBank::Parse(fmt::format(R"({{"format": 1, "choice": [{}], "numeric": [{}],
                     "choice_rtl": [{{"subject": 5, "question": "R ?", "answers": ["a", "b", "c", "d"]}}],
                     "numeric_rtl": [{{"subject": 7, "question": "S ?", "answer": 6}}]}})",
                                         choice, numeric),
                             "small.json");
}

// Cycles through the subjects, so {1, 2} asks for 1, 2, 1 and so on. The list must not be empty
// because of the modulo, and the null from a picker that has run dry is the one way out of the
// loop.
std::vector<int> DrawAll(QuestionPicker& picker, QuestionKind kind, const std::vector<int>& subjects) {
  std::vector<int> ids;
  for (size_t i = 0;; ++i) {
    const Question* question = picker.Next(kind, subjects[i % subjects.size()]);
    if (!question) return ids;
    EXPECT_EQ(question->kind, kind);
    ids.push_back(question->id);
  }
}

TEST(QuestionPicker, NeverRepeatsAQuestionWithinAMatch) {
  const QuestionBank bank = SmallBank();
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    QuestionPicker picker(bank, seed);
    for (const QuestionKind kind : {QuestionKind::Choice, QuestionKind::Numeric}) {
      // Subject 3 has one multiple-choice question but is asked for on the first and fifth draws,
      // and 0 matches no subject in the bank, so all questions come out only if the picker falls
      // back on other subjects.
      const std::vector<int> ids = DrawAll(picker, kind, {3, 0, 1, 2, 3});
      const std::set<int> distinct(ids.begin(), ids.end());
      EXPECT_EQ(ids.size(), bank.Set(kind).size()) << "seed " << seed;
      EXPECT_EQ(distinct.size(), ids.size()) << "seed " << seed;
      EXPECT_EQ(picker.Remaining(kind), 0);
      EXPECT_EQ(picker.Next(kind), nullptr);
    }
  }
}

TEST(QuestionPicker, GivesTheAskedSubjectWhileItLastsThenAnother) {
  const QuestionBank bank = SmallBank();
  QuestionPicker picker(bank, 7);
  EXPECT_EQ(picker.Remaining(QuestionKind::Choice, 1), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(picker.Next(QuestionKind::Choice, 1)->subject, 1);
  EXPECT_EQ(picker.Remaining(QuestionKind::Choice, 1), 0);
  const Question* other = picker.Next(QuestionKind::Choice, 1);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other->subject, 1);
  // Six, less the three of subject 1 and the one dealt in their place.
  EXPECT_EQ(picker.Remaining(QuestionKind::Choice), 2);
  // The kinds are dealt apart: the numeric questions of subject 1 are all still there.
  EXPECT_EQ(picker.Remaining(QuestionKind::Numeric, 1), 2);
}

TEST(QuestionPicker, ASeedReplaysTheSameQuestions) {
  const QuestionBank bank = SmallBank();
  QuestionPicker first(bank, 42), again(bank, 42);
  const std::vector<int> order = DrawAll(first, QuestionKind::Choice, {0});
  EXPECT_EQ(DrawAll(again, QuestionKind::Choice, {0}), order);
  // Across seeds the order changes: not every seed deals the questions in the same order.
  std::set<std::vector<int>> orders;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    QuestionPicker picker(bank, seed);
    orders.insert(DrawAll(picker, QuestionKind::Choice, {0}));
  }
  EXPECT_GT(orders.size(), 5u);
}

TEST(QuestionPicker, DealsTheRightToLeftSetOnThatSite) {
  const QuestionBank bank = SmallBank();
  QuestionPicker picker(bank, 3, Script::RightToLeft);
  // The one right-to-left choice question has subject 5, so asking for 1 has to fall back on it.
  const Question* choice = picker.Next(QuestionKind::Choice, 1);
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->text, "R ?");
  EXPECT_EQ(picker.Next(QuestionKind::Numeric)->value, 6);
  // Null although the bank holds six left-to-right choice questions: they do not fill in for the
  // other script.
  EXPECT_EQ(picker.Next(QuestionKind::Choice), nullptr);
}

}  // namespace
}  // namespace questions
