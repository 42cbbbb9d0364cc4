/*
 * Drives the hall's start window and its waiting window from incoming room messages to the
 * commands they send. A test sets the player and the shared Sys values, passes rooms through
 * HallMessage and lets DrawHall open the window; once it is open, a further message is followed by
 * DoDrawScreen or DrawHall before the result is read. Taps land in the caught commands, and the
 * test plays the server by calling a command's onresult itself. Countdowns and retries depend on
 * the loop's time, so the order and length of the Run calls are part of what is checked.
 */
#include <pugixml.hpp>

#include <cmath>
#include <utility>

#include "HallFixture.h"

#include "syscode/api/ResultApi.h"
#include "syscode/link/ResultCode.h"

namespace velmora {
namespace {

using syscode::Sys;

// Adds to the hall fixture the steps these tests share: opening the window, reading its room
// buttons and listing the commands sent.
class StartWindowTest : public HallFixture {
 protected:
  // The message must come before the drawing, which decides from it what to open. The check is an
  // EXPECT because gtest's ASSERT macros need a void function. The returned pointer also keeps the
  // window alive for the test after StartWindowMov::mc has been cleared.
  std::shared_ptr<StartWindowMov> Open(const std::vector<rt::Value>& rooms) {
    HallMessage(rooms);
    DrawHall();
    EXPECT_TRUE(StartWindowMov::mc);
    return StartWindowMov::mc;
  }
  /// The rooms on the buttons, by caption, as shown.
  static std::vector<std::string> Buttons(const StartWindowMov& window) {
    // Missing and hidden buttons are skipped, so an index in the result equals a button number
    // less one only while no earlier button is hidden.
    std::vector<std::string> shown;
    for (int n = 1; n <= StartWindowMov::ROOM_BUTTONS; ++n) {
      auto button = Find(window, "STARTMENU.BTN" + std::to_string(n));
      if (!button || !button->Visible()) continue;
      std::string caption = LabelText(button->ChildByName("CAPTION"));
      shown.push_back(caption);
    }
    return shown;
  }
  std::vector<std::string> Commands() const {
    std::vector<std::string> names;
    // The blank is added even when there are no attributes, which is why a bare command reads
    // "EXITROOM " in the expectations.
    for (const Sent& s : sent) names.push_back(s.command + " " + s.attributes);
    return names;
  }
};

TEST_F(StartWindowTest, BeginnersSeeTheNormalAndFriendlyRoomsWithTheVeteransAdvice) {
  Player(9);
  Sys::features_enabled = "SEPROOMS";
  // Of the three rooms sent, only the DEFAULT one gets a button at level 9. The friendly entry is
  // not in the message at all; the window adds it.
  auto window = Open({Room(1, "DEFAULT", 2), Room(2, "LONG", 2), Room(3, "MINI", 10, "300")});
  EXPECT_EQ(Buttons(*window), (std::vector<std::string>{"Partie classique", "Entre amis"}));
  auto normal = Find(*window, "STARTMENU.BTN1");
  EXPECT_EQ(Find(*normal, "BG")->CurrentLabel(), "RED");
  EXPECT_EQ(LabelText(Find(*normal, "STAMP")->ChildByName("NUM")), "-15");
  EXPECT_TRUE(window->ChildByName("NPCS")->Visible());
  EXPECT_FALSE(window->ChildByName("USERDATA")->Visible());
  EXPECT_FALSE(window->ChildByName("VUZO_DAILY_RESET_ONE")->Visible());
  // The veteran's second sentence follows the lines of the first, however many, on a whole unit.
  auto first = Find(*window, "NPCS.TXT1"), second = Find(*window, "NPCS.TXT2");
  auto lines = uibase::LabelField(first);
  ASSERT_TRUE(lines && second);
  ASSERT_GE(lines->NumLines(), 2) << "a first sentence that wraps";
  // The second text must start within one line height below the first and on a whole unit. If the
  // first ended at 61.3, for example, 62 would pass, while 61 would overlap and 61.3 would not be
  // whole.
  const double below = first->Y() + lines->TextHeight();
  EXPECT_GE(second->Y(), below) << "clear of the first's last line";
  EXPECT_LT(second->Y(), below + lines->GetLineMetrics(0).height) << "with no empty line between";
  EXPECT_EQ(second->Y(), std::round(second->Y()));
  SavePicture("hall-start-beginner");
}

TEST_F(StartWindowTest, FromLevelTenEveryRoomIsListedByTypeAndATournamentLeadsFromLevelEleven) {
  Sys::features_enabled = "SEPROOMS";
  // The message has MINI before LONG, yet LONG is expected first: the buttons follow the room
  // types, not the order of arrival.
  auto window = Open({Room(1, "DEFAULT", 2), Room(3, "MINI", 10, "300"), Room(2, "LONG", 2)});
  EXPECT_EQ(Buttons(*window),
            (std::vector<std::string>{"Partie classique", "Règles longues", "Mini-tournoi", "Entre amis"}));
  EXPECT_TRUE(window->ChildByName("USERDATA")->Visible());
  // The room was sent with 300 seconds, hence 05:00. Up to two seconds may have been counted off
  // by the time the label is read.
  const std::string left = LabelText(Find(*window, "STARTMENU.BTN3.REMAINING"));
  // Two seconds of play after the message, the window having opened and ticked meanwhile.
  EXPECT_TRUE(left == "05:00" || left == "04:59" || left == "04:58") << left << ", counting down from the message";

  Player(11);
  // With REMAINING at 2 the tournament takes the first button. With 1, further down, the classic
  // room is in front again.
  Sys::tag_tournament = rt::Value::MakeList(
      {rt::Value::MakeRecord({{"ID", "9"}, {"TITLE", "Coupe d’hiver"}, {"REMAINING", "2"}, {"JOINED", "0"}})});
  HallMessage({Room(1, "DEFAULT", 2), Room(3, "MINI", 10, "300"), Room(2, "LONG", 2)});
  // The window is already open, so the new message is drawn on it directly.
  window->DoDrawScreen();
  EXPECT_EQ(Buttons(*window).front(), "Coupe d’hiver");
  Sys::tag_tournament = rt::Value::MakeList(
      {rt::Value::MakeRecord({{"ID", "9"}, {"TITLE", "Coupe d’hiver"}, {"REMAINING", "1"}, {"JOINED", "0"}})});
  HallMessage({Room(1, "DEFAULT", 2), Room(2, "LONG", 2)});
  window->DoDrawScreen();
  EXPECT_EQ(Buttons(*window).front(), "Partie classique");
  // Seven rooms give six buttons.
  std::vector<rt::Value> many;
  // Each room gets a type of its own, DEFAULT and then R2 to R7, so that the cut from seven to six
  // comes from the limit and not from rooms sharing a type.
  for (int id = 1; id <= 7; ++id) many.push_back(Room(id, id == 1 ? "DEFAULT" : "R" + std::to_string(id), 2));
  HallMessage(many);
  window->DoDrawScreen();
  EXPECT_EQ(window->ListedRooms().size(), 6u);
}

TEST_F(StartWindowTest, ATapOnARoomSendsOneEnterRoomAndTheFriendListGoesOutUntilItSucceeded) {
  // Only entries with flag 1 belong in the FRIENDS attribute, so 8 with flag 3 is left out. The
  // quote in the last id checks the escaping: it has to arrive as &quot; or it would end the
  // attribute early.
  syscode::Friends::all = rt::Value::MakeList({rt::Value::MakeRecord({{"id", "7"}, {"flag", 1}}),
                                               rt::Value::MakeRecord({{"id", "8"}, {"flag", 3}}),
                                               rt::Value::MakeRecord({{"id", "9\"x"}, {"flag", 1}})});
  auto window = Open(StandInRooms());
  TapObject(*Find(*window, "STARTMENU.BTN2.ICON"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Commands()[0], "ENTERROOM ROOM=\"2\" FRIENDS=\"7,9&quot;x\"");
  // Any code other than success or suspension will do here. The message expected below shows 24,
  // which is RESULT_SUSPENDED plus one, and the empty node stands for an answer without content.
  sent[0].onresult(syscode::RESULT_SUSPENDED + 1, pugi::xml_node());
  Run(SETTLE_MS);
  EXPECT_FALSE(StartWindowMov::friendlist_sent_to_gs) << "a failure keeps the list for the next try";
  ASSERT_TRUE(syscode::WinMgr::currentwindow);
  EXPECT_EQ(Text(*syscode::WinMgr::currentwindow->mc, "MESSAGE"),
            "Le château n’a pas pu donner suite à ta demande (code 24). Réessaie dans un instant.");
  syscode::WinMgr::CloseWindow(syscode::WinMgr::currentwindow->mc.get());
  Run(SETTLE_MS);
  TapObject(*Find(*window, "STARTMENU.BTN1.BG"));
  ASSERT_EQ(sent.size(), 2u);
  // Result 0 is the success that marks the friend list as delivered, so the third command carries
  // the room alone.
  sent[1].onresult(0, pugi::xml_node());
  syscode::WinMgr::HideLoadWait();  // as the waiting window does when it opens
  TapObject(*Find(*window, "STARTMENU.BTN1.BG"));
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(Commands()[2], "ENTERROOM ROOM=\"1\"");
}

TEST_F(StartWindowTest, LockedRoomsAndRoomsOfAJoinedTournamentTakeNoTaps) {
  Player(0);
  auto window = Open(StandInRooms());
  EXPECT_TRUE(Find(*window, "STARTMENU.BTN2.ICON.LOCKED")->Visible() == false) << "level 0 lists no long room";
  Player(10);
  Sys::tag_tournament = rt::Value::MakeList(
      {rt::Value::MakeRecord({{"ID", "9"}, {"TITLE", "Coupe"}, {"REMAINING", "599"}, {"JOINED", "1"}})});
  HallMessage({Room(1, "DEFAULT", 2), Room(3, "MINI", 10, "300"), Room(4, "MINI2", 10, "300")});
  // Set after the message and before the redraw, so that the drawing finds the room closed.
  Waithall::fixgamerooms[2].Set("CLOSED", "1");
  window->DoDrawScreen();
  EXPECT_TRUE(window->tournament_disabled_others);
  EXPECT_TRUE(Find(*window, "STARTMENU.BTN3.ICON.LOCKED")->Visible());
  EXPECT_FALSE(Find(*window, "STARTMENU.BTN3.REMAINING")->Visible());
  // Every listed room is tapped, not just the locked one, since the joined tournament has to block
  // the others too.
  for (int n = 1; n <= 3; ++n) TapObject(*Find(*window, "STARTMENU.BTN" + std::to_string(n) + ".BG"));
  EXPECT_TRUE(sent.empty());
}

// An answer that was lost or refused on the same connection left the player on the hall for
// good: the way back is asked for again while the hall stays, until the village comes.
TEST_F(StartWindowTest, TheWayBackToTheVillageIsAskedForAgainWhileTheHallStays) {
  // The request for the village is tied to the connection's id, so the test gives it a known one.
  syscode::Comm::connid = "first";
  auto window = Open(StandInRooms());
  TapObject(*window->ChildByName("BTNCLOSE"));
  Run(SETTLE_MS);
  ASSERT_EQ(sent.size(), 1u);
  // Together with the settling time before it, this ends one SETTLE_MS short of the time-out. The
  // next Run goes past it by SETTLE_MS and 100 ms, which must bring exactly one repeat.
  Run(StartWindowMov::VILLAGE_RETRY_MS - 2 * SETTLE_MS);
  EXPECT_EQ(sent.size(), 1u) << "not before the time-out";
  Run(2 * SETTLE_MS + 100);
  EXPECT_EQ(Commands(), (std::vector<std::string>(2, "CHANGEWAITHALL WH=\"VILLAGE\"")));
  EXPECT_FALSE(StartWindowMov::mc);
  // Hiding ends the retries: three more time-outs pass without a third command.
  StartWindowMov::Hide();  // the village's screen hides the hall
  Run(3 * StartWindowMov::VILLAGE_RETRY_MS);
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(StartWindowTest, TheCloseButtonGoesBackToTheVillageOnceAndTheHallDoesNotReopenIt) {
  syscode::Comm::connid = "first";
  auto window = Open(StandInRooms());
  TapObject(*window->ChildByName("BTNCLOSE"));
  Run(SETTLE_MS);
  EXPECT_FALSE(StartWindowMov::mc);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"CHANGEWAITHALL WH=\"VILLAGE\""}));
  // On the same connection a new message neither reopens the window nor repeats the request before
  // its time-out.
  HallMessage(StandInRooms());
  DrawHall();
  EXPECT_FALSE(StartWindowMov::mc) << "messages before the village screen leave it closed";
  EXPECT_EQ(sent.size(), 1u);
  // The connection was lost before the village came, and the client logged in again to the hall:
  // the way to the village is asked for once more, once on that connection.
  syscode::Comm::connid = "second";
  // Two messages arrive on the new connection, but only the first may send the request. The total
  // is two, one for each connection.
  for (int message = 0; message < 2; ++message) {
    HallMessage(StandInRooms());
    DrawHall();
  }
  EXPECT_FALSE(StartWindowMov::mc);
  EXPECT_EQ(Commands(), (std::vector<std::string>(2, "CHANGEWAITHALL WH=\"VILLAGE\"")));
  // Hide also lifts the block on reopening, so the next drawing shows the window again and sends
  // nothing.
  StartWindowMov::Hide();
  DrawHall();
  EXPECT_TRUE(StartWindowMov::mc);
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(StartWindowTest, TheWeeklyCountdownCountsFromWhenTheServerToldItAndStopsAtZero) {
  // 86400 + 3600 + 60 + 1 seconds.
  Sys::rlresetremaining = 90061;  // 1 day, 1 h, 1 min, 1 s
  Sys::rlresettimeref = syscode::SysHost::Current().NowMs();
  Run(30000);  // the value is half a minute old when the window opens
  auto window = Open(StandInRooms());
  auto panel = std::dynamic_pointer_cast<rt::Container>(window->ChildByName("VUZO_DAILY_RESET_ONE"));
  ASSERT_TRUE(panel->Visible());
  EXPECT_EQ(LabelText(panel->ChildByName("DAILYRESETDAY")), "1");
  // 90061 s less the 32 s since the value came: the day and 1:00:29, give or take the opening.
  const std::string time = LabelText(panel->ChildByName("DAILYTIME"));
  EXPECT_TRUE(time == "1:00:28" || time == "1:00:29" || time == "1:00:30") << time;
  // Moves the window's own copy of the reference time, not the one in Sys. The elapsed time then
  // exceeds the 90061 s by far, and both labels must stop at zero instead of going negative.
  window->rlresettimeref -= 2 * 90061 * 1000LL;  // long past the reset
  Run(1000);
  EXPECT_EQ(LabelText(panel->ChildByName("DAILYTIME")), "0:00:00");
  EXPECT_EQ(LabelText(panel->ChildByName("DAILYRESETDAY")), "0");
  syscode::Sys::mydata.league = 0;
  HallMessage(StandInRooms());
  window->DoDrawScreen();
  EXPECT_FALSE(panel->Visible()) << "league 0 has no weekly ranking";
}

// The weekly answer comes from the notification queries, which may answer after the window has
// opened: the panel waits for it instead of showing a countdown at zero, and then counts from
// when the answer came; a later answer replaces the earlier one.
TEST_F(StartWindowTest, TheWeeklyCountdownWaitsForTheServersAnswerAndTakesTheLatest) {
  // Zero in both values stands for an answer that has not come yet, which is different from a
  // countdown that has run out.
  Sys::rlresetremaining = 0;
  Sys::rlresettimeref = 0;
  auto window = Open(StandInRooms());
  auto panel = std::dynamic_pointer_cast<rt::Container>(window->ChildByName("VUZO_DAILY_RESET_ONE"));
  EXPECT_FALSE(panel->Visible()) << "no time to the reset is known yet";
  Run(5000);
  // That is 266400 s. Ten seconds later 266390 s are left, 3 days and 7190 s, so the time reads
  // 1:59:50, or 1:59:51 if the last tick came a little earlier.
  Sys::rlresetremaining = 3 * 86400 + 7200;  // the answer: 3 days and 2 h
  Sys::rlresettimeref = syscode::SysHost::Current().NowMs();
  // Nothing redraws the window here: it has to notice the answer by itself while time passes.
  Run(10000);
  ASSERT_TRUE(panel->Visible());
  EXPECT_EQ(LabelText(panel->ChildByName("DAILYRESETDAY")), "3");
  const std::string time = LabelText(panel->ChildByName("DAILYTIME"));
  EXPECT_TRUE(time == "1:59:50" || time == "1:59:51") << time << ", counted from the answer";
  // The window is still counting down from the first answer. It must drop that and go on from 59
  // s.
  Sys::rlresetremaining = 59;  // a newer answer
  Sys::rlresettimeref = syscode::SysHost::Current().NowMs();
  Run(1000);
  EXPECT_EQ(LabelText(panel->ChildByName("DAILYRESETDAY")), "0");
  const std::string later = LabelText(panel->ChildByName("DAILYTIME"));
  EXPECT_TRUE(later == "0:00:58" || later == "0:00:59") << later;
}

TEST_F(StartWindowTest, ThePanelsShowProgressStockEnergyAndTheRunsOfTheLastPlaces) {
  syscode::MyData& d = Sys::mydata;
  // Three places are fewer than the ten slots, so the row has to be padded. They end up in the
  // last three slots, 7 to 9, in this order.
  d.lastplaces = {1, 1, 2};
  // Seconds until the next energy point, counted from d.time. With d.time set 5 s back further
  // down, 60 s remain and the label reads 01:00.
  d.energynextupdate = 65;
  d.uls[10] = "0";  // booster 2 locked
  auto window = Open(StandInRooms());
  // The result module hands over the last match's gain once.
  struct LastResult : syscode::ResultApi {
    double gain = 0;
    void TakeMessage(const rt::Value&) override {}
    void TakeMiniTournament(const rt::Value&) override {}
    // Returns the gain and leaves zero behind, so a second drawing finds nothing to hold back.
    double TakeLastXpChange() override { return std::exchange(gain, 0); }
    MiniTournamentResult LastMiniTournament() const override { return {}; }
  } result;
  syscode::ResultApi::Provide(&result);
  syscode::Modules::SetModuleData("gameover", "assets/modules/gameover");
  syscode::Modules::SetModuleSwf("gameover", rt::Make<rt::Clip>());
  // The progress is 500 of 1000. Holding back 200 leaves 300, a bar of 0.3, and the next drawing
  // shows the full 0.5.
  result.gain = 200;
  window->DrawMyData();
  EXPECT_DOUBLE_EQ(Find(*window, "USERDATA.XPBAR.STRIP")->ScaleX(), 0.3) << "the last match's gain is held back";
  // Time alone must not release the gain; it takes another drawing.
  Run(3000);
  EXPECT_DOUBLE_EQ(Find(*window, "USERDATA.XPBAR.STRIP")->ScaleX(), 0.3) << "until the next drawing";
  window->DrawMyData();
  EXPECT_DOUBLE_EQ(Find(*window, "USERDATA.XPBAR.STRIP")->ScaleX(), 0.5) << "which shows the whole progress";
  // 500 less 600 would be below zero, so this gain is not subtracted and the bar stays at 0.5.
  result.gain = 600;
  window->DrawMyData();
  // The result object lives on this test's stack, so it is withdrawn before the test ends.
  // Otherwise the static provider would keep a dangling pointer.
  syscode::ResultApi::Provide(nullptr);
  EXPECT_DOUBLE_EQ(Find(*window, "USERDATA.XPBAR.STRIP")->ScaleX(), 0.5) << "a gain beyond the progress is not held";
  EXPECT_EQ(LabelText(Find(*window, "USERDATA.USERNAME")), "500 / 1 000 XP");
  EXPECT_EQ(Find(*window, "INVENTORY.BOOSTER2.ICONSET")->CurrentLabel(), "LOCK");
  EXPECT_EQ(Find(*window, "INVENTORY.BOOSTER1.ICONSET")->CurrentLabel(), "SELHALF");
  EXPECT_EQ(LabelText(Find(*window, "INVENTORY.BOOSTER1.VALUEMC.VALUE")), "3");
  d.time = syscode::SysHost::Current().NowMs() - 5000;
  window->DrawEnergy();
  EXPECT_EQ(LabelText(Find(*window, "ENERGY_DATA.ENERGY.TIME")), "01:00");
  EXPECT_EQ(LabelText(Find(*window, "ENERGY_DATA.ENERGY.PERCENT")), "60 / 75");
  ASSERT_EQ(d.lastplaces.size(), 10u) << "padded on the record itself";
  auto slot = [&](int i) { return Find(*window, "LASTPLACES.S" + std::to_string(i)); };
  // The slots are numbered downwards, so the leftmost shows 10. Slot 6 is the last of the seven
  // padded ones and has no coin.
  EXPECT_EQ(LabelText(slot(0)->ChildByName("NUM")), "10");
  EXPECT_FALSE(slot(6)->ChildByName("COIN")->Visible());
  // The places 1, 1, 2 start both runs in slot 7. The winning run covers slots 7 and 8 and ends
  // before the 2, while the run without a loss goes on to slot 9.
  EXPECT_TRUE(slot(7)->ChildByName("STARTWONMC")->Visible());
  EXPECT_TRUE(slot(7)->ChildByName("STARTNOLOSSMC")->Visible());
  EXPECT_TRUE(slot(8)->ChildByName("WON")->Visible());
  EXPECT_TRUE(slot(8)->ChildByName("NOLOSS")->Visible());
  EXPECT_FALSE(slot(9)->ChildByName("WON")->Visible());
  EXPECT_TRUE(slot(9)->ChildByName("NOLOSS")->Visible());
  EXPECT_EQ(slot(9)->CurrentLabel(), "PLACE2");
  SavePicture("hall-start");
  // Two minutes are more than the remaining 60 s, so the time must hold at 00:00.
  Run(120000);
  EXPECT_EQ(LabelText(Find(*window, "ENERGY_DATA.ENERGY.TIME")), "00:00");
  // Slots 7 to 9 still carry marks from the first drawing, and this one has to hide them all. The
  // two first places at the end get none either.
  d.lastplaces = {3, 1, 1};
  window->DrawLastPlaces();
  for (int i = 0; i < StartWindowMov::LAST_PLACES; ++i)
    for (const char* mark : {"STARTWONMC", "WON", "STARTNOLOSSMC", "NOLOSS"})
      EXPECT_FALSE(slot(i)->ChildByName(mark)->Visible()) << i << mark;
}

TEST_F(StartWindowTest, TheWaitingWindowShowsATipAndItsCancelAsksToLeaveEachTime) {
  // The second argument makes the same message open the waiting window instead of the start
  // window.
  HallMessage(StandInRooms(), 1);
  DrawHall();
  ASSERT_TRUE(WaitingGameMov::mc);
  auto window = WaitingGameMov::mc;
  // rfind with position 0 can match only at the start, so this checks the prefix.
  EXPECT_EQ(window->tipid.rfind(WaitingGameMov::TIP_PREFIX, 0), 0u);
  EXPECT_EQ(LabelText(window->ChildByName("LABEL")).find("(\""), std::string::npos) << "a tip in French";
  EXPECT_EQ(music.back(), "play passive_player");
  SavePicture("hall-waiting");
  TapObject(*window->ChildByName("BTNCANCEL"));
  // The second tap must send again: cancelling does not lock the button, and the window stays
  // until the hall decides.
  TapObject(*window->ChildByName("BTNCANCEL"));
  EXPECT_EQ(Commands(), (std::vector<std::string>{"EXITROOM ", "EXITROOM "}));
  EXPECT_EQ(music.back(), "stop passive_player");
  EXPECT_TRUE(WaitingGameMov::mc) << "it waits for the hall's decision";
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST_F(StartWindowTest, ASuspensionIsToldWithItsTimeAndAShutdownReplacesTheRoomsWhileItLasts) {
  auto window = Open(StandInRooms());
  TapObject(*Find(*window, "STARTMENU.BTN1.BG"));
  ASSERT_EQ(sent.size(), 1u);
  pugi::xml_document answer;
  // 3600 seconds must appear as 01:00:00, and reason 2 picks the text about abandoned games. The
  // node passed on below is only a handle into this document, which therefore has to outlive the
  // call.
  answer.load_string("<R><SUSPENDED REASON=\"2\" EXPIRE=\"3600\"/></R>");
  sent[0].onresult(syscode::RESULT_SUSPENDED, answer.child("R"));
  Run(SETTLE_MS);
  ASSERT_TRUE(syscode::WinMgr::currentwindow);
  const std::string text = Text(*syscode::WinMgr::currentwindow->mc, "MESSAGE");
  EXPECT_NE(text.find("abandonné"), std::string::npos) << text;
  EXPECT_NE(text.find("01:00:00"), std::string::npos) << text;
  syscode::WinMgr::CloseWindow(syscode::WinMgr::currentwindow->mc.get());
  Run(SETTLE_MS);

  Sys::tag_shutdown = rt::Value::MakeRecord({{"REMAINING", "300000"}});
  // A little over a second, enough for the window to notice the shutdown on its own, with no
  // message or redraw.
  Run(1100);
  EXPECT_FALSE(window->ChildByName("STARTMENU")->Visible());
  EXPECT_TRUE(window->ChildByName("SHUTDOWN")->Visible());
  SavePicture("hall-start-shutdown");
  // An empty value means no shutdown, and the rooms must come back in the same way.
  Sys::tag_shutdown = rt::Value();  // the next state tag came without one
  Run(1100);
  EXPECT_TRUE(window->ChildByName("STARTMENU")->Visible());
  EXPECT_FALSE(window->ChildByName("SHUTDOWN")->Visible());
}

}  // namespace
}  // namespace velmora
