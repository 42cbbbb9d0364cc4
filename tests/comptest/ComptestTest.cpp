// The component test movie: its root says it was made and started, its window shows the three
// buttons with their captions and the king fitted into his box, and a tap on a button writes its
// value and shows it in a message window.
#include <gtest/gtest.h>

#include "../uibase/dialogs/DialogsFixture.h"
#include "components/ButtonComponent.h"
#include "components/CharacterComponent.h"
#include "components/ComponentClasses.h"
#include "comptest/Comptest.h"
#include "comptest/MainWindow.h"
#include "syscode/displayutil/DisplayUtilHost.h"
#include "syscode/windows/SelfShownWindows.h"
#include "uibase/widgets/WidgetText.h"

namespace comptest {
namespace {

// Loads the test movie's modules into the dialogs fixture, then creates its root or shows its
// window and reads the result from the display tree and the debug lines. The window is held in the
// static MainWindow::mc, which the tests share and the destructor clears. Showing and tapping are
// followed by a run of the loop, so that windows have settled before they are read.
class ComptestTest : public uibase::DialogsFixture {
 protected:
  ComptestTest() {
    components::RegisterComponentClasses();
    for (const char* module : {"characters", "comptest"}) {
      library.LoadFile(std::string(VELMORA_MODULE_DIR) + "/" + module + ".vmod");
      // Data and clip are both registered under the module's name, so the module counts as loaded
      // and showing its window need not wait.
      syscode::Modules::SetModuleData(module, module);
      syscode::Modules::SetModuleSwf(module, rt::Make<rt::Clip>());
    }
    syscode::DisplayUtilHost::Current().new_instance = [this](const std::string&, const std::string& name) {
      return Make(name);
    };
  }
  ~ComptestTest() override {
    // The clip is static and would outlive the fixture, so it is taken off its parent before the
    // pointer is dropped. The checks cover tests that did not show the window.
    if (MainWindow::mc && MainWindow::mc->ParentPtr()) MainWindow::mc->ParentPtr()->RemoveChild(MainWindow::mc.get());
    MainWindow::mc.reset();
    syscode::DisplayUtilHost::Reset();
  }
  components::ButtonComponent& Button(const char* name) const {
    // The window must have been shown first. A child of another class makes the reference cast
    // throw, which fails the test.
    return dynamic_cast<components::ButtonComponent&>(*MainWindow::mc->ChildByName(name));
  }
  size_t DebugLine(const std::string& line) const {
    // Gives the index of the first match, or debug.size() when the line is absent, so "less than
    // size" means it was written.
    return static_cast<size_t>(std::find(debug.begin(), debug.end(), line) - debug.begin());
  }
};

TEST_F(ComptestTest, ItsRootSaysItWasMadeAndStarted) {
  auto root = library.CreateRoot("comptest");
  ASSERT_NE(std::dynamic_pointer_cast<Comptest>(root), nullptr);
  EXPECT_LT(DebugLine("comptest constructor"), DebugLine("Comptest init..."));
  // Needed beside the order check, which would also hold if the init line were missing and its
  // index were debug.size().
  EXPECT_LT(DebugLine("Comptest init..."), debug.size());
}

TEST_F(ComptestTest, ItsWindowShowsTheButtonsAndTheKing) {
  MainWindow::Show();
  ASSERT_NE(MainWindow::mc, nullptr);
  EXPECT_EQ(MainWindow::mc->Parent(), syscode::Imitation::rootmc.get());
  loop.RunFor(SETTLE_MS);
  EXPECT_EQ(Text(*MainWindow::mc, "TITLE"), "qqcs");
  EXPECT_EQ(Button("BTN1").CAPTION->Text(), "OK");
  EXPECT_EQ(Button("BTN2").CAPTION->Text(), "valami caption");
  EXPECT_EQ(Button("BTN3").CAPTION->Text(), "continue");
  // EUL without BIG means a width from 200 to 219 and a height under 60.
  EXPECT_EQ(Button("BTN1").SHAPE->CurrentLabel(), "OK_EUL");
  std::shared_ptr<components::CharacterComponent> king;
  // The king is looked for by class rather than by name.
  for (const auto& child : MainWindow::mc->Children())
    if (auto found = std::dynamic_pointer_cast<components::CharacterComponent>(child)) king = found;
  ASSERT_NE(king, nullptr);
  ASSERT_NE(king->mc, nullptr);
  EXPECT_EQ(king->mc->CurrentLabel(), "KING");
  // 176 / 280 is about 0.629 and 232 / 370 about 0.627, so the height decides; X is half of 176.
  EXPECT_DOUBLE_EQ(king->mc->ScaleX(), std::min(176.0 / 280, 232.0 / 370)) << "the king fills his box";
  EXPECT_DOUBLE_EQ(king->mc->X(), 88);
  SavePicture("comptest-window");
}

TEST_F(ComptestTest, ATapWritesTheValueAndShowsItInAMessage) {
  MainWindow::Show();
  loop.RunFor(SETTLE_MS);
  Tap(Button("BTN3"));
  loop.RunFor(SETTLE_MS);
  EXPECT_LT(DebugLine("OnClick: value=3"), debug.size());
  ASSERT_NE(syscode::WinMgr::currentwindow, nullptr);
  const rt::Container* root = syscode::Imitation::rootmc.get();
  // A higher child index is painted later. The message's clip sits in a parent of its own, and
  // that parent is what stands beside the main window under the root.
  EXPECT_LT(root->ChildIndex(MainWindow::mc.get()), root->ChildIndex(syscode::WinMgr::currentwindow->mc->Parent()))
      << "the message shows over the window";
  EXPECT_EQ(syscode::WinMgr::currentwindow->classname, "uibase::MessageWin");
  EXPECT_EQ(Text(*syscode::WinMgr::currentwindow->mc, "TITLE"), "Message");
  EXPECT_EQ(Text(*syscode::WinMgr::currentwindow->mc, "MESSAGE"), "Button clicked. Value=3");
  SavePicture("comptest-message");
}

TEST_F(ComptestTest, ADriverFindsTheWindowByItsName) {
  std::string error;
  // An unknown name must both return false and be named in the error text.
  EXPECT_FALSE(syscode::SelfShownWindows::Show("comptest.Nothing", &error));
  EXPECT_NE(error.find("comptest.Nothing"), std::string::npos);
  ASSERT_TRUE(syscode::SelfShownWindows::Show(MainWindow::SYMBOL, &error)) << error;
  // Read without running the loop first, so a delayed showing would fail here.
  EXPECT_NE(MainWindow::mc, nullptr) << "a module already loaded shows the window at once";
}

}  // namespace
}  // namespace comptest
