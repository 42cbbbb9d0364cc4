// The tavern's chat over its art and French wording: which room a server line goes to, the
// unread marks, what a typed line must be to go out and when the main room refuses it, the main
// chat's users in their order, the private rooms as the server lists them, and the folding of
// friendly-game shares.
#include <gtest/gtest.h>

#include "../uibase/UiFixture.h"
#include "lobby/Lobby.h"
#include "runtime/text/TextField.h"
#include "syscode/avatar/AvatarClasses.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/friends/Friends.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/state/Sys.h"
#include "uibase/widgets/List.h"
#include "uibase/widgets/WidgetText.h"

namespace lobby {
namespace {

using syscode::Sys;

// Calls the lobby's tagproc handlers with records shaped like server messages, and presses send on
// the real window, then checks rooms, lines and widgets. Order matters: tagproc_PCHATS has to list
// a private room before tagproc_CHATMSG can put a line in it, and the TAGSPROCESSED event ends the
// history phase during which lines mark nothing. Rooms, timer and user list are statics of Lobby,
// so the fixture clears what could reach the next case. Line builds one chat record, and an empty
// PCH sends it to the main room.
rt::Value Line(const char* uid, const char* msg, const char* pch = "") {
  return rt::Value::MakeRecord({{"UID", uid}, {"NAME", "Jeanne"}, {"MSG", msg}, {"PCH", pch}});
}

class LobbyTest : public uibase::UiFixture {
 protected:
  LobbyTest() {
    syscode::RegisterAvatarClasses();
    Lobby::Register();
    library.LoadFile(ModuleFile("lobby"));
    syscode::ClassSpace::Install(&library, &loader);
    syscode::Modules::SetModuleData("lobby", "lobby");
    syscode::Modules::SetModuleSwf("lobby", library.CreateRoot("lobby"));
    LoadTexts({"windows", "hall", "chat", "lobby"});
    // The player's own id, which the user list is expected to leave out. Level 25 lies above the
    // 20 that the main room asks for, so the cases start with the chat unlocked.
    Sys::mydata.id = 1;
    Sys::mydata.name = "Amélie";
    Sys::mydata.xplevel = 25;
  }
  ~LobbyTest() override {
    if (Lobby::mc) syscode::WinMgr::CloseWindow(Lobby::mc.get());
    Run(1000);
    // A flood block still running would refuse the first line sent in the next case.
    Lobby::timer.Stop();
    Lobby::userlist.clear();
    // ChatAddUser leaves a wish to follow the next new room, which must not carry over to another
    // case.
    Lobby::follownewroom = false;
    syscode::Friends::all = rt::Value::MakeList();
    Sys::mydata = syscode::MyData{};
    syscode::ClassSpace::Install(nullptr, nullptr);
  }
  std::shared_ptr<Lobby> Open() {
    syscode::WinMgr::OpenWindow(Lobby::SYMBOL);
    Run(1000);
    return Lobby::mc;
  }
  /// The end of a server message, as the core announces it.
  static void MessageProcessed() { syscode::Imitation::DispatchGlobalEvent(Sys::TAGSPROCESSED); }
  // Finds the text field inside the INPUT_CHAT widget, so a case can type into it and read what is
  // left.
  static std::shared_ptr<rt::TextField> Input(const Lobby& w) { return uibase::LabelIn(w, "INPUT_CHAT"); }
  static size_t Lines(const ChatRoomData& room) { return room.buffer->allmsg.size(); }
  static std::vector<std::string> Names(const std::vector<ChatUser>& users) {
    std::vector<std::string> names;
    for (const ChatUser& user : users) names.push_back(user.name);
    return names;
  }
  // The ids in the order in which the rooms are kept.
  static std::vector<int> RoomIds() {
    std::vector<int> ids;
    for (const auto& room : Lobby::privaterooms) ids.push_back(room->pch);
    return ids;
  }
};

TEST_F(LobbyTest, LinesGoToTheirRoomAndMarkAnUnshownRoomOnlyAfterTheHistory) {
  auto w = Open();
  ASSERT_TRUE(w);
  Lobby::tagproc_CHATMSG(Line("7", "Bonjour"));
  // Room 17 is still unknown here, so its line joins the first one in the main room instead of
  // being lost.
  Lobby::tagproc_CHATMSG(Line("7", "Trop tôt", "17"));
  EXPECT_EQ(Lines(*Lobby::mainroom), 2u) << "a room the server has not listed yet is the main room";
  Lobby::tagproc_PCHATS(rt::Value::MakeRecord({{"IDS", "17"}}));
  ASSERT_EQ(RoomIds(), std::vector<int>{17});
  auto room = Lobby::privaterooms[0];
  EXPECT_EQ(Lobby::activeroom, Lobby::mainroom) << "a new room of another player's asking stays a tab";
  Lobby::tagproc_CHATMSG(Line("7", "Historique", "17"));
  EXPECT_EQ(Lines(*room), 1u);
  EXPECT_FALSE(room->showblinker) << "the history that comes on entering marks nothing";
  // From here on, a line in a room that is not shown counts as news and lights its mark.
  MessageProcessed();
  Lobby::tagproc_CHATMSG(Line("7", "Nouveau", "17"));
  EXPECT_TRUE(room->showblinker);
  Lobby::SetActiveRoom(room);
  EXPECT_FALSE(room->showblinker);
  // No line here carries this UUID, so the history line and the new one both stay.
  Lobby::tagproc_HIDEMSG(rt::Value::MakeRecord({{"PCH", "17"}, {"UUID", "x"}}));
  EXPECT_EQ(Lines(*room), 2u);
}

TEST_F(LobbyTest, ATypedLineGoesOutOnlyWhenLongEnoughOnceMadeSafeAndShowsOnlyWhenEchoed) {
  struct Case {
    const char* text;
    int level;
    bool banned;
    int room;
    bool sent;
    bool blocks;
  };
  // The length is judged after trimming and escaping: two spaces and a b are too short, while a
  // lone & or < grows past the limit once escaped. Level and ban matter in the main room alone, as
  // the rows for room 17 show, and a line sent there starts no block.
  const Case cases[] = {
      {"a", 25, false, 0, false, false}, {"  b", 25, false, 0, false, false}, {"&", 25, false, 0, true, true},
      {"<", 25, false, 0, true, true},   {"ok", 25, false, 0, true, true},    {"ok", 19, false, 0, false, false},
      {"ok", 25, true, 0, false, false}, {"ok", 19, false, 17, true, false},  {"ok", 25, true, 17, true, false},
  };
  auto w = Open();
  ASSERT_TRUE(w);
  Lobby::tagproc_PCHATS(rt::Value::MakeRecord({{"IDS", "17"}}));
  for (const Case& c : cases) {
    // Clears the block left by the previous row, which would otherwise refuse this one.
    Lobby::timer.Stop();
    // Level and ban change while the window stays open, so sending has to read them afresh.
    Sys::mydata.xplevel = c.level;
    Sys::mydata.chatban = c.banned;
    Lobby::SetActiveRoom(c.room == 0 ? Lobby::mainroom : Lobby::privaterooms[0]);
    auto input = Input(*w);
    ASSERT_TRUE(input);
    syscode::Util::SetRTLEditText(*input, c.text);
    const size_t before = Lines(*Lobby::activeroom);
    w->OnSendClick();
    const std::string label =
        std::string(c.text) + " level " + std::to_string(c.level) + " room " + std::to_string(c.room);
    // An emptied field is the sign that the line went out; a refused one stays for the player to
    // correct.
    EXPECT_EQ(syscode::Util::GetRTLEditText(*input).empty(), c.sent) << label;
    EXPECT_EQ(Lobby::timer.running(), c.blocks) << label;
    EXPECT_EQ(Lines(*Lobby::activeroom), before) << "a line shows only when the server sends it back: " << label;
  }
}

TEST_F(LobbyTest, TheFloodBlockHoldsEveryRoomForThreeSecondsAfterAMainRoomLine) {
  auto w = Open();
  ASSERT_TRUE(w);
  Lobby::tagproc_PCHATS(rt::Value::MakeRecord({{"IDS", "17"}}));
  auto input = Input(*w);
  syscode::Util::SetRTLEditText(*input, "premier");
  w->OnSendClick();
  ASSERT_TRUE(Lobby::timer.running());
  // Changing rooms must not get round the block that the main room line started.
  Lobby::SetActiveRoom(Lobby::privaterooms[0]);
  syscode::Util::SetRTLEditText(*input, "second");
  w->OnSendClick();
  EXPECT_EQ(syscode::Util::GetRTLEditText(*input), "second") << "the block holds in a private room too";
  // Three seconds, with 100 ms to spare for the tick at which the queue notices that the time has
  // passed.
  Run(3100);
  EXPECT_FALSE(Lobby::timer.running());
  // The text refused before is still in the field and now goes out unchanged.
  w->OnSendClick();
  EXPECT_EQ(syscode::Util::GetRTLEditText(*input), "");
}

TEST_F(LobbyTest, TheMainRoomShowsTheLockInsteadOfTheInputBelowLevelTwentyAndToABannedPlayer) {
  // One round for a player below the level and one for a banned player above it, each with its own
  // notice.
  for (auto [level, banned, text] : {std::tuple{19, false, "unlock_chat_3"}, std::tuple{30, true, "chat_is_banned"}}) {
    Sys::mydata.xplevel = level;
    Sys::mydata.chatban = banned;
    auto w = Open();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->ChildByName("INPUT_CHAT")->Visible());
    EXPECT_FALSE(w->ChildByName("BTNSEND")->Visible());
    EXPECT_TRUE(w->ChildByName("NOTYET")->Visible());
    // Looks for the wording inside the notice rather than comparing the whole, so other text
    // around it does no harm.
    EXPECT_NE(uibase::LabelIn(*w, "NOTYET")->Text().find(syscode::Lang::Get(text)), std::string::npos);
    EXPECT_FALSE(Lobby::mainroom->buffer->allow_hide);
    Lobby::tagproc_PCHATS(rt::Value::MakeRecord({{"IDS", "17"}}));
    Lobby::SetActiveRoom(Lobby::privaterooms[0]);
    EXPECT_TRUE(w->ChildByName("INPUT_CHAT")->Visible()) << "private rooms are never locked";
    // Closed so that the next round's level and ban are read by a fresh opening.
    syscode::WinMgr::CloseWindow(w.get());
    Run(1000);
  }
}

TEST_F(LobbyTest, TheUserListTakesFullListsAndChangesAndOrdersByFriendRankThenInFrenchOrder) {
  // Player 5 has friend flag 1 and player 13 flag 2; the higher flag is expected to come first.
  syscode::Friends::all = rt::Value::MakeList(
      {rt::Value::MakeRecord({{"id", 5.0}, {"flag", 1.0}}), rt::Value::MakeRecord({{"id", 13.0}, {"flag", 2.0}})});
  auto w = Open();
  ASSERT_TRUE(w);
  // A full list holds entries of id, name and level joined by ^ and parted by |. Player 1 is the
  // one playing and does not appear in the result.
  Lobby::tagproc_MCUL(rt::Value::MakeRecord({{"FULL", "5^Zoé^3|7^émile^4|9^Eric^5|1^Amélie^25|3^Paul^2"}}));
  // A minus takes the player with that id out, and a plus adds one in the form of a full entry.
  Lobby::tagproc_MCUL(rt::Value::MakeRecord({{"CH", "-3|+11^Élise^2|+13^Yann^8"}}));
  // Yann and Zoé lead through their flags. The rest compare without regard to accent or case
  // first, as elise, emile, eric; a comparison by bytes would put Eric ahead of both.
  EXPECT_EQ(Names(Lobby::mainroom->users), (std::vector<std::string>{"Yann", "Zoé", "Élise", "émile", "Eric"}));
  // The id is already listed, so this entry replaces the old one: the count stays at five and
  // Eric's level turns from 5 to 6.
  Lobby::tagproc_MCUL(rt::Value::MakeRecord({{"CH", "+9^Eric^6"}}));
  EXPECT_EQ(Lobby::mainroom->users.size(), 5u) << "a change without a full list keeps the others";
  EXPECT_EQ(Lobby::mainroom->users.back().xplevel, "6");
}

// The users' rows drawn anew stay out of sight while their avatars are drawn a few a frame, and
// show together.
TEST_F(LobbyTest, TheUsersRowsShowTogetherOnceTheirAvatarsAreDrawn) {
  auto w = Open();
  ASSERT_TRUE(w);
  // Extdata gets the three users before the list arrives. It is shared between cases, hence the
  // reset at the end.
  for (const char* id : {"5", "7", "9"}) syscode::Extdata::SetUserData(id, "Anne", "");
  Lobby::tagproc_MCUL(rt::Value::MakeRecord({{"FULL", "5^Anne^25|7^Jeanne^4|9^Yann^5"}}));
  std::vector<std::shared_ptr<rt::DisplayObject>> rows;
  for (const char* row : {"ONLINE.ITEM1", "ONLINE.ITEM2", "ONLINE.ITEM3"}) rows.push_back(w->Find(row));
  ASSERT_TRUE(rows[2]);
  int hidden = 0;
  // Steps of 10 ms, at most a second in all, until the first row shows; while it is hidden the
  // third must be hidden too.
  for (int frames = 0; frames < 100 && !rows[0]->Visible(); ++frames) {
    EXPECT_FALSE(rows[2]->Visible()) << "the rows show together";
    ++hidden;
    Run(10);
  }
  // Without this check the case would also pass if the rows had never been hidden at all.
  EXPECT_GT(hidden, 0) << "the rows wait for their avatars";
  for (const auto& row : rows) EXPECT_TRUE(row->Visible()) << row->Name();
  EXPECT_EQ(uibase::LabelIn(*std::dynamic_pointer_cast<rt::Container>(rows[0]), "NAME")->Text(), "Anne");
  syscode::Extdata::Reset();
}

TEST_F(LobbyTest, EachPagesSearchFieldTakesTypingAndNarrowsItsListInAnyCase) {
  auto w = Open();
  ASSERT_TRUE(w);
  Lobby::tagproc_MCUL(rt::Value::MakeRecord({{"FULL", "5^Anne^25|7^Jeanne^4|9^Yann^5"}}));
  auto online = std::dynamic_pointer_cast<uibase::List>(w->ChildByName("ONLINE"));
  ASSERT_TRUE(online);
  auto search = w->SearchField();
  ASSERT_TRUE(search);
  EXPECT_EQ(search->Type(), rt::TextType::Input);
  // The text is set from code, so the filter is called by hand. It matches anywhere in a name,
  // which is why Jeanne stays and Yann goes.
  search->SetText("ANNE");
  w->FilterItems(true);
  EXPECT_EQ(online->items.Size(), 2u) << "Anne and Jeanne, whatever the case typed";
  // Room -2 is shown as soon as it is listed, which turns the window to the room page.
  Lobby::tagproc_PCHATS(rt::Value::MakeRecord({{"IDS", "-2"}}));
  ASSERT_EQ(w->Page(), Lobby::PAGE_ROOM);
  ASSERT_TRUE(w->SearchField());
  EXPECT_EQ(w->SearchField()->Type(), rt::TextType::Input) << "the room page's own field takes typing too";
}

TEST_F(LobbyTest, ADroppedActiveRoomGivesWayToTheNextAndANewFriendlyRoomIsShownAtOnce) {
  auto w = Open();
  ASSERT_TRUE(w);
  Lobby::tagproc_PCHATS(rt::Value::MakeRecord({{"IDS", "11,12,13,14,15"}}));
  Lobby::SetActiveRoom(Lobby::privateroomsbyid[13]);
  Lobby::tagproc_PCHATS(rt::Value::MakeRecord({{"IDS", "11,12,14,15"}}));
  // Room 13 was active and is gone, so the room that followed it takes over, not the first one and
  // not the main room.
  EXPECT_EQ(Lobby::activeroom->pch, 14);
  Lobby::tagproc_PCHATS(rt::Value::MakeRecord({{"IDS", "11,12,14,15,-2"}}));
  EXPECT_EQ(Lobby::activeroom->pch, -2);
  Lobby::tagproc_PCHATS(rt::Value::MakeRecord({{"IDS", "11,12,14,15,-2,20"}}));
  EXPECT_EQ(Lobby::activeroom->pch, -2) << "another player's new room stays a tab";
  // Asking for a chat makes the next new room come to the front. The wish is used up by 21, so 22,
  // listed in the same message, does not take its place.
  w->ChatAddUser("5");
  Lobby::tagproc_PCHATS(rt::Value::MakeRecord({{"IDS", "11,12,14,15,-2,20,21,22"}}));
  EXPECT_EQ(Lobby::activeroom->pch, 21) << "the first new room after the player's own asking is shown";
  // An empty list means that no private rooms are left, and the main room takes over.
  Lobby::tagproc_PCHATS(rt::Value::MakeRecord({{"IDS", ""}}));
  EXPECT_EQ(Lobby::activeroom, Lobby::mainroom);
  EXPECT_TRUE(Lobby::privaterooms.empty());
}

TEST_F(LobbyTest, TheTabStripShowsSixPrivateRoomsAndMovesToBringTheShownOneIntoView) {
  auto w = Open();
  ASSERT_TRUE(w);
  // The strip's start is a static kept between cases, so it is set here to make the expected ids
  // hold.
  Lobby::firstprivateroom = 1;
  Lobby::tagproc_PCHATS(rt::Value::MakeRecord({{"IDS", "11,12,13,14,15,16,17"}}));
  // Reads the strip as the player sees it: tabs that are hidden are skipped, the others are turned
  // into room ids.
  auto shown = [&] {
    std::vector<int> ids;
    for (int tab = 1; tab <= Lobby::VISIBLE_PRIVATE_TABS; ++tab)
      if (w->ChildByName("PTAB" + std::to_string(tab))->Visible()) ids.push_back(w->RoomOfTab(tab)->pch);
    return ids;
  };
  EXPECT_EQ(shown(), (std::vector<int>{11, 12, 13, 14, 15, 16}));
  // Room 17 is the seventh and lies just outside six tabs, so the strip moves by one and room 11
  // leaves it.
  Lobby::SetActiveRoom(Lobby::privateroomsbyid[17]);
  EXPECT_EQ(shown(), (std::vector<int>{12, 13, 14, 15, 16, 17}));
  Lobby::SetActiveRoom(Lobby::privateroomsbyid[14]);
  EXPECT_EQ(shown(), (std::vector<int>{12, 13, 14, 15, 16, 17})) << "a room in view moves nothing";
  // The distance between the left edges of two neighbouring tabs, which is the room the first of
  // them takes up.
  auto step = [&](int tab) {
    return w->ChildByName("PTAB" + std::to_string(tab + 1))->X() - w->ChildByName("PTAB" + std::to_string(tab))->X();
  };
  EXPECT_DOUBLE_EQ(step(1), step(4)) << "inactive tabs are packed alike";
  // With the strip starting at room 12, the active room 14 sits on the third tab.
  EXPECT_GT(step(3), step(1)) << "the active tab is the wider";
}

TEST_F(LobbyTest, SharesOfOneMessageFoldIntoOneLineAndNeverIntoAnotherRoomsLine) {
  auto w = Open();
  ASSERT_TRUE(w);
  // Builds the share from the same wording that the lobby looks for in an incoming line.
  auto share = [](const char* name) { return syscode::Lang::Get("created_a_friendly_game", name); };
  Lobby::tagproc_PCHATS(rt::Value::MakeRecord({{"IDS", "17"}}));
  Lobby::tagproc_CHATMSG(Line("7", share("Anna").c_str()));
  Lobby::tagproc_CHATMSG(Line("8", share("Basile").c_str()));
  Lobby::tagproc_CHATMSG(Line("9", share("Clara").c_str()));
  ASSERT_EQ(Lines(*Lobby::mainroom), 1u);
  EXPECT_TRUE(Lobby::mainroom->buffer->Line(0).fg);
  // The newest name leads and the others are counted: after Anna, Basile and Clara the line names
  // Clara and +2.
  EXPECT_EQ(Lobby::mainroom->buffer->Line(0).message, syscode::Lang::Get("created_friendly_games", "Clara", "+2"));
  auto room = Lobby::privaterooms[0];
  // Fills place 0 of this room, the very place where the main room keeps its folded line. A fold
  // that remembered the place but not the room would overwrite it.
  Lobby::tagproc_CHATMSG(Line("7", "Salut", "17"));
  Lobby::tagproc_CHATMSG(Line("8", share("Denis").c_str(), "17"));
  ASSERT_EQ(Lines(*room), 2u) << "a share in another room makes its own line";
  EXPECT_EQ(room->buffer->Line(0).message, "Salut") << "the line at the remembered place in that room stays";
  EXPECT_EQ(Lobby::mainroom->buffer->Line(0).message, syscode::Lang::Get("created_friendly_games", "Clara", "+2"));
  // The earlier shares came with no Run between them; this pause lets the time for merging run
  // out, so Emma starts a second line.
  Run(200);
  Lobby::tagproc_CHATMSG(Line("9", share("Emma").c_str()));
  EXPECT_EQ(Lines(*Lobby::mainroom), 2u) << "a share after the merge window starts a new line";
}

}  // namespace
}  // namespace lobby
