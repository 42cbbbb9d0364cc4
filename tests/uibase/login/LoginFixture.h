// The login screen as the player meets it: the window manager with the base UI's art, the
// French wording of the login and the windows, the device's encrypted store, and a web back end
// on the local network whose answers to "mobil.php" each test scripts. Taps travel the real
// pointer route of the display mirroring.
#pragma once

#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../UiFixture.h"
#include "runtime/net/LocalNetwork.h"
#include "syscode/comm/Comm.h"
#include "syscode/platform/PlatformHost.h"
#include "syscode/web/JsQuery.h"
#include "uibase/login/LoginScreen.h"
#include "uibase/widgets/Button.h"

namespace uibase {

class LoginFixture : public UiFixture {
 protected:
  static constexpr const char* WEB = "http://web.local/";

  LoginFixture() {
    LoginScreen::Register();
    syscode::Config::android = syscode::Config::mobile = true;
    syscode::Config::siteid = "fr";
    LoadTexts({"windows", "login"});
    syscode::JsQuery::baseuri = WEB;
    network.ServeHttp(WEB,
                      [this](const rt::HttpRequest& r, const rt::LocalNetwork::Reply& reply) { Answer(r, reply); });
    syscode::PlatformHost::Current().open_browser = [this](const std::string& a) { opened.push_back(a); };
  }
  ~LoginFixture() override {
    syscode::WinMgr::HideBaseHandler(LoginScreen::SYMBOL);
    syscode::Comm::Reset();
    syscode::PlatformHost::Reset();
  }

  /// Shows the login screen as start-up does, and lets the first answers come.
  std::shared_ptr<LoginScreen> Start() {
    syscode::WinMgr::ShowBaseHandler(LoginScreen::SYMBOL);
    Settle();
    return LoginScreen::mc;
  }

  void Answer(const rt::HttpRequest& r, const rt::LocalNetwork::Reply& reply) {
    const rt::Value body = rt::Value::ParseJson(rt::AsText(r.body)).value_or(rt::Value());
    const std::string cmd = body["cmd"].Text("");
    queries.push_back(body);
    if (held.count(cmd)) return;  // never answered: the query times out
    auto it = answers.find(cmd);
    std::string text = R"({"error":4,"errormsg":"Ce service n'est pas disponible."})";
    if (it != answers.end() && !it->second.empty()) {
      text = it->second.front();
      if (it->second.size() > 1) it->second.pop_front();
    }
    rt::HttpResponse response;
    response.status = 200;
    response.body = rt::ToBytes(text);
    reply(response);
  }
  /// The commands sent so far, in order.
  std::vector<std::string> Sent() const {
    std::vector<std::string> cmds;
    for (const rt::Value& q : queries) cmds.push_back(q["cmd"].Text(""));
    return cmds;
  }
  static std::string LoginData(const std::string& userid = "1000007") {
    return R"({"error":0,"errormsg":"","data":{"userid":)" + userid +
           R"(,"username":"Aliénor","guid":"g-1","sign":"s1","time":"1700000000","stoc":"1000007-tok",)"
           R"("server":{"serveraddress":"127.0.0.1","httpport":18443,"xsocketport":18444}}})";
  }

  /// Taps a child of the screen by its path ("PANEL_INPUT.BTN_GUEST") through the pointer route.
  void Tap(const std::string& path) {
    auto screen = LoginScreen::mc;
    ASSERT_TRUE(screen);
    auto target = screen->Find(path);
    ASSERT_TRUE(target) << path;
    TapObject(*target);
  }
  /// Closes the window in front (a message) with its close button, as the player does.
  void CloseMessage() {
    Settle();
    ASSERT_TRUE(Current()) << "no window in front";
    auto button = Current()->ChildByName("BTNCLOSE");
    ASSERT_TRUE(button);
    TapObject(*button);
    Settle();
  }
  static std::string FrontText(const std::string& child) { return Current() ? Text(*Current(), child) : "(no window)"; }
  static bool PanelShown(const char* panel) {
    auto clip = LoginScreen::mc ? LoginScreen::mc->ChildByName(panel) : nullptr;
    return LoginScreen::mc && LoginScreen::mc->Visible() && clip && clip->Visible();
  }
  static Button* ButtonAt(const char* panel, const char* name) { return LoginScreen::mc->ButtonOf(panel, name); }
  void TickBoth() {
    Tap("PANEL_INPUT.CHECK_1");
    Tap("PANEL_INPUT.CHECK_2");
  }
  std::string TraceLog() const {
    std::string all;
    for (const std::string& line : syscode::MyTrace::tracelog()) all += line + "\n";
    for (const std::string& line : debug) all += line + "\n";
    return all;
  }

  rt::LocalNetwork network;
  std::map<std::string, std::deque<std::string>> answers = {{"ping", {R"({"error":0,"errormsg":"pong"})"}}};
  std::set<std::string> held;
  std::vector<rt::Value> queries;
  std::vector<std::string> opened;
};

}  // namespace uibase
