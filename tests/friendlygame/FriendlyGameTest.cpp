// The friendly-match window over its art and French wording: the create page's seats and cost,
// what the creation sends, the waiting room's pages and system lines drawn from the player's
// room, the chat that shows only its own channel, the room list's refusal, and the code page.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "../syscode/comm/CommandTaker.h"
#include "../uibase/UiFixture.h"
#include "friendlygame/FriendlyGame.h"
#include "runtime/text/TextField.h"
#include "syscode/chat/VuzoChatMessageBuffer.h"
#include "syscode/friends/Friends.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/state/Sys.h"
#include "uibase/widgets/HeaderTabs.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/WidgetText.h"

namespace friendlygame {
namespace {

using syscode::Sys;

// One command as the window sent it. The callback is kept, so a test chooses when the answer comes
// and with which result; 0 stands for success.
struct Sent {
  std::string command;
  std::string attributes;
  syscode::CommResult onresult;
};

// Fixture that stands in for the server: taker_ catches each command into sent, and Room feeds the
// window the room the server would describe. Much of the window's state is static, so the
// destructor clears it for the next test.
class FriendlyGameTest : public uibase::UiFixture {
 protected:
  FriendlyGameTest()
      : taker_([this](const std::string& c, const std::string& a, syscode::CommResult r) {
          sent.push_back({c, a, std::move(r)});
        }) {
    FriendlyGame::Register();
    library.LoadFile(ModuleFile("friendlygame"));
    syscode::ClassSpace::Install(&library, &loader);
    syscode::Modules::SetModuleData("friendlygame", "friendlygame");
    syscode::Modules::SetModuleSwf("friendlygame", library.CreateRoot("friendlygame"));
    LoadTexts({"windows", "hall", "chat", "lobby", "clan", "friendlygame"});
    // Player 1 is the one playing, so a place in a room tag that begins with "1," is the window's
    // own player.
    Sys::mydata.id = 1;
    Sys::mydata.name = "Amélie";
    Sys::mydata.xplevel = 25;
    Sys::screen = "WAIT";
    // Ten subjects with ids 1 to 10, the ids that the subject lists below are made of.
    for (int id = 1; id <= 10; ++id) Sys::questioncats.push_back({static_cast<double>(id), "Thème"});
    syscode::Friends::all =
        rt::Value::MakeList({rt::Value::MakeRecord({{"id", "7"}, {"name", "Jeanne"}, {"flag", 1.0}}),
                             rt::Value::MakeRecord({{"id", "8"}, {"name", "Paul"}, {"flag", 1.0}})});
  }
  ~FriendlyGameTest() override {
    if (FriendlyGame::mc) syscode::WinMgr::CloseWindow(FriendlyGame::mc.get());
    Run(1000);
    Sys::tag_activeseproom = rt::Value();
    Sys::questioncats.clear();
    Sys::codereg = Sys::codeclan = false;
    Sys::codegamecode.clear();
    FriendlyGame::lobby_share_msg.clear();
    FriendlyGame::code_shared = false;
    syscode::Friends::all = rt::Value::MakeList();
    Sys::mydata = syscode::MyData{};
    syscode::ClassSpace::Install(nullptr, nullptr);
  }
  // Without a page the window opens on the create page; "2" leads to the room list and "3" to the
  // code page.
  std::shared_ptr<FriendlyGame> Open(const char* page = "") {
    auto properties = std::make_shared<syscode::WinProperties>();
    if (*page) properties->values.Set("page", page);
    syscode::WinMgr::OpenWindow(FriendlyGame::SYMBOL, properties);
    Run(1000);
    return FriendlyGame::mc;
  }
  /// The player's room as the server tells it, and the end of that message.
  void Room(const rt::Value& room) {
    // The tag is stored first, because the check and the event that follow make the window read
    // it. An empty value means the player is in no room any more.
    Sys::tag_activeseproom = room;
    FriendlyGame::CheckSeproomWaiting(true);
    syscode::Imitation::DispatchGlobalEvent(Sys::TAGSPROCESSED);
    Run(100);
  }
  // A room made by player 1, whose fields the extra ones add to or replace. Each place pairs an id
  // with a state: "7,4" is player 7 not yet ready, "7,1" the same player ready. Id -1 is a robot,
  // -2 a place kept for a code and 0 a place for anybody.
  static rt::Value RoomTag(std::initializer_list<std::pair<std::string, rt::Value>> extra) {
    rt::Value tag = rt::Value::MakeRecord({{"ID", "5001"}, {"P1", "1,1"}, {"PN1", "Amélie"}, {"RULES", "1"}});
    for (const auto& [k, v] : extra) tag.Set(k, v);
    return tag;
  }
  // A missing label reads as empty text, so an empty result does not prove that the label is
  // there.
  std::string Text(const char* name) const {
    auto field = uibase::LabelIn(*FriendlyGame::mc, name);
    return field ? field->Text() : "";
  }
  // Searches from the newest command back. The result points into sent, so it is good only until
  // another command is recorded or the list is cleared; look it up again after that.
  const Sent* Last(const std::string& command) const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->command == command) return &*it;
    return nullptr;
  }
  // Gives null when the child is missing or is no VuzoButton; the window itself must be open.
  uibase::VuzoButton* Button(const char* name) const {
    return dynamic_cast<uibase::VuzoButton*>(FriendlyGame::mc->ChildByName(name).get());
  }

