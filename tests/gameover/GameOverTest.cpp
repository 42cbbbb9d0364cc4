// The result window: the first frame by kind of match, the tabs by level, the pages' figures, the
// series offer with each answer of the server, and pictures of every frame and page.
#include "GameOverFixture.h"
#include "syscode/api/MiniTournamentApi.h"
#include "syscode/api/ResultApi.h"
#include "syscode/api/VillageApi.h"
#include "syscode/avatar/AvatarClasses.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/config/Config.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/link/ResultCode.h"
#include "syscode/modules/Modules.h"
#include "syscode/platform/Platform.h"
#include "uibase/widgets/HeaderTabs.h"

namespace gameover {
namespace {

// The tests share the static state of GameOver and Sys, such as clanprop, currentpage and
// lastxpchange. So a test that opens several windows in turn calls AfterClose on each one and
// takes it off its parent before it opens the next, and it puts back the statics that its later
// steps depend on.
class GameOverTest : public GameOverFixture {
 protected:
  /// A division of seven players, users 7 to 13, two going up and two down.
  static void SetDivision() {
    // The lines come in falling order of XP: player 7 has 4200, player 8 has 3850, and so on down
    // to player 13 with 2100. A line's place in the list is therefore also its rank.
    rt::Value division = rt::Value::MakeRecord({{"UP", "2"}, {"DOWN", "2"}});
    rt::Value lines = rt::Value::MakeList();
    for (int i = 0; i < 7; ++i) lines.Push(rt::Value::MakeRecord({{"UID", 7 + i}, {"XP", 4200 - i * 350}}));
    division.Set("LINE", lines);
    syscode::Sys::tag_division = division;
  }
};

// Each case lays a few keys over the fixture's plain match tag and reads two results: the frame
// that the window shows and the static gametype. They are checked apart because they don't map one
// to one. RULES 0 changes the kind to LONG but keeps the competition frame, and saving changes the
// frame to BROKEN but keeps the kind MINITOURNAMENT.
TEST_F(GameOverTest, TheFirstFrameFollowsTheKindOfMatch) {
  struct Case {
    const char* name;
    rt::Value extra;
    bool save;
    const char* frame;
    const char* kind;
  };
  const Case cases[] = {
      {"competition", rt::Value::MakeRecord(), false, GameOver::COMPETITION, "NORMAL"},
      {"long rules", rt::Value::MakeRecord({{"RULES", 0}}), false, GameOver::COMPETITION, "LONG"},
      {"friendly", rt::Value::MakeRecord({{"ROOMID", 40}}), false, GameOver::FRIENDLY, "FRIENDLY"},
      {"tournament wins over friendly", rt::Value::MakeRecord({{"ROOMID", 40}, {"TOURNAMENT", 1}}), false,
       GameOver::TOURNAMENT, "TOURNAMENT"},
      {"minitournament", rt::Value::MakeRecord({{"MINITOUR", 1}, {"MTROUND", 2}}), false, GameOver::MINITOURNAMENT,
       "MINITOURNAMENT"},
      {"saving wins over the kind", rt::Value::MakeRecord({{"MINITOUR", 1}}), true, GameOver::BROKEN, "MINITOURNAMENT"},
  };
  for (const Case& c : cases) {
    rt::Value tag = MatchTag();
    // The extra keys are set one by one over the tag, so a key that the plain tag already holds is
    // replaced and the others stay. The competition case has no extra keys and tests the plain tag
    // itself.
    for (const std::string& key : c.extra.Keys()) tag.Set(key, c.extra[key]);
    auto window = Open(Prop(tag, c.save));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->framelabel, c.frame) << c.name;
    EXPECT_EQ(GameOver::gametype, c.kind) << c.name;
    // This sends the window's closing command, which the count after the loop relies on. Removing
    // the window from its parent doesn't stand in for it.
    window->AfterClose();
    window->Parent()->RemoveChild(window.get());
  }
  // Six cases give six commands, one for each window closed. A command sent while a window opens
  // would break the count, so a new one there needs a change here too.
  EXPECT_EQ(sent.size(), 6u);
  EXPECT_EQ(sent.back().command, "CLOSEGAME") << "every match window says it has closed";
}

class FakeVillage : public syscode::VillageApi {
 public:
  bool Shown() const override { return true; }
  void DrawHeader() override {}
  void Redraw() override {}
  void StartVideoAdWhenShown() override { video_when_shown = true; }
  void PauseForVideo() override { paused = true; }
  bool video_when_shown = false;
  bool paused = false;
};

// The choice of video can go three ways: the village is told to play it when it next shows, the
// village is paused, or the stage event starts it here. The phone with a village uses the first
// way alone and names the village in the closing command. The phone without one only gets the
// event. The desktop gets both the pause and the event.
TEST_F(GameOverTest, AChosenVideoPlaysInTheVillageOnAPhoneAndAtOnceWithoutOne) {
  struct Case {
    const char* name;
    bool mobile;
    bool village;
    const char* attributes;
    bool started_here;
  };
  // Off a phone the video starts at once over the village, which steps aside for it.
  const Case cases[] = {{"phone, village loaded", true, true, R"(WH="VILLAGE")", false},
                        {"phone, no village", true, false, "", true},
                        {"desktop, village loaded", false, true, "", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    syscode::Config::mobile = c.mobile;
    // A new village for each case, so both of its flags start at false.
    FakeVillage village;
    // The interface is handed over as a bare pointer to a local object. It has to be withdrawn
    // further down in the same round, before the village goes out of scope.
    syscode::VillageApi::Provide(c.village ? &village : nullptr);
    int started = 0;
    // The listener is kept in a shared pointer so that the very same one can be removed later. It
    // counts into a local variable by reference, so it must not stay registered beyond this round
    // of the loop.
    auto onstart = std::make_shared<std::function<void(rt::Event&)>>([&](rt::Event&) { ++started; });
    syscode::Imitation::AddStageEventListener("VIDEOAD_START_VIDEO", onstart);
    // Drops the commands of the case before, so that the last command checked below can only come
    // from this window.
    sent.clear();
    auto window = Open(Prop(MatchTag()));
    ASSERT_TRUE(window);
    window->AfterOpen();
    // The video is announced once the window has finished opening, and only then is the button for
    // it tapped.
    syscode::Imitation::DispatchStageEvent("VIDEOAD_VIDEO_AVAILABLE");
    window->Hide();
    Run(200);
    // The tap has to come before AfterClose, because the closing command carries the choice: WH
    // names the village if the video is to play there.
    TapPath(*window, "BTNGET");
    window->AfterClose();
    window->Parent()->RemoveChild(window.get());
    syscode::Imitation::RemoveStageEventListener("VIDEOAD_START_VIDEO", onstart);
    syscode::VillageApi::Provide(nullptr);
    // Taken together, the three checks also rule out a double start. If the village is to play the
    // video later, the start event must not fire here as well.
    EXPECT_EQ(village.video_when_shown, c.village && c.mobile);
    EXPECT_EQ(village.paused, c.village && !c.mobile);
    EXPECT_EQ(started, c.started_here ? 1 : 0);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().command, "CLOSEGAME");
    EXPECT_EQ(sent.back().attributes, c.attributes);
  }
  // Both settings are static and outlive the test, so they go back to false for the tests that run
  // after this one.
  syscode::Config::mobile = false;
  syscode::Platform::silentactivate = false;
}

// The names under PAGE belong to the page that is active, so each group of checks first switches
// to its page. The podium needs no switch because the window opens on it.
TEST_F(GameOverTest, TheCompetitionFrameShowsTheTotalAndTheFiguresOfEachPage) {
  auto window = Open(Prop(MatchTag()));
  ASSERT_TRUE(window);
  EXPECT_EQ(TextOf(*window, "INFO"), "Gain total\n+614 XP");
  EXPECT_EQ(GameOver::lastxpchange, 614);
  // The start window takes the gain once, to hold it back on its experience bar.
  ASSERT_TRUE(syscode::ResultApi::Get());
  EXPECT_EQ(syscode::ResultApi::Get()->TakeLastXpChange(), 614);
  // The second call returns 0 because taking the gain also clears it. Otherwise the start window
  // could hold the same 614 back twice.
  EXPECT_EQ(syscode::ResultApi::Get()->TakeLastXpChange(), 0);
  EXPECT_EQ(TextOf(*window, "PAGE.PODIUM.P1.NAME"), "Moi");
  EXPECT_EQ(TextOf(*window, "PAGE.PODIUM.P3.NAME"), "Gaspard");
  EXPECT_EQ(std::dynamic_pointer_cast<rt::Clip>(window->Find("PAGE.PODIUM.P2"))->CurrentFrame(), 2);
  window->SetActivePage(6);
  EXPECT_EQ(TextOf(*window, "PAGE.QUESTION.ANSRATIO.VALUE"), "67%");
  EXPECT_EQ(TextOf(*window, "PAGE.QUESTION.TIPRATIO.VALUE"), "83%");
  window->SetActivePage(3);
  EXPECT_EQ(TextOf(*window, "PAGE.OPPONENT.AVG"), "16.5");
  EXPECT_EQ(TextOf(*window, "PAGE.OPPONENT.RESULT"), "+ 50 XP");
  window->SetActivePage(4);
  EXPECT_TRUE(window->Find("PAGE.SERIAL.WON")->Visible());
  EXPECT_FALSE(window->Find("PAGE.SERIAL.BROKEN")->Visible());
  EXPECT_FALSE(window->Find("PAGE.SERIAL.S9")->Visible()) << "eight matches played";
  EXPECT_EQ(TextOf(*window, "PAGE.SERIAL.RESULT"), "+60 XP");
  window->SetActivePage(5);
  EXPECT_TRUE(window->Find("PAGE.NO_CLAN")->Visible()) << "no clan answer: the player has no clan";
  // The clan answer is set after page 5 has been drawn once without it. Choosing the same page
  // again must therefore redraw it and not return early because it is already active.
  GameOver::clanprop = rt::Value::MakeRecord({{"alliance", rt::Value::MakeRecord({{"actives", 12}})}});
  window->SetActivePage(5);
  EXPECT_EQ(TextOf(*window, "PAGE.CLAN.ACTIVENUM"), "12");
  EXPECT_EQ(TextOf(*window, "PAGE.CLAN.ALLXP"), "558");
  // The answer is static, so it is emptied again for the windows of later tests.
  GameOver::clanprop = rt::Value::MakeRecord();
}

// The league number is a double, so the test covers more than the two ends of the range 1 to 7. A
// fraction such as 2.5 must show no league instead of being cut to 2, and a number far beyond the
// range of an int must be refused as well.
TEST_F(GameOverTest, TheLeagueShowsForOneOfTheSevenLeaguesAndNoneForAnyOtherNumber) {
  struct Case {
    double league;
    const char* caption;  // null: no league shown
  };
  for (const Case& c : {Case{3, "3. Ligue des Ducs"}, Case{7, "7. Ligue des Écuyers"}, Case{0, nullptr},
                        Case{8, nullptr}, Case{-1, nullptr}, Case{2.5, nullptr}, Case{9007199254740991.0, nullptr}}) {
    syscode::Sys::mydata.league = c.league;
    auto window = Open(Prop(MatchTag()));
    ASSERT_TRUE(window);
    const auto part = window->Find("LEAGUE");
    ASSERT_TRUE(part);
    EXPECT_EQ(part->Visible(), c.caption != nullptr) << c.league;
    // The caption is read only for a shown league. For the other numbers it is enough that the
    // part is hidden.
    if (c.caption) {
      EXPECT_EQ(TextOf(*window, "LEAGUE.C_ACTLEAGUE"), c.caption);
    }
    window->AfterClose();
    window->Parent()->RemoveChild(window.get());
  }
}

// Levels 13 and 14 stand on either side of the limit: all eight tabs are hidden at 13 and shown at
// 14. Room "T" at level 20 takes away the eighth tab alone, which is the chat.
TEST_F(GameOverTest, TabsShowFromTheChatLevelAndTheChatTabOnlyWhereChatIsAllowed) {
  struct Case {
    double level;
    const char* room;
    std::vector<bool> visible;
  };
  const Case cases[] = {
      {13, "C", {false, false, false, false, false, false, false, false}},
      {14, "C", {true, true, true, true, true, true, true, true}},
      {20, "T", {true, true, true, true, true, true, true, false}},
  };
  for (const Case& c : cases) {
    // Level and room are set before the tag is made and the window opened, so that the window is
    // built with them.
    syscode::Sys::mydata.xplevel = c.level;
    match.room = c.room;
    auto window = Open(Prop(MatchTag()));
    auto strip = std::dynamic_pointer_cast<uibase::HeaderTabs>(window->Find("TABS"));
    ASSERT_TRUE(strip);
    std::vector<bool> shown;
    // The strip counts its tabs from 1, while the vector it is compared with counts from 0, so tab
    // 8 is the last entry.
    for (int t = 1; t <= 8; ++t) shown.push_back(strip->TabClip(t)->Visible());
    EXPECT_EQ(shown, c.visible) << c.level << " " << c.room;
    window->AfterClose();
    window->Parent()->RemoveChild(window.get());
  }
}

// Plays one offer through three answers in turn: not enough gold, another refusal and success. The
// first two must leave the offer on the screen and usable, since the same window sends the command
// again afterwards.
TEST_F(GameOverTest, OnlyASavedSeriesShowsTheSaveFrameAndTheOfferStaysOnAnyOtherAnswer) {
  syscode::Sys::mydata.shlevel = 6;
  syscode::Sys::mydata.prevcwins = 4;
  // The quote inside GAMEID is there to show that it is escaped when it becomes an attribute of
  // the command. The first number of CALC, 800, is the gain with the series saved: it appears on
  // the offer and becomes the total after success.
  syscode::Sys::tag_brokenseries =
      rt::Value::MakeRecord({{"GAMEID", "g\"1"}, {"CALC", "800,300,120,25,90,60,10,67"}, {"PRICE", 1500}});
  auto window = Open(Prop(MatchTag(), true));
  ASSERT_EQ(window->framelabel, GameOver::BROKEN);
  EXPECT_EQ(GameOver::serialframeid, "5") << "a level of 4 or more offers the fifth booster";
  TapPath(*window, "BUTTONPANEL.BTNOK");
  ASSERT_EQ(window->framelabel, GameOver::SERIAL);
  EXPECT_EQ(TextOf(*window, "BUTTONPANEL.SELECTOR.PRICE"), "1 500");
  EXPECT_EQ(TextOf(*window, "XPCHANGE_NEW.VALUE"), "+800");
  EXPECT_EQ(GameOver::currentpage, 4) << "the offer opens on the series page";
  SavePicture("gameover-serial");

  // Earlier steps may have sent commands too, so the test counts from here and expects exactly one
  // more.
  const size_t before = sent.size();
  window->OnSerialYes();
  ASSERT_EQ(sent.size(), before + 1);
  EXPECT_EQ(sent.back().command, "SERIESHELP");
  EXPECT_EQ(sent.back().attributes, "CMD=\"USE\" GAMEID=\"g&quot;1\"");
  EXPECT_FALSE(ButtonOf(*window, "BUTTONPANEL.BTNNO")->btnenabled) << "no taps while the command is pending";
  // The last entry of results is the callback of the newest command, and calling it plays the
  // server's answer. This one keeps the offer, opens the bank and enables the buttons again.
  results.back()(syscode::RESULT_NOT_ENOUGH_GOLD);
  EXPECT_EQ(window->framelabel, GameOver::SERIAL);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, "bank.Bank");
  EXPECT_EQ(opened[0].second["funnelid"].Text(), "GameOver");
  EXPECT_TRUE(ButtonOf(*window, "BUTTONPANEL.BTNOK")->btnenabled);

