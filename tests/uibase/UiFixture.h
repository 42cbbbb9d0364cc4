// A screen of the base UI on the virtual clock: the base UI's module file, the display
// mirroring over an 800 × 480 stage, the aligner and the window manager's symbol maker. The
// core's static state starts afresh for every test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"
#include "runtime/module/Library.h"
#include "runtime/net/AppFolder.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/Loader.h"
#include "runtime/net/LocalNetwork.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/web/JsQuery.h"
#include "syscode/web/WebHost.h"
#include "syscode/windows/Aligner.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/WidgetClasses.h"

namespace uibase {

class UiFixture : public ::testing::Test {
 protected:
  static constexpr int WIDTH = 800;
  static constexpr int HEIGHT = 480;
  static constexpr double FPS = 30;
  static constexpr uint32_t STAGE_COLOR = 0xff534232;

  static constexpr const char* WEB = "http://web.local/";

  UiFixture() {
    loop.SetFrameRate(FPS);
    syscode::WebHost::Reset();
    syscode::WebHost::Current().loader = &loader;
    syscode::WebHost::Current().http = &http;
    syscode::JsQuery::baseuri = WEB;
    syscode::Lang::Reset();
    RegisterWidgetClasses();
    syscode::Config::ResetForTests();
    syscode::Imitation::Reset();
    syscode::Imitation::rootmc.reset();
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
    syscode::Lang::Reset();
    syscode::WebHost::Reset();
    syscode::WinMgr::Reset();
    syscode::WinMgr::makesymbol = nullptr;
    syscode::Imitation::Reset();
    syscode::Aligner::Reset();
    syscode::Config::ResetForTests();
  }

  static std::string ModuleFile(const std::string& module) {
    return std::string(VELMORA_MODULE_DIR) + "/" + module + ".vmod";
  }
  /// Loads the translation table from the French wording files of the project (names without
  /// ".json"), merged, as the start-up would from the web back end.
  void LoadTexts(std::initializer_list<const char*> files) {
    std::string merged = "{";
    for (const char* file : files) {
      std::ifstream in(std::string(VELMORA_LANG_DIR) + "/" + file + ".json");
      std::string text((std::istreambuf_iterator<char>(in)), {});
      const auto open = text.find('{'), close = text.rfind('}');
      ASSERT_NE(open, std::string::npos) << file;
      const std::string members = text.substr(open + 1, close - open - 1);
      if (members.find_first_not_of(" \n") == std::string::npos) continue;
      merged += (merged.size() > 1 ? "," : "") + members;
    }
    merged += "}";
    network.ServeHttp(std::string(WEB) + "dat/", [merged](const rt::HttpRequest&, rt::LocalNetwork::Reply reply) {
      rt::HttpResponse r;
      r.status = 200;
      r.body = rt::ToBytes(merged);
      reply(r);
    });
    std::optional<bool> ok;
    syscode::Lang::LoadLangData(std::string(WEB) + "dat/lang_xe.json", [&](bool result) { ok = result; });
    ASSERT_TRUE(loop.RunUntil([&] { return ok.has_value(); }, 60000));
    ASSERT_TRUE(*ok);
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
  rt::LocalNetwork network;
  rt::HttpClient http{loop};
  std::filesystem::path app_root = std::filesystem::temp_directory_path();
  rt::AppFolder app{app_root};
  rt::Loader loader{app, http, loop};
  rt::Library library;
  std::shared_ptr<rt::Stage> stage = rt::Make<rt::Stage>(WIDTH, HEIGHT);
  std::shared_ptr<rt::Clip> initclip = rt::Make<rt::Clip>();
};

}  // namespace uibase
