/*
 * Checks what a player's record keeps, how it changes with time, and what the client makes of it.
 * The tests change the record through Record(), save it, and reopen the store to see what was
 * really written. Energy depends on the time handed to Settle, so moments are computed from the
 * virtual clock instead of waited for. For the client's view, PlayerTags writes the record as
 * elements, ReadWithClient parses them, and the results are read from the shared syscode::Sys
 * state, which the next read overwrites.
 */
#include <nlohmann/json.hpp>

#include "RecordFixture.h"
#include "standin/PlayerTags.h"

namespace standin {
namespace {

constexpr int64_t MINUTE_MS = 60 * 1000;
constexpr int64_t HOUR_MS = 60 * MINUTE_MS;

using PlayerRecordTest = RecordFixture;

TEST_F(PlayerRecordTest, LastsAcrossARestartOfTheStore) {
  PlayerRecord& r = Record();
  r.xp = 4000;
  r.gold = 777;
  r.energy = 12;
  r.energy_since_ms = 5000;
  r.flags = PlayerRecord::UF_SEENOUTOFENERGY;
  r.stock[3] = 9;
  r.workshops[6] = {4, 123456};
  r.tax_due_ms = 99;
  r.sndvol = 291;
  ASSERT_TRUE(store_->Save());
  // Taken as a value before the store is reopened, because r refers into the store that OpenStore
  // replaces. From there on Record() is called afresh.
  const nlohmann::json before = r.ToJson();

  OpenStore();
  EXPECT_EQ(Record().ToJson(), before);
  EXPECT_EQ(Record().workshops[6].level, 4);
  EXPECT_EQ(Record().stock[3], 9);
}

// Numbers outside their range move to the nearest limit, such as xp -5 to 0 and workshop level 9
// to the highest level. Values of the wrong type fall back to the default: "lots" gives the
// starting gold, and the bare 7 in the workshop list gives a workshop of level 1. A null in place
// of the whole record gives a new player's record.
TEST_F(PlayerRecordTest, HoldsDamagedStoredValuesInTheirRanges) {
  const auto stored = nlohmann::json::parse(
      R"({"xp": -5, "gold": "lots", "energy": 9000, "sndvol": 70000, "stock": [-3, 4],
          "workshops": [{"level": 9}, 7]})");
  const PlayerRecord r = PlayerRecord::FromJson(stored);
  EXPECT_EQ(r.xp, 0);
  EXPECT_EQ(r.gold, PlayerRecord::START_GOLD);
  EXPECT_EQ(r.energy, PlayerRecord::ENERGY_MAX);
  EXPECT_EQ(r.sndvol, PlayerRecord::FULL_SOUND);
  EXPECT_EQ(r.stock[0], 0);
  EXPECT_EQ(r.stock[1], 4);
  EXPECT_EQ(r.workshops[0].level, PlayerRecord::MAX_WORKSHOP_LEVEL);
  EXPECT_EQ(r.workshops[1].level, 1);
  EXPECT_EQ(PlayerRecord::FromJson(nullptr).ToJson(), PlayerRecord{}.ToJson());
}

TEST_F(PlayerRecordTest, EnergyRefillsAUnitEveryFourMinutesUpToTheMaximum) {
  const int64_t start = clock_.EpochMs();
  PlayerRecord& r = Record();
  r.energy = 10;
  r.energy_since_ms = start;
  r.Settle(start + PlayerRecord::ENERGY_UNIT_MS - 1);
  EXPECT_EQ(r.energy, 10);
  EXPECT_EQ(r.EnergyNextSecs(start + PlayerRecord::ENERGY_UNIT_MS - 1000), 1);
  // Three whole units raise the energy from 10 to 13. The 30 seconds left over must count towards
  // the next unit, so 240 - 30 = 210 seconds remain; restarting the count at the time of settling
  // would lose them.
  r.Settle(start + 3 * PlayerRecord::ENERGY_UNIT_MS + 30000);
  EXPECT_EQ(r.energy, 13);
  EXPECT_EQ(r.EnergyNextSecs(start + 3 * PlayerRecord::ENERGY_UNIT_MS + 30000), 210);
  r.Settle(start + 24 * HOUR_MS);
  EXPECT_EQ(r.energy, PlayerRecord::ENERGY_MAX);
  EXPECT_EQ(r.EnergyNextSecs(start + 24 * HOUR_MS), 0);
  // Spending from full starts the count afresh, not from the day before.
  r.energy -= PlayerTags::ROOM_ENERGY;
  r.Settle(start + 24 * HOUR_MS + PlayerRecord::ENERGY_UNIT_MS - 1);
  EXPECT_EQ(r.energy, PlayerRecord::ENERGY_MAX - PlayerTags::ROOM_ENERGY);
}

// Nothing runs while the clock advances by ten units. The saved energy_since_ms alone lets the
// reopened store work out the gain, from 0 to 10.
TEST_F(PlayerRecordTest, EnergyRefillsWhileTheStandinIsStopped) {
  Record().energy = 0;
  Record().energy_since_ms = clock_.EpochMs();
  ASSERT_TRUE(store_->Save());
  clock_.Advance(10 * PlayerRecord::ENERGY_UNIT_MS);
  OpenStore();
  Run("COLLECTTAX");  // any change settles the record at the clock's time
  EXPECT_EQ(Record().energy, 10);
}

// Workshops and stock count from 0 in the record but from 1 at the client, so workshops[0] is
// Forge(1) and stock[3] is FreeHelps(4). The quotes, angle brackets and ampersand in the name must
// survive being written into an element and read back.
TEST_F(PlayerRecordTest, IsWrittenAsTheClientsReadersTakeIt) {
  const int64_t now = clock_.EpochMs();
  Player& player = *store_->Edit(session_.uid);
  player.name = "Lou \"<&>\"";
  PlayerRecord& r = player.record;
  r.xp = 1500;
  r.gold = 12345;
  r.energy = 40;
  r.energy_since_ms = now - 90000;
  r.stock[0] = 3;
  r.stock[3] = 7;
  r.workshops[0] = {2, now - HOUR_MS};
  r.workshops[6] = {PlayerRecord::MAX_WORKSHOP_LEVEL, 0};
  r.tax_due_ms = now + HOUR_MS;
  r.sndvol = 291;

  EXPECT_EQ(ReadWithClient(PlayerTags::Both(player, now)), (std::vector<std::string>{"GAMEPARAMS", "MYDATA"}));
  const syscode::MyData& d = syscode::Sys::mydata;
  EXPECT_EQ(d.id, session_.uid);
  EXPECT_EQ(d.name, "Lou \"<&>\"");
  EXPECT_EQ(d.gold, 12345);
  EXPECT_EQ(d.xppoints, 1500);
  EXPECT_EQ(d.xplevel, 11);
  EXPECT_EQ(d.xpactmin, 1001);
  EXPECT_EQ(d.xptonextlevel, 3500);
  EXPECT_EQ(d.energy, 40);
  EXPECT_EQ(d.energymax, PlayerRecord::ENERGY_MAX);
  // The current unit began 90 seconds ago, so 240 - 90 = 150 seconds are left and no energy has
  // been gained yet.
  EXPECT_EQ(d.energynextupdate, 150);
  EXPECT_EQ(d.energyrefillsecs, 240);
  EXPECT_EQ(d.league, 1);
  EXPECT_EQ(d.taxtotal, 1500);
  EXPECT_EQ(d.taxremaining, 3600);
  EXPECT_EQ(d.sndvol, 291);
  EXPECT_EQ(d.FreeHelps(1), 3);
  EXPECT_EQ(d.FreeHelps(4), 7);
  EXPECT_EQ(d.FreeHelps(12), 0);
  ASSERT_EQ(d.helpforges.size(), 13u);
  const syscode::HelpForge& selhalf = *d.Forge(1);
  EXPECT_EQ(selhalf.name, "SELHALF");
  EXPECT_EQ(selhalf.level, 2);
  EXPECT_EQ(selhalf.prodcount, 2);
  EXPECT_EQ(selhalf.prodtime, 20);
  // Production takes 20 hours at level 2 and began one hour ago, which leaves 19 hours, given in
  // seconds.
  EXPECT_EQ(selhalf.remainingtime, 19 * 3600);
  EXPECT_EQ(selhalf.nextlevel, 3);
  EXPECT_EQ(selhalf.nextlevelpc, 3);
  EXPECT_EQ(selhalf.nextlevelpt, 16);
  EXPECT_EQ(selhalf.upgradeprice, 10000);
  EXPECT_EQ(d.Forge(7)->level, PlayerRecord::MAX_WORKSHOP_LEVEL);
  EXPECT_EQ(d.Forge(7)->nextlevel, 0);  // the last level
  EXPECT_EQ(d.Forge(2)->remainingtime, 0);
  // Level 11 opens the first series booster and the clan, not yet the second series booster.
  EXPECT_TRUE(d.Unlocked(9));
  EXPECT_TRUE(d.Unlocked(16));
  EXPECT_FALSE(d.Unlocked(17));
  EXPECT_TRUE(d.Unlocked(0));

  const syscode::GameParams& p = syscode::Sys::gameparams;
  EXPECT_EQ(p.energycost, PlayerTags::ROOM_ENERGY);
  EXPECT_EQ(p.HelpPrice(1), 1000);
  EXPECT_EQ(p.HelpPrice(12), 40000);
  EXPECT_EQ(p.MarketItem(1, 2), "10");
  EXPECT_EQ(p.MarketItem(1, 3), "9000");
  EXPECT_EQ(p.MarketItem(8, 5), "6000");
  EXPECT_EQ(p.BadgeBonus("USQ", 7), 10);
}

// CountPlace returns true when the place ends a series of at least two wins. Places 1, 1, 2 give
// false, false, true and leave prev_wins at 2, while noloss goes on to 3 because only a place
// behind second breaks it.
TEST_F(PlayerRecordTest, CountsPlacesIntoTheSeriesAndTheLatestPlacesAndKeepsThem) {
  PlayerRecord& r = Record();
  EXPECT_FALSE(r.CountPlace(1));
  EXPECT_FALSE(r.CountPlace(1));
  EXPECT_TRUE(r.CountPlace(2)) << "a second place ends two wins, and keeps the series without a loss";
  EXPECT_EQ(r.series.noloss, 3);
  EXPECT_EQ(r.series.prev_wins, 2);
  EXPECT_FALSE(r.CountPlace(1));
  EXPECT_FALSE(r.CountPlace(3)) << "a series of one is no series to save";
  // The comma operator runs the three calls in order and tests only the last result; the extra
  // parentheses keep the macro from taking them as separate arguments.
  EXPECT_TRUE((r.CountPlace(1), r.CountPlace(1), r.CountPlace(3)));
  for (int i = 0; i < 10; ++i) r.CountPlace(2);
  // Eighteen places have been counted by now and only the latest ten are kept. These ten second
  // places also end no series of wins, so the earlier prev_wins of 2 stays.
  EXPECT_EQ(r.last_places, "2222222222");
  r.last_places = "312";
  ASSERT_TRUE(store_->Save());
  OpenStore();
  EXPECT_EQ(Record().series.best_wins, 2);
  EXPECT_EQ(Record().series.noloss, 10);
  EXPECT_EQ(Record().last_places, "312");

  ReadWithClient(PlayerTags::Both(*store_->Edit(session_.uid), clock_.EpochMs()));
  const syscode::MyData& d = syscode::Sys::mydata;
  EXPECT_EQ(d.curcwins, 0);
  EXPECT_EQ(d.curcwins2, 10);
  EXPECT_EQ(d.prevcwins, 2);
  EXPECT_EQ(d.lastplaces, (std::vector<int>{3, 1, 2}));
  // Reading stops being trusted at the first character that is no place, so "1x9" keeps "1"; a
  // series stored as an array does not make the reading fail.
  EXPECT_EQ(PlayerRecord::FromJson(nlohmann::json::parse(R"({"series": [1, 2], "last_places": "1x9"})")).last_places,
            "1");
}

// Positions in the list count from 0: xp 200 sets position 9, and xp 500 sets 3, 4, 8, 9, 12 and
// 13.
TEST_F(PlayerRecordTest, UnlocksFollowTheLevel) {
  const std::pair<int64_t, std::string> table[] = {
      {100, "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"},    // level 1
      {200, "0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0"},    // level 2: the first booster
      {500, "0,0,0,1,1,0,0,0,1,1,0,0,1,1,0,0,0,0,0,0,0"},    // level 5
      {46000, "1,0,0,1,1,0,0,0,1,1,1,1,1,1,1,1,1,1,1,1,1"},  // level 20: everything
  };
  for (const auto& [xp, list] : table) {
    PlayerRecord r;
    r.xp = xp;
    EXPECT_EQ(PlayerTags::UnlockList(r), list) << xp;
  }
}

}  // namespace
}  // namespace standin
