// The mission list on the stage: its rows filled from the player record, the statues of the
// badges, the weekly countdowns counted from the moment the seconds arrived, scrolling, and the
// end of the countdowns when the window goes.
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "uibase/buildings/Building.h"
#include "uibase/widgets/ScrollBarMov.h"

namespace uibase {
namespace {

class MissionListTest : public MissionFixture {
 protected:
  // The rows are filled from Sys::mydata during Start(), so a test sets the player's values first.
  // Each call places a new list; an earlier one does not pick up later changes.
  std::shared_ptr<MissionList> StartList() {
    auto list = Place<MissionList>("uibase.MissionList", 40, 60);
    list->Start();
    Frames(1);
    return list;
  }
  // Keeps the order of the row's children, which the badge test relies on: the first statue is for
  // the present level, the second for the next.
  static std::vector<std::shared_ptr<Building>> Statues(rt::Clip& row) {
    std::vector<std::shared_ptr<Building>> found;
    for (int i = 0; i < row.NumChildren(); ++i)
      if (auto statue = std::dynamic_pointer_cast<Building>(row.ChildAt(i))) found.push_back(statue);
    return found;
  }
  static bool Shown(rt::Clip& row, const char* child) { return row.ChildByName(child)->Visible(); }
};

// Mission and badge rows share one clip. A mission uses the icon, the chest and the bar, so the
// level labels, the countdown and the second icon must be hidden and no statue added.
TEST_F(MissionListTest, AMissionRowShowsItsIconChestAndProgress) {
  syscode::Sys::mydata.tutorialmission = "TUTORIALMISSION:SELHALF,RUNNING;SELHALF=1";
  const auto list = StartList();
  ASSERT_EQ(list->Rows().size(), 1U);
  rt::Clip& row = *list->Rows()[0];
  EXPECT_EQ(row.Child<rt::Clip>("ICON1")->CurrentLabel(), "SELHALF");
  EXPECT_TRUE(Shown(row, "ICON1"));
  EXPECT_FALSE(Shown(row, "ICON2"));
  EXPECT_FALSE(Shown(row, "ILABEL1"));
  EXPECT_FALSE(Shown(row, "ILABEL2"));
  EXPECT_FALSE(Shown(row, "TIMER_SMALL"));
  EXPECT_EQ(row.Child<rt::Clip>("CHESTS")->CurrentLabel(), "L1");
  EXPECT_EQ(Text(row, "LABEL"), "Utilise le booster du forgeron en partie");
  EXPECT_EQ(BarText(row), "0/1");
  EXPECT_EQ(row.Child<rt::Clip>("BAR")->ChildByName("STRIP")->ScaleX(), 0);
  EXPECT_TRUE(Statues(row).empty());
}

TEST_F(MissionListTest, ABadgeRowShowsTheStatuesOfThisLevelAndTheNext) {
  // One point short of the first level, so the row stands between levels 0 and 1 and its strip is
  // scaled to 4999 / 5000 = 0.9998.
  syscode::Sys::mydata.xpt = 4999;
  // Reaches the goal of the highest level: with no next level to show, both labels and both
  // statues stay at 7 and the strip is full.
  syscode::Sys::mydata.cw1 = 100;
  const auto list = StartList();
  ASSERT_EQ(list->Rows().size(), 2U);
  rt::Clip& xpt = *list->Rows()[0];
  EXPECT_EQ(BarText(xpt), "4999/5000");
  EXPECT_NEAR(xpt.Child<rt::Clip>("BAR")->ChildByName("STRIP")->ScaleX(), 0.9998, 1e-9);
  EXPECT_EQ(Text(xpt, "ILABEL1"), "Niv. 0");
  EXPECT_EQ(Text(xpt, "ILABEL2"), "Niv. 1");
  EXPECT_FALSE(Shown(xpt, "ICON1"));
  EXPECT_FALSE(Shown(xpt, "CHESTS"));
  const auto statues = Statues(xpt);
  ASSERT_EQ(statues.size(), 2U);
  EXPECT_EQ(statues[0]->mc->CurrentLabel(), "l0") << "a badge not yet earned stands greyed";
  EXPECT_EQ(statues[1]->mc->CurrentLabel(), "l1");
  const auto icon1 = xpt.ChildByName("ICON1");
  // ICON1 is hidden in a badge row, but its position still anchors the first statue, so moving the
  // icon in the artwork moves the statue too.
  EXPECT_EQ(statues[0]->X(), icon1->X() + MissionList::STATUE_DX);
  EXPECT_EQ(statues[0]->Y(), icon1->Y() + MissionList::STATUE_DY);
  EXPECT_EQ(statues[0]->ScaleX(), MissionList::STATUE_SCALE);
  for (const auto& statue : statues) {
    const auto graph = std::dynamic_pointer_cast<rt::Clip>(statue->BUILDINGGRAPH);
    EXPECT_EQ(graph->CurrentLabel(), "XPT");
  }
  EXPECT_EQ(std::dynamic_pointer_cast<rt::Clip>(statues[1]->BUILDINGGRAPH)->Child<rt::Clip>("LEVEL")->CurrentFrame(),
            1);

  rt::Clip& cw1 = *list->Rows()[1];
  // Rows are stacked by the real height of the one above plus the gap, not at a fixed step.
  EXPECT_EQ(cw1.Y(), xpt.Height() + MissionList::ROW_GAP);
  EXPECT_EQ(BarText(cw1), "100/100");
  EXPECT_EQ(Text(cw1, "ILABEL1"), "Niv. 7");
  EXPECT_EQ(Text(cw1, "ILABEL2"), "Niv. 7");
  EXPECT_EQ(cw1.Child<rt::Clip>("BAR")->ChildByName("STRIP")->ScaleX(), 1);
  for (const auto& statue : Statues(cw1)) {
    EXPECT_EQ(statue->mc->CurrentLabel(), "l1");
    EXPECT_EQ(std::dynamic_pointer_cast<rt::Clip>(statue->BUILDINGGRAPH)->Child<rt::Clip>("LEVEL")->CurrentFrame(), 7);
  }
  EXPECT_FALSE(Shown(cw1, "TIMER_SMALL")) << "the win series have no countdown";
}

TEST_F(MissionListTest, TheCountdownRunsFromWhenTheSecondsArrived) {
  syscode::Sys::mydata.xpt = 6000;
  syscode::Sys::mydata.cw1 = 4;
  syscode::Sys::rlresetremaining = 100;
  // Marks when the 100 seconds were received. Opened 30 seconds later, the list must show 70
  // seconds, 01:10, and then 01:09 after one more; counting from the opening would give 01:40.
  syscode::Sys::rlresettimeref = loop.NowMs();
  Run(30000);  // the list is opened half a minute after the answer
  const auto list = StartList();
  rt::Clip& row = *list->Rows()[0];
  const auto timer = row.Child<VuzoWeeklyTimer>("TIMER_SMALL");
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->Visible());
  EXPECT_EQ(Text(*timer, "LABEL1"), "01");
  EXPECT_EQ(Text(*timer, "LABEL2"), "10");
  Run(1000);
  EXPECT_EQ(Text(*timer, "LABEL2"), "09");

