// The header tabs and the tab strip: which tabs show, the slide that opens the active tab and
// waits its turn on the global sequencer, clicks during it, reordering, badges and locks.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "runtime/text/TextField.h"
#include "syscode/sequencer/SqControl.h"
#include "uibase/widgets/HeaderTabs.h"
#include "uibase/widgets/TabMov.h"
#include "uibase/widgets/WidgetText.h"

namespace uibase {
namespace {

// Tests two tab widgets that take title ids and a callback through Set, and find their captions in
// this wording, so it is loaded before any Set. HeaderTabs runs the callback first, with a tab
// number counted from 1, and then slides the tabs after the active one; while animating is true it
// takes no clicks. If the static syscode::Sys::gsqc exists, the slide queues there behind whatever
// it already holds. TabMov changes its tabs' frames within the call and animates only the lift
// under the pointer.
constexpr const char* WORDING = R"({"tab_bank": "Banque", "tab_clan": "Clan", "tab_forge": "Forge",
  "tab_help": "Aide", "tab_profile": "Profil", "tab_friends": "Amis", "tab_settings": "Réglages",
  "tab_sound": "Son"})";

class HeaderTabsTest : public WidgetFixture {
 protected:
  static constexpr double X = 40, Y = 60;
  HeaderTabsTest() { LoadWording(WORDING); }
  // One test installs a global sequencer. It is dropped here, while the fixture's loop still
  // exists, so that no later test finds its slide waiting in that queue.
  ~HeaderTabsTest() override { syscode::Sys::gsqc.reset(); }

  void Bind(std::vector<std::string> titles = {"tab_bank", "tab_clan", "tab_forge", "tab_help"},
            std::vector<std::string> icons = {"GOLD", "FRIENDS", "STAR", "HELP"}, int selected = 0) {
    tabs->Set(
        std::move(titles), std::move(icons), [this](int id) { calls.push_back(id); }, selected);
  }
  std::shared_ptr<rt::Clip> Tab(int n) const { return tabs->TabClip(n); }
  /// Taps the middle of a tab's icon, which every look of the tab shows.
  void TapTab(int n) { Tap(X + Tab(n)->X() + 40, Y + 30); }

  std::shared_ptr<HeaderTabs> tabs = Place<HeaderTabs>("uibase.HeaderTabs", X, Y);
  std::vector<int> calls;
};

TEST_F(HeaderTabsTest, TabsWithoutIconOrWordingStayHiddenAndSetActivatesOne) {
  // Hidden tabs keep their numbers: with tabs 2 and 3 out of sight, the last one is still tab 4.
  Bind({"tab_bank", "missing_tab_title", "tab_forge", "tab_help"}, {"GOLD", "FRIENDS", "", "HELP"}, 4);
  EXPECT_TRUE(Tab(1)->Visible());
  EXPECT_FALSE(Tab(2)->Visible()) << "a title without wording hides its tab";
  EXPECT_FALSE(Tab(3)->Visible()) << "an empty icon hides its tab";
  EXPECT_TRUE(Tab(4)->Visible());
  EXPECT_EQ(calls, (std::vector<int>{4})) << "Set calls back once, with the tab it activates";
  EXPECT_EQ(tabs->current, 4);
  EXPECT_EQ(Tab(1)->Child<rt::Clip>("ICONSET")->CurrentFrameLabel(), "GOLD");
  // The callback and current are ready when Set returns, but the ACTIVE frame with its caption
  // comes with the slide, so time has to pass first.
  Run(500);
  EXPECT_EQ(Tab(4)->CurrentFrameLabel(), "ACTIVE");
  const auto caption = LabelField(Tab(4)->Child<rt::Clip>("FIELDMC")->ChildByName("CAPTION"));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->Text(), "Aide");
}

TEST_F(HeaderTabsTest, TheActiveTabOpensAndTheTabsAfterItSlideAlong) {
  Bind();
  Run(500);
  ASSERT_FALSE(tabs->animating);
  // Bind has already called back with tab 1, so the record is emptied to hold only the clicks.
  calls.clear();
  TapTab(2);
  EXPECT_EQ(calls, (std::vector<int>{2})) << "the callback runs before the slide";
  EXPECT_TRUE(tabs->animating);
  Run(150);
  TapTab(3);
  EXPECT_EQ(calls, (std::vector<int>{2})) << "a click during the slide is ignored";
  Run(200);
  // Tabs stand 100 units apart, and only those after the active one are pushed on by SLIDE. Tab 2
  // was pushed while tab 1 was open and has to come back to 100, while tabs 3 and 4 stay pushed.
  EXPECT_DOUBLE_EQ(Tab(1)->X(), 0);
  EXPECT_DOUBLE_EQ(Tab(2)->X(), 100);
  EXPECT_DOUBLE_EQ(Tab(3)->X(), 200 + HeaderTabs::SLIDE);
  EXPECT_DOUBLE_EQ(Tab(4)->X(), 300 + HeaderTabs::SLIDE);
  EXPECT_EQ(Tab(2)->CurrentFrameLabel(), "ACTIVE");
  EXPECT_EQ(Tab(1)->CurrentFrameLabel(), "INACTIVE");
  Frames(2);
  EXPECT_FALSE(tabs->animating);
  TapTab(3);
  EXPECT_EQ(calls, (std::vector<int>{2, 3}));

  // A click on the active tab calls back again and replays nothing.
  Run(500);
  TapTab(3);
  EXPECT_EQ(calls, (std::vector<int>{2, 3, 3}));
  EXPECT_EQ(Tab(3)->CurrentFrameLabel(), "ACTIVE");
}