  // The offer is accepted anew before each answer, so results.back() is the callback of this
  // attempt and not the one already used.
  window->OnSerialYes();
  results.back()(12);
  EXPECT_EQ(window->framelabel, GameOver::SERIAL) << "a refusal saves nothing";
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("12"), std::string::npos);

  window->OnSerialYes();
  // Only the answer 0 leads to the SAVE frame, and only then does the total change to the 800 from
  // CALC.
  results.back()(0);
  EXPECT_EQ(window->framelabel, GameOver::SAVE);
  EXPECT_EQ(GameOver::lastxpchange, 800);
  EXPECT_EQ(TextOf(*window, "INFO"), "Gain total\n+800 XP");
}

// Unlike accepting, declining doesn't depend on the answer. Even with the non-zero code 5 the
// window goes on to the ordinary competition frame, ends the saving state and shows the match's
// own 614 XP instead of the 800 that was offered.
TEST_F(GameOverTest, DecliningKeepsTheSeriesBrokenAndShowsTheResultAsItStands) {
  syscode::Sys::tag_brokenseries = rt::Value::MakeRecord({{"GAMEID", "31"}, {"CALC", "800,300,120,25,90,60,10,67"}});
  auto window = Open(Prop(MatchTag(), true));
  // Goes straight to the offer, without the tap on the broken frame that normally leads there.
  window->Draw(GameOver::SERIAL);
  window->OnSerialNo();
  EXPECT_EQ(sent.back().attributes, "GAMEID=\"31\"");
  results.back()(5);
  EXPECT_EQ(window->framelabel, GameOver::COMPETITION);
  EXPECT_FALSE(GameOver::issaving);
  EXPECT_EQ(GameOver::lastxpchange, 614);
}

