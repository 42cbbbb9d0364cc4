// The stand-in's rankings through its own handlers: the ranking lists that the game server
// answers in XML, and the weekly challenge with its set of players that a test can shorten.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <string>

#include "support/StandinFixture.h"

namespace standin {
namespace {

class RankQueriesTest : public testsupport::StandinFixture {
 protected:
  void SetUp() override {
    StandinFixture::SetUp();
    me_ = first_;
  }
  pugi::xml_node Rank(const std::string& types, const std::string& all, const std::string& prev) {
    const WebAnswer answer = core_->Web().Answer({"POST",
                                                  std::string(RANK_QUERY_PATH),
                                                  {{"types", types},
                                                   {"all", all},
                                                   {"prev", prev},
                                                   {"userid", std::to_string(me_)},
                                                   {"from", "-1"},
                                                   {"countryid", "fr"}},
                                                  "910030,12,x"},
                                                 faults_);
    EXPECT_EQ(answer.content_type, "text/xml");
    EXPECT_TRUE(document_.load_string(answer.body.c_str())) << answer.body;
    return document_.child("RANKLISTS");
  }
  nlohmann::json Weekly(const std::string& cmd) {
    const std::string stoc = core_->Web().Context().TokenOf(me_);
    const WebAnswer answer = core_->Web().Answer(
        {"POST", "client_weekly.php", {{"stoc", stoc}}, nlohmann::json{{"cmd", cmd}}.dump()}, faults_);
    return nlohmann::json::parse(answer.body, nullptr, false);
  }

  pugi::xml_document document_;
  int64_t me_ = 0;
};

TEST_F(RankQueriesTest, TheListsAskedForRankThePlayerAmongTheRoster) {
  pugi::xml_node lists = Rank("division,friends,countries", "0", "0");
  ASSERT_TRUE(lists);
  EXPECT_GT(lists.attribute("RLRESET").as_llong(), 0);
  EXPECT_FALSE(lists.child("ALLPERSONALRL")) << "not asked for";
  const pugi::xml_node division = lists.child("DIVISION");
  EXPECT_EQ(division.attribute("UP").as_int(), 3);
  int lines = 0, mine = 0;
  long long last = -1;
  for (pugi::xml_node line : division.children("LINE")) {
    ++lines;
    if (line.attribute("UID").as_llong() == me_) ++mine;
    if (last >= 0) {
      EXPECT_LE(line.attribute("XP").as_llong(), last) << "best first";
    }
    last = line.attribute("XP").as_llong();
  }
  EXPECT_EQ(lines, 20);
  EXPECT_EQ(mine, 1);
  int friends = 0;
  for (pugi::xml_node line : lists.child("FRIENDS").children("LINE")) friends += line.attribute("UID").as_llong() > 0;
  EXPECT_EQ(friends, 16) << "the roster's friends, the one the client named and the player";
  EXPECT_FALSE(lists.child("COUNTRIES").first_child().attribute("UID")) << "countries have no player";

  lists = Rank("personal,friends,countries", "1", "0");
  const pugi::xml_node personal = lists.child("ALLPERSONALRL");
  int rank = personal.attribute("FROM").as_int(), at = 0;
  for (pugi::xml_node line : personal.children("LINE")) {
    if (line.attribute("UID").as_llong() == me_) at = rank;
    ++rank;
  }
  EXPECT_EQ(at, 100) << "the player's rank in the window";
  EXPECT_EQ(rank - personal.attribute("FROM").as_int(), 7);
  EXPECT_FALSE(lists.child("DIVISION"));
}

TEST_F(RankQueriesTest, TheWeeklyChallengeListsItsBestAndCanBeShortened) {
  const nlohmann::json list = Weekly("list");
  ASSERT_EQ(list["error"], 0);
  ASSERT_EQ(list["data"]["users"].size(), 10u);
  EXPECT_GE(list["data"]["users"][0]["totalxp"], list["data"]["users"][1]["totalxp"]);
  EXPECT_EQ(list["data"]["countries"].size(), 5u);
  EXPECT_GT(list["data"]["positions"]["users"]["rownum"], 0);
  EXPECT_EQ(Weekly("seen")["error"], 0);
  faults_.weekly_players = 4;
  EXPECT_EQ(Weekly("auto")["data"]["users"].size(), 4u);
  EXPECT_GT(Weekly("auto")["data"]["closetime"], 0);
  EXPECT_NE(Weekly("other")["error"], 0);
}

}  // namespace
}  // namespace standin