TEST_F(HeaderTabsTest, TheSlideWaitsBehindTheSequencersQueue) {
  syscode::Sys::gsqc = std::make_shared<syscode::SqControl>("gsqc");
  // The queue holds a delay of one second and an empty callback before the slide joins it. Only
  // the look of the tab waits for them: after 500 ms it is still closed, after 1500 ms it is open.
  syscode::Sys::gsqc->AddDelay(1);
  syscode::Sys::gsqc->AddCallBack2([] {});
  syscode::Sys::gsqc->Start();
  Bind();
  EXPECT_EQ(calls, (std::vector<int>{1}));
  EXPECT_EQ(tabs->current, 1);
  Run(500);
  EXPECT_NE(Tab(1)->CurrentFrameLabel(), "ACTIVE") << "still behind the delay";
  Run(1000);
  EXPECT_EQ(Tab(1)->CurrentFrameLabel(), "ACTIVE");
}

TEST_F(HeaderTabsTest, ReorderKeepsTheNumbersAndActivatesTheTabNowAtTheCurrentPlace) {
  Bind({"tab_bank", "tab_clan", "tab_forge", "tab_help"}, {"GOLD", "FRIENDS", "STAR", "HELP"}, 2);
  Run(500);
  calls.clear();
  // Tab 2 was current, and the second place now holds tab 3, so the callback gets 3. A number
  // belongs to its tab, while the choice of what to activate goes by place.
  tabs->Reorder({Tab(1), Tab(3), Tab(2), Tab(4)});
  EXPECT_EQ(calls, (std::vector<int>{3}));
  Run(500);
  EXPECT_DOUBLE_EQ(Tab(3)->X(), 100);
  EXPECT_DOUBLE_EQ(Tab(2)->X(), 200 + HeaderTabs::SLIDE);
}

TEST_F(HeaderTabsTest, BadgesLoopOnceAndLockedTabsTakeNoClicks) {
  Bind();
  Run(500);
  const auto badge = Tab(2)->Child<rt::Clip>("NOTIFY");
  tabs->Notify(Tab(2), true, "3");
  // A second call for a badge that already shows changes its text only; another tween on the same
  // clip would leave two loops working against each other.
  tabs->Notify(Tab(2), true, "5");
  EXPECT_TRUE(badge->Visible());
  EXPECT_EQ(rt::Tween::TweensOf(badge.get()).size(), 1u) << "one loop";
  EXPECT_EQ(LabelField(badge->ChildByName("NOTIFYANIM"))->Text(), "5");
  Run(2500);
  EXPECT_TRUE(rt::Tween::IsTweening(badge.get())) << "the loop has no end";
  // The loop never ends by itself, so hiding the badge has to kill its tween as well.
  tabs->Notify(Tab(2), false);
  EXPECT_FALSE(badge->Visible());
  EXPECT_FALSE(rt::Tween::IsTweening(badge.get()));

  tabs->LockTab(Tab(2));
  // Locked twice on purpose: if the second call took LOCK for the tab's own icon, unlocking could
  // not bring FRIENDS back.
  tabs->LockTab(Tab(2));
  EXPECT_TRUE(tabs->TabOf(*Tab(2))->locked);
  EXPECT_EQ(Tab(2)->Child<rt::Clip>("ICONSET")->CurrentFrameLabel(), "LOCK");
  calls.clear();
  TapTab(2);
  EXPECT_TRUE(calls.empty());
  tabs->UnlockTab(Tab(2));
  EXPECT_EQ(Tab(2)->Child<rt::Clip>("ICONSET")->CurrentFrameLabel(), "FRIENDS");
  TapTab(2);
  EXPECT_EQ(calls, (std::vector<int>{2}));
}

class TabMovTest : public WidgetFixture {
 protected:
  TabMovTest() { LoadWording(WORDING); }
  std::shared_ptr<TabMov> strip = Place<TabMov>("uibase.TabMov", 20, 100);
};

TEST_F(TabMovTest, AClickActivatesItsTabAndAnInactiveTabLiftsUnderThePointer) {
  std::vector<int> calls;
  strip->Set({"tab_profile", "tab_friends", "tab_settings", "tab_sound"}, [&](int n) { calls.push_back(n); });
  // Set activates the first tab without a click and calls back before it returns.
  EXPECT_EQ(calls, (std::vector<int>{1}));
  const auto tab = [&](int n) { return strip->Child<rt::Clip>("TTAB" + std::to_string(n)); };
  EXPECT_EQ(tab(1)->CurrentFrameLabel(), "ACTIVE");
  EXPECT_EQ(LabelField(tab(3)->ChildByName("CAPTION"))->Text(), "Réglages");

  // The strip stands on its tabs' bottom edge at y 44: the tabs rise above it.
  Move(20 + 140 + 60, 100 + 44 - 20);
  // The pointer is at x 220, which is 20 for the strip, 140 to the second tab and 60 into it, and
  // at y 124, 20 above the bottom edge. The lift is animated, so it needs this time to reach its
  // end values.
  Run(300);
  EXPECT_NEAR(tab(2)->ChildByName("BG")->ScaleY(), TabMov::LIFT_SCALE, 1e-9);
  EXPECT_NEAR(tab(2)->ChildByName("CAPTION")->Y(), TabMov::LIFTED_CAPTION_Y, 1e-9);
  Tap(20 + 140 + 60, 100 + 44 - 20);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_EQ(tab(2)->CurrentFrameLabel(), "ACTIVE");
  EXPECT_EQ(tab(1)->CurrentFrameLabel(), "INACTIVE");
  // Leaving the strip ends only the hover; the tab chosen by the click stays current.
  Move(20 + 140 + 60, 300);
  Run(300);
  EXPECT_EQ(strip->current, 2);
}

}  // namespace
}  // namespace uibase
