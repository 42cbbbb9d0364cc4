/*
 * Tests the rules of the duel without any display: the points of one side, who leads, the reading
 * of the question file, the choice of a question and the moves of the rival. The two that depend
 * on chance run with a fixed seed and many rounds, so their counts repeat from run to run.
 */
#include "knightgame/DuelRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/loop/Random.h"

namespace knightgame {
namespace {

DuelMove Right() { return {.right = true}; }
// A move with nothing set counts as a wrong answer, so skip and right both start out false.
DuelMove Wrong() { return {}; }
DuelMove Skip() { return {.skip = true}; }

// The nth right answer in a row earns n times 5. In the first case 5 + 10 + 15 is followed by a
// miss worth 0, and then the count restarts with 5 + 10, which makes 45. A skip earns 0 but leaves
// the row intact.
TEST(DuelSide, RightAnswersInARowEarnMoreAndAWrongOneStartsAgain) {
  struct Case {
    const char* name;
    std::vector<DuelMove> moves;
    int points;
    std::vector<int> earned;
  };
  const std::vector<Case> cases = {
      {"streak broken", {Right(), Right(), Right(), Wrong(), Right(), Right()}, 45, {5, 10, 15, 0, 5, 10}},
      {"a skip keeps the streak", {Right(), Skip(), Right()}, 15, {5, 0, 10}},
      {"nothing played", {}, 0, {}},
      {"only wrong", {Wrong(), Wrong()}, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    DuelSide side;
    std::vector<int> earned;
    for (const DuelMove& move : c.moves) earned.push_back(side.Play(move));
    EXPECT_EQ(side.Points(), c.points) << c.name;
    EXPECT_EQ(earned, c.earned) << c.name;
  }
}

TEST(DuelRules, LeadFollowsThePoints) {
  EXPECT_EQ(DuelRules::Lead(10, 10), Leader::Equal);
  EXPECT_EQ(DuelRules::Lead(15, 10), Leader::Left);
  EXPECT_EQ(DuelRules::Lead(0, 5), Leader::Right);
}

TEST(DuelRules, ReadsQuestionsFromAListOrAnObject) {
  const auto list = DuelRules::ReadQuestions(
      R"([{"question":"Q1","a1":"oui","a2":"non","a3":"peut-être","a4":"jamais"}, 7, {"question":"Q2","a1":3}])");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);  // the number is no question
  EXPECT_EQ((*list)[0].a3, "peut-être");
  EXPECT_EQ((*list)[1].a1, "3");
  EXPECT_EQ((*list)[1].a2, "");  // a missing field reads as empty

  const auto object = DuelRules::ReadQuestions(R"({"x":{"question":"Q"},"y":{"question":"R"}})");
  ASSERT_TRUE(object);
  EXPECT_EQ(object->size(), 2u);
}

TEST(DuelRules, RefusesWhatIsNoQuestionFile) {
  for (const char* text : {"", "not json", "\"a text\"", "42", "[{\"question\":"}) {
    EXPECT_FALSE(DuelRules::ReadQuestions(text)) << text;
  }
  // An empty list is a valid file without questions, which differs from the refused texts above
  // that give no result.
  EXPECT_TRUE(DuelRules::ReadQuestions("[]")->empty());
}

TEST(DuelRules, EveryQuestionComesUpAndOneQuestionAlways) {
  rt::Random random(7);
  std::vector<int> seen(5, 0);
  for (int i = 0; i < 5000; ++i) ++seen.at(DuelRules::PickQuestion(seen.size(), random));
  // An even choice gives about 1000 each. Rounding a random number to the nearest index would give
  // both ends only half a share, about 625, and fail here.
  for (int count : seen) EXPECT_GT(count, 800);  // the first and last as often as the others
  for (int i = 0; i < 10; ++i) EXPECT_EQ(DuelRules::PickQuestion(1, random), 0u);
}

TEST(DuelRules, TheRivalMovesOnceAPaceUpToTheEnd) {
  rt::Random random(3);
  int skipped = 0, right = 0, played = 0;
  for (int game = 0; game < 600; ++game) {
    const std::vector<DuelMove> moves = DuelRules::RivalMoves(random);
    ASSERT_EQ(moves.size(), static_cast<size_t>(DuelRules::RIVAL_MOVES));
    for (size_t k = 0; k < moves.size(); ++k) {
      // The first move comes after one full pace, not at time 0.
      EXPECT_EQ(moves[k].time, static_cast<double>((k + 1) * DuelRules::RIVAL_PACE_SECONDS));
      EXPECT_FALSE(moves[k].skip && moves[k].right);
      skipped += moves[k].skip;
      right += moves[k].right;
      played += !moves[k].skip;
    }
  }
  EXPECT_NEAR(skipped / 6000.0, 2.0 / 6, 0.03);
  // The share of right answers is taken from the moves played, so skips don't lower it. The 6000
  // above stands for 600 games of ten moves.
  EXPECT_NEAR(static_cast<double>(right) / played, 7.0 / 8, 0.03);
}

}  // namespace
}  // namespace knightgame
