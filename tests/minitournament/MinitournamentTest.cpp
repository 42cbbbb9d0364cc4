// The mini tournament's bracket: how far a game has come, the places of a player who is out,
// the final's top three, and the window over its art, rebuilt from each message's games and
// closed by its back button where no answer of the server would close it.
#include <gtest/gtest.h>

#include <string>

#include "../uibase/UiFixture.h"
#include "minitournament/Bracket.h"
#include "minitournament/MinitournamentWin.h"
#include "runtime/display/Clip.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/WidgetText.h"

namespace minitournament {
namespace {

using syscode::Sys;

// Builds one game in the wire's shape: every value is a string, so ReadGame has to do the
// converting. The three seats are fixed, and P1ID "42" equals the id the fixture gives the player,
// which makes each game built here the player's own. Only the round, the S text and the three
// places vary; a place left out is sent as "0".
rt::Value Game(int round, const std::string& s, int place1 = 0, int place2 = 0, int place3 = 0) {
  return rt::Value::MakeRecord({{"R", std::to_string(round)},
                                {"S", s},
                                {"P1NAME", "Aline"},
                                {"P1ID", "42"},
                                {"P1PLACE", std::to_string(place1)},
                                {"P1PTS", "2400,1"},
                                {"P2NAME", "Bertille"},
                                {"P2ID", "7"},
                                {"P2PLACE", std::to_string(place2)},
                                {"P2PTS", "3100,0"},
                                {"P3NAME", "Gontran"},
                                {"P3ID", "8"},
                                {"P3PLACE", std::to_string(place3)},
                                {"P3PTS", "900,3"}});
}

TEST(BracketTest, GamesAreReadAndMeasured) {
  struct Fill {
    const char* s;
    double fraction;
  };
  // Each expected fraction is a number of steps out of 24, as in 8 / 24 for the first row. The
  // last two rows carry values out of range: the one with a 9 must come out full and not above 1,
  // and the one with a -2 must still give 4 / 24 and not fall below what its first number has
  // earned.
  for (const Fill& f : {Fill{"3,2,2,1,0,0", 8.0 / 24}, Fill{"4,1,1,2,3,1", 16.0 / 24}, Fill{"5,7,2,1,0,0", 1},
                        Fill{"1,0,2,1,0,0", 1.0 / 24}, Fill{"4,4,9,1,0,0", 1}, Fill{"2,1,-2,1,0,0", 4.0 / 24}})
    EXPECT_DOUBLE_EQ(FillFraction(ReadGame(Game(1, f.s), 1)), f.fraction) << f.s;

  // The places run 2, 1, 3 against seats 0, 1, 2, so an answer in seat order would be wrong. The
  // second argument of ReadGame comes back unchanged as the index.
  const BracketGame g = ReadGame(Game(2, "4,3,2,1,3,1", 2, 1, 3), 5);
  EXPECT_EQ(g.index, 5);
  EXPECT_TRUE(g.baseattack);
  EXPECT_EQ(g.defender, 3);
  // The wire's "2400,1" holds two numbers; only the one before the comma is the points.
  EXPECT_DOUBLE_EQ(g.seats[0].points, 2400);
  EXPECT_EQ(g.seats[2].basestate, 3);
  // The result lists seat indices, best place first: seat 1 is first, seat 0 second, seat 2 third.
  EXPECT_EQ(SeatsByPlace(g), (std::vector<int>{1, 0, 2})) << "by placing, whatever the seats' order";
  for (int r : {0, 4, -1}) EXPECT_EQ(RoundOf(Game(r, "1,1,1,1,0,0")), 0) << r;

  // Each game seats three and one of them goes on. From 27 players, round 1 has nine games: the
  // nine seconds share places 10 to 18 and the nine thirds 19 to 27. Round 2 has three games,
  // which gives 4-6 and 7-9. Round 3 is a single game whose places are exact, so its range is
  // empty.
  EXPECT_EQ(PlaceRange(1, 3), "19-27");
  EXPECT_EQ(PlaceRange(1, 2), "10-18");
  EXPECT_EQ(PlaceRange(2, 2), "4-6");
  EXPECT_EQ(PlaceRange(2, 3), "7-9");
  EXPECT_EQ(PlaceRange(3, 2), "");
}

// Drives the bracket through the same static handlers a server message would reach, then reads the
// window's parts by path. The window and its games are static members that outlive a test, so the
// destructor has to put them back.
class MinitournamentTest : public uibase::UiFixture {
 protected:
  // The module's data and art are registered before a test sends its first Message, since that is
  // what opens the window. The id 42 marks seat 1 as the player's own, and the screen "MINITOUR"
  // puts the player in the hall, which decides what the back button does.
  MinitournamentTest() {
    library.LoadFile(ModuleFile("minitournament"));
    syscode::Modules::SetModuleData("minitournament", "minitournament");
    syscode::Modules::SetModuleSwf("minitournament", library.CreateRoot("minitournament"));
    syscode::ClassSpace::Install(&library, &loader);
    LoadTexts({"windows", "gameover", "hall", "minitournament"});
    Sys::mydata.id = 42;
    Sys::screen = "MINITOUR";
  }
  // Hides the window first and gives it a second to close before Reset drops its state. The class
  // space is emptied last, as it was given pointers to this fixture's library and loader.
  ~MinitournamentTest() override {
    MinitournamentWin::Hide();
    Run(1000);
    MinitournamentWin::Reset();
    Sys::mydata = syscode::MyData{};
    Sys::screen.clear();
    syscode::ClassSpace::Install(nullptr, nullptr);
  }
  /// One listen message of the tournament: its state, then its games, then the hall's drawing.
  void Message(int state, int round, std::initializer_list<rt::Value> games, double remaining = 0) {
    // Has to come before the tags: it marks the start of a new message, so that the games that
    // follow replace those kept from the message before. A message that brings no game leaves the
    // kept ones alone.
    MinitournamentWin::ClearPerMessageTags();
    MinitournamentWin::tagproc_MINITOUR(rt::Value::MakeRecord({{"STATE", std::to_string(state)},
                                                               {"CURRENTROUND", std::to_string(round)},
                                                               {"PLAYING", "27"},
                                                               {"REMAINING", std::to_string(remaining)}}));
    for (const rt::Value& g : games) MinitournamentWin::tagproc_MTGAME(g);
    MinitournamentWin::DrawScreen();
    // Lets the window open and draw. These three seconds also count against the countdown, which
    // is why 90 s reads 01:27 after one Message.
    Run(3000);
  }
  // Gives "(none)" for a path without a text field, so that a missing field cannot pass for one
  // that is empty. The window must be open, as mc is read without a check.
  static std::string Text(const std::string& path) {
    auto field = uibase::LabelField(MinitournamentWin::mc->Find(path));
    return field ? field->Text() : "(none)";
  }
  // Gives -1 when the path leads to nothing or to something that is not a clip; real frames count
  // from 1.
  static int FrameOf(const std::string& path) {
    auto clip = std::dynamic_pointer_cast<rt::Clip>(MinitournamentWin::mc->Find(path));
    return clip ? clip->CurrentFrame() : -1;
  }
};

TEST_F(MinitournamentTest, TheBracketFollowsEachMessagesGamesAndEndsOnTheTopThree) {
  Message(1, 1, {}, 90);
  ASSERT_TRUE(MinitournamentWin::mc);
  EXPECT_EQ(Text("MTOURSTATE.REMAINING"), "01:27") << "90 s from the message, three seconds on";
  // With the three seconds already run this makes 91 s, just past the 90 the message gave.
  Run(88000);
  EXPECT_EQ(Text("MTOURSTATE.REMAINING"), "") << "and empty once it has run out";

  // The third game has round 0, which RoundOf does not accept, so only two reach the first round's
  // list.
  Message(2, 1, {Game(1, "3,2,2,1,0,0"), Game(1, "4,1,1,2,3,1"), Game(0, "1,1,1,1,0,0")});
  EXPECT_EQ(MinitournamentWin::games[0].size(), 2u) << "a game of no round changes nothing";
  EXPECT_EQ(Text("MTOURSTATE.C_STATE"), syscode::Lang::Get("qualifying"));
  EXPECT_EQ(FrameOf("CONTENT.GAME1"), 1);
  EXPECT_EQ(FrameOf("CONTENT.GAME3"), 3) << "an empty slot";
  EXPECT_EQ(FrameOf("CONTENT.GAME1.BG"), 2) << "the player's own game";
  EXPECT_EQ(Text("CONTENT.GAME1.SCORE2.SCORE"), syscode::Util::FormatNumber(3100));
  EXPECT_EQ(FrameOf("CONTENT.GAME1.SCORE3.CASTLE"), 4);
  EXPECT_TRUE(MinitournamentWin::mc->Find("CONTENT.GAME2.CANNON")->Visible()) << "an attack on a castle";
  EXPECT_TRUE(MinitournamentWin::mc->Find("CONTENT.GAME2.TOWER")->Visible());

  // A game of round 2 goes to games[1] and to the slot GAME2_1, while the first round's slots fall
  // back to the frame of an empty one.
  Message(2, 2, {Game(2, "1,1,1,1,0,0")});
  EXPECT_TRUE(MinitournamentWin::games[0].empty()) << "a message's games replace the last ones";
  EXPECT_EQ(FrameOf("CONTENT.GAME2_1"), 1);
  EXPECT_EQ(FrameOf("CONTENT.GAME1"), 3);
  Message(2, 2, {});
  EXPECT_EQ(MinitournamentWin::games[1].size(), 1u) << "a message without games keeps them";

  Message(3, 3, {Game(3, "15,7,1,1,0,0", 2, 1, 3)});
  EXPECT_TRUE(MinitournamentWin::mc->Find("TOP3")->Visible());
  EXPECT_EQ(Text("TOP3.NAME1"), "Bertille") << "the winner first, whatever the seat";
  // The winner's line shows 8000, not the 3100 points Bertille has in the game's record.
  EXPECT_EQ(Text("TOP3.XP1"), syscode::Util::FormatNumber(8000) + " " + syscode::Lang::Get("xp"));
  EXPECT_EQ(Text("TOP3.NAME3"), "Gontran");
  EXPECT_EQ(FrameOf("CONTENT.GAME3_1.SCORE2.RANK"), 2) << "another's win";
  // The front of the list is only read when the check fails, that is when the list has at least
  // one entry.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MinitournamentTest, ThePlayersOwnWinShinesAndAPlayerOutWaitsForTheResult) {
  Message(3, 3, {Game(3, "15,7,1,1,0,0", 1, 2, 3)});
  ASSERT_TRUE(MinitournamentWin::mc);
  // The same winning place draws frame 1 here and frame 2 in the test above; the difference is
  // that seat 1 is the player's and has won.
  EXPECT_EQ(FrameOf("CONTENT.GAME3_1.SCORE1.RANK"), 1);
  EXPECT_EQ(FrameOf("CONTENT.GAME3_1.SCORE3.RANK"), 4);
}

// Presses the same button twice on the same open window and changes only Sys::screen between the
// two, so the screen alone decides the outcome.
TEST_F(MinitournamentTest, TheBackButtonClosesTheBracketOnlyAwayFromTheHall) {
  Message(1, 1, {}, 90);
  ASSERT_TRUE(MinitournamentWin::mc);
  MinitournamentWin::mc->OnBack();
  Run(2000);
  EXPECT_TRUE(syscode::WinMgr::WindowOpened(MinitournamentWin::SYMBOL))
      << "in the hall the server's answer to leaving it takes the bracket away";
  // Opened by a link over the village, nothing else would close it.
  Sys::screen = "VILLAGE";
  MinitournamentWin::mc->OnBack();
  Run(2000);
  EXPECT_FALSE(syscode::WinMgr::WindowOpened(MinitournamentWin::SYMBOL));
}

}  // namespace
}  // namespace minitournament