TEST_F(GameOverTest, PicturesOfEveryFrameAndPage) {
  SetDivision();
  auto window = Open(Prop(MatchTag()));
  const char* pages[] = {"podium", "conquer", "opponents", "series", "clan", "answers", "missions", "chat"};
  // Filled before the loop so that the fifth picture shows the clan page with figures and not the
  // notice for a player without a clan.
  GameOver::clanprop = rt::Value::MakeRecord({{"alliance", rt::Value::MakeRecord({{"actives", 12}})}});
  for (int tab = 1; tab <= 8; ++tab) {
    window->SetActivePage(tab);
    Run(300);
    SavePicture(std::string("gameover-page-") + pages[tab - 1]);
  }
  GameOver::clanprop = rt::Value::MakeRecord();
  window->AfterClose();
  window->Parent()->RemoveChild(window.get());

  // Level 6 lies below the 14 from which the tabs show, so this picture has none.
  syscode::Sys::mydata.xplevel = 6;
  auto young = Open(Prop(MatchTag()));
  SavePicture("gameover-level6");
  young->AfterClose();
  young->Parent()->RemoveChild(young.get());
  // Back above the tab level, or the pictures that follow would be taken without tabs as well.
  syscode::Sys::mydata.xplevel = 20;

  rt::Value friendly = MatchTag();
  friendly.Set("ROOMID", 40);
  auto room = Open(Prop(friendly));
  SavePicture("gameover-friendly");
  room->AfterClose();
  room->Parent()->RemoveChild(room.get());

  rt::Value mini = MatchTag();
  mini.Set("MINITOUR", 1);
  mini.Set("MTROUND", 1);
  syscode::Sys::mydata.mtcups = {"2", "0", "1"};
  auto cup = Open(Prop(mini));
  SavePicture("gameover-minitournament");
  cup->AfterClose();
  cup->Parent()->RemoveChild(cup.get());

  syscode::Sys::tag_brokenseries = rt::Value::MakeRecord({{"GAMEID", "31"}, {"CALC", "800,300,120,25,90,60,10,67"}});
  auto broken = Open(Prop(MatchTag(), true));
  SavePicture("gameover-broken");
  // Pages can be switched on the broken frame too, and this picture shows its series page.
  broken->SetActivePage(4);
  SavePicture("gameover-broken-series");
}

