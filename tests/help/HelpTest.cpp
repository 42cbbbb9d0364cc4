/*
 * Tests the help window with the French texts: which sub-topics a topic offers, which page shows,
 * how the column scrolls and where a link leads. Buttons and pages follow from the translations,
 * so each test loads the "help" texts before it opens a window. Open takes the window through
 * Prepare but not AfterOpen, because the sub-topic asked for is chosen only in that later step.
 * Links that would go to the browser are collected in a list instead.
 */
#include "help/Help.h"

#include <vector>

#include "../uibase/UiFixture.h"
#include "runtime/text/TextField.h"
#include "syscode/platform/PlatformHost.h"
#include "uibase/widgets/Button.h"
#include "uibase/widgets/HeaderTabs.h"
#include "uibase/widgets/ScrollBarMov.h"

namespace help {
namespace {

class HelpTest : public uibase::UiFixture {
 protected:
  // The class is registered before any window is created from the module, so that the symbol comes
  // out as a Help. The browser call is replaced by one that writes into this test object.
  HelpTest() {
    Help::Register();
    library.LoadFile(ModuleFile("help"));
    syscode::PlatformHost::Current().open_browser = [this](const std::string& address) { opened.push_back(address); };
  }
  // The replaced browser call holds a pointer to this object, so the host is reset before the
  // object goes.
  ~HelpTest() override { syscode::PlatformHost::Reset(); }

  // Stops short of AfterOpen, so a test can look at the state during opening and then call it
  // itself.
  std::shared_ptr<Help> Open(rt::Value values = rt::Value::MakeRecord()) {
    auto window = std::dynamic_pointer_cast<Help>(library.Create(Help::SYMBOL));
    EXPECT_TRUE(window);
    auto properties = std::make_shared<syscode::WinProperties>();
    properties->values = std::move(values);
    syscode::Imitation::rootmc->AddChild(window);
    window->Prepare(properties);
    syscode::Aligner::CenterWindow(window.get());
    return window;
  }
  // Goes through every place in the column and returns the numbers of the visible buttons, counted
  // from 1. A gap in the column would show up as a missing number.
  static std::vector<int> VisibleSubTabs(const Help& window) {
    std::vector<int> shown;
    auto column = window.Child<rt::Container>("SUBTABS");
    for (int s = 1; s <= Help::SUBTOPICS; ++s)
      if (column->ChildByName("STAB" + std::to_string(s))->Visible()) shown.push_back(s);
    return shown;
  }
  // The button of the current sub-topic is the disabled one, so it can't be clicked again while
  // its page shows.
  static bool Chosen(const Help& window, int s) {
    auto* button = dynamic_cast<uibase::Button*>(
        window.Child<rt::Container>("SUBTABS")->ChildByName("STAB" + std::to_string(s)).get());
    return !button->btnenabled;
  }
  static std::string Page(const Help& window) {
    return window.Child<rt::Container>("CONTENT")->Child<rt::TextField>("FIELD")->Text();
  }