  // Declared before taker_, whose callback appends to it, so it is built earlier and destroyed
  // later.
  std::vector<Sent> sent;

 private:
  syscode::CommandTaker taker_;
};

TEST_F(FriendlyGameTest, TheSeatsCostThreeEachButACodePlaceAndTheCreationSendsTheChoices) {
  auto w = Open();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->Page(), FriendlyGame::FRAME_CREATE);
  EXPECT_FALSE(Button("BTNCREATE")->btnenabled) << "both seats must be chosen first";
  // Choices fill the seats in order. The code place adds nothing to the cost and the friend adds
  // 3, so the total goes from 0 to 3.
  w->SelectUser(Choice{"-2", "Code", "", "", "", false});
  EXPECT_EQ(FriendlyGame::cost, 0);
  w->SelectUser(Choice{"7", "Jeanne", "", "", "", false});
  EXPECT_EQ(FriendlyGame::cost, 3);
  w->SelectUser(Choice{"-1", "Robot", "", "", "", false});
  // Index 1 is the second seat, which must still hold Jeanne after the robot is chosen.
  EXPECT_FALSE(w->user_selected[1]->id == "-1") << "a third choice finds no free seat";
  EXPECT_TRUE(Button("BTNCREATE")->btnenabled);
  auto seat = std::dynamic_pointer_cast<rt::Container>(w->ChildByName("OPP2"));
  EXPECT_EQ(uibase::LabelIn(*seat, "NAME")->Text(), "Jeanne");

  // Set directly instead of through taps; they come back below as RULES and QCATS.
  w->user_gametype = FriendlyGame::RULES_LONG;
  w->subjects = "3,4";
  TapObject(*w->ChildByName("BTNCREATE"));
  Run(100);
  // Guards the index below, which reaches back two places from the end.
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[sent.size() - 2].command, "EXITROOM") << "a creation leaves the room the player is in first";
  const Sent* add = Last("ADDSEPROOM");
  ASSERT_TRUE(add);
  // OPP1 and OPP2 follow the order of choosing. The announcement has a no-break space before its
  // exclamation mark, so an ordinary space would not match.
  EXPECT_EQ(add->attributes,
            "OPP1=\"-2\" OPP2=\"7\" NAME1=\"Code\" NAME2=\"Jeanne\" RULES=\"1\" QCATS=\"3,4\" "
            "CHATMSG=\"Amélie a lancé une partie entre amis\u00a0!\"");
}

