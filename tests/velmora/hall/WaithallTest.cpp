#include <pugixml.hpp>

#include "HallFixture.h"
#include "syscode/link/ResultCode.h"
#include "syscode/modules/Modules.h"
#include "syscode/windows/WinClasses.h"

namespace velmora {
namespace {

using syscode::Sys;

class WaithallTest : public HallFixture {};

/// Stands for the name window, a window of another module that the player meets over the hall.
class NameWindow : public syscode::Win {
 public:
  static inline std::shared_ptr<NameWindow> mc;
};
const syscode::WinRegistration<NameWindow> name_window("settings.AvatarWin");

TEST_F(WaithallTest, EachRoomIsRecognisedByItsTitleOrTypeAndTheFirstIsAlwaysTheMainRoom) {
  struct Case {
    std::vector<rt::Value> rooms;
    int64_t main, longrules, junior, minitour;
  };
  const Case cases[] = {
      {StandInRooms(), 1, 2, 0, 0},
      {{Room(5, "MINI CUP", 10), Room(6, "DEFAULT", 2)}, 5, 6, 0, 0},  // the first is never a minitournament
      {{Room(1, "DEFAULT", 2), Room(3, "MINI", 2)}, 1, 0, 0, 3},
      {{Room(1, "DEFAULT", 2), Room(4, "JUNIOR", 10)}, 1, 0, 4, 0},
      {{Room(1, "DEFAULT", 2), Room(7, "WEEKEND", 10), Room(8, "OTHER", 2), Room(9, "LONG", 2)}, 1, 9, 0, 7},
  };
  for (const Case& c : cases) {
    HallMessage(c.rooms);
    EXPECT_EQ(Waithall::fixgamerooms.size(), c.rooms.size());
    EXPECT_EQ(Waithall::mainroomid, c.main);
    EXPECT_EQ(Waithall::longruleroomid, c.longrules);
    EXPECT_EQ(Waithall::juniorroomid, c.junior);
    EXPECT_EQ(Waithall::minitourroomid, c.minitour);
  }
  // Outside the WAIT screen rooms are listed but not recognised.
  Sys::screen = Waithall::SCREEN_MINITOUR;
  HallMessage({Room(1, "DEFAULT", 2), Room(2, "LONG", 2)});
  EXPECT_EQ(Waithall::longruleroomid, 0);
}

TEST_F(WaithallTest, TheShortListKeepsWellFormedEntriesOfOtherPlayersInOrder) {
  Waithall::tagproc_SMALLUL(rt::Value::MakeRecord({{"UL", "7^Yanis|broken|8^a^b|42^Camille|9^Gaspard"}}));
  ASSERT_EQ(Waithall::smalluserlist.size(), 2u);
  EXPECT_EQ(Waithall::smalluserlist[0].id, "7");
  EXPECT_EQ(Waithall::smalluserlist[0].name, "Yanis");
  EXPECT_EQ(Waithall::smalluserlist[1].name, "Gaspard");
  Waithall::tagproc_SMALLUL(rt::Value::MakeRecord({{"UL", ""}}));
  EXPECT_TRUE(Waithall::smalluserlist.empty());
}

TEST_F(WaithallTest, TheEnteredRoomDecidesBetweenTheStartWindowAndTheWaitingWindow) {
  Waithall::Init();
  HallMessage(StandInRooms());
  EXPECT_EQ(Waithall::RequiredWindow(), Waithall::Window::Start);
  DrawHall();
  ASSERT_TRUE(StartWindowMov::mc);

  HallMessage(StandInRooms(), 1);
  EXPECT_EQ(Waithall::RequiredWindow(), Waithall::Window::Waiting);
  DrawHall();
  EXPECT_FALSE(StartWindowMov::mc) << "the start window gave way";
  ASSERT_TRUE(WaitingGameMov::mc);
  EXPECT_TRUE(WaitingGameMov::mc->opened);
  // The back key leaves the room as the cancel button does; the window waits for the answer.
  sent.clear();
  EXPECT_EQ(WaitingGameMov::mc->CanClose(), std::optional<bool>(false));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].command, "EXITROOM");
  EXPECT_TRUE(WaitingGameMov::mc);

