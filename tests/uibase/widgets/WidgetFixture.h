// Widgets of the base UI on the virtual clock: the base UI's module files, the display mirroring
// over an 800 × 480 stage, and a window layer under the root clip to place widgets in. Symbols
// are made through the core's class maker, as the game makes them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"
#include "runtime/module/Library.h"
#include "runtime/module/ModuleError.h"
#include "runtime/net/AppFolder.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/Loader.h"
#include "runtime/tween/Tween.h"
#include "syscode/config/Config.h"
#include "syscode/displayutil/DisplayUtilHost.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/imitation/TouchEvent.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "syscode/web/WebHost.h"
#include "uibase/widgets/WidgetClasses.h"

namespace uibase {

class WidgetFixture : public ::testing::Test {
 protected:
  static constexpr int WIDTH = 800;
  static constexpr int HEIGHT = 480;
  static constexpr int64_t FRAME_MS = 34;

  WidgetFixture() {
    syscode::Config::ResetForTests();
    syscode::Imitation::Reset();
    syscode::DisplayUtilHost::Reset();
    RegisterWidgetClasses();
    for (const char* module : {"uibase", "characters", "serialboosterchars"}) library.LoadFile(ModuleFile(module));
    syscode::DisplayUtilHost::Current().new_instance = [this](const std::string&, const std::string& name) {
      return Make(name);
    };
    syscode::Util::SetDebugConsole([this](const std::string& line) { debug.push_back(line); });
    stage->AddChild(initclip);
    syscode::Imitation::stage = stage.get();
    syscode::Imitation::Init(*initclip, [] {});
    if (!syscode::Imitation::rootmc) syscode::Imitation::rootmc = rt::Make<rt::Clip>();
    syscode::Imitation::rootmc->AddChild(layer);
    std::filesystem::create_directories(app_root);
    syscode::WebHost::Reset();
    syscode::WebHost::Current().loader = &loader;
    syscode::Lang::Reset();
    // The core's frame step: the mirror's drag, update and drawing.
    mirror_frames_ = loop.AddFrameListener([] { syscode::Imitation::UpdateFrame(); });
  }
  ~WidgetFixture() override {
    rt::Tween::KillTweensOf(layer.get(), rt::Tween::Scope::Subtree);
    syscode::Util::SetDebugConsole({});
    syscode::Lang::Reset();
    syscode::WebHost::Reset();
    std::filesystem::remove_all(app_root);
    syscode::Imitation::Reset();
    syscode::DisplayUtilHost::Reset();
    syscode::Config::ResetForTests();
  }

  static std::string ModuleFile(const std::string& module) {
    return std::string(VELMORA_MODULE_DIR) + "/" + module + ".vmod";
  }

  /// An instance of a symbol ("uibase.ListRow"), null for an unknown one.
  std::shared_ptr<rt::Clip> Make(const std::string& symbol) {
    try {
      return library.Create(symbol);
    } catch (const rt::ModuleError&) {
      return nullptr;
    }
  }
  /// An instance of a symbol whose class is T, placed on the window layer.
  template <class T>
  std::shared_ptr<T> Place(const std::string& symbol, double x = 0, double y = 0) {
    auto made = std::dynamic_pointer_cast<T>(Make(symbol));
    EXPECT_NE(made, nullptr) << symbol << " is not made as the class asked for";
    if (!made) return nullptr;
    made->SetPosition(x, y);
    layer->AddChild(made);
    return made;
  }

  /// Loads a translation table (a JSON object, id → text) as the game loads its own.
  void LoadWording(const std::string& json) {
    std::ofstream(app_root / "lang.json") << json;
    bool done = false;
    syscode::Lang::LoadLangData("app:/lang.json", [&](bool ok) {
      EXPECT_TRUE(ok);
      done = true;
    });
    ASSERT_TRUE(loop.RunUntil([&] { return done; }, 10000));
  }

  /// Runs the frames and timers of that many milliseconds on the virtual clock.
  void Run(int64_t ms) { loop.RunFor(ms); }
  void Frames(int n) { loop.RunFor(n * FRAME_MS); }

  /// The player's pointer, as the window hands it to the stage; each step also runs the
  /// pointer poll that starts a frame.
  void Pointer(const char* type, double x, double y, bool down) {
    rt::MouseEvent event(type, x, y, down);
    stage->Dispatch(event);
    rt::Event enter(rt::events::ENTER_FRAME);
    stage->Dispatch(enter);
  }
  void Move(double x, double y, bool down = false) { Pointer(rt::events::MOUSE_MOVE, x, y, down); }
  void Press(double x, double y) {
    Move(x, y);
    Pointer(rt::events::MOUSE_DOWN, x, y, true);
  }
  void Release(double x, double y) {
    Move(x, y, true);
    Pointer(rt::events::MOUSE_UP, x, y, false);
  }
  void Tap(double x, double y) {
    Press(x, y);
    Release(x, y);
  }

  /// A touch record for a handler called by hand.
  struct Touch {
    rt::Value params = rt::Value::MakeRecord();
    syscode::TouchEvent event;
    explicit Touch(std::shared_ptr<rt::DisplayObject> target) : event{std::move(target), params} {}
  };

  /// Draws the window layer over a parchment-dark backdrop and writes it as a PNG under the
  /// build's screens folder; returns the picture.
  std::shared_ptr<rt::BitmapData> SavePicture(const std::string& name, int width = WIDTH, int height = HEIGHT,
                                              double scale = 1) {
    std::filesystem::create_directories(VELMORA_SCREENS_DIR);
    auto picture = std::make_shared<rt::BitmapData>(static_cast<int>(width * scale), static_cast<int>(height * scale),
                                                    false, 0xff5d3819);
    picture->Draw(*layer, rt::Matrix::Scaling(scale, scale));
    picture->SavePng(std::string(VELMORA_SCREENS_DIR) + "/" + name + ".png");
    return picture;
  }

  rt::VirtualClock clock;
  rt::Loop loop{clock};
  rt::Library library;
  std::shared_ptr<rt::Stage> stage = rt::Make<rt::Stage>(WIDTH, HEIGHT);
  std::shared_ptr<rt::Clip> initclip = rt::Make<rt::Clip>();
  std::shared_ptr<rt::Clip> layer = rt::Make<rt::Clip>();
  std::vector<std::string> debug;
  std::filesystem::path app_root =
      std::filesystem::temp_directory_path() /
      ("velmora-widgets-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
  rt::AppFolder app{app_root};
  rt::HttpClient http{loop};
  rt::Loader loader{app, http, loop};
  rt::ScopedConnection mirror_frames_;
};

}  // namespace uibase