TEST_F(FriendlyGameTest, TheSelectAllBoxIsCaptionedAndTickedWhileEverySubjectIsChosen) {
  auto w = Open();
  ASSERT_TRUE(w);
  auto all = std::dynamic_pointer_cast<rt::Container>(w->ChildByName("CBALL"));
  ASSERT_TRUE(all);
  auto caption = uibase::LabelIn(*all, "TXTALL");
  ASSERT_TRUE(caption) << "the caption belongs to the box";
  EXPECT_EQ(caption->Text(), "Tous les thèmes");
  auto box = std::dynamic_pointer_cast<rt::Container>(all->ChildByName("BOX"));
  ASSERT_TRUE(box);
  auto tick = box->ChildByName("CHECK");
  ASSERT_TRUE(tick);
  EXPECT_TRUE(tick->Visible()) << "no subject left out means all of them";

  // With everything ticked, the box clears the whole choice; that is why the tap on subject 3 then
  // leaves "3" alone and not the nine others.
  TapObject(*all);
  Run(100);
  EXPECT_FALSE(tick->Visible());
  TapObject(*w->ChildByName("SUBJECT3"));
  Run(100);
  EXPECT_EQ(w->subjects, "3");
  EXPECT_FALSE(tick->Visible());
  TapObject(*all);
  Run(100);
  // From a partial choice the box selects everything, and the list names each id in order.
  EXPECT_EQ(w->subjects, "1,2,3,4,5,6,7,8,9,10");
  EXPECT_TRUE(tick->Visible());
}

TEST_F(FriendlyGameTest, OnlyTheFirstRoomOfARunIsAnnouncedInTheLobby) {
  auto w = Open();
  ASSERT_TRUE(w);
  for (int i = 0; i < 2; ++i) {
    // The seats are chosen in the first round only. The second creation works because the choices
    // outlive the room, and one robot may fill both seats.
    if (i == 0) {
      w->SelectUser(Choice{"-1", "Robot", "", "", "", false});
      w->SelectUser(Choice{"-1", "Robot", "", "", "", false});
    }
    TapObject(*w->ChildByName("BTNCREATE"));
    Run(100);
    // The room is made, then left: the create page is back with the same choices.
    if (const Sent* add = Last("ADDSEPROOM")) add->onresult(0, pugi::xml_node());
    // The room appears and is gone again, which brings the create page back for the next round.
    Room(RoomTag({{"P2", "-1,1"}, {"P3", "-1,1"}, {"STARTDELAY", "0"}}));
    Room(rt::Value());
  }
  std::vector<std::string> adds;
  for (const Sent& s : sent)
    if (s.command == "ADDSEPROOM") adds.push_back(s.attributes);
  ASSERT_EQ(adds.size(), 2u);
  EXPECT_NE(adds[0].find("CHATMSG=\"Amélie a lancé"), std::string::npos);
  // The second creation still carries the attribute, but empty.
  EXPECT_NE(adds[1].find("CHATMSG=\"\""), std::string::npos);
}

