// The session against the stand-in server behind the local network, on the virtual clock:
// the real login with the web login's values, the sockets after it, and the stand-in's faults
// (a closed socket, a late answer, a frozen server) met by the session's repeats, fallback and
// connection check.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <pugixml.hpp>

#include "ConnectionWindows.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/LocalNetwork.h"
#include "standin/Commands.h"
#include "standin/GameServer.h"
#include "standin/LocalStandin.h"
#include "standin/StandinCore.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/diag/DBG.h"
#include "syscode/diag/MyTrace.h"
#include "syscode/link/CommCrypt.h"
#include "syscode/state/Sys.h"
#include "syscode/state/SysHost.h"
#include "syscode/sys/ProcessorRegistry.h"

namespace syscode {
namespace {

/// A main module that asks for the next message as soon as it has one.
class Listener : public MainProcessor {
 public:
  void ShowModule() override {}
  void HideModule() override {}
  // A new listen is asked for only when none is open, so a message that arrives while one is held
  // does not start a second.
  void ProcessDataXML(const pugi::xml_node&) override {
    ++messages;
    if (!Comm::listening) Comm::Listen(true);
  }
  int messages = 0;
};

// Plays the window layer itself by inheriting `ConnectionWindows`, so tests read `overlay` and
// `windows` as their own members and press the button through `close_window`. Keys, addresses and
// login values are static state, which is why setup fills them and teardown clears them.
class StandinSessionTest : public ::testing::Test, protected ConnectionWindows {
 protected:
  void SetUp() override {
    CommCrypt::Forget();
    std::string error;
    ASSERT_TRUE(standin.Start(&error)) << error;
    pugi::xml_document params;
    ASSERT_TRUE(params.load_file(standin.Core().ParamsFile().c_str()));
    const pugi::xml_node keys = params.child("CONFIG").child("KEYS");
    ASSERT_TRUE(CommCrypt::SetDefaultKey(keys.attribute("DEFAULT").value()));
    ASSERT_TRUE(CommCrypt::SetServerKey(keys.attribute("SERVER").value()));
    Config::protocol = "https";
    Config::serveraddress = Config::xsocketaddress = "127.0.0.1";
    Config::httpport = standin::LocalStandin::HTTPS_PORT;
    Config::xsocketport = standin::LocalStandin::SOCKET_PORT;
    InstallConnectionWindows();
    // One listener serves both modules, so `messages` counts a delivery whichever of the two it
    // goes to.
    ProcessorRegistry::Register(Sys::VILLAGE_MODULE, processor);
    ProcessorRegistry::Register(Sys::GAME_MODULE, processor);
    Sys::Init(http, loop);
    WebLogin();
  }
  void TearDown() override {
    Sys::Shutdown();
    ProcessorRegistry::Clear();
    SysHost::Reset();
    DBG::Reset();
    MyTrace::Reset();
    CommCrypt::Forget();
    Config::protocol.clear();
    Config::serveraddress = Config::TEST_SERVER_ADDRESS;
    Config::xsocketaddress.clear();
    Config::httpport = 0;
    Config::xsocketport = 0;
    Config::loginuserid.clear();
    Config::logintime.clear();
    Config::loginsign.clear();
    // The stand-in writes its stores on a worker: the folder goes once the last write is done.
    loop.RunUntil([this] { return !loop.Working(); }, 10'000);
    std::filesystem::remove_all(dir);
  }
  // The limit is virtual time, so the default minute does not cost a real one. The result tells
  // whether `done` came true within it.
  bool Wait(const std::function<bool()>& done, int64_t ms = 60000) { return loop.RunUntil(done, ms); }

  /// The web login of the login screen, whose answer gives the game login its values.
  void WebLogin() {
    std::ifstream in(dir / standin::StandinCore::PASSWORD_FILE);
    std::string password;
    in >> password;
    const nlohmann::json query = {
        {"cmd", "login"}, {"loginname", standin::StandinCore::DEFAULT_EMAIL}, {"password", password}};
    std::optional<rt::HttpResponse> answer;
    // `t` stays in scope through the wait below, since the callback writes into the local
    // `answer`.
    rt::Transfer t = http.Send(
        rt::HttpRequest::PostText(standin::LocalStandin::BaseAddress() + "mobil.php", query.dump(), "application/json"),
        [&](const rt::HttpResponse& r) { answer = r; });
    ASSERT_TRUE(Wait([&] { return answer.has_value(); }));
    const nlohmann::json data = nlohmann::json::parse(answer->Text())["data"];
    // `dump` turns a JSON number into bare digits; a JSON string would keep its quotes. Time and
    // sign have to be strings, or `get` throws.
    Config::loginuserid = data["userid"].dump();
    Config::logintime = data["time"].get<std::string>();
    Config::loginsign = data["sign"].get<std::string>();
  }
  // Waits for more than the login state: the listen must be open and a message delivered, so
  // faults set afterwards meet a settled session.
  void LogIn() {
    Comm::Connect();
    ASSERT_TRUE(Wait([&] { return Comm::connstate == 5 && Comm::listening && processor->messages > 0; }));
  }
  standin::FaultPlan& Faults() { return standin.Core().Game().Faults(); }

  // Process id and test name keep tests that run side by side out of each other's stores. The
  // folder, loop, network and log are declared before `standin`, which uses them and so has to be
  // destroyed first.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("comm-standin-" + std::to_string(getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  rt::VirtualClock clock;
  rt::Loop loop{clock};
  rt::LocalNetwork network;
  rt::HttpClient http{loop};
  std::vector<std::string> standin_log;
  standin::LocalStandin standin{network, loop, dir, [this](const std::string& line) { standin_log.push_back(line); }};
  std::shared_ptr<Listener> processor = std::make_shared<Listener>();
};

TEST_F(StandinSessionTest, LogsInListensAndFallsBackToHttpWhenTheSocketIsClosed) {
  LogIn();
  EXPECT_FALSE(Sys::screen.empty()) << "the first listen answer put a screen up";
  EXPECT_FALSE(Sys::tag_mydata.IsAbsent()) << "and brought the player record";
  EXPECT_TRUE(CommCrypt::Encrypted());

  int done = 0;
  standin.Core().Game().CommandTable().Add("COUNT", [&done](standin::GameSession&, const standin::Attributes&) {
    ++done;
    return standin::CommandAnswer{};
  });
  int calls = 0;
  const auto count = [&](int result, const pugi::xml_node&) { calls += result == 0; };
  Comm::SendCommand("COUNT", {}, count);
  ASSERT_TRUE(Wait([&] { return calls == 1; }));

  // The fault is set after one undisturbed round trip and names the command channel, not the
  // listen's.
  Faults().channels = "C";
  Faults().close = 1;
  Comm::SendCommand("COUNT", {}, count);
  ASSERT_TRUE(Wait([&] { return calls == 2; }));
  // Two sends, two runs: recovering from the closed socket did not execute the second command
  // twice.
  EXPECT_EQ(done, 2);
  EXPECT_EQ(Comm::connstate, 5);
  EXPECT_TRUE(windows.empty());
}

TEST_F(StandinSessionTest, ALateAnswerIsRepeatedAndItsCallbackRunsOnceWhenBothAnswersCome) {
  LogIn();
  Faults().channels = "C";
  Faults().delay_ms = 1800;
  int calls = 0;
  Comm::SendCommand("READY", {}, [&](int, const pugi::xml_node&) { ++calls; });
  // Runs for a fixed time instead of stopping at the first callback, because a second one, from
  // the answer to the repeat, would come later and has to be caught.
  loop.RunFor(6000);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(std::any_of(standin_log.begin(), standin_log.end(), [](const std::string& line) {
    return line.find("repeated") != std::string::npos;
  })) << "the stand-in saw the repeat";
  EXPECT_EQ(Comm::connstate, 5);
}

TEST_F(StandinSessionTest, AFrozenServerEndsInTheWindowWhoseButtonLogsInAgainToTheScreen) {
  LogIn();
  const std::string shown = Sys::screen;
  Faults().freeze = true;
  ASSERT_TRUE(Wait([&] { return overlay; }, 5000));
  // The window is timed from the moment the overlay was seen, not from the start of the freeze.
  ASSERT_TRUE(Wait([&] { return !windows.empty(); }, Comm::CONNBREAK_MS + 100));
  EXPECT_EQ(windows, (std::vector<std::string>{R"(("server_connect_error"))"}));
  // The server has to answer again before the button is pressed, since the button's action logs in
  // anew. Clearing the count makes the wait below need a message from after the press.
  Faults().freeze = false;
  processor->messages = 0;
  close_window();
  ASSERT_TRUE(Wait([&] { return Comm::connstate == 5 && processor->messages > 0; }));
  EXPECT_EQ(Sys::screen, shown);
}

}  // namespace
}  // namespace syscode
