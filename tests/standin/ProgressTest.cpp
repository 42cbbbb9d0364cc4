#include "RecordFixture.h"
#include "standin/PlayerTags.h"
#include "standin/ProgressNews.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace standin {
namespace {

class ProgressTest : public RecordFixture {
 protected:
  void SetUp() override {
    RecordFixture::SetUp();
    AddProgressCommands(commands_, *store_, clock_, [this](int64_t, std::string e) { news_.push_back(std::move(e)); });
  }
  /// SEENWINDOW for an action; the new record goes through the client's readers.
  void Seen(const std::string& action) {
    const CommandAnswer answer = Run("SEENWINDOW", {{"WINDOW", action}});
    ASSERT_EQ(answer.result, RESULT_OK) << action;
    ReadWithClient(answer.elements);
  }
  std::string Action() { return Record().progress.NextAction(Record(), clock_.EpochMs()); }
};

TEST_F(ProgressTest, SeenTutorialsLeadToTheNextOneAndToTheWorkshopsMission) {
  EXPECT_EQ(Action(), "WIN:CASTLE") << "a new player first meets the castle";
  Record().tax_due_ms = clock_.EpochMs() + PlayerRecord::TAX_PERIOD_MS;
  Seen("WIN:CASTLE");
  EXPECT_EQ(syscode::Sys::mydata.action, "") << "level 1, tax not due: nothing more";
  Record().xp = 250;  // level 2 or more
  Seen("UL:SELHALF");
  EXPECT_EQ(syscode::Sys::mydata.action, "LVL:LEVELUP");
  EXPECT_EQ(uint32_t(syscode::Sys::mydata.windowflags) & 1u, 1u) << "the workshop's introduction is marked seen";
  EXPECT_EQ(syscode::Sys::mydata.tutorialmission, "TUTORIALMISSION:SELHALF,START;SELHALF=3");
  Seen("LVL:LEVELUP");
  EXPECT_EQ(syscode::Sys::mydata.action, "UL:BADGES");

  // The mission runs once it was seen, ends with the next game, and pays its boosters once.
  Seen("TUTORIALMISSION:SELHALF");
  EXPECT_EQ(syscode::Sys::mydata.tutorialmission, "TUTORIALMISSION:SELHALF,RUNNING;SELHALF=3");
  ++Record().gamecount;
  Record().progress.AdvanceMissions(Record());
  EXPECT_EQ(Record().progress.MissionText(), "TUTORIALMISSION:SELHALF,END;SELHALF=3");
  const int64_t stock = Record().stock[0];
  Seen("TUTORIALMISSION:SELHALF");
  Seen("TUTORIALMISSION:SELHALF");
  EXPECT_EQ(Record().stock[0], stock + Progress::MISSION_GIFT);
  EXPECT_EQ(syscode::Sys::mydata.tutorialmission, "");

  EXPECT_EQ(Run("SEENWINDOW", {}).result, RESULT_BAD_REQUEST);
  Seen("BANK:FIRST_VISIT");
  EXPECT_NE(Record().flags & 65536u, 0u) << "the shop's first visit is kept as a user flag";
}

TEST_F(ProgressTest, ARewardIsCollectedOnceAndItsChestMayCostGold) {
  PendingReward reward;
  reward.id = 7;
  reward.type = "VIDEOAD";
  reward.gold = 500;
  reward.boosters[2] = 2;
  Record().progress.rewards.push_back(reward);
  reward.id = 8;
  reward.price = PlayerRecord::START_GOLD + 1;
  Record().progress.rewards.push_back(reward);

  EXPECT_EQ(Run("GETREWARD", {{"ID", "8"}}).result, RESULT_NOT_ENOUGH_GOLD);
  const CommandAnswer answer = Run("GETREWARD", {{"ID", "7"}});
  ASSERT_EQ(answer.result, RESULT_OK);
  EXPECT_EQ(ReadWithClient(answer.elements), (std::vector<std::string>{"GAMEPARAMS", "MYDATA"}));
  EXPECT_EQ(syscode::Sys::mydata.gold, PlayerRecord::START_GOLD + 500);
  EXPECT_EQ(Record().stock[2], 2);
  EXPECT_EQ(Run("GETREWARD", {{"ID", "7"}}).result, RESULT_BAD_REQUEST) << "collected once";

  const std::string tag = RewardTag(Record().progress.rewards.front());
  EXPECT_NE(tag.find("<REWARD ID=\"8\" TYPE=\"VIDEOAD\""), std::string::npos) << tag;
  EXPECT_NE(tag.find("TIPAVER=\"2\""), std::string::npos) << tag;
}

TEST_F(ProgressTest, PlacedBadgesRaiseTheTaxAndTheRecordSurvivesARestart) {
  Progress& p = Record().progress;
  p.badges[7][0] = 1;  // EXT rank 1: 1 %
  p.badges[0][3] = 1;  // CW1 rank 4: 6 %
  p.statues[0] = {7, 1};
  p.statues[3] = {0, 4};
  EXPECT_EQ(p.StatuePercent(), 7);
  const int64_t base = Record().TaxBase();
  EXPECT_EQ(Record().TaxTotal(), base + int64_t(std::ceil(0.07 * double(base))));
  ReadWithClient(PlayerTags::MyData(*store_->Edit(session_.uid), clock_.EpochMs()));
  EXPECT_EQ(syscode::Sys::mydata.badgepercent, 7);
  EXPECT_EQ(syscode::Sys::mydata.taxtotal, double(Record().TaxTotal()));
  p.seen.insert("WIN:CASTLE");
  store_->Save();
  OpenStore();
  EXPECT_EQ(Record().progress.statues[3], (std::pair{0, 4}));
  EXPECT_TRUE(Record().progress.seen.count("WIN:CASTLE"));

  // Damaged values fall back to their defaults.
  const Progress damaged = Progress::FromJson(nlohmann::json::parse(
      R"({"badges":[[-5,1000]],"statues":[[9,1],[0,8],"x"],"mission":"NOPE","mission_status":"END","advent_opened":[1,true]})"));
  EXPECT_EQ(damaged.badges[0][0], 0);
  EXPECT_EQ(damaged.badges[0][1], 99);
  EXPECT_EQ(damaged.statues[0].first, -1);
  EXPECT_EQ(damaged.statues[1].first, -1);
  EXPECT_TRUE(damaged.mission.empty());
  EXPECT_FALSE(damaged.advent_opened[0]);
  EXPECT_TRUE(damaged.advent_opened[1]);
}

}  // namespace
}  // namespace standin
