// The match model's decoding of the STATE, PLAYERS and CMD tags.
#include "GameFixture.h"
#include "syscode/lang/Lang.h"

namespace velmora {
namespace {

using syscode::Sys;

// Feeds tag records straight to Game's decoders and checks the static match model that they fill.
// What a decoder makes of a tag also depends on state outside it, such as Sys::screen, Sys::mydata
// and Game::iam, so the tests set these first. Several tests send one STATE after another into the
// same model, which shows what a missing attribute empties, sets to a default or leaves as it was.
// The smaller helpers for orders, area masks and message buffering are called directly.
class GameModelTest : public GameFixture {};

TEST_F(GameModelTest, CastlesAndAreasComeFromTheirBytes) {
  Sys::screen = "MAP_FR";
  // Area 3 is player 1's castle (value code 1), area 1 player 2's, area 4 a fortress of player 1.
  std::string a =
      "021312"
      "81";
  while (a.size() < 40) a += "00";
  a += "0";  // an odd last character is ignored
  // B holds one byte per seat, with the castle's state in the top two bits and its area in the low
  // ones: 0x43 is state 1 on area 3, 0x01 state 0 on area 1, 0xC5 state 3 on area 5.
  Game::tagproc_STATE(Tag({{"ST", "4,1,1"}, {"B", "4301C5"}, {"A", a}}));
  // A holds two digits per area, so 40 of its 41 characters make 20 areas.
  EXPECT_EQ(Game::areanum, 20);
  EXPECT_EQ(Game::players[1].base, 3);
  EXPECT_EQ(Game::players[1].basestate, 1);
  EXPECT_EQ(Game::players[2].base, 1);
  EXPECT_EQ(Game::players[2].basestate, 0);
  EXPECT_EQ(Game::players[3].base, 5);
  EXPECT_EQ(Game::players[3].basestate, 3);
  // The towers left are 3 minus the castle's state: 3 - 1 = 2 on area 3, 3 - 3 = 0 on area 5.
  EXPECT_EQ(Game::areas[3].towers, 2);
  EXPECT_EQ(Game::areas[5].towers, 0);
  // "13" is owner 3 with 1000 points, but player 3's castle is area 5: no castle here.
  EXPECT_EQ(Game::areas[2].owner, 3);
  EXPECT_EQ(Game::areas[2].value, 1000);
  EXPECT_FALSE(Game::areas[2].base);
  // "12" on area 3 is player 2's thousand, yet area 3 is player 1's castle: not a castle either.
  EXPECT_FALSE(Game::areas[3].base);
  EXPECT_EQ(Game::areas[1].owner, 2);
  EXPECT_EQ(Game::areas[4].owner, 1);
  // In "81" the low digit is the owner, and the top bit of the high digit marks the fortress. That
  // bit is not part of the value code, which therefore stays 0.
  EXPECT_TRUE(Game::areas[4].fortress);
  EXPECT_EQ(Game::areas[4].valuecode, 0);
  EXPECT_EQ(Game::areas[4].value, 0);
}

TEST_F(GameModelTest, ACastleIsTheOwnersThousandOnItsBase) {
  // The third byte of B now puts player 3's castle on area 2, so the same "13" that made no castle
  // in the test above makes one here.
  Game::tagproc_STATE(Tag({{"B", "000002"}, {"A", "0013"}}));
  EXPECT_EQ(Game::areanum, 2);
  EXPECT_TRUE(Game::areas[2].base);
  EXPECT_EQ(Game::areas[2].towers, 3);
  // A thousand on a free area is no castle.
  Game::tagproc_STATE(Tag({{"B", "000002"}, {"A", "0010"}}));
  EXPECT_FALSE(Game::areas[2].base);
  // A damaged text of a million areas decodes no more than a mask can name.
  Game::tagproc_STATE(Tag({{"A", std::string(2000000, '1')}}));
  EXPECT_EQ(Game::areanum, Game::MAX_MASK_AREAS);
  EXPECT_LE(Game::areas.size(), 32u);
}

TEST_F(GameModelTest, OrdersAndAvailableAreas) {
  // A STATE without WO gets the default order of 18 digits, three to a round, hence 6 rounds.
  Game::tagproc_STATE(Tag({{"ST", "4,1,0"}}));
  EXPECT_EQ(Game::warorder, "123231312132213321");
  EXPECT_EQ(Game::warrounds, 6);
  // Round 2 is the digits 4 to 6, "231", and its third is 1.
  EXPECT_EQ(Game::DecodeWarorder(Game::warorder, 2, 3), 1);
  EXPECT_EQ(Game::DecodeSpreadingorder(Game::warorder, 2, 3), 1);
  // A place past the end, a character that is no seat digit and a round of 0 each give 0 instead
  // of a seat.
  EXPECT_EQ(Game::DecodeWarorder("12", 1, 3), 0);
  EXPECT_EQ(Game::DecodeWarorder("1x3", 1, 2), 0);
  EXPECT_EQ(Game::DecodeWarorder("123", 0, 1), 0);

  // Seven digits make two whole rounds and the seventh is dropped. In AA bit 0 stands for area 1,
  // so 5, binary 101, names areas 1 and 3.
  Game::tagproc_STATE(Tag({{"WO", "1234567"}, {"AA", "000005"}}));
  EXPECT_EQ(Game::warrounds, 2);
  EXPECT_EQ(Game::availableareasmask, 5u);
  EXPECT_EQ(Game::availableareas, (std::vector<int>{1, 3}));
  // An empty WO is not a missing one: it gives no rounds, where a STATE without WO gets the
  // default order.
  Game::tagproc_STATE(Tag({{"WO", ""}}));
  EXPECT_EQ(Game::warrounds, 0);
  EXPECT_EQ(Game::availableareasmask, 5u) << "a STATE without AA keeps the mask";
  // Bit 31 would be area 32, so it is left out and only bit 0 counts.
  EXPECT_EQ(Game::DecodeAvailable(0x80000001u), (std::vector<int>{1})) << "only areas 1 to 30";
}

TEST_F(GameModelTest, TheDefenderOfAWar) {
  std::string a(40, '0');
  a[0] = '0', a[1] = '1';  // area 1: player 1
  // The second CP field is the attacker, and SEL holds one byte per seat with the area it picked.
  // In the second case player 1 attacks area 1, which is already his own, so the owner could not
  // name the defender and seat 2 is taken. In the last case the pick is 0x15, area 21 of 20, and
  // there is no defender.
  struct Case {
    const char* st;
    const char* cp;
    const char* sel;
    int defender;
  } cases[] = {
      {"4,1,21", "2,2", "000100", 1},  // the result phase: the third CP field, else the lowest other seat
      {"4,1,21", "2,1", "010000", 2}, {"4,1,21", "1,2,3", "000100", 3},
      {"4,1,4", "2,2", "000100", 1},  // any other phase: the attacked area's owner
      {"4,1,4", "2,2", "001500", 0},  // an area beyond the map
  };
  for (const Case& c : cases) {
    Game::iam = 3;
    Game::tagproc_STATE(Tag({{"ST", c.st}, {"CP", c.cp}, {"SEL", c.sel}, {"A", a}}));
    EXPECT_EQ(Game::defender, c.defender) << c.st << " " << c.cp;
  }
  Game::iam = 1;
  Game::tagproc_STATE(Tag({{"ST", "4,1,4"}, {"CP", "2,2"}, {"SEL", "000100"}, {"A", a}}));
  EXPECT_EQ(Game::offender, 2);
  EXPECT_EQ(Game::attackedarea, 1);
  EXPECT_FALSE(Game::warobserver);
  // Seat 3 neither attacks nor defends here, so it watches; seat 1 above was the defender.
  Game::iam = 3;
  Game::tagproc_STATE(Tag({{"ST", "4,1,4"}, {"CP", "2,2"}, {"SEL", "000100"}, {"A", a}}));
  EXPECT_TRUE(Game::warobserver);
  Game::tagproc_STATE(Tag({{"ST", "3,1,4"}, {"CP", "2,2"}, {"SEL", "000100"}, {"A", a}}));
  EXPECT_EQ(Game::offender, 0) << "only the war has an attack";
}

TEST_F(GameModelTest, ShieldMissionsOnlyOnAMatchScreen) {
  Sys::mydata.shieldmission = 7;
  Sys::screen = "WAIT";
  Game::tagproc_STATE(Tag({}));
  EXPECT_EQ(Sys::mydata.shieldmission, 7u);
  Sys::screen = "MAP_FR";
  // On a match screen even a STATE without SMSR overwrites the 7 that the WAIT screen left alone.
  Game::tagproc_STATE(Tag({}));
  EXPECT_EQ(Sys::mydata.shieldmission, 16777215u);
  // Both fields are hexadecimal in either letter case: 1F is 31 and a is 10.
  Game::tagproc_STATE(Tag({{"SMSR", "1F,a"}}));
  EXPECT_EQ(Sys::mydata.shieldmission, 31u);
  EXPECT_EQ(Sys::mydata.shieldmission_rt, 10u);
}

TEST_F(GameModelTest, ASTATEWithoutMatchAttributesEmptiesTheSeats) {
  // HC lists the connected seats by their digits, so "13" leaves out seat 2.
  Game::tagproc_STATE(Tag({{"ST", "4,2,1"}, {"PTS", "100,200,300"}, {"RT", "C"}, {"HC", "13"}}));
  EXPECT_TRUE(Game::players[1].connected);
  EXPECT_FALSE(Game::players[2].connected);
  EXPECT_EQ(Game::players[3].points, 300);
  // Attributes missing here are not kept from the STATE before; points, room type and state are
  // emptied, while the rounds come from the default order.
  Game::tagproc_STATE(Tag({{"SCR", "LEFTGAME"}}));
  EXPECT_EQ(Game::state, 0);
  EXPECT_EQ(Game::players[3].points, 0);
  EXPECT_EQ(Game::roomtype, "");
  EXPECT_EQ(Game::areanum, 0);
  EXPECT_EQ(Game::warrounds, 6);
}

TEST_F(GameModelTest, RobotsGetNamesAndIdsFromTheMatchId) {
  Sys::mydata.id = 501;
  Sys::mydata.xplevel = 5;
  // A negative id in a PD field marks a robot, whose sent name and id are both replaced: "x" and
  // -5 become name 7 and -107. The second robot gets the next number, 8 and -108.
  Game::tagproc_PLAYERS(Tag({{"GAMEID", "13"},
                             {"YOU", "2,1,3"},
                             {"RULES", "1,4"},
                             {"P1", "x"},
                             {"P2", "Moi"},
                             {"P3", "y"},
                             {"PD1", "-5,0,0,0,0,fr,1,,2"},
                             {"PD3", "-1,10,2,3,4,be,5,,3,6"}}));
  EXPECT_EQ(Game::iam, 2);
  EXPECT_EQ(Game::rules, 1);
  EXPECT_EQ(Game::sub_rules, 4);
  EXPECT_EQ(Game::players[1].name, syscode::Lang::Get("bot_fake_name_7"));
  EXPECT_EQ(Game::players[1].id, -107);
  EXPECT_EQ(Game::players[1].actleague, 1) << "nine fields: league 1";
  EXPECT_EQ(Game::players[1].soldier, 2);
  EXPECT_EQ(Game::players[3].name, syscode::Lang::Get("bot_fake_name_8"));
  EXPECT_EQ(Game::players[3].id, -108);
  // The tenth PD field is the league; PD1 ends at its ninth, the soldier.
  EXPECT_EQ(Game::players[3].actleague, 6);
  EXPECT_EQ(Game::players[3].countryid, "be");
  EXPECT_EQ(Game::players[2].name, "Moi");
  EXPECT_EQ(Game::players[2].id, 501) << "my own seat comes from my record";
  // Without a seat of mine all three count; a low level draws my castle as a camp.
  Sys::mydata.xplevel = 1;
  // The 501 in PD1 is my own id, so seat 1 is not counted among the others although YOU names no
  // seat.
  Game::tagproc_PLAYERS(Tag({{"GAMEID", "0"}, {"YOU", "0,0,0"}, {"PD1", "501,0,0,0,0,fr,4"}, {"PD2", "-1"}}));
  EXPECT_EQ(Game::players[1].castlelevel, 0);
  EXPECT_EQ(Game::players[2].id, -103) << "the second seat that is not mine";
  EXPECT_EQ(Game::players[3].id, 0) << "a seat without its data is no robot";
}

TEST_F(GameModelTest, QuestionsAreAnsweredInFreeAreasAndWarOnly) {
  // State and phase decide together: phase 2 keeps messages in state 3 but not in 5, and phase 5
  // in state 4 but not in 2.
  struct Case {
    int state, phase;
    bool keep;
  } cases[] = {{3, 1, true},  {3, 2, true},  {3, 3, false}, {4, 4, true},  {4, 5, true},
               {4, 10, true}, {4, 11, true}, {4, 6, false}, {2, 5, false}, {5, 2, false}};
  for (const Case& c : cases) {
    Game::state = c.state;
    Game::phase = c.phase;
    EXPECT_EQ(Game::KeepBufferedMessages(), c.keep) << c.state << "," << c.phase;
  }
}

TEST_F(GameModelTest, ResetKeepsTheAvatarsAndEmptiesTheRest) {
  Game::players[2] = MatchPlayer{.name = "Yanis", .points = 300, .id = 7, .customavatar = "A1", .extavatar = "u"};
  Game::areas[4].owner = 2;
  Game::mylastguess = 12;
  Game::tag_gameover = Tag({{"X", "1"}});
  // The emptied id and guess become -1, not 0, so code that asks whether they are set must not
  // compare with 0.
  Game::Reset();
  EXPECT_EQ(Game::players[2].name, "");
  EXPECT_EQ(Game::players[2].id, -1);
  EXPECT_EQ(Game::players[2].customavatar, "A1");
  EXPECT_EQ(Game::players[2].extavatar, "u");
  EXPECT_EQ(Game::areas[4].owner, 0);
  EXPECT_EQ(Game::mylastguess, -1);
  EXPECT_FALSE(Game::Held(Game::tag_gameover));
}

}  // namespace
}  // namespace velmora