// When its players are known, the division draws its rows' avatars a few a frame out of sight,
// and the window waits to open until the rows show whole.
TEST_F(GameOverTest, TheDivisionsRowsShowWholeOnceTheirAvatarsAreDrawn) {
  SetDivision();
  // Registered before the window is created, so that the AVATAR clips can be made as the AvatarMov
  // that the cast below expects.
  syscode::RegisterAvatarClasses();
  // Gives names to users 7 to 13, the same ids that SetDivision puts in the lines. This makes the
  // players known, which is the case under test.
  for (int i = 0; i < 7; ++i) syscode::Extdata::SetUserData(std::to_string(7 + i), "Joueur" + std::to_string(i), "");
  auto window = std::dynamic_pointer_cast<GameOver>(library.Create(GameOver::SYMBOL));
  ASSERT_TRUE(window);
  // The window is built by hand here because the test has to keep the properties: Prepare reports
  // through waitfordata that the window isn't ready to open.
  auto properties = std::make_shared<syscode::WinProperties>();
  properties->values = rt::Value::MakeRecord({{"prop", Prop(MatchTag())}});
  syscode::Imitation::rootmc->AddChild(window);
  window->Prepare(properties);
  EXPECT_TRUE(properties->waitfordata);
  // DLINE_6 is the sixth line, so its user is 7 + 5 = 12 and its place reads "6.".
  const auto row = window->Find("DIVISIONLIST.LINES.DLINE_6");
  const auto avatar = std::dynamic_pointer_cast<syscode::AvatarMov>(window->Find("DIVISIONLIST.LINES.DLINE_6.AVATAR"));
  ASSERT_TRUE(row && avatar);
  // No frame has run since Prepare, so the row must still be hidden and its avatar without a user.
  // Both change only while Run lets frames pass.
  EXPECT_FALSE(row->Visible());
  EXPECT_EQ(avatar->uid(), "");
  Run(500);
  EXPECT_TRUE(row->Visible());
  EXPECT_EQ(avatar->uid(), "12");
  EXPECT_EQ(TextOf(*window, "DIVISIONLIST.LINES.DLINE_6.COUNT"), "6.");
}

}  // namespace
}  // namespace gameover