  std::vector<std::string> opened;
};

TEST_F(HelpTest, EveryTopicOffersItsSubTopicsAndExplainsTheGameInFrench) {
  LoadTexts({"help"});
  for (int t = 1; t <= Help::TOPICS; ++t) {
    EXPECT_FALSE(Help::Translation(Help::TabTitleId(t)).empty()) << t;
    EXPECT_FALSE(Help::Translation(Help::SpeechId(t)).empty()) << t;
    int pages = 0;
    for (int s = 1; s <= Help::SUBTOPICS; ++s) {
      const bool caption = !Help::Translation(Help::SubTabId(t, s)).empty();
      // Caption and page must both exist or both be missing. A caption alone would give a button
      // that opens an empty page, and a page alone could not be reached from the column.
      EXPECT_EQ(caption, !Help::Translation(Help::ContentId(t, s)).empty()) << t << "/" << s;
      pages += caption;
    }
    EXPECT_GE(pages, 2) << "topic " << t;
  }
  // The pages that other screens open exist.
  for (auto [t, s] : {std::pair{1, 1}, {1, 3}, {1, 6}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 1}, {7, 1}, {10, 3}})
    EXPECT_FALSE(Help::Translation(Help::ContentId(t, s)).empty()) << t << "/" << s;
  EXPECT_NE(Help::Translation(Help::ContentId(1, 5)).find("400"), std::string::npos) << "an area taken in war";
}

TEST_F(HelpTest, TheAskedPageShowsAfterTheOpeningAndTheColumnFollowsTheTranslations) {
  LoadTexts({"help"});
  auto window = Open(rt::Value::MakeRecord({{"tab", 5}, {"subtab", 2}}));
  EXPECT_EQ(window->currenttab, 5);
  EXPECT_EQ(VisibleSubTabs(*window), (std::vector<int>{1, 2, 3}));
  // Each visible sub-topic adds 40 to the height: three give 120 here, and the nine of topic 1
  // give 360.
  EXPECT_DOUBLE_EQ(window->oy, 120);
  EXPECT_TRUE(Chosen(*window, 1)) << "sub-topic 1 while the window opens";
  EXPECT_NE(Page(*window).find("Un chat pour tous"), std::string::npos) << Page(*window);
  EXPECT_FALSE(window->ChildByName("SB")->Visible());
  window->AfterOpen();
  EXPECT_TRUE(Chosen(*window, 2));
  EXPECT_FALSE(Chosen(*window, 1));
  EXPECT_TRUE(window->seenstartpage);
  window->ShowSubTab(3);
  EXPECT_TRUE(Chosen(*window, 3));
  EXPECT_FALSE(Chosen(*window, 2)) << "clicking another enables it again";
}

// A tab counts only together with a sub-tab. Tab 3 on its own is dropped, and both numbers fall
// back to page 1.
TEST_F(HelpTest, ATabWithoutASubTabOpensOnTheFirstPage) {
  LoadTexts({"help"});
  auto window = Open(rt::Value::MakeRecord({{"tab", 3}}));
  EXPECT_EQ(window->paramtab, 1);
  EXPECT_EQ(window->currenttab, 1);
  EXPECT_TRUE(Chosen(*window, 1));
}

TEST_F(HelpTest, NineSubTopicsScrollAndALinkOnlyShowsWhereThePageHasOne) {
  LoadTexts({"help"});
  auto window = Open(rt::Value::MakeRecord({{"tab", 1}, {"subtab", 1}}));
  EXPECT_EQ(VisibleSubTabs(*window).size(), 9u);
  EXPECT_DOUBLE_EQ(window->oy, 360);
  EXPECT_TRUE(window->ChildByName("SB")->Visible());
  EXPECT_TRUE(window->ChildByName("NEXTTO")->Visible()) << "the rules page has a link";
  window->OnNextToClick();
  // Comparing the whole list also shows that the click opened the address once.
  EXPECT_EQ(opened, (std::vector<std::string>{Help::Translation(Help::NextToId(1, 1))}));
  window->ShowSubTab(2);
  EXPECT_TRUE(window->ChildByName("CONTENT")->Visible());
  EXPECT_FALSE(window->ChildByName("NEXTTO")->Visible()) << "a page without a link";
  // Scrolling by 40 moves the column up by 40 against its mask, the height of one button.
  window->OnScroll(40);
  EXPECT_DOUBLE_EQ(window->ChildByName("SUBTABS")->Y(), window->ChildByName("MASK")->Y() - 40);
  // Changing the topic has to undo the scroll, or the new column would start with its first button
  // out of sight. Eight buttons come to 320 and fit without the scroll bar, unlike the 360 of
  // nine.
  window->ShowTab(2);
  EXPECT_DOUBLE_EQ(window->ChildByName("SUBTABS")->Y(), window->ChildByName("MASK")->Y()) << "back to the top";
  EXPECT_FALSE(window->ChildByName("SB")->Visible()) << "eight sub-topics";
}

// The topic exists but the sub-topic doesn't. Its two buttons stay, so the player can still pick a
// page that is there.
TEST_F(HelpTest, APageThatDoesNotExistShowsNothingButTheTopicsButtons) {
  LoadTexts({"help"});
  auto window = Open(rt::Value::MakeRecord({{"tab", 9}, {"subtab", 12}}));
  window->AfterOpen();
  EXPECT_FALSE(window->ChildByName("CONTENT")->Visible());
  EXPECT_FALSE(window->ChildByName("NEXTTO")->Visible());
  EXPECT_EQ(VisibleSubTabs(*window), (std::vector<int>{1, 2}));
}

// Pictures to look at: every topic at the design size, and one at 1280 x 720.
TEST_F(HelpTest, PicturesOfEveryTopic) {
  LoadTexts({"help"});
  for (int t = 1; t <= Help::TOPICS; ++t) {
    auto window = Open(rt::Value::MakeRecord({{"tab", t}, {"subtab", 1}}));
    Run(1000);
    SavePicture("help-tab" + std::to_string(t) + "-800x480");
    // Taken off the root so that the next topic's picture doesn't show this window as well.
    syscode::Imitation::rootmc->RemoveChild(window.get());
  }
  // Density and size are both set before the window opens, so it is laid out for them from the
  // start.
  syscode::Aligner::dpi = [] { return 240.0; };  // the density of a 1280 x 720 window
  Resize(1280, 720);
  auto window = Open(rt::Value::MakeRecord({{"tab", 1}, {"subtab", 5}}));
  window->AfterOpen();
  Run(1000);
  SavePicture("help-tab1-war-1280x720");
}

}  // namespace
}  // namespace help
