// A client's web side on the virtual clock: the runtime's loader and HTTP client in front of a
// local network whose handlers stand for the web back end. Debug output is caught, and the
// core's static state starts afresh for every test.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/net/AppFolder.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/Loader.h"
#include "runtime/net/LocalNetwork.h"
#include "syscode/config/Config.h"
#include "syscode/diag/DBG.h"
#include "syscode/diag/DiagHost.h"
#include "syscode/diag/MyTrace.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"
#include "syscode/web/WebHost.h"

namespace syscode {

class WebFixture : public ::testing::Test {
 protected:
  static constexpr const char* WEB = "http://web.local/";

  WebFixture() {
    std::filesystem::create_directories(app_root);
    WebHost::Reset();
    WebHost::Current().loader = &loader;
    WebHost::Current().http = &http;
    DiagHost::Reset();
    DiagHost::Current().http = &http;
    Config::extdatauribase = WEB;
    // A release build traces the faults of text fills instead of raising them.
    Config::releaseversion = true;
    Config::clienttype = "ANDR";
    JsQuery::baseuri = WEB;
    MyTrace::Reset();
    DBG::Reset();
    Util::SetDebugConsole([this](const std::string& line) { debug.push_back(line); });
  }
  ~WebFixture() override {
    Util::SetDebugConsole({});
    WebHost::Reset();
    DiagHost::Reset();
    Config::extdatauribase = saved_extdatauribase;
    Config::releaseversion = false;
    Config::clienttype = "PC";
    Config::indesigner = false;
    Config::loginuserid.clear();
    std::filesystem::remove_all(app_root);
  }

  /// Answers every request under WEB with `handler`.
  void Serve(rt::LocalNetwork::HttpHandler handler) { network.ServeHttp(WEB, std::move(handler)); }
  static rt::HttpResponse Answer(const std::string& text, int status = 200) {
    rt::HttpResponse r;
    r.status = status;
    r.body = rt::ToBytes(text);
    return r;
  }
  static rt::HttpResponse Failure(rt::HttpError error) {
    rt::HttpResponse r;
    r.error = error;
    r.error_text = "refused";
    return r;
  }
  /// All the debug output so far, one line after the other.
  std::string Debug() const {
    std::string all;
    for (const std::string& line : debug) all += line + "\n";
    return all;
  }
  std::string TraceLog() const {
    std::string all;
    for (const std::string& line : MyTrace::tracelog()) all += line + "\n";
    return all;
  }

  const std::string saved_extdatauribase = Config::extdatauribase;
  rt::VirtualClock clock;
  rt::Loop loop{clock};
  rt::LocalNetwork network;
  rt::HttpClient http{loop};
  std::filesystem::path app_root =
      std::filesystem::temp_directory_path() /
      ("velmora-web-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
  rt::AppFolder app{app_root};
  rt::Loader loader{app, http, loop};
  std::vector<std::string> debug;
};

}  // namespace syscode