TEST_F(FriendlyGameTest, TheWaitingRoomFollowsTheRoomAndMarksEachArrivalOnce) {
  auto w = Open();
  ASSERT_TRUE(w);
  // Right after the creation, the first page is the plain one until the room comes.
  sent.clear();
  w->SelectUser(Choice{"7", "Jeanne", "", "", "", false});
  w->SelectUser(Choice{"-2", "Code", "", "", "", false});
  TapObject(*w->ChildByName("BTNCREATE"));
  Run(100);
  // The creation has succeeded, but no room tag has come yet, so the plain page shows.
  Last("ADDSEPROOM")->onresult(0, pugi::xml_node());
  Run(100);
  EXPECT_EQ(w->CurrentLabel(), "NORMAL");

  // The friend has not confirmed and the code place is still open, so the game cannot start. The
  // name holds angle brackets to show that it is escaped in the chat lines.
  Room(RoomTag({{"P2", "7,4"}, {"PN2", "Je<an>ne"}, {"P3", "-2,0"}, {"CODE", "4821"}}));
  EXPECT_EQ(w->CurrentLabel(), "STARTING");
  EXPECT_NE(Text("INFO").find("4821"), std::string::npos) << "the creator is shown the room's code";
  EXPECT_FALSE(Button("BTNSTART")->btnenabled);
  // The window's two seats leave out its own player: here that is P1, so OPP2 shows the room's
  // third place.
  auto seat3 = std::dynamic_pointer_cast<rt::Container>(w->ChildByName("OPP2"));
  EXPECT_EQ(uibase::LabelIn(*seat3, "NAME")->Text(), "(Code\u00a0: 4821)");

  // Player 9 has taken the code place and both opponents are ready, which enables the start
  // button.
  Room(RoomTag({{"P2", "7,1"}, {"PN2", "Je<an>ne"}, {"P3", "9,1"}, {"PN3", "Paul"}, {"STARTDELAY", "0"}}));
  EXPECT_TRUE(Button("BTNSTART")->btnenabled);
  // The same room once more, as a redraw: it must add no further arrival lines.
  Room(RoomTag({{"P2", "7,1"}, {"PN2", "Je<an>ne"}, {"P3", "9,1"}, {"PN3", "Paul"}, {"STARTDELAY", "0"}}));
  int joined = 0;
  for (size_t i = 0; i < w->chatbuf->allmsg.size(); ++i) {
    const std::string& line = w->chatbuf->Line(i).message;
    if (line.find("est arrivé") != std::string::npos) ++joined;
    EXPECT_EQ(line.find("<an>"), std::string::npos) << "a name enters the line's markup escaped: " << line;
  }
  EXPECT_EQ(joined, 2) << "one line for each player who became ready, none for a redraw";

  Room(rt::Value());
  EXPECT_EQ(w->Page(), FriendlyGame::FRAME_CREATE) << "a room that has gone leads back to the create page";
}

// A player who came in by the code saw itself and the robot in the room, never the creator, and
// the chat of a first stay lost the lines of those already there.
TEST_F(FriendlyGameTest, AGuestOfTheRoomSeesItsCreatorAndTheOtherPlaceAndWhoIsThere) {
  auto w = Open();
  ASSERT_TRUE(w);
  // Here the player sits in the second place of a room opened by Paul, with a robot in the third.
  Room(
      RoomTag({{"P1", "9,1"}, {"PN1", "Paul"}, {"P2", "1,1"}, {"PN2", "Amélie"}, {"P3", "-1,1"}, {"STARTDELAY", "0"}}));
  FriendlyGame::ShowWaiting();  // as the room entered by its code turns the window
  Run(100);
  EXPECT_EQ(w->CurrentLabel(), "NORMAL");
  const auto name = [&](const char* seat) {
    return uibase::LabelIn(*std::dynamic_pointer_cast<rt::Container>(w->ChildByName(seat)), "NAME")->Text();
  };
  // The own place is skipped: from P2 the window shows P1 and P3, and from P3, further down, P1
  // and P2.
  EXPECT_EQ(name("OPP1"), "Paul");
  EXPECT_EQ(name("OPP2"), "(Robot)");
  std::vector<std::string> lines;
  for (size_t i = 0; i < w->chatbuf->allmsg.size(); ++i) lines.push_back(w->chatbuf->Line(i).message);
  // The whole chat is compared: one line for the creator, one for the player's own arrival, and
  // none for the robot.
  EXPECT_EQ(lines, (std::vector<std::string>{"Paul a ouvert la salle.", "Amélie est arrivé\u00a0!"}));

  // The guest in the last place sees the creator and the place before its own.
  Room(RoomTag({{"P1", "9,1"}, {"PN1", "Paul"}, {"P2", "7,1"}, {"PN2", "Jeanne"}, {"P3", "1,1"}, {"PN3", "Amélie"}}));
  EXPECT_EQ(name("OPP1"), "Paul");
  EXPECT_EQ(name("OPP2"), "Jeanne");
}

