// The rows that the mission list shows for a player record: which rows, in which order, and
// their levels, counts and targets.
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "syscode/state/MyData.h"
#include "uibase/missions/MissionRow.h"

namespace uibase {
namespace {

// Each test sets fields of its own player record and then asks Rows for the list, which is built
// anew from the record on every call. The record starts with 50 games, past the ten that end the
// EXT row, so a test sees just the rows it asked for.
class MissionRowsTest : public MissionFixture {
 protected:
  std::vector<MissionRow> Rows(int areanum = 20) {
    MissionInputs inputs;
    inputs.areanum = areanum;
    inputs.rlresetremaining = 3600;
    inputs.rlresettimeref = 500;
    return BuildMissionRows(mydata, inputs);
  }
  syscode::MyData mydata = [] {
    syscode::MyData d;
    d.id = 42;
    d.gamecount = 50;
    return d;
  }();
};

TEST_F(MissionRowsTest, BadgeLevelsCountTheThresholdsReached) {
  // A threshold counts once it is reached: 4999 gives level 0 with 5000 next, and 5000 gives level
  // 1 with 10000 next. At level 7 there is nothing further, so next stays at the last threshold,
  // as 500000 does for a value of 600000.
  const struct {
    const char* type;
    double value;
    int level;
    double next;
  } cases[] = {{"XPT", 4999, 0, 5000}, {"XPT", 5000, 1, 10000}, {"XPT", 600000, 7, 500000}, {"CW1", 100, 7, 100},
               {"CW2", 3, 0, 5},       {"TWD", 1000, 7, 1000},  {"XPM", 1249, 3, 1250}};
  for (const auto& c : cases) {
    const BadgeProgress progress = BadgeLevel(c.type, c.value);
    EXPECT_EQ(progress.level, c.level) << c.type << " " << c.value;
    EXPECT_EQ(progress.next, c.next) << c.type << " " << c.value;
  }
}

TEST_F(MissionRowsTest, EveryRowInItsOrder) {
  mydata.tutorialmission = "TUTORIALMISSION:SELHALF,RUNNING;SELHALF=1";
  mydata.shieldmission = 0x1F;
  mydata.gamecount = 9;
  mydata.xpt = 4999;
  mydata.twd = 25;
  mydata.xpm = 600;
  mydata.cw1 = 100;
  mydata.cw2 = 3;
  const auto rows = Rows();
  std::vector<std::string> types;
  types.reserve(rows.size());
  for (const auto& row : rows) types.push_back(row.type);
  EXPECT_EQ(types, (std::vector<std::string>{"SELHALF", "CLAN", "EXT", "XPT", "TWD", "XPM", "CW1", "CW2"}));

  EXPECT_EQ(rows[0].kind, MissionRow::Kind::Mission);
  EXPECT_EQ(rows[0].label, "Utilise le booster du forgeron en partie");
  // A running mission stands at 0 of 1, although its text says SELHALF=1; that number is the
  // target.
  EXPECT_EQ(rows[0].num1, 0);
  EXPECT_EQ(rows[0].num2, 1);
  EXPECT_EQ(rows[0].chest, "L1");
  // 0x1F has five bits set, one for each area done, and the target is the 20 areas that Rows
  // passes by default.
  EXPECT_EQ(rows[1].num1, 5);
  EXPECT_EQ(rows[1].num2, 20);
  EXPECT_EQ(rows[1].chest, "L2");
  EXPECT_EQ(rows[2].kind, MissionRow::Kind::Badge);
  EXPECT_EQ(rows[2].num1, 9);
  EXPECT_EQ(rows[2].num2, 10);
  EXPECT_EQ(rows[2].level, 0);
  EXPECT_FALSE(rows[2].countdown);
  // Rows 3 to 5 are XPT, TWD and XPM, the badges with a countdown. They carry both inputs on
  // unchanged, the seconds left and the clock reading they belong to.
  for (size_t i = 3; i < 6; ++i) {
    EXPECT_TRUE(rows[i].countdown) << rows[i].type;
    EXPECT_EQ(rows[i].rlresetremaining, 3600);
    EXPECT_EQ(rows[i].rlresettimeref, 500) << "the reading at which the seconds arrived";
  }
  EXPECT_FALSE(rows[6].countdown);
  // A value of 3 is below the first CW2 threshold, so the row shows level 0 and aims at 5.
  EXPECT_EQ(rows[7].level, 0);
  EXPECT_EQ(rows[7].num2, 5);
}

TEST_F(MissionRowsTest, TheTutorialMissionShowsWhileRunningOrEnded) {
  // The word after the comma decides: RUNNING shows the row at 0 and END shows it at 1, even where
  // the part with the target is absent. START, FIRSTRUN, no word and an empty text give no row.
  const struct {
    const char* value;
    bool shown;
    double num1;
  } cases[] = {{"TUTORIALMISSION:SELHALF,RUNNING;SELHALF=1", true, 0},
               {"TUTORIALMISSION:SELHALF,END;SELHALF=1", true, 1},
               {"TUTORIALMISSION:SELHALF,END", true, 1},
               {"TUTORIALMISSION:SELHALF,START;SELHALF=1", false, 0},
               {"TUTORIALMISSION:SELHALF,FIRSTRUN;SELHALF=1", false, 0},
               {"TUTORIALMISSION:SELHALF", false, 0},
               {"", false, 0}};
  for (const auto& c : cases) {
    mydata.tutorialmission = c.value;
    const auto rows = Rows();
    // This has to be an ASSERT, since rows[0] is read below and an empty list has no such element.
    ASSERT_EQ(rows.size(), c.shown ? 1U : 0U) << c.value;
    if (!c.shown) continue;
    EXPECT_EQ(rows[0].type, "SELHALF");
    EXPECT_EQ(rows[0].num1, c.num1) << c.value;
  }
}

TEST_F(MissionRowsTest, TheShieldMissionShowsUntilEveryAreaIsDone) {
  // 0xFFFFF has twenty bits set, so with 20 areas the mission is finished and its row goes. A mask
  // of 0 still shows a row, as nothing is done yet, while an area count of 0 leaves nothing to
  // protect and shows none.
  const struct {
    uint32_t mask;
    int areanum;
    bool shown;
  } cases[] = {{syscode::MyData::NO_SHIELD_MISSION, 24, false},
               {0x1F, 20, true},
               {0xFFFFF, 20, false},
               {0x1F, 0, false},
               {0, 20, true}};
  for (const auto& c : cases) {
    mydata.shieldmission = c.mask;
    EXPECT_EQ(Rows(c.areanum).size(), c.shown ? 1U : 0U) << std::hex << c.mask << " on " << std::dec << c.areanum;
  }
}

TEST_F(MissionRowsTest, NoRecordOrNoValuesGiveNoRows) {
  // Ten games finish the EXT badge, and the other fields keep their starting values, so no row is
  // left.
  mydata.gamecount = 10;
  EXPECT_TRUE(Rows().empty());
  mydata.gamecount = 0;
  MissionInputs before;
  before.hasrecord = false;
  EXPECT_TRUE(BuildMissionRows(mydata, before).empty()) << "before the first player record";
}

}  // namespace
}  // namespace uibase
