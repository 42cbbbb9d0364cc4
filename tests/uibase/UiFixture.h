// A screen of the base UI as the player meets it: the window manager's fixture with the base
// UI's art and the widgets' classes, the display mirroring started over the stage (so that taps
// travel the real pointer route), and the French wording of the project's files.
#pragma once

#include <fstream>
#include <initializer_list>
#include <string>

#include "dialogs/DialogsFixture.h"
#include "uibase/widgets/WidgetClasses.h"

namespace uibase {

class UiFixture : public DialogsFixture {
 protected:
  static constexpr int WIDTH = STAGE_WIDTH;
  static constexpr int HEIGHT = STAGE_HEIGHT;

  UiFixture() {
    RegisterWidgetClasses();
    syscode::Imitation::Reset();
    stage->AddChild(initclip);
    syscode::Imitation::Init(*initclip, [] {});
    syscode::WinMgr::Reset();
    syscode::WinMgr::makesymbol = [this](const std::string& symbol) { return Make(symbol); };
    syscode::WinMgr::Init();
  }

  static std::string ModuleFile(const std::string& module) {
    return std::string(VELMORA_MODULE_DIR) + "/" + module + ".vmod";
  }
  /// Runs the loop's frames and timers for that long on the virtual clock.
  void Run(int64_t ms) { loop.RunFor(ms); }

  /// Loads the translation table from the French wording files of the project (names without
  /// ".json"), merged, as the start-up would from the web back end.
  void LoadTexts(std::initializer_list<const char*> files) {
    syscode::Lang::Reset();
    std::string merged;
    for (const char* file : files) {
      std::ifstream in(std::string(VELMORA_LANG_DIR) + "/" + file + ".json");
      std::string text((std::istreambuf_iterator<char>(in)), {});
      ASSERT_NE(text.find('{'), std::string::npos) << file;
      text = text.substr(text.find('{') + 1, text.rfind('}') - text.find('{') - 1);
      merged += (merged.empty() ? "" : ",") + text;
    }
    std::ofstream(app_root / "texts.json") << "{" << merged << "}";
    bool loaded = false;
    syscode::Lang::LoadLangData("app:/texts.json", [&](bool ok) { loaded = ok; });
    loop.RunUntil([&] { return loaded; }, SETTLE_MS);
    ASSERT_TRUE(loaded);
  }

  /// A tap through the mirroring's pointer route at a stage point, or at the middle of an object.
  static void TapAt(double x, double y) {
    syscode::Imitation::UpdateFrame();
    syscode::Imitation::HandleMouseMove({x, y, false});
    syscode::Imitation::HandleMouseDown({x, y, true});
    syscode::Imitation::HandleMouseUp({x, y, false});
  }
  static void TapObject(const rt::DisplayObject& target) {
    const rt::Rect box = target.GetBounds(syscode::Imitation::rootmc.get());
    TapAt(box.x + box.width / 2, box.y + box.height / 2);
  }

  std::shared_ptr<rt::Clip> initclip = rt::Make<rt::Clip>();
};

}  // namespace uibase
