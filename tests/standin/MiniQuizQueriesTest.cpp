// The stand-in's mini quiz: offered from level 11 once a day unless declined, five questions of
// other players in both kinds, answers (late ones too) and ratings taken only for the question in
// play, the close of the last rating, the abort, the switch that makes the family fail, and the
// login token.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <set>

#include "standin/MiniQuizSeeds.h"
#include "support/StandinFixture.h"

namespace standin {
namespace {

class MiniQuizQueriesTest : public testsupport::StandinFixture {
 protected:
  void SetUp() override {
    StandinFixture::SetUp();
    uid_ = first_;
  }
  // Sets the experience straight in the stored record. The level follows from it: 1001 is enough
  // for the offer, the fixture's starting value is not.
  void SetLevelXp(int64_t xp) { core_->Web().Context().store.Edit(uid_)->record.xp = xp; }

  // A null body makes a GET with the query alone, anything else a POST carrying the dumped JSON.
  // An empty `stoc` is replaced by the player's valid token, so a test of a bad token must pass
  // some text. Refusals also come with status 200 and are told by the `error` field.
  nlohmann::json Ask(std::map<std::string, std::string> query, const nlohmann::json& body = nullptr,
                     const std::string& stoc = "") {
    query["stoc"] = stoc.empty() ? core_->Web().Context().TokenOf(uid_) : stoc;
    const WebAnswer answer = core_->Web().Answer(
        {body.is_null() ? "GET" : "POST", "client_qprgame.php", std::move(query), body.is_null() ? "" : body.dump()},
        faults_);
    EXPECT_EQ(answer.status, 200);
    return nlohmann::json::parse(answer.body, nullptr, false);
  }
  // Gives 1 when a quiz is offered and 0 when not; -1 shows that the answer's data had no status.
  int Offer() { return Ask({{"rnd", "5"}}, {{"cmd", "qprgame"}})["data"].value("status", -1); }

  int64_t uid_ = 0;
};

TEST_F(MiniQuizQueriesTest, AQuizOfFiveOfBothKindsIsPlayedToItsCloseAndNotOfferedAgainThatDay) {
  EXPECT_EQ(Offer(), 0) << "below level 11";
  SetLevelXp(1001);
  EXPECT_EQ(Offer(), 1);
  nlohmann::json state = Ask({{"act", "getgamestate"}})["data"]["GAMESTATE"];
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state["QCNT"], 5);
  const std::string gameid = state["GAMEID"];
  std::set<int> kinds;
  // Each accepted rating returns the state with the next question, which the following pass
  // checks: the open count goes 5, 4, 3, 2, 1. The loop therefore depends on `state` being
  // replaced at its end.
  for (int open = 5; open >= 1; --open) {
    ASSERT_EQ(state["OPENQCNT"], open);
    const nlohmann::json question = state["NEXTQUESTION"];
    const std::string id = question["ID"];
    kinds.insert(question["QTYPE"].get<int>());
    if (question["QTYPE"] == 1) {
      EXPECT_TRUE(question.contains("A4"));
    }
    // A rating before the answer is refused; a report needs none.
    if (open == 5) {
      EXPECT_EQ(Ask({{"act", "questionrating"}, {"qid", id}, {"rating", "5"}, {"wrmark", "0"}})["error"], 5);
    }
    // The question met at two open is left unanswered, and its rating of 1 with mark 11 is the
    // report that must pass without an answer.
    if (open != 2) {
      // A time of 16500 is a late answer, yet it is accepted and told the right solution.
      const auto answered = Ask({{"act", "questionanswer"}, {"qid", id}, {"answer", "2"}, {"atime", "16500"}});
      EXPECT_EQ(answered["error"], 0);
      EXPECT_TRUE(answered["data"].contains("GOODANSWER"));
      EXPECT_EQ(Ask({{"act", "questionanswer"}, {"qid", id}, {"answer", "2"}, {"atime", "100"}})["error"], 5)
          << "one answer a question";
    }
    // An unknown question id gives error 4, apart from the 5 for a step out of turn, and leaves
    // the question in play ready for its rating.
    EXPECT_EQ(Ask({{"act", "questionanswer"}, {"qid", "qp-none"}, {"answer", "1"}, {"atime", "100"}})["error"], 4);
    const auto rated = Ask({{"act", "questionrating"},
                            {"qid", id},
                            {"rating", open == 2 ? "1" : "5"},
                            {"wrmark", open == 2 ? "11" : "1"},
                            {"comment", "La réponse est fausse"}});
    ASSERT_EQ(rated["error"], 0);
    state = rated["data"]["GAMESTATE"];
  }
  EXPECT_EQ(kinds, (std::set<int>{1, 2}));
  // After the fifth rating the state still names the same game but has no further question.
  EXPECT_FALSE(state.contains("NEXTQUESTION"));
  EXPECT_EQ(state["GAMEID"], gameid);
  // Closing goes in a POST body as `cmd`, while the steps of play go in the query as `act`.
  EXPECT_EQ(Ask({{"rnd", "6"}}, {{"cmd", "close_game"}, {"gameid", gameid}})["error"], 0);
  EXPECT_EQ(Offer(), 0) << "one quiz a day";
}

TEST_F(MiniQuizQueriesTest, DeclinedAbortedDownOrWithoutTokenItIsNotPlayed) {
  SetLevelXp(1001);
  // The value 2 in the flags stands for a declined quiz; setting them to 0 brings the offer back
  // at once.
  core_->Web().Context().store.Edit(uid_)->record.flags = 2;
  EXPECT_EQ(Offer(), 0) << "declined in the settings";
  core_->Web().Context().store.Edit(uid_)->record.flags = 0;
  EXPECT_EQ(Offer(), 1);
  // Every `Ask` passes the same `faults_`, so the switch acts from the next query on. It is turned
  // off again below so that the later answers show their own reasons.
  faults_.miniquiz_down = true;
  const auto down = Ask({{"act", "getgamestate"}});
  EXPECT_GT(down["error"].get<int>(), 0);
  EXPECT_FALSE(down["errormsg"].get<std::string>().empty());
  faults_.miniquiz_down = false;
  EXPECT_EQ(Ask({{"act", "getgamestate"}}, nullptr, "1-00")["error"], 9);
  // No game was handed out in this test, so the abort names game -1; it still uses up the day's
  // offer.
  EXPECT_EQ(Ask({{"act", "abortgame"}, {"gameid", "-1"}})["error"], 0);
  EXPECT_EQ(Offer(), 0) << "skipped for today";
  clock_.Advance(24 * 3600 * 1000);
  EXPECT_EQ(Offer(), 1) << "offered again the next day";
}

}  // namespace
}  // namespace standin
