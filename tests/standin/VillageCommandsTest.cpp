/*
 * Checks the village's commands: refilling energy, buying and collecting boosters, upgrading
 * workshops, collecting the tax and storing settings. Tests set up the stored record directly, run
 * a command through Answer, and compare both the record and the copy that the client's own reader
 * fills into syscode::Sys::mydata. That copy changes only when an answer is read, so it shows the
 * state after the last granted command. Time is moved by hand on the fixture's clock, and
 * OpenStore loads the record again to show what was saved.
 */
#include "RecordFixture.h"
#include "standin/PlayerTags.h"

namespace standin {
namespace {

constexpr int64_t HOUR_MS = 60 * 60 * 1000;

class VillageCommandsTest : public RecordFixture {
 protected:
  /// Runs a command and checks that a granted one answers with the record the client reads.
  int Answer(const std::string& command, const Attributes& attributes = {}) {
    const CommandAnswer answer = Run(command, attributes);
    if (answer.result == RESULT_OK) {
      // Reading the elements also fills syscode::Sys::mydata, which the tests look at after a
      // granted command.
      EXPECT_EQ(ReadWithClient(answer.elements), (std::vector<std::string>{"GAMEPARAMS", "MYDATA"})) << command;
    } else {
      // A refusal carries no record, so the client goes on with the one it has.
      EXPECT_EQ(answer.elements, "") << command;
    }
    return answer.result;
  }
  // The client names the price and amount it showed; the command compares them with its own offer
  // instead of charging what it is told.
  static Attributes Buy(const char* booster, int index, int64_t price, int64_t amount) {
    return {{"HELP", booster},
            {"INDEX", std::to_string(index)},
            {"PRICE", std::to_string(price)},
            {"AMOUNT", std::to_string(amount)}};
  }
};

TEST_F(VillageCommandsTest, RefillsEnergyForGoldAndRefusesWhatTheRecordCannotPay) {
  EXPECT_EQ(Answer("BUYENERGY"), RESULT_NOT_NOW);  // full already
  Record().energy = 10;
  // Energy grows with the time passed since this moment, so setting it to now keeps the 10 from
  // rising before the command runs.
  Record().energy_since_ms = clock_.EpochMs();
  ASSERT_EQ(Answer("BUYENERGY"), RESULT_OK);
  EXPECT_EQ(syscode::Sys::mydata.energy, PlayerRecord::ENERGY_MAX);
  EXPECT_EQ(syscode::Sys::mydata.gold, PlayerRecord::START_GOLD - PlayerRecord::ENERGY_REFILL_PRICE);

  Record().energy = 10;
  // What the first refill left is less than a second one costs; the refusal must change neither
  // energy nor gold.
  EXPECT_EQ(Answer("BUYENERGY"), RESULT_NOT_ENOUGH_GOLD);
  EXPECT_EQ(Record().energy, 10);
  EXPECT_EQ(Record().gold, PlayerRecord::START_GOLD - PlayerRecord::ENERGY_REFILL_PRICE);
}

TEST_F(VillageCommandsTest, SellsTheOffersOfUnlockedBoostersAtTheirPrice) {
  EXPECT_EQ(Answer("BUYHELP", Buy("SELHALF", 2, 9000, 10)), RESULT_NOT_NOW);  // level 1: locked
  // Enough experience to unlock SELHALF, while SELANSW stays locked and is refused in the cases
  // below.
  Record().xp = 200;
  struct Case {
    Attributes attributes;
    int result;
  };
  const Case cases[] = {
      {Buy("SELHALF", 2, 9000, 10), RESULT_OK},
      {Buy("SELHALF", 2, 8000, 10), RESULT_BAD_REQUEST},  // not the price shown
      {Buy("SELHALF", 4, 9000, 10), RESULT_BAD_REQUEST},
      {Buy("SELANSW", 1, 1000, 1), RESULT_NOT_NOW},  // level 6
      {Buy("NOSUCH", 1, 1000, 1), RESULT_BAD_REQUEST},
      {Buy("SELHALF", 3, 70000, 100), RESULT_NOT_ENOUGH_GOLD},
      {Buy("SELHALF", 1, 1000, 1), RESULT_OK},
  };
  // The cases share one record and run in order. Only the first and the last are granted: 10 + 1
  // boosters for 9000 + 1000 gold, which are the totals checked next.
  for (const Case& c : cases) EXPECT_EQ(Answer("BUYHELP", c.attributes), c.result) << c.attributes.at("HELP");
  EXPECT_EQ(Record().stock[0], 11);
  EXPECT_EQ(Record().gold, PlayerRecord::START_GOLD - 10000);
  // The record counts boosters from 0 and the client from 1, so stock[0] and FreeHelps(1) are the
  // same one.
  EXPECT_EQ(syscode::Sys::mydata.FreeHelps(1), 11);

  OpenStore();  // what was bought stays bought
  EXPECT_EQ(Record().stock[0], 11);
}

// The first collection is granted at once and starts a run of 24 hours. The refused tries in
// between must not restart it.
TEST_F(VillageCommandsTest, CollectsAFinishedRunAndStartsTheNext) {
  Record().xp = 200;
  const Attributes selhalf = {{"HELP", "SELHALF"}};
  ASSERT_EQ(Answer("COLLECTHELP", selhalf), RESULT_OK);
  EXPECT_EQ(Record().stock[0], 1);
  EXPECT_EQ(syscode::Sys::mydata.Forge(1)->remainingtime, 24 * 3600);
  EXPECT_EQ(Answer("COLLECTHELP", selhalf), RESULT_NOT_NOW);
  // One second short of the full run is still refused; the next second completes it.
  clock_.Advance(24 * HOUR_MS - 1000);
  EXPECT_EQ(Answer("COLLECTHELP", selhalf), RESULT_NOT_NOW);
  clock_.Advance(1000);
  EXPECT_EQ(Answer("COLLECTHELP", selhalf), RESULT_OK);
  EXPECT_EQ(Record().stock[0], 2);
  EXPECT_EQ(Answer("COLLECTHELP", {{"HELP", "SELANSW"}}), RESULT_NOT_NOW);  // locked
}

TEST_F(VillageCommandsTest, UpgradesAWorkshopForGoldUpToItsLastLevel) {
  Record().xp = 200;
  // Exactly the prices of all the upgrades, 50000 together, so a wrong price would either block an
  // upgrade or leave gold over.
  Record().gold = 5000 + 10000 + 15000 + 20000;
  const Attributes selhalf = {{"HELP", "SELHALF"}};
  for (int level = 2; level <= PlayerRecord::MAX_WORKSHOP_LEVEL; ++level) {
    ASSERT_EQ(Answer("UPGRADEFORGE", selhalf), RESULT_OK) << level;
    EXPECT_EQ(syscode::Sys::mydata.Forge(1)->level, level);
  }
  EXPECT_EQ(Record().gold, 0);
  EXPECT_EQ(syscode::Sys::mydata.Forge(1)->nextlevel, 0);
  // The gold is 0 as well, yet the answer is not about gold: the last level is checked first.
  EXPECT_EQ(Answer("UPGRADEFORGE", selhalf), RESULT_NOT_NOW);

  Record().xp = 300;
  // One gold less than the first upgrade costs.
  Record().gold = 4999;
  EXPECT_EQ(Answer("UPGRADEFORGE", {{"HELP", "TIPRANG"}}), RESULT_NOT_ENOUGH_GOLD);
  EXPECT_EQ(Record().workshops[3].level, 1);
}

// The first tax can be taken at once, the next one only after a full 24 hours, and each adds the
// same total.
TEST_F(VillageCommandsTest, CollectsTheTaxOnceADay) {
  ASSERT_EQ(Answer("COLLECTTAX"), RESULT_OK);
  EXPECT_EQ(Record().gold, PlayerRecord::START_GOLD + Record().TaxTotal());
  EXPECT_EQ(syscode::Sys::mydata.taxremaining, 24 * 3600);
  EXPECT_EQ(Answer("COLLECTTAX"), RESULT_NOT_NOW);
  clock_.Advance(24 * HOUR_MS);
  EXPECT_EQ(Answer("COLLECTTAX"), RESULT_OK);
  EXPECT_EQ(Record().gold, PlayerRecord::START_GOLD + 2 * Record().TaxTotal());
}

TEST_F(VillageCommandsTest, KeepsTheSoundVolumesAndThePlayersOwnFlags) {
  Record().flags = PlayerRecord::UF_SEENOUTOFENERGY;
  ASSERT_EQ(Answer("SETDATA", {{"SNDVOL", "291"}}), RESULT_OK);
  EXPECT_EQ(syscode::Sys::mydata.sndvol, 291);
  // A chat ban (256) is not the player's to lift or set; the quiz flag (2) is.
  ASSERT_EQ(Answer("SETDATA", {{"FLAGS", "258"}, {"SNDVOL", "15"}}), RESULT_OK);
  // Of 258, which is 256 + 2, only the 2 is taken. The flag for having seen the energy notice was
  // not sent, yet it stays set, so the client cannot clear it by leaving it out.
  EXPECT_EQ(syscode::Sys::mydata.flags, PlayerRecord::UF_SEENOUTOFENERGY | 2u);
  EXPECT_FALSE(syscode::Sys::mydata.chatban);
  for (const char* bad : {"-1", "4096", "loud", ""})
    EXPECT_EQ(Answer("SETDATA", {{"SNDVOL", bad}}), RESULT_BAD_REQUEST);
  // The volume read back is 15, the last accepted one, so none of the refused values was stored.
  OpenStore();
  EXPECT_EQ(Record().sndvol, 15);
  EXPECT_EQ(Record().flags, PlayerRecord::UF_SEENOUTOFENERGY | 2u);
}

}  // namespace
}  // namespace standin
