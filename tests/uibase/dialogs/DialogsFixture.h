// The window manager on the virtual clock with the base UI's real art and the French texts of
// the windows: dialogs opened here are the ones the player sees, and can be drawn to a picture.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "../../syscode/windows/WinFixture.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/InputEvents.h"
#include "runtime/text/TextField.h"
#include "syscode/lang/Lang.h"
#include "syscode/platform/PlatformHost.h"
#include "syscode/state/SysHost.h"
#include "uibase/dialogs/AppDeactivated.h"
#include "uibase/dialogs/ConnectWait.h"
#include "uibase/dialogs/DialogText.h"
#include "uibase/dialogs/Dialogs.h"
#include "uibase/dialogs/LoginMessageWin.h"
#include "uibase/dialogs/LogoutWindow.h"
#include "uibase/dialogs/WaitAnim.h"
#include "uibase/widgets/WidgetClasses.h"

namespace uibase {

class DialogsFixture : public syscode::WinFixture {
 protected:
  static constexpr uint32_t STAGE_COLOR = 0xff6f8f4a;
  static constexpr uint32_t RGB_MASK = 0xffffff;

  DialogsFixture() {
    RegisterWidgetClasses();
    Dialogs::Register();
    library.LoadFile(std::string(VELMORA_MODULE_DIR) + "/uibase.vmod");
    syscode::Modules::SetModuleData("uibase", "uibase");
    syscode::Modules::SetModuleSwf("uibase", rt::Make<rt::Clip>());
    // The load-wait overlay of the fixture was made before the art was there: make it again.
    syscode::WinMgr::Reset();
    syscode::WinMgr::Init();
    std::filesystem::copy_file(VELMORA_TEXTS, app_root / "windows.json");
    bool loaded = false;
    syscode::Lang::LoadLangData("app:/windows.json", [&](bool ok) { loaded = ok; });
    loop.RunUntil([&] { return loaded; }, SETTLE_MS);
    EXPECT_TRUE(loaded);
  }
  ~DialogsFixture() override {
    // A dialog still open at the end keeps its single instance, which the next test would find.
    ConnectWait::Hide();
    WaitAnim::globalinstance.reset();
    LoginMessageWin::mc.reset();
    LogoutWindow::mc.reset();
    AppDeactivated::mc.reset();
    syscode::Lang::Reset();
    syscode::SysHost::Reset();
    syscode::PlatformHost::Reset();
  }

  /// The text of a label child (a clip holding FIELD) of the window in front, or of `parent`.
  static std::string Text(const rt::Container& parent, const std::string& child) {
    rt::TextField* field = DialogText::Field(parent, child);
    return field ? field->Text() : "(no " + child + ")";
  }
  /// Writes what the mirror shows (the plain-sprite path) into build/screens, after one frame.
  void SavePicture(const std::string& name) {
    stage->SetBackground(STAGE_COLOR & RGB_MASK);
    syscode::Imitation::UpdateFrame();
    std::shared_ptr<rt::BitmapData> picture = syscode::Imitation::Capture();
    ASSERT_NE(picture, nullptr);
    std::filesystem::create_directories(VELMORA_SCREENS_DIR);
    picture->SavePng(std::string(VELMORA_SCREENS_DIR) + "/" + name + ".png");
  }
  /// A tap in the middle of an object, through the stage and the real pointer input.
  void Tap(const rt::DisplayObject& object) {
    const rt::Rect box = object.GetRect(syscode::Imitation::rootmc.get());
    const double x = box.x + box.width / 2, y = box.y + box.height / 2;
    rt::MouseEvent down(rt::events::MOUSE_DOWN, x, y, true);
    stage->Dispatch(down);
    rt::MouseEvent up(rt::events::MOUSE_UP, x, y, false);
    stage->Dispatch(up);
    // A finger leaves the screen: nothing stays under the pointer for the next window.
    rt::MouseEvent away(rt::events::MOUSE_MOVE, -1, -1, false);
    stage->Dispatch(away);
  }

  /// Resizes the stage as the core does on a resize.
  void Resize(int width, int height) {
    stage->Resize(width, height);
    // The density the Linux window reports, so that everything scales with the window.
    syscode::Imitation::dpi = syscode::Aligner::BASE_DPI * std::max(1.0, std::min(width / 800.0, height / 480.0));
    syscode::Imitation::StageResized(width, height);
    syscode::WinMgr::ReAlign();
    syscode::Aligner::StageResized(width, height);
  }
};

}  // namespace uibase