  HallMessage(StandInRooms(), 0);
  DrawHall();
  EXPECT_FALSE(WaitingGameMov::mc);
  EXPECT_TRUE(StartWindowMov::mc) << "leaving the room brings the rooms back";
}

// A room that the server did not stand behind: the cancel is answered, but no news follows, and
// the player once stayed in the waiting window for good.
TEST_F(WaithallTest, AnAnsweredCancelWithoutNewsLeadsBackToTheVillage) {
  Waithall::Init();
  HallMessage(StandInRooms(), 1);
  DrawHall();
  ASSERT_TRUE(WaitingGameMov::mc);
  sent.clear();
  WaitingGameMov::mc->OnCancelClick();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].command, "EXITROOM");
  pugi::xml_document answer;
  sent[0].onresult(0, answer);
  Run(WaitingGameMov::EXIT_NEWS_MS - 2 * SETTLE_MS);
  EXPECT_TRUE(WaitingGameMov::mc) << "the news may still come";
  EXPECT_EQ(sent.size(), 1u);
  Run(2 * SETTLE_MS + 100);
  Run(2 * SETTLE_MS);  // the window's closing
  EXPECT_FALSE(WaitingGameMov::mc);
  EXPECT_FALSE(StartWindowMov::mc);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].command, "CHANGEWAITHALL");
  EXPECT_EQ(sent[1].attributes, "WH=\"VILLAGE\"");
  StartWindowMov::Hide();  // the village's screen hides the hall

  // With the news in time, the hall decides and nothing more is sent.
  sent.clear();
  HallMessage(StandInRooms(), 1);
  DrawHall();
  ASSERT_TRUE(WaitingGameMov::mc);
  WaitingGameMov::mc->OnCancelClick();
  ASSERT_EQ(sent.size(), 1u);
  sent[0].onresult(0, answer);
  HallMessage(StandInRooms(), 0);
  DrawHall();
  Run(2 * WaitingGameMov::EXIT_NEWS_MS);
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(WaithallTest, ACancelPressedAgainAndAgainWithoutNewsStillLeadsBackToTheVillage) {
  Waithall::Init();
  HallMessage(StandInRooms(), 1);
  DrawHall();
  ASSERT_TRUE(WaitingGameMov::mc);
  pugi::xml_document answer;
  // A player who presses cancel every few seconds, each press answered at once: the window goes
  // the first answer's wait after it, however often the player presses meanwhile.
  constexpr int PRESSES = 8;
  for (int press = 0; press < PRESSES && WaitingGameMov::mc; ++press) {
    sent.clear();
    WaitingGameMov::mc->OnCancelClick();
    ASSERT_EQ(sent.size(), 1u);
    sent[0].onresult(0, answer);
    Run(WaitingGameMov::EXIT_NEWS_MS / 2);
  }
  EXPECT_FALSE(WaitingGameMov::mc) << "still waiting after " << PRESSES << " presses";
  StartWindowMov::Hide();
}

// The hall's screen came while another window was opening, and the village's screen came before
// it had opened: the start window, still waiting to open, once opened over the village afterwards.
TEST_F(WaithallTest, HidingTheHallDropsAStartWindowStillWaitingToOpen) {
  Waithall::Init();
  HallMessage(StandInRooms(), 1);
  Waithall::DrawScreen();  // the waiting window, still opening
  StartWindowMov::Show();
  ASSERT_FALSE(StartWindowMov::mc) << "it waits behind the opening window";
  ASSERT_TRUE(syscode::WinMgr::WindowOpened(syscode::WinClasses::Of<StartWindowMov>()));
  StartWindowMov::Hide();
  Run(2 * SETTLE_MS);
  ASSERT_TRUE(WaitingGameMov::mc);
  syscode::WinMgr::CloseWindow(WaitingGameMov::mc.get());
  Run(4 * SETTLE_MS);
  EXPECT_FALSE(WaitingGameMov::mc);
  EXPECT_FALSE(StartWindowMov::mc) << "nothing opens after the window in front has gone";
  EXPECT_FALSE(syscode::WinMgr::WindowOpened(syscode::WinClasses::Of<StartWindowMov>()));
}