namespace gameover {
namespace {

/// The bracket as its module provides it, in a state the test sets.
struct BracketAt final : syscode::MiniTournamentApi {
  // State() reads this afresh on each call, so a test can move the bracket on while the window is
  // open.
  int state = 0;
  BracketAt() {
    syscode::Modules::SetModuleSwf("minitournament", rt::Make<rt::Container>());
    Provide(this);
  }
  // The object lives on a test's stack, so its pointer is withdrawn before the memory goes.
  ~BracketAt() override { Provide(nullptr); }
  void ClearPerMessageTags() override {}
  void TakeTag(const std::string&, const rt::Value&) override {}
  void DrawScreen() override {}
  void Hide() override {}
  int State() const override { return state; }
};

TEST_F(GameOverTest, TheMiniTournamentPanelFollowsTheBracketsState) {
  BracketAt bracket;
  rt::Value mini = MatchTag();
  mini.Set("MINITOUR", 1);
  mini.Set("MTROUND", 1);
  rt::Value prop = Prop(mini);
  prop.Set("minitournamentwin", "minitournament.MinitournamentWin");
  // Set before the window opens, because the panel's first label already follows from it.
  bracket.state = 2;
  auto window = Open(prop);
  auto panel = std::dynamic_pointer_cast<rt::Clip>(window->Find("MTOURSTATE"));
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->CurrentFrameLabel(), "GAMESRUNNING") << "the semi-finals are still to come";
  bracket.state = 3;
  // The tag handler is static and has no window passed to it, so the test names the open one here
  // first.
  GameOver::mc = window;
  GameOver::tagproc_MINITOUR(rt::Value::MakeRecord({{"STATE", "3"}}));
  EXPECT_EQ(panel->CurrentFrameLabel(), "FINISHED") << "the tournament ended while the result was shown";
}

// The first text stands from the start, and each tap brings the next one with its page. Seven
// texts therefore need six taps, and the list of pages has six entries.
TEST_F(GameOverTest, TheTutorialStepsThroughItsSevenTextsWithTheirPages) {
  rt::Value tag = MatchTag();
  tag.Set("TUTORIAL", "1");
  auto window = Open(Prop(tag));
  ASSERT_TRUE(GameOver::istutorialplaying);
  EXPECT_EQ(TextOf(*window, "INFO"), syscode::Lang::Get("tut_gameover_s00"));
  // With the OK button hidden, the celebrate button is the one used to move through the tutorial.
  EXPECT_FALSE(window->Find("BUTTONPANEL.BTNOK")->Visible());
  std::vector<int> pages;
  for (int step = 1; step < GameOver::TUTORIAL_TEXTS; ++step) {
    TapPath(*window, "BUTTONPANEL.BTNCELEBRATE");
    EXPECT_EQ(TextOf(*window, "INFO"), syscode::Lang::Get("tut_gameover_s0" + std::to_string(step)));
    pages.push_back(GameOver::currentpage);
  }
  EXPECT_EQ(pages, (std::vector<int>{2, 3, 4, 5, 6, GameOver::MISSIONS_PAGE}));
  EXPECT_EQ(ButtonOf(*window, "BUTTONPANEL.BTNCELEBRATE")->btnenabled, true);
  // A tap too many: the button is still enabled after the last text, but the text must stay and
  // not run on to a missing one.
  TapPath(*window, "BUTTONPANEL.BTNCELEBRATE");
  EXPECT_EQ(TextOf(*window, "INFO"), syscode::Lang::Get("tut_gameover_s06")) << "the seventh text is the last";
}

TEST_F(GameOverTest, TheTournamentFrameCountsDownFifteenSeconds) {
  rt::Value tag = MatchTag();
  tag.Set("TOURNAMENT", 1);
  syscode::Sys::tag_tournament = rt::Value::MakeList({rt::Value::MakeRecord({{"TITLE", "Coupe d’hiver"}})});
  auto window = Open(Prop(tag));
  ASSERT_EQ(window->framelabel, GameOver::TOURNAMENT);
  EXPECT_EQ(TextOf(*window, "INFO"), "Coupe d’hiver");
  // Read from the window and not assumed to be 15, so time that passed during opening doesn't
  // upset the difference.
  const int before = window->tournamentcountdown;
  Run(3000);
  EXPECT_EQ(window->tournamentcountdown, before - 3);
  EXPECT_EQ(TextOf(*window, "BTNOK.CAPTION"), syscode::Util::FormatRemaining(window->tournamentcountdown));
  // Longer than the whole countdown, to show that it stays at 0 and doesn't run into negative
  // numbers.
  Run(20000);
  EXPECT_EQ(window->tournamentcountdown, 0) << "it stops at 0 and closes the window";
}

}  // namespace
}  // namespace gameover
