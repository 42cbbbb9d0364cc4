// A screen of the base UI on the virtual clock: the base UI's module file, the display
// mirroring over an 800 × 480 stage, the aligner and the window manager's symbol maker. The
// core's static state starts afresh for every test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"
#include "runtime/module/Library.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/state/Sys.h"
#include "syscode/windows/Aligner.h"
#include "syscode/windows/WinMgr.h"

namespace uibase {

class UiFixture : public ::testing::Test {
 protected:
  static constexpr int WIDTH = 800;
  static constexpr int HEIGHT = 480;
  static constexpr double FPS = 30;
  static constexpr uint32_t STAGE_COLOR = 0xff534232;

  UiFixture() {
    loop.SetFrameRate(FPS);
    syscode::Config::ResetForTests();
    syscode::Imitation::Reset();
    syscode::WinMgr::Reset();
    syscode::Aligner::Reset();
    library.LoadFile(ModuleFile("uibase"));
    syscode::WinMgr::makesymbol = [this](const std::string& symbol) { return library.Create(symbol); };
    stage->AddChild(initclip);
    syscode::Imitation::Init(*initclip, [] {});
    if (!syscode::Imitation::rootmc) syscode::Imitation::rootmc = rt::Make<rt::Clip>();
    syscode::Aligner::Init(WIDTH, HEIGHT);
  }
  ~UiFixture() override {
    syscode::WinMgr::Reset();
    syscode::WinMgr::makesymbol = nullptr;
    syscode::Imitation::Reset();
    syscode::Aligner::Reset();
    syscode::Config::ResetForTests();
  }

  static std::string ModuleFile(const std::string& module) {
    return std::string(VELMORA_MODULE_DIR) + "/" + module + ".vmod";
  }
  /// Runs the loop's frames and timers for that long on the virtual clock.
  void Run(int64_t ms) { loop.RunFor(ms); }

  /// Draws the root clip over the stage colour and writes it as a PNG under the build's screens
  /// folder; returns the path.
  std::string SavePicture(const std::string& name, int width = WIDTH, int height = HEIGHT) {
    std::filesystem::create_directories(VELMORA_SCREENS_DIR);
    rt::BitmapData picture(width, height, false, STAGE_COLOR);
    picture.Draw(*syscode::Imitation::rootmc);
    const std::string path = std::string(VELMORA_SCREENS_DIR) + "/" + name + ".png";
    const std::vector<uint8_t> png = picture.EncodePng();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return path;
  }

  rt::VirtualClock clock;
  rt::Loop loop{clock};
  rt::Library library;
  std::shared_ptr<rt::Stage> stage = rt::Make<rt::Stage>(WIDTH, HEIGHT);
  std::shared_ptr<rt::Clip> initclip = rt::Make<rt::Clip>();
};

}  // namespace uibase
