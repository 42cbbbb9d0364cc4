// The tournament window over its art and wording: the entry conditions of the promo page, the
// waiting page's steps, chest, penalties and end, the chat of its own channel, giving up, and
// the window that closes itself without a record or once a tournament not joined has run out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../syscode/comm/CommandTaker.h"
#include "../uibase/UiFixture.h"
#include "runtime/display/Clip.h"
#include "runtime/text/TextField.h"
#include "syscode/chat/VuzoChatMessageBuffer.h"
#include "syscode/lang/Lang.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/state/Sys.h"
#include "syscode/windows/WinMgr.h"
#include "tournament/TournamentWin.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/WidgetText.h"

namespace tournament {
namespace {

using syscode::Lang;
using syscode::Sys;

// Builds the record of an open tournament the player has not joined, with every value a string.
// The defaults let the fixture's player enter, so a test names only the fields it is about:
// changing PLAYERS to 30 gives the same tournament with 30 players for 20 places.
rt::Value Tag(std::initializer_list<std::pair<const std::string, rt::Value>> changes) {
  rt::Value tag = rt::Value::MakeRecord({{"ID", "7"},
                                         {"OPEN", "1"},
                                         {"JOINED", "0"},
                                         {"TITLE", "Grand Tournoi"},
                                         {"GOLD", "2500"},
                                         {"MINXPLEVEL", "11"},
                                         {"BOOSTERS", "1"},
                                         {"MAXPLAYERS", "20"},
                                         {"MINPLAYERS", "12"},
                                         {"PLAYERS", "10"},
                                         {"REMAINING", "600"},
                                         {"RUNNINGGAMES", "4"},
                                         {"RANKINGS", "3,5,9,18"},
                                         {"PLACINGS", "0,0,0,0,0,0"},
                                         {"LEVEL", "1"},
                                         {"PENALTY", "0"},
                                         {"CLOSED", "0"},
                                         {"STEP", "0"}});
  for (const auto& [name, value] : changes) tag.Set(name, value);
  return tag;
}

// Opens the window from its module file and records the commands it sends. The window pointer,
// tournament record, player data and chat buffer are static and outlive a test, so the destructor
// has to put them back.
class TournamentTest : public uibase::UiFixture {
 protected:
  TournamentTest() {
    library.LoadFile(ModuleFile("tournament"));
    syscode::Modules::SetModuleData("tournament", "tournament");
    syscode::Modules::SetModuleSwf("tournament", library.CreateRoot("tournament"));
    syscode::ClassSpace::Install(&library, &loader);
    LoadTexts({"windows", "tournament", "chat"});
    Sys::mydata.id = 42;
    // Gold equals the 2500 of the default record and the level is one above its minimum of 11, so
    // one coin less is enough to fail the gold check.
    Sys::mydata.gold = 2500;
    Sys::mydata.xplevel = 12;
  }
  ~TournamentTest() override {
    // Closing takes time on the virtual clock, so the loop runs on while the library and loader
    // still exist; only then are the shared state and the class space cleared.
    TournamentWin::Hide();
    Run(1000);
    TournamentWin::ChatBuffer().Clear();
    Sys::tag_tournament = rt::Value::MakeList();
    Sys::mydata = syscode::MyData{};
    syscode::ClassSpace::Install(nullptr, nullptr);
  }
  // The window draws itself from Sys::tag_tournament, so the record is stored first. The three
  // seconds let it open, and they also count against REMAINING.
  void Open(const rt::Value& tag) {
    Sys::tag_tournament = rt::Value::MakeList({tag});
    TournamentWin::DrawScreen();
    Run(3000);
  }
  // Reads a label by its dotted path. The window must be open, since mc is dereferenced; a missing
  // label gives "(none)", which fails a comparison readably instead of crashing the test.
  static std::string Text(const std::string& path) {
    auto field = uibase::LabelField(TournamentWin::mc->Find(path));
    return field ? field->Text() : "(none)";
  }
  // Frames count from 1, so the -1 for a missing object or one that is not a clip never equals an
  // expected frame.
  static int FrameOf(const std::string& path) {
    auto clip = std::dynamic_pointer_cast<rt::Clip>(TournamentWin::mc->Find(path));
    return clip ? clip->CurrentFrame() : -1;
  }
  static bool Shown(const std::string& path) {
    auto child = TournamentWin::mc->Find(path);
    return child && child->Visible();
  }
  static bool JoinEnabled() { return TournamentWin::mc->Child<uibase::VuzoButton>("BTNJOIN")->btnenabled; }