  // This row's countdown was never shown, but it must be removed as well. Both timers are fetched
  // before Destroy(), which detaches them from their rows and so puts them out of reach by name.
  const auto idle = list->Rows()[1]->Child<VuzoWeeklyTimer>("TIMER_SMALL");
  list->Destroy();
  EXPECT_EQ(timer->Parent(), nullptr);
  EXPECT_FALSE(timer->Running());
  EXPECT_EQ(idle->Parent(), nullptr) << "every row's countdown goes";
  EXPECT_EQ(list->Rows().size(), 2U) << "the rows stay";
}

TEST_F(MissionListTest, WithoutAWeeklyTimeTheRowsShowNoCountdown) {
  // An experience row does show a countdown when a weekly time is known, as in the test above, so
  // here only the missing time can be what hides it.
  syscode::Sys::mydata.xpt = 6000;
  syscode::Sys::mydata.twd = 10;
  const auto list = StartList();
  ASSERT_EQ(list->Rows().size(), 2U);
  for (const auto& row : list->Rows()) EXPECT_FALSE(Shown(*row, "TIMER_SMALL"));
}

TEST_F(MissionListTest, AreasOfTheMapComeFromTheGameModuleWhenItIsLoaded) {
  // 0x1F has its five lowest bits set, one for each protected area, which gives 5 of the map's 20
  // in the bar.
  syscode::Sys::mydata.shieldmission = 0x1F;
  syscode::MatchApi::Provide(&match);
  // Providing the match is not enough: until the module's data and clip are registered below, the
  // list gets no area count and leaves the row out.
  EXPECT_TRUE(StartList()->Rows().empty()) << "without the game module the map has no areas";
  syscode::Modules::SetModuleData("velmora", "assets/modules/velmora");
  syscode::Modules::SetModuleSwf("velmora", rt::Make<rt::Clip>());
  const auto list = StartList();
  ASSERT_EQ(list->Rows().size(), 1U);
  EXPECT_EQ(BarText(*list->Rows()[0]), "5/20");
  EXPECT_EQ(list->Rows()[0]->Child<rt::Clip>("CHESTS")->CurrentLabel(), "L2");
  EXPECT_EQ(list->Rows()[0]->Child<rt::Clip>("ICON1")->CurrentLabel(), "CLAN");
}

TEST_F(MissionListTest, StartsOnceAndScrollsTheRows) {
  syscode::Sys::mydata.gamecount = 3;
  syscode::Sys::mydata.xpt = 6000;
  syscode::Sys::mydata.twd = 10;
  syscode::Sys::mydata.xpm = 900;
  syscode::Sys::mydata.cw1 = 2;
  const auto list = StartList();
  EXPECT_TRUE(list->started);
  ASSERT_EQ(list->Rows().size(), 5U);
  // A second Start() must do nothing, or the rows would be built again on top of the first five.
  list->Start();
  EXPECT_EQ(list->Rows().size(), 5U);
  const auto items = list->ChildByName("LISTITEMS");
  const double top = items->Y();
  const auto bar = list->Child<ScrollBarMov>("SBAR");
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->OnScroll);
  EXPECT_EQ(bar->pagesize, list->ChildByName("MASK")->Height());
  // Calls the bar's handler directly, as a drag would. Scrolling by 30 moves the items up by 30
  // behind the mask, whose height is also the bar's page size.
  bar->OnScroll(30);
  EXPECT_EQ(items->Y(), top - 30);
  EXPECT_EQ(items->Mask(), list->ChildByName("MASK"));
}

}  // namespace
}  // namespace uibase
