// The emulated player record: its defaults, the configured overrides and the level table.
#include <gtest/gtest.h>

#include "syscode/config/Config.h"
#include "syscode/emulator/RuzaPlayer.h"

namespace syscode {
namespace {

// The name comes from the argument even when no record is found. The level and its bounds belong
// together: level 15 runs from 14000 to 18500.
TEST(RuzaPlayerTest, WithoutAConfiguredPlayerTheDefaultsHold) {
  const RuzaPlayer me("Personne");
  EXPECT_EQ(me.id, "-1");
  EXPECT_EQ(me.name, "Personne");
  EXPECT_EQ(me.golds, 3000);
  EXPECT_EQ(me.xplevel, 15);
  EXPECT_EQ(me.xpactmin, 14000);
  EXPECT_EQ(me.nextlevelxp, 18500);
  EXPECT_EQ(me.freehelps[0], 5);
  EXPECT_EQ(me.freehelps[3], 6);
  EXPECT_EQ(me.flags, 32768);
}

TEST(RuzaPlayerTest, ConfiguredAttributesOverrideInAnyLetterCase) {
  // The record mixes usable, ignored and unknown entries. XPLEVEL 40 gives way to the level
  // computed from 1000 points, NOSUCHFIELD is passed over, and "x" makes golds 0 instead of
  // leaving the default of 3000.
  const rt::Value configured = rt::Value::MakeRecord({{"NAME", "Ana"},
                                                      {"XPPOINTS", "1000"},
                                                      {"XPLEVEL", "40"},
                                                      {"freeHelps", "1,2"},
                                                      {"CUSTOMAVATAR", "ignored"},
                                                      {"USECUSTOM", "2"},
                                                      {"Golds", "x"},
                                                      {"COUNTRY", "fr"},
                                                      {"NOSUCHFIELD", "1"},
                                                      {"NEXTLEVELXP", "1234"}});
  const RuzaPlayer ana("Ana", configured);
  EXPECT_EQ(ana.xplevel, 10) << "the level follows the points";
  EXPECT_EQ(ana.xpactmin, 1000);
  EXPECT_EQ(ana.nextlevelxp, 1234) << "a configured bound is kept";
  // A list shorter than the field replaces its first entries and keeps the defaults behind them.
  EXPECT_EQ(ana.freehelps[0], 1);
  EXPECT_EQ(ana.freehelps[1], 2);
  EXPECT_EQ(ana.freehelps[2], 7) << "the others stay";
  EXPECT_EQ(ana.customavatar, "") << "the avatar comes from CUSTOM";
  EXPECT_EQ(ana.usecustomavatar, 2);
  EXPECT_EQ(ana.golds, 0) << "a number field takes the number of its text";
  EXPECT_EQ(ana.country, "fr");
}

TEST(RuzaPlayerTest, TheRecordIsLookedUpByName) {
  // The constructor with a name alone searches this static map. It is emptied at the end so that
  // the record does not reach later tests.
  Config::semuplayers.insert_or_assign("Léa", rt::Value::MakeRecord({{"NAME", "Léa"}, {"ID", "31"}}));
  EXPECT_EQ(RuzaPlayer("Léa").id, "31");
  EXPECT_EQ(RuzaPlayer("Autre").id, "-1");
  Config::semuplayers.clear();
}

TEST(RuzaPlayerTest, TheSeatIsPreparedForAMatch) {
  RuzaPlayer robot("Robot");
  // Values left from an earlier match are set first, to show that InitGame clears them.
  robot.points = 400;
  robot.cmd = "TIP";
  robot.usedhelps = 3;
  // The arguments are the seat, the client's soldier and the drawn one: seat 2 takes 7 here, while
  // seat 1 takes 4 in the second call.
  robot.InitGame(2, 1, 7);
  EXPECT_EQ(robot.playernum, 2);
  EXPECT_EQ(robot.points, 0);
  EXPECT_EQ(robot.cmd, "");
  EXPECT_EQ(robot.usedhelps, 0);
  EXPECT_EQ(robot.soldier, 7) << "a robot seat takes the drawn soldier";
  robot.InitGame(1, 4, 7);
  EXPECT_EQ(robot.soldier, 4) << "seat 1 takes the client's own soldier";
}

}  // namespace
}  // namespace syscode