// A room refused for want of a name sends the player to the name window; a message of the hall
// while it is open replaces the start window, which must come back when the name window closes,
// though no message comes then: the bare map behind it only offered to quit the game.
TEST_F(WaithallTest, TheStartWindowComesBackWhenAWindowOpenedOverTheHallCloses) {
  syscode::Modules::SetModuleData("settings", "settings");
  syscode::Modules::SetModuleSwf("settings", rt::Make<rt::Clip>());
  Waithall::Init();
  HallMessage(StandInRooms(), 0);
  DrawHall();
  ASSERT_TRUE(StartWindowMov::mc);
  StartWindowMov::OnEnterRoomResult(syscode::RESULT_NO_NAME, pugi::xml_node());
  Run(2 * SETTLE_MS);
  ASSERT_TRUE(NameWindow::mc);
  HallMessage(StandInRooms(), 0);
  DrawHall();
  Run(2 * SETTLE_MS);
  ASSERT_FALSE(StartWindowMov::mc) << "the hall's window gives way to the window in front";
  ASSERT_TRUE(NameWindow::mc);
  syscode::WinMgr::CloseWindow(NameWindow::mc.get());
  Run(2 * SETTLE_MS);
  EXPECT_FALSE(NameWindow::mc)
      << "the name window, already in front, was asked for once more in the start window's place";
  ASSERT_TRUE(StartWindowMov::mc) << "back over the hall's map with no message from the server";
  EXPECT_TRUE(StartWindowMov::mc->Visible());
  // Once the player has gone on to the village, the hall draws nothing when such a window closes.
  StartWindowMov::OnEnterRoomResult(syscode::RESULT_NO_NAME, pugi::xml_node());
  Run(2 * SETTLE_MS);
  HallMessage(StandInRooms(), 0);
  DrawHall();
  Run(2 * SETTLE_MS);
  ASSERT_TRUE(NameWindow::mc);
  ASSERT_FALSE(StartWindowMov::mc);
  Sys::screen = "VILLAGE";
  syscode::WinMgr::CloseWindow(NameWindow::mc.get());
  Run(2 * SETTLE_MS);
  EXPECT_FALSE(NameWindow::mc);
  EXPECT_FALSE(StartWindowMov::mc);
  EXPECT_TRUE(errors.empty());
}

TEST_F(WaithallTest, TheMinitournamentRoomAndTheOtherScreensAskForTheirOwnWindows) {
  HallMessage({Room(1, "DEFAULT", 2), Room(3, "MINI", 10)}, 3);
  EXPECT_EQ(Waithall::RequiredWindow(), Waithall::Window::Minitournament);
  HallMessage(StandInRooms(), 0);
  Sys::screen = Waithall::SCREEN_TOURNAMENT;
  EXPECT_EQ(Waithall::RequiredWindow(), Waithall::Window::Tournament);
  Sys::screen = Waithall::SCREEN_WAIT;
  Sys::tag_wrongq = rt::Value::MakeRecord({{"QID", "5"}});
  EXPECT_EQ(Waithall::RequiredWindow(), Waithall::Window::WrongQuestion);
  Sys::codegamecode = "ABCD";
  EXPECT_EQ(Waithall::RequiredWindow(), Waithall::Window::FriendlyGame);
  Sys::codegamecode.clear();
  Sys::tag_wrongq = rt::Value();
  // A window whose module was not there at the start draws nothing and replaces nothing.
  Waithall::Init();
  Sys::screen = Waithall::SCREEN_TOURNAMENT;
  DrawHall();
  EXPECT_FALSE(StartWindowMov::mc);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace velmora
