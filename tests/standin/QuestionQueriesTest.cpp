// The question library's back end: each player's own questions, checked before they are kept,
// changed only while they wait, counted at once in their subject's statistics, and the switch
// that takes the queries down.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <set>

#include "support/StandinFixture.h"

namespace standin {
namespace {

class QuestionQueriesTest : public testsupport::StandinFixture {
 protected:
  void SetUp() override {
    StandinFixture::SetUp();
    alice_ = first_;
    Player bob;
    bob.name = "Bob";
    bob_ = PlayerStore().AddPlayer(bob);
  }

  WebAnswer Raw(int64_t uid, std::map<std::string, std::string> query) {
    query["stoc"] = core_->Web().Context().TokenOf(uid);
    return core_->Web().Answer({"GET", "client_myquestions.php", std::move(query), ""}, faults_);
  }
  nlohmann::json Ask(int64_t uid, std::map<std::string, std::string> query) {
    const WebAnswer answer = Raw(uid, std::move(query));
    EXPECT_EQ(answer.status, 200);
    return nlohmann::json::parse(answer.body, nullptr, false);
  }
  nlohmann::json List(int64_t uid) { return Ask(uid, {{"act", "list"}, {"themeid", "1"}})["data"]; }
  static std::map<std::string, std::string> Choice(const std::string& id = "-1") {
    return {{"act", "savequestion"},
            {"platform", "1"},
            {"id", id},
            {"qtype", "1"},
            {"themeid", "5"},
            {"question", "Qui a écrit « Les Misérables » ?"},
            {"source", "Bibliothèque de la ville"},
            {"a1", "Victor Hugo"},
            {"a2", "Émile Zola"},
            {"a3", "Gustave Flaubert"},
            {"a4", "Honoré de Balzac"}};
  }
  static const nlohmann::json* WithId(const nlohmann::json& questions, int64_t id) {
    for (const auto& q : questions)
      if (q["ID"] == id) return &q;
    return nullptr;
  }

  int64_t alice_ = 0;
  int64_t bob_ = 0;
};

TEST_F(QuestionQueriesTest, TheListHoldsOneSubjectTakingQuestionsAndTheSeededQuestionsInEveryState) {
  const auto data = List(alice_);
  const auto& stats = data["THEMESTATS"];
  ASSERT_EQ(stats.size(), 10u);
  int sending = 0;
  for (const auto& [key, record] : stats.items()) sending += record["USQSTATE"] == 1;
  EXPECT_EQ(sending, 1);
  EXPECT_EQ(stats["4"]["USQSTATE"], 1);
  std::set<int> states;
  for (const auto& q : data["QUESTIONS"]) states.insert(q["QSTATE"].get<int>());
  EXPECT_EQ(states, (std::set<int>{11, 31, 35, 41, 61}));
}

TEST_F(QuestionQueriesTest, AStoredQuestionIsListedWaitingAndCountsInItsSubjectAtOnce) {
  const int before = List(alice_)["THEMESTATS"]["5"]["CURW"];
  const auto stored = Ask(alice_, Choice());
  ASSERT_EQ(stored["error"], 0) << stored.dump();
  const int64_t id = stored["data"]["id"];
  const auto data = List(alice_);
  const auto* q = WithId(data["QUESTIONS"], id);
  ASSERT_TRUE(q);
  EXPECT_EQ((*q)["QSTATE"], 11);
  EXPECT_EQ((*q)["THEMEID"], 5);
  EXPECT_EQ((*q)["A1"], "Victor Hugo");
  EXPECT_EQ(data["THEMESTATS"]["5"]["CURW"], before + 1);
  // Nobody else sees it.
  EXPECT_FALSE(WithId(List(bob_)["QUESTIONS"], id));
}

TEST_F(QuestionQueriesTest, QuestionsThatBreakARuleAreRefusedWithTheReasonAndNotKept) {
  const size_t kept = List(alice_)["QUESTIONS"].size();
  struct Case {
    const char* key;
    std::string value;
    int error;
  };
  const Case cases[] = {
      {"question", "Trop ?", 1},
      {"question", std::string(121, 'a'), 1},
      {"a3", "", 1},
      {"a4", "victor hugo", 1},
      {"source", "", 1},
      {"themeid", "11", 2},
  };
  for (const auto& c : cases) {
    auto query = Choice();
    query[c.key] = c.value;
    const auto answer = Ask(alice_, query);
    EXPECT_EQ(answer["error"], c.error) << c.key;
    EXPECT_FALSE(answer["errormsg"].get<std::string>().empty()) << c.key;
  }
  // A question of 120 letters with accents is not too long: lengths count characters.
  auto accents = Choice();
  std::string text;
  for (int i = 0; i < 119; ++i) text += "é";
  accents["question"] = text + "?";
  EXPECT_EQ(Ask(alice_, accents)["error"], 0);
  EXPECT_EQ(List(alice_)["QUESTIONS"].size(), kept + 1);
}

TEST_F(QuestionQueriesTest, ATipQuestionTakesOnlyDigits) {
  std::map<std::string, std::string> tip = {{"act", "savequestion"},
                                            {"id", "-1"},
                                            {"qtype", "2"},
                                            {"themeid", "3"},
                                            {"question", "Combien de départements compte la France ?"},
                                            {"source", "INSEE"},
                                            {"anstip", "101"}};
  EXPECT_EQ(Ask(alice_, tip)["error"], 0);
  tip["anstip"] = "cent";
  EXPECT_EQ(Ask(alice_, tip)["error"], 1);
}

TEST_F(QuestionQueriesTest, OnlyAWaitingQuestionOfTheSamePlayerCanBeChanged) {
  const auto data = List(alice_);
  int64_t waiting = 0, closed = 0;
  for (const auto& q : data["QUESTIONS"]) {
    if (q["QSTATE"] == 11) waiting = q["ID"];
    if (q["QSTATE"] == 61) closed = q["ID"];
  }
  ASSERT_GT(waiting, 0);
  EXPECT_EQ(Ask(alice_, Choice(std::to_string(closed)))["error"], 4);
  EXPECT_EQ(Ask(bob_, Choice(std::to_string(waiting)))["error"], 4);
  ASSERT_EQ(Ask(alice_, Choice(std::to_string(waiting)))["error"], 0);
  const auto after = List(alice_);
  const auto* changed = WithId(after["QUESTIONS"], waiting);
  ASSERT_TRUE(changed);
  EXPECT_EQ((*changed)["A1"], "Victor Hugo");
  EXPECT_EQ(after["QUESTIONS"].size(), data["QUESTIONS"].size());
}

TEST_F(QuestionQueriesTest, AWrongTokenAndTheSwitchAreRefused) {
  auto answer = core_->Web().Answer({"GET", "client_myquestions.php", {{"act", "list"}, {"stoc", "x"}}, ""}, faults_);
  EXPECT_EQ(nlohmann::json::parse(answer.body)["error"], 9);
  faults_.questions_down = true;
  EXPECT_EQ(Raw(alice_, {{"act", "list"}}).status, 500);
  EXPECT_EQ(Raw(alice_, Choice()).status, 500);
  // The switch holds until it is set again.
  EXPECT_EQ(Raw(alice_, {{"act", "list"}}).status, 500);
  faults_.questions_down = false;
  EXPECT_EQ(Raw(alice_, {{"act", "list"}}).status, 200);
}

}  // namespace
}  // namespace standin