  // Declared before the taker: members are destroyed in reverse order, so the list outlives the
  // callback that writes to it, even for commands sent while the window closes.
  std::vector<std::string> sent;
  syscode::CommandTaker taker{[this](const std::string& command, const std::string& attributes, syscode::CommResult) {
    sent.push_back(command + " " + attributes);
  }};
};

TEST_F(TournamentTest, ThePromoPageJoinsOnlyWhenEveryConditionIsMet) {
  Open(Tag({}));
  ASSERT_TRUE(TournamentWin::mc);
  EXPECT_EQ(TournamentWin::mc->CurrentFrameLabel(), "PROMO");
  EXPECT_EQ(Text("TITLE"), "Grand Tournoi");
  EXPECT_EQ(Text("MINXPLEVEL"), Lang::Get("min_lvl") + "\u00a0: 11");
  EXPECT_EQ(Text("BOOSTERS"), Lang::Get("tournament_booster_usage_1"));
  // Comparing four characters accepts 09:50 to 09:59, so the test does not hang on the exact
  // second.
  EXPECT_EQ(Text("TIME").substr(0, 4), "09:5") << "ten minutes from the record, three seconds on";
  struct Case {
    double gold;
    const char* players;
    const char* maxplayers;
    int goldcheck, playerscheck;
    bool enabled;
  };
  // Frame 1 of a check means met and frame 2 not met. Gold equal to the price is enough, 2499 is
  // not; 20 players of 20 already count as full, and so do 30.
  for (const Case& c : {Case{2500, "10", "20", 1, 1, true}, Case{2499, "10", "20", 2, 1, false},
                        Case{2500, "20", "20", 1, 2, false}, Case{2500, "30", "20", 1, 2, false}}) {
    Sys::mydata.gold = c.gold;
    TournamentWin::tagproc_TOURNAMENT(Tag({{"PLAYERS", c.players}, {"MAXPLAYERS", c.maxplayers}}));
    EXPECT_EQ(FrameOf("GOLDCHECK"), c.goldcheck) << c.gold;
    EXPECT_EQ(FrameOf("PLAYERSCHECK"), c.playerscheck) << c.players;
    EXPECT_EQ(JoinEnabled(), c.enabled) << c.gold << " " << c.players;
  }
  // 30 players for 20 places fill the strip and no more; 10 of 20 fill half of it.
  const double full = TournamentWin::mc->Find("PLAYERSBAR.STRIP")->ScaleX();
  // The last case left the strip full and joining disabled; the default record with 10 of 20
  // players brings back half a strip and the open entry.
  TournamentWin::tagproc_TOURNAMENT(Tag({}));
  EXPECT_DOUBLE_EQ(TournamentWin::mc->Find("PLAYERSBAR.STRIP")->ScaleX(), full / 2);
  TournamentWin::mc->OnJoin();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), "ENTERTOURNAMENT ID=\"7\"");
  Run(1000);
  EXPECT_FALSE(TournamentWin::mc) << "joining closes the window at once";
}

TEST_F(TournamentTest, TheWaitingPageShowsStepsChestPenaltiesAndTheEnd) {
  // PLACINGS holds one place per step: 1, 3 and 2 select the frame of that number, while 0 stands
  // for a step not played and selects frame 4, which shows the step's own number.
  Open(Tag({{"JOINED", "1"}, {"PLACINGS", "1,3,0,2"}, {"LEVEL", "4"}, {"PENALTY", "2"}}));
  ASSERT_TRUE(TournamentWin::mc);
  EXPECT_EQ(TournamentWin::mc->CurrentFrameLabel(), "WAIT");
  EXPECT_EQ(FrameOf("S1"), 1);
  EXPECT_EQ(FrameOf("S2"), 3);
  EXPECT_EQ(FrameOf("S3"), 4);
  EXPECT_EQ(Text("S3.TXT"), "3");
  EXPECT_EQ(FrameOf("S4"), 2);
  EXPECT_EQ(Text("S6.TXT"), "6") << "a step missing from the list is not played";
  EXPECT_EQ(Text("RUNNINGGAMES"), "12") << "three players a running game";
  // The label's index counts from 0: of 3,5,9,18 the fourth number belongs to RANKINGS3.
  EXPECT_EQ(Text("RANKINGS3"), "18");
  EXPECT_EQ(FrameOf("PENALTY"), 2);
  EXPECT_TRUE(Shown("PIPE"));
  const int l4 = FrameOf("CHESTS");
  for (const char* level : {"8", "0"}) {
    TournamentWin::tagproc_TOURNAMENT(Tag({{"JOINED", "1"}, {"LEVEL", level}}));
    EXPECT_EQ(FrameOf("CHESTS"), TournamentWin::NO_CHEST_FRAME) << level;
    EXPECT_FALSE(Shown("PIPE")) << level;
  }
  EXPECT_EQ(FrameOf("PENALTY"), TournamentWin::NO_PENALTY_FRAME);
  EXPECT_NE(l4, TournamentWin::NO_CHEST_FRAME);
  EXPECT_FALSE(TournamentWin::mc->Ended());
  // Each record changes one more field than JOINED from the defaults, so a third penalty, the
  // closed flag and step 6 are each shown to end the tournament alone.
  for (auto end : {std::pair<std::string, std::string>{"PENALTY", "3"}, {"CLOSED", "1"}, {"STEP", "6"}}) {
    TournamentWin::tagproc_TOURNAMENT(Tag({{"JOINED", "1"}, {end.first, end.second}}));
    EXPECT_TRUE(TournamentWin::mc->Ended()) << end.first;
    EXPECT_EQ(Text("TIMEWAIT"), Lang::Get("tournament_end_txt")) << end.first;
    EXPECT_EQ(Text("LEAVETXT"), Lang::Get("exit")) << end.first;
  }
  // Over, giving up asks nothing: the record goes and the window with it.
  TournamentWin::mc->OnLeave();
  EXPECT_EQ(sent.back(), "EXITTOURNAMENT WH=\"GAME\"");
  EXPECT_EQ(Sys::tag_tournament.Size(), 0u);
  Run(1000);
  EXPECT_FALSE(TournamentWin::mc);
}

