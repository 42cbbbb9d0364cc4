// A program's platform on the virtual clock: a stage, the platform layer over simulated device
// services whose files lie in a fresh folder, and a local network standing for the web back
// end. The core's static state starts afresh for every test.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Stage.h"
#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/LocalNetwork.h"
#include "syscode/config/Config.h"
#include "syscode/diag/DBG.h"
#include "syscode/diag/DiagHost.h"
#include "syscode/diag/MyTrace.h"
#include "syscode/platform/Android.h"
#include "syscode/platform/Platform.h"
#include "syscode/platform/PlatformHost.h"
#include "syscode/platform/SimulatedNotifications.h"
#include "syscode/platform/SimulatedStore.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"
#include "syscode/web/WebHost.h"

namespace syscode {

class PlatformFixture : public ::testing::Test {
 protected:
  static constexpr const char* WEB = "http://web.local/";

  PlatformFixture() {
    std::filesystem::create_directories(folder);
    Config::ResetForTests();
    Platform::Reset();
    PlatformHost::Reset();
    WebHost::Reset();
    WebHost::Current().http = &http;
    DiagHost::Reset();
    JsQuery::baseuri = WEB;
    MyTrace::Reset();
    DBG::Reset();
    Util::SetDebugConsole([this](const std::string& line) { debug.push_back(line); });
  }
  ~PlatformFixture() override {
    layer.reset();
    Platform::Reset();
    PlatformHost::Reset();
    Util::SetDebugConsole({});
    WebHost::Reset();
    DiagHost::Reset();
    Config::ResetForTests();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  /// The simulated services of this desktop, as the settings choose them.
  DeviceServices Services(const rt::Value& settings, const std::string& signer = "") {
    DeviceServices s = DeviceServices::ForDesktop(loop, settings, folder, signer);
    s.store = std::make_unique<rt::RecordStore>(folder / "records", rt::StoreKeyBytes{7});
    s.exit = [this](int) { ++exits; };
    s.keep_awake = [this](bool on) { awake.push_back(on); };
    return s;
  }
  /// Starts the platform layer of the mobile build and hands it to the facade.
  Android& StartLayer(
      const rt::Value& settings = rt::Value::MakeRecord({{"SIMSTORE", "1"}, {"SIMSOCIAL", "1"}, {"SIMNOTIFY", "1"}}),
      const std::string& signer = "") {
    layer.reset();
    layer = std::make_unique<Android>(stage, Services(settings, signer));
    Platform::Init(layer.get());
    return *layer;
  }
  SimulatedStore& Store() { return dynamic_cast<SimulatedStore&>(*layer->services().billing); }
  /// Runs the loop until nothing more is due soon.
  void Settle() { loop.RunFor(SETTLE_MS); }

  void Serve(rt::LocalNetwork::HttpHandler handler) { network.ServeHttp(WEB, std::move(handler)); }
  static rt::HttpResponse Answer(const std::string& text) {
    rt::HttpResponse r;
    r.status = 200;
    r.body = rt::ToBytes(text);
    return r;
  }
  std::string Logs() const {
    std::string all;
    for (const std::string& line : debug) all += line + "\n";
    for (const std::string& line : MyTrace::tracelog()) all += line + "\n";
    return all;
  }
  bool Logged(const std::string& line) const { return std::find(debug.begin(), debug.end(), line) != debug.end(); }

  static constexpr int64_t SETTLE_MS = 1000;

  /// A folder of this process and test alone: tests run side by side.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("velmora-platform-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  rt::VirtualClock clock;
  rt::Loop loop{clock};
  rt::LocalNetwork network;
  rt::HttpClient http{loop};
  std::shared_ptr<rt::Stage> stage = rt::Make<rt::Stage>(800, 480);
  std::unique_ptr<Android> layer;
  std::vector<std::string> debug;
  std::vector<bool> awake;
  int exits = 0;
};

}  // namespace syscode
