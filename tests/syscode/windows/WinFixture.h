// The window manager on the virtual clock: a stage, the mirror's root clip, the aligner and the
// manager's layers, with windows made from the registered classes and, for modules loaded by
// name, from module files in a fresh application folder. The core's static state starts afresh
// for every test.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/device/RecordStore.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"
#include "runtime/module/Library.h"
#include "runtime/module/ModuleArchive.h"
#include "runtime/net/AppFolder.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/Loader.h"
#include "runtime/tween/Tween.h"
#include "syscode/config/Config.h"
#include "syscode/diag/DBG.h"
#include "syscode/diag/DiagHost.h"
#include "syscode/diag/MyTrace.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/modules/Modules.h"
#include "syscode/modules/ModulesHost.h"
#include "syscode/platform/Android.h"
#include "syscode/platform/DeviceServices.h"
#include "syscode/platform/Platform.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "syscode/web/WebHost.h"
#include "syscode/windows/Aligner.h"
#include "syscode/windows/WinMgr.h"

namespace syscode {

class WinFixture : public ::testing::Test {
 protected:
  static constexpr int STAGE_WIDTH = 800;
  static constexpr int STAGE_HEIGHT = 480;
  /// Long enough for any shader phase, open or close animation and the settling after it.
  static constexpr int64_t SETTLE_MS = 1000;

  WinFixture() {
    std::filesystem::create_directories(app_root);
    Config::ResetForTests();
    Config::bootparams = rt::Value::MakeRecord({{"appbaseurl", "app:/"}});
    Modules::Reset();
    ModulesHost::Reset();
    ModulesHost::Current().loop = &loop;
    WebHost::Reset();
    WebHost::Current().loader = &loader;
    WebHost::Current().http = &http;
    WebHost::Current().read_module = [this](rt::ByteView bytes, const std::string& source) {
      const std::string name = std::filesystem::path(source).stem().string();
      library.Load(name, std::span<const uint8_t>(bytes.data(), bytes.size()), source);
      return std::static_pointer_cast<rt::Container>(library.CreateRoot(name));
    };
    Platform::Reset();
    DeviceServices services = DeviceServices::ForDesktop(loop, rt::Value::MakeRecord(), app_root, "");
    services.store = std::make_unique<rt::RecordStore>(app_root / "records", rt::StoreKeyBytes{7});
    layer = std::make_unique<Android>(stage, std::move(services));
    Platform::Init(layer.get());
    DiagHost::Reset();
    MyTrace::Reset();
    DBG::Reset();
    Util::SetDebugConsole([this](const std::string& line) { debug.push_back(line); });
    loop.SetErrorHandler([this](const std::string& e) { errors.push_back(e); });
    Imitation::Reset();
    Sys::gsqc = std::make_shared<SqControl>("GSQC");
    Imitation::gsqc = Sys::gsqc.get();
    stage->AddChild(initclip);
    Imitation::Init(*initclip, [] {});  // no window: the sprite fallback, at once
    Aligner::Reset();
    Aligner::Init(STAGE_WIDTH, STAGE_HEIGHT);
    WinMgr::Reset();
    WinMgr::makesymbol = [this](const std::string& symbol) { return Make(symbol); };
    WinMgr::Init();
  }
  ~WinFixture() override {
    WinMgr::Reset();
    WinMgr::makesymbol = {};
    Aligner::Reset();
    Sys::gsqc.reset();
    Imitation::Reset();
    Modules::Reset();
    ModulesHost::Reset();
    WebHost::Reset();
    Platform::Reset();
    layer.reset();
    DiagHost::Reset();
    Util::SetDebugConsole({});
    Config::ResetForTests();
    std::error_code ignored;
    std::filesystem::remove_all(app_root, ignored);
  }

  /// A symbol from a loaded module file; else the registered class, with a BOUNDS child of
  /// 400 × 240 so that it has a size; the load-wait overlay gets its book and bar.
  std::shared_ptr<rt::Clip> Make(const std::string& symbol) {
    const std::string module = symbol.substr(0, symbol.find('.'));
    if (library.HasModule(module)) return library.Create(symbol);
    std::shared_ptr<rt::Clip> clip;
    if (const auto* maker = rt::SymbolClasses::Find(symbol)) {
      auto made = (*maker)();
      made->Init();
      clip = made;
    } else if (symbol == WinMgr::LOADWAIT_CLASS) {
      clip = rt::Make<rt::Clip>();
      auto book = rt::Make<rt::Clip>();
      book->SetName("BOOK");
      auto progress = rt::Make<rt::Sprite>();
      progress->SetName("PROGRESS");
      auto bar = rt::Make<rt::Shape>();
      bar->SetName("BAR");
      progress->AddChild(bar);
      clip->AddChild(book);
      clip->AddChild(progress);
      return clip;
    } else {
      throw std::runtime_error("no symbol " + symbol);
    }
    auto bounds = rt::Make<rt::Shape>();
    bounds->SetName("BOUNDS");
    bounds->GetGraphics().BeginFill(0xffffff);
    bounds->GetGraphics().DrawRect(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT);
    clip->AddChild(bounds);
    return clip;
  }

  /// Writes a module file of one symbol under the application folder and enters it in the
  /// module table.
  void WriteModule(const std::string& module, const std::string& symbol) {
    const std::filesystem::path file = app_root / (module + rt::ModuleArchive::EXTENSION);
    rt::ModuleArchive::Write(file.string(),
                             {{"a.xml", "<module root=\"Root\"><symbol name=\"Root\"/><symbol name=\"" + symbol +
                                            "\"><place name=\"BOUNDS\" symbol=\"Box\"/></symbol>"
                                            "<symbol name=\"Box\"/></module>"}});
    Modules::SetModuleData(module, module);
  }

  void Settle(int64_t ms = SETTLE_MS) { loop.RunFor(ms); }
  bool Traced(const std::string& text) const {
    for (const std::string& line : debug)
      if (line.find(text) != std::string::npos) return true;
    for (const std::string& line : MyTrace::tracelog())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  /// The clip of the window in front, or null.
  static rt::Clip* Current() { return WinMgr::currentwindow ? WinMgr::currentwindow->mc.get() : nullptr; }
  /// Presses the back key: the handler registered last gets it, as the platform hands it on.
  void PressBack() { stage->Dispatch(Android::BACKBUTTONPRESSED); }

  static constexpr double WINDOW_WIDTH = 400;
  static constexpr double WINDOW_HEIGHT = 240;

  std::filesystem::path app_root =
      std::filesystem::temp_directory_path() / ("velmora-windows-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  rt::VirtualClock clock;
  rt::Loop loop{clock};
  rt::HttpClient http{loop};
  rt::AppFolder app{app_root};
  rt::Loader loader{app, http, loop};
  rt::Library library;
  std::shared_ptr<rt::Stage> stage = rt::Make<rt::Stage>(STAGE_WIDTH, STAGE_HEIGHT);
  std::shared_ptr<rt::Clip> initclip = rt::Make<rt::Clip>();
  std::unique_ptr<Android> layer;
  std::vector<std::string> debug;
  std::vector<std::string> errors;
};

}  // namespace syscode
