// The list test window with its real layout: the two lists of 999 rows, what their last rows
// show, the window shown again while live, and the invite button that closes it before asking
// for the invitation window.
#include <gtest/gtest.h>

#include "../uibase/dialogs/DialogsFixture.h"
#include "components/ComponentClasses.h"
#include "support/LoopErrors.h"
#include "syscode/displayutil/DisplayUtilHost.h"
#include "testmodule/TestModule.h"
#include "uibase/widgets/List.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/WidgetText.h"

namespace testmodule {
namespace {

// TestModule, DisplayUtilHost and Imitation::rootmc are reached as statics, so what a test changes
// there would outlive the fixture unless the destructor undoes it.
class TestModuleTest : public uibase::DialogsFixture {
 protected:
  TestModuleTest() {
    components::RegisterComponentClasses();
    library.LoadFile(std::string(VELMORA_MODULE_DIR) + "/testmodule.vmod");
    syscode::Modules::SetModuleData("testmodule", "testmodule");
    syscode::Modules::SetModuleSwf("testmodule", rt::Make<rt::Clip>());
    // Instances are built through the fixture's Make from the name alone. The first argument is
    // ignored, so both lists and rows come from the library loaded above.
    syscode::DisplayUtilHost::Current().new_instance = [this](const std::string&, const std::string& name) {
      return Make(name);
    };
  }
  // The hook set in the constructor captures this, so it has to be reset before the fixture is
  // gone.
  ~TestModuleTest() override {
    TestModule::Hide();
    syscode::DisplayUtilHost::Reset();
  }

  // Needs a live window, since TestModule::mc is dereferenced. The result is null if the child is
  // not a List, which is why the first test asserts both lists before using them.
  std::shared_ptr<uibase::List> List(const char* name) const {
    return std::dynamic_pointer_cast<uibase::List>(TestModule::mc->ChildByName(name));
  }
  /// The text a list shows for an item, from the row that shows it.
  static std::string Shown(const uibase::List& list, int item) {
    // Rows are numbered from 1 but pool is indexed from 0, so row n shows the item held in pool[n
    // - 1].
    for (int n = 1; n <= list.SlotCount(); ++n)
      if (list.pool[static_cast<size_t>(n - 1)] == item)
        if (auto text = uibase::LabelField(list.Row(n)->ChildByName("TEXT"))) return text->Text();
    return "(not shown)";
  }
};

TEST_F(TestModuleTest, ItShowsTwoListsOf999Rows) {
  TestModule::Show();
  ASSERT_NE(TestModule::mc, nullptr);
  EXPECT_EQ(TestModule::mc->Parent(), syscode::Imitation::rootmc.get());
  const auto wide = List("ITEMS1");
  const auto narrow = List("ITEMS2");
  ASSERT_NE(wide, nullptr);
  ASSERT_NE(narrow, nullptr);
  EXPECT_EQ(wide->items.Size(), 999u);
  EXPECT_EQ(wide->items[998]["label"].Text(), "999...");
  EXPECT_EQ(wide->columns, 2);
  EXPECT_EQ(wide->SlotCount(), 18) << "the layout's eighteen rows are one page and a row";
  // Scrolling counts lines, not items: 999 items in two columns make 500 lines, the last one half
  // full. The single-column list below has one line for each item, hence 999.
  EXPECT_DOUBLE_EQ(wide->scrollbar->scrollsize, 500);
  EXPECT_GE(narrow->SlotCount(), 3) << "its two rows are joined by clones";
  EXPECT_DOUBLE_EQ(narrow->scrollbar->scrollsize, 999);
  EXPECT_EQ(Shown(*wide, 0), "1...");
  EXPECT_EQ(Shown(*narrow, 1), "2...");
  loop.RunFor(SETTLE_MS);
  SavePicture("testmodule-window");

  // The last row of the first list: item 999 on the left, an empty cell on the right.
  wide->scrollbar->ScrollTo(500);
  loop.RunFor(100);
  EXPECT_EQ(Shown(*wide, 998), "999...");
  // Index 999 is one past the last item, yet a cell is still assigned to it. An empty text proves
  // the cell was blanked, whereas "(not shown)" would mean that no row holds that index.
  EXPECT_EQ(Shown(*wide, 999), "");
}

TEST_F(TestModuleTest, ARowTapWritesItsListAndItem) {
  TestModule::Show();
  loop.RunFor(SETTLE_MS);
  const auto narrow = List("ITEMS2");
  // With the list at its top, row 3 holds item index 2, so the line looked for below reads list 2,
  // item 2.
  Tap(*narrow->Row(3));
  loop.RunFor(100);
  EXPECT_NE(std::find_if(debug.begin(), debug.end(),
                         [](const std::string& l) { return l.find("clicked: 2 2") != std::string::npos; }),
            debug.end());
}

TEST_F(TestModuleTest, ShowingItAgainSetsItUpAgainOnTop) {
  TestModule::Show();
  const auto window = TestModule::mc;
  List("ITEMS2")->scrollbar->ScrollTo(40);
  loop.RunFor(100);
  // Another clip is put above the window first. Without it the window would already be the last
  // child, and the index check could not tell whether Show raises it.
  auto other = rt::Make<rt::Clip>();
  syscode::Imitation::rootmc->AddChild(other);
  TestModule::Show();
  EXPECT_EQ(TestModule::mc, window) << "one live window";
  EXPECT_EQ(syscode::Imitation::rootmc->ChildIndex(window.get()), syscode::Imitation::rootmc->NumChildren() - 1);
  EXPECT_DOUBLE_EQ(List("ITEMS2")->scrollbar->firstpos, 0) << "the lists are set up again";
}

TEST_F(TestModuleTest, TheInviteButtonClosesItBeforeAskingForTheInvitation) {
  const testsupport::ExpectLoopErrors expected;  // the errors are the point
  TestModule::Show();
  loop.RunFor(SETTLE_MS);
  syscode::Modules::SetModuleData("invite", "invite");  // a row, but no file yet
  // Holding the pointer keeps the window alive after TestModule::mc is cleared, so that its
  // missing parent can still be checked.
  const auto window = TestModule::mc;
  Tap(*window->ChildByName("BTNINVITE"));
  EXPECT_EQ(TestModule::mc, nullptr);
  EXPECT_EQ(window->Parent(), nullptr);
  loop.RunFor(SETTLE_MS);
  ASSERT_NE(syscode::WinMgr::loadingwindow, nullptr) << "the invitation's module is asked for";
  EXPECT_EQ(syscode::WinMgr::loadingwindow->classname, "invite.Invite");
  EXPECT_EQ(syscode::WinMgr::loadingwindow->properties->values["funnelid"].Text(), "???");
  // The failed load is reported once, but the request stays pending after it. It is cleared by the
  // time the load limit has run out, which the next run of the loop covers.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("cannot load module invite"), std::string::npos) << "reported";
  loop.RunFor(syscode::WinMgr::MODULE_LOAD_LIMIT_MS);
  EXPECT_EQ(syscode::WinMgr::loadingwindow, nullptr) << "given up in time: the queue moves on";
}

}  // namespace
}  // namespace testmodule
