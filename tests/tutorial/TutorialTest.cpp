/*
 * Drives the tutorial dispatcher with its window opener and command channel replaced by recorders,
 * so a test reads off which windows opened and which SEENWINDOW reports went out. An action comes
 * from the player record or as an argument, becomes the current one, opens the window a table
 * gives it and is reported when it ends; a mission has its own text and entry point. Page ids,
 * level-up pages and mission parsing are checked without the fixture. Dispatcher, host, player and
 * module state is static, so tests reset what they use.
 */
#include "tutorial/Tutorial.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../syscode/comm/CommandTaker.h"
#include "runtime/display/Container.h"
#include "syscode/api/TutorialApi.h"
#include "syscode/api/VillageApi.h"
#include "syscode/modules/Modules.h"
#include "syscode/state/Sys.h"
#include "tutorial/TutorialHost.h"
#include "tutorial/TutorialMission.h"
#include "tutorial/TutorialWin.h"

namespace tutorial {
namespace {

/// The dispatcher over recording seams: what it opened and what it sent.
class TutorialTest : public ::testing::Test {
 protected:
  TutorialTest() {
    Tutorial::Reset();
    syscode::Sys::ResetState();
    TutorialHost& host = TutorialHost::Current();
    // The seams capture this fixture, which is why the destructor resets the host before the lists
    // go away.
    host.open = [this](const std::string& window) { opened.push_back(window); };
    // The callback is kept, not run, so a test decides when the avatar window is finished.
    host.open_avatar = [this](const std::function<void()>& callback, bool) {
      opened.push_back("avatar");
      avatar_done = callback;
    };
    host.avatar_window_available = [this] { return with_avatar_window; };
  }
  ~TutorialTest() override {
    TutorialHost::Reset();
    Tutorial::Reset();
  }

  std::vector<std::string> opened, sent;
  syscode::CommandTaker commands{[this](const std::string& command, const std::string& attributes,
                                        syscode::CommResult) { sent.push_back(command + " " + attributes); }};
  std::function<void()> avatar_done;
  bool with_avatar_window = true;
};

TEST_F(TutorialTest, TheRecordsActionOpensItsWindowOnceAndIsReportedWhenItEnds) {
  EXPECT_FALSE(Tutorial::TutorialCheck()) << "nothing asked";
  EXPECT_TRUE(opened.empty());

  syscode::Sys::mydata.action = "UL:SELHALF";
  EXPECT_TRUE(Tutorial::TutorialCheck());
  EXPECT_EQ(opened, std::vector<std::string>{"tutorial.Selhalf"});
  // A new action in the record does not replace the running one: the check returns true, opens
  // nothing, and the later report still names SELHALF.
  syscode::Sys::mydata.action = "UL:TIPRANG";
  EXPECT_TRUE(Tutorial::TutorialCheck()) << "a tutorial runs";
  EXPECT_EQ(opened.size(), 1u) << "no second window";

  Tutorial::TutorialFinished();
  Tutorial::TutorialFinished();
  EXPECT_EQ(sent, std::vector<std::string>{"SEENWINDOW WINDOW=\"UL:SELHALF\""}) << "one report";
  EXPECT_TRUE(Tutorial::currentaction.empty());
}

TEST_F(TutorialTest, ActionsOutsideTheTableAndTheShopsFirstVisitAreReportedAtOnce) {
  syscode::Sys::mydata.action = "WIN:NOSUCH";
  EXPECT_FALSE(Tutorial::TutorialCheck());
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], "SEENWINDOW WINDOW=\"WIN:NOSUCH\"");

  // An explicit request while another runs keeps the one it replaced for the shop's visit.
  syscode::Sys::mydata.action = "UL:SELHALF";
  Tutorial::TutorialCheck();
  // An argument, unlike the record, takes over at once: SELHALF moves to lastaction, the shop's
  // visit is reported without a window, and SELHALF becomes current again. False says that this
  // request opened nothing.
  EXPECT_FALSE(Tutorial::TutorialCheck("BANK:FIRST_VISIT"));
  EXPECT_EQ(Tutorial::lastaction, "UL:SELHALF");
  EXPECT_EQ(sent.back(), "SEENWINDOW WINDOW=\"BANK:FIRST_VISIT\"");
  EXPECT_EQ(Tutorial::currentaction, "UL:SELHALF") << "the replaced action is current again";
}