TEST_F(TournamentTest, GivingUpARunningTournamentAsksFirst) {
  Open(Tag({{"JOINED", "1"}}));
  ASSERT_TRUE(TournamentWin::mc);
  TournamentWin::mc->OnLeave();
  Run(2000);
  ASSERT_TRUE(syscode::WinMgr::currentwindow);
  EXPECT_EQ(syscode::WinMgr::currentwindow->classname, "uibase::MessageWin");
  // rfind with position 0 is a prefix test, and the empty check comes first because back() needs
  // an element.
  EXPECT_TRUE(sent.empty() || sent.back().rfind("EXITTOURNAMENT", 0) != 0) << "nothing is sent before the answer";
  EXPECT_EQ(Sys::tag_tournament.Size(), 1u);
}

TEST_F(TournamentTest, TheChatTakesItsOwnChannelAndSendsTwoCharactersOrMore) {
  Open(Tag({{"JOINED", "1"}}));
  ASSERT_TRUE(TournamentWin::mc);
  auto line = [](const char* pch, const char* msg) {
    return rt::Value::MakeRecord(
        {{"TS", "1767139200"}, {"UID", "7"}, {"NAME", "Bertille"}, {"MSG", msg}, {"PCH", pch}});
  };
  TournamentWin::tagproc_CHATMSG(line("-3", "du clan"));
  TournamentWin::tagproc_CHATMSG(line("-4", "du tournoi"));
  size_t texts = 0;
  for (size_t i = 0; i < TournamentWin::ChatBuffer().allmsg.size(); ++i)
    if (TournamentWin::ChatBuffer().Line(i).message == "du tournoi") ++texts;
  EXPECT_EQ(texts, 1u);
  for (size_t i = 0; i < TournamentWin::ChatBuffer().allmsg.size(); ++i)
    EXPECT_NE(TournamentWin::ChatBuffer().Line(i).message, "du clan");
  auto input = syscode::Util::FieldOf(TournamentWin::mc->Find("CHAT.INPUT_CHAT"));
  ASSERT_TRUE(input);
  input->SetText("a");
  TournamentWin::mc->SendChat();
  // An empty list also shows that opening the page and receiving chat sent no command, which the
  // size of 1 below relies on.
  EXPECT_TRUE(sent.empty()) << "one character is not sent";
  input->SetText("ok");
  TournamentWin::mc->SendChat();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], "CHATMSG MSG=\"ok\" PCH=\"-4\"");
  EXPECT_EQ(input->Text(), "");
}

TEST_F(TournamentTest, WithoutARecordOrOnceItsTimeRunsOutTheWindowCloses) {
  Sys::tag_tournament = rt::Value::MakeList();
  TournamentWin::DrawScreen();
  Run(3000);
  EXPECT_FALSE(TournamentWin::mc) << "after giving up there is nothing to show";
  EXPECT_TRUE(syscode::WinMgr::WindowOpened("tournament.TournamentWin") == false);

  // With three seconds left the window survives Open's own three seconds and is gone within the
  // next three.
  Open(Tag({{"REMAINING", "3"}}));
  ASSERT_TRUE(TournamentWin::mc) << "shown while the announcement runs";
  Run(3000);
  EXPECT_FALSE(TournamentWin::mc) << "a tournament not joined closes when its time is up";

  // The same three seconds, but joined: the countdown ends in a single space instead of a time.
  Open(Tag({{"JOINED", "1"}, {"REMAINING", "3"}}));
  Run(3000);
  ASSERT_TRUE(TournamentWin::mc) << "a joined player's waiting page stays";
  EXPECT_EQ(Text("TIMEWAIT"), " ");
}

}  // namespace
}  // namespace tournament