TEST_F(FriendlyGameTest, AnInvitationAsksToConfirmAndTheBackKeyCannotCloseThatPage) {
  auto w = Open();
  ASSERT_TRUE(w);
  Room(RoomTag(
      {{"P1", "9,1"}, {"PN1", "Paul"}, {"P2", "1,4"}, {"PN2", "Amélie"}, {"P3", "-1,1"}, {"UNCONFIRMED", "1"}}));
  // Even when asked for the create page, the window shows the confirmation while the invitation is
  // open.
  w->ShowCreate();
  EXPECT_EQ(w->CurrentLabel(), "CONFIRM");
  EXPECT_EQ(uibase::LabelIn(*std::dynamic_pointer_cast<rt::Container>(w->ChildByName("OPP1")), "NAME")->Text(), "Paul")
      << "the invited player sees who invites it";
  // An absent answer counts as true here, so only an explicit refusal to close passes.
  EXPECT_FALSE(w->CanClose().value_or(true));
  TapObject(*w->ChildByName("BTNYES"));
  Run(100);
  const Sent* change = Last("CHANGEWAITHALL");
  ASSERT_TRUE(change);
  EXPECT_EQ(change->attributes, "WH=\"GAME\"");
  // Success of the hall change is what leads on to the confirmation, so the test answers it and
  // then looks for the new command.
  change->onresult(0, pugi::xml_node());
  EXPECT_TRUE(Last("CONFIRMSEPROOM"));
}

// Closed over the waiting hall, the window once left the player on the bare map, where the back
// key only asked whether to quit the game.
TEST_F(FriendlyGameTest, ClosedOverTheHallItAsksForTheHallAgainAndOverTheVillageItDoesNot) {
  for (const std::string screen : {"WAIT", "VILLAGE"}) {
    Sys::screen = screen;
    auto w = Open();
    ASSERT_TRUE(w);
    // Drops what opening the window sent, so that only commands caused by closing are found.
    sent.clear();
    TapObject(*w->ChildByName("BTNCLOSE"));
    Run(1000);
    EXPECT_FALSE(FriendlyGame::mc) << screen;
    const Sent* change = Last("CHANGEWAITHALL");
    ASSERT_EQ(change != nullptr, screen == "WAIT") << screen;
    if (change) {
      EXPECT_EQ(change->attributes, "WH=\"GAME\"");
    }
  }
  Sys::screen = "WAIT";
  auto w = Open();
  ASSERT_TRUE(w);
  sent.clear();
  // The opposite default from the invitation test: here only an explicit yes passes.
  ASSERT_TRUE(w->CanClose().value_or(false)) << "the back key closes the create page";
  EXPECT_FALSE(Last("CHANGEWAITHALL")) << "not before the window has gone, which the hall would wait for";
  // CanClose only answers the question. The hall is asked for once the window has really closed,
  // which takes some loop time.
  syscode::WinMgr::CloseWindow(w.get());
  Run(1000);
  EXPECT_TRUE(Last("CHANGEWAITHALL"));
}

TEST_F(FriendlyGameTest, TheWaitingChatTakesOnlyItsChannelAndSendsNothingShort) {
  auto w = Open();
  ASSERT_TRUE(w);
  w->SelectUser(Choice{"7", "Jeanne", "", "", "", false});
  w->SelectUser(Choice{"0", "N’importe qui", "", "", "", false});
  TapObject(*w->ChildByName("BTNCREATE"));
  Run(100);
  Last("ADDSEPROOM")->onresult(0, pugi::xml_node());
  Room(RoomTag({{"P2", "7,1"}, {"PN2", "Jeanne"}, {"P3", "0,0"}}));
  ASSERT_EQ(w->CurrentLabel(), "STARTING");
  EXPECT_TRUE(Button("BTNSTARTBOT")->btnenabled) << "one ready opponent and a place for anybody: a robot may take it";
  EXPECT_FALSE(Button("BTNSTART")->btnenabled);
  // Three messages follow and only one may add a line. The second carries another channel, and the
  // third has the right channel but UID -1 and no name.
  const size_t before = w->chatbuf->allmsg.size();
  FriendlyGame::tagproc_CHATMSG(
      rt::Value::MakeRecord({{"PCH", "-2"}, {"UID", "7"}, {"NAME", "Jeanne"}, {"MSG", "Salut"}}));
  FriendlyGame::tagproc_CHATMSG(
      rt::Value::MakeRecord({{"PCH", "-3"}, {"UID", "7"}, {"NAME", "Jeanne"}, {"MSG", "Clan"}}));
  FriendlyGame::tagproc_CHATMSG(rt::Value::MakeRecord({{"PCH", "-2"}, {"UID", "-1"}, {"MSG", "Serveur"}}));
  EXPECT_EQ(w->chatbuf->allmsg.size(), before + 1);
  auto input = uibase::LabelIn(*w, "INPUT");
  ASSERT_TRUE(input);
  // Both texts are one character long. "a" stays one and is not sent, while "&" becomes "&amp;",
  // five characters, and passes.
  for (const char* text : {"a", "&"}) {
    sent.clear();
    syscode::Util::SetRTLEditText(*input, text);
    w->OnSendClick();
    EXPECT_EQ(Last("CHATMSG") != nullptr, std::string(text) == "&") << "counted once made safe: " << text;
  }
  EXPECT_EQ(Last("CHATMSG")->attributes, "MSG=\"&amp;\" PCH=\"-2\"");
}