TEST_F(TutorialTest, AnActionTextCannotAddAttributesToTheCommand) {
  // Quotes and angle brackets become entities, so the whole text stays inside the one WINDOW
  // attribute.
  syscode::Sys::mydata.action = "X\" EVIL=\"1<B/>";
  Tutorial::TutorialCheck();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], "SEENWINDOW WINDOW=\"X&quot; EVIL=&quot;1&lt;B/&gt;\"");
}

TEST_F(TutorialTest, AMissionActionEndsWhenItsWindowClosesSoThatLaterTutorialsOpen) {
  syscode::Sys::mydata.action = "xTUTORIALMISSION:SELHALF";
  EXPECT_TRUE(Tutorial::TutorialCheck());
  EXPECT_EQ(opened, std::vector<std::string>{"tutorial.TutorialMission"});
  Tutorial::MissionWindowClosed();
  EXPECT_TRUE(sent.empty()) << "the window reports the mission itself";
  syscode::Sys::mydata.action = "UL:FORTRESS";
  EXPECT_TRUE(Tutorial::TutorialCheck());
  // The window name is the real proof: the check would also return true, opening nothing, if the
  // mission were still current.
  EXPECT_EQ(opened.back(), "tutorial.Fortress");
}

TEST_F(TutorialTest, TheMissionCheckOpensTheMissionWithoutTouchingTheRunningAction) {
  EXPECT_FALSE(Tutorial::TutorialMissionCheck());
  Tutorial::TutorialCheck("UL:TIPAVER");
  EXPECT_TRUE(Tutorial::lastaction.empty());
  syscode::Sys::mydata.tutorialmission = "TUTORIALMISSION:SELHALF,START;SELHALF=3";
  EXPECT_TRUE(Tutorial::TutorialMissionCheck());
  EXPECT_EQ(opened, (std::vector<std::string>{"tutorial.Tipaver", "tutorial.TutorialMission"}));
  EXPECT_EQ(Tutorial::currentaction, "UL:TIPAVER");
}

TEST_F(TutorialTest, TheNameActionWaitsForTheAvatarWindowOrEndsInABuildWithoutOne) {
  syscode::Sys::mydata.action = "WIN:NAME";
  EXPECT_TRUE(Tutorial::TutorialCheck());
  ASSERT_TRUE(avatar_done);
  EXPECT_TRUE(sent.empty());
  avatar_done();
  EXPECT_EQ(sent, std::vector<std::string>{"SEENWINDOW WINDOW=\"WIN:NAME\""});

  // Without the window no callback would ever come, so the action is reported inside the check,
  // which returns false.
  with_avatar_window = false;
  sent.clear();
  syscode::Sys::mydata.action = "WIN:AVATAR";
  EXPECT_FALSE(Tutorial::TutorialCheck());
  EXPECT_EQ(sent, std::vector<std::string>{"SEENWINDOW WINDOW=\"WIN:AVATAR\""}) << "no tutorial waits for ever";
}

TEST(TutorialPages, IdsAndNamesFollowThePage) {
  // Page n, counted from 1, holds the two ids 2n-2 and 2n-1 in two digits: page 5 gives s08 and
  // s09.
  EXPECT_EQ(TutorialWin::PageIds("tut_2_selhalf", 1), (TutorialWin::Page{"tut_2_selhalf_s00", "tut_2_selhalf_s01"}));
  EXPECT_EQ(TutorialWin::PageIds("tut_2_selhalf", 5), (TutorialWin::Page{"tut_2_selhalf_s08", "tut_2_selhalf_s09"}));
  const auto& members = Members();
  ASSERT_EQ(members.size(), 12u);
  EXPECT_EQ(TutorialWin::BoosterOf(members[2], "UL:AIRBORNE"), 5);
  EXPECT_EQ(TutorialWin::BoosterOf(members[10], "GIFT:SELHALF_UP"), 1) << "the gift opens its own booster";
  // LEVELUP leads to Lvlup, so a window's name cannot be derived from the action's text.
  for (const auto& [action, window] :
       {std::pair{"UL:TAXCOLLECT", "tutorial.Taxcollect"}, {"LVL:LEVELUP", "tutorial.Lvlup"}})
    EXPECT_EQ(Tutorial::WindowOf(action), window);
}

TEST(TutorialPages, TheLevelUpPagesFollowTheLevelAndTheLevelChange) {
  syscode::Sys::ResetState();
  struct ShownVillage final : syscode::VillageApi {
    bool Shown() const override { return shown; }
    void DrawHeader() override {}
    void Redraw() override {}
    void StartVideoAdWhenShown() override {}
    void PauseForVideo() override {}
    bool shown = true;
  } village;
  // A pointer to a local: it is withdrawn at the end, before the village goes out of scope.
  syscode::VillageApi::Provide(&village);
  syscode::Sys::mydata.xplevel = 12;  // a level-up that brings a new farm
  syscode::Sys::tag_levelchange = rt::Value();
  EXPECT_EQ(TutorialWin::LevelUpPages().size(), 1u) << "no level change known yet";
  // Level 12 alone gives the farm page; the energy and bonus fields make it three.
  syscode::Sys::tag_levelchange =
      rt::Value::MakeRecord({{"ENERGYREFILL", "1"}, {"ENERGYINCREMENT", "5"}, {"ELDORADO", "1"}});
  EXPECT_EQ(TutorialWin::LevelUpPages().size(), 3u);
  syscode::Sys::tag_levelchange = rt::Value::MakeRecord({{"ENERGYREFILL", "0"}, {"ELDORADO", "1"}});
  EXPECT_EQ(TutorialWin::LevelUpPages().size(), 2u) << "the farm page and the bonus page";
  // A hidden village gives no pages even though level and record are unchanged.
  village.shown = false;
  EXPECT_TRUE(TutorialWin::LevelUpPages().empty());
  syscode::VillageApi::Provide(nullptr);
  syscode::Sys::ResetState();
}

TEST(MissionText, TheAttributeGivesIdStatusBoosterAndCount) {
  // The text reads prefix:id,status;booster=count, and a further part after a semicolon is
  // ignored.
  const MissionText m = MissionText::Parse("TUTORIALMISSION:SELHALF,END;SELHALF=2;extra");
  EXPECT_EQ(m.id, "SELHALF");
  EXPECT_EQ(m.status, "END");
  EXPECT_EQ(m.booster, "SELHALF");
  EXPECT_EQ(m.count, 2);
  EXPECT_EQ(MissionText::Parse("TUTORIALMISSION:X,START;TIPAVER=lots").count, 0);
  // A count of -1 marks the absence of a mission text; a count that is not a number gives 0
  // instead.
  EXPECT_EQ(MissionText::Parse("").count, -1);
  EXPECT_TRUE(TutorialMission::PageOf(MissionText::Parse("TUTORIALMISSION:X,ODD;TIPAVER=1")).empty());
}

TEST_F(TutorialTest, TheCoreReachesTheDispatcherOnlyWhileTheModuleIsLoaded) {
  syscode::Modules::Reset();
  // The hooks are in place before the module is, so the calls below fail for the missing module
  // and not for a missing hook.
  Tutorial::InstallHooks();
  syscode::Sys::mydata.action = "UL:SELHALF";
  EXPECT_FALSE(syscode::TutorialApi::TutorialCheck()) << "module not loaded";
  EXPECT_FALSE(syscode::TutorialApi::TutorialMissionCheck());
  EXPECT_TRUE(opened.empty());

  syscode::Modules::SetModuleData("tutorial", "tutorial");
  // An empty container is enough of a root for the module to count as loaded.
  syscode::Modules::SetModuleSwf("tutorial", std::make_shared<rt::Container>());
  EXPECT_TRUE(syscode::TutorialApi::TutorialCheck());
  EXPECT_EQ(opened, std::vector<std::string>{"tutorial.Selhalf"});
  EXPECT_TRUE(syscode::TutorialApi::TutorialCheck("UL:TIPRANG")) << "an action replaces the running one";
  EXPECT_EQ(opened.back(), "tutorial.Tiprang");
  EXPECT_FALSE(syscode::TutorialApi::TutorialMissionCheck()) << "no mission in the record";
  syscode::Modules::Reset();
}

}  // namespace
}  // namespace tutorial