TEST_F(FriendlyGameTest, ARefusedJoinStaysOnTheListAndSaysWhy) {
  auto w = Open("2");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->CurrentLabel(), "ROOMS");
  // Empties the list first, so the room added next is the one behind ROOM1.
  FriendlyGame::ClearRooms();
  FriendlyGame::AddRoom(RoomTag({{"P1", "9,1"}, {"PN1", "Paul"}, {"P2", "0,0"}, {"P3", "-1,1"}}));
  syscode::Imitation::DispatchGlobalEvent(syscode::VuzoChatMessageBuffer::GAMETAGSPROCESSED);
  Run(100);
  w->ShowRooms();
  auto list = std::dynamic_pointer_cast<rt::Container>(w->ChildByName("ROOMS"));
  ASSERT_TRUE(list);
  TapObject(*list->ChildByName("ROOM1"));
  Run(100);
  // The join button is visible once a room in the list has been tapped.
  ASSERT_TRUE(w->ChildByName("BTN_JOIN")->Visible());
  TapObject(*w->ChildByName("BTN_JOIN"));
  Run(100);
  const Sent* enter = Last("ENTERSEPROOM");
  ASSERT_TRUE(enter);
  EXPECT_EQ(enter->attributes, "ROOM=\"5001\"");
  // Any result but 0 would be a refusal of some kind; this one must keep the list open and show
  // its own wording.
  enter->onresult(8, pugi::xml_node());
  EXPECT_EQ(w->CurrentLabel(), "ROOMS");
  EXPECT_TRUE(w->ChildByName("JOIN_ERROR")->Visible());
  EXPECT_EQ(Text("JOIN_ERROR"), "Cette salle n’est plus ouverte. Choisis-en une autre.");
}

TEST_F(FriendlyGameTest, TheCodeWheelsTurnOneStepAPressAndAWrongCodeIsSaid) {
  auto w = Open("3");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->CurrentLabel(), "CODE");
  // Gives the wheels time to come to rest before the code is read.
  Run(2000);
  EXPECT_EQ(Text("CODE"), "0000");
  // Holds the second wheel's button down across three frames. Only one step may follow, so "0000"
  // becomes "0100" and not "0300".
  w->wheels[1].downdown = true;
  w->keypressing = 0;
  for (int i = 0; i < 3; ++i) w->OnNumbersFrame();
  // Released before the loop runs on, so the frames that finish the turn do not see a held button.
  w->wheels[1].downdown = false;
  Run(3000);
  EXPECT_EQ(Text("CODE"), "0100") << "a press of a down button turns the wheel one step towards the higher digit";
  w->SendCode();
  const Sent* enter = Last("ENTERSEPROOM");
  ASSERT_TRUE(enter);
  // The code goes out as text, with its leading zero kept.
  EXPECT_EQ(enter->attributes, "CODE=\"0100\"");
  enter->onresult(5, pugi::xml_node());
  EXPECT_TRUE(w->ChildByName("WRONG_CODE")->Visible());
}

}  // namespace
}  // namespace friendlygame
