// The game-server session against a game server of the local network, over the real channels
// and frames, on the virtual clock: login with the per-login key, listen and ready, the
// command queue, repeats, the connection check, stops and reconnects.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>

#include "ConnectionWindows.h"
#include "TestGameServer.h"
#include "runtime/loop/Callback.h"
#include "runtime/net/HttpClient.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/diag/DBG.h"
#include "syscode/diag/DiagHost.h"
#include "syscode/diag/MyTrace.h"
#include "syscode/link/ResultCode.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/state/Sys.h"
#include "syscode/state/SysHost.h"
#include "syscode/sys/ProcessorRegistry.h"
#include "syscode/util/Util.h"

namespace syscode {
namespace {

constexpr const char* WEB = "http://web.local/";

/// A main module that asks for the next message at once, as the village does.
class ListeningProcessor : public MainProcessor {
 public:
  void ShowModule() override { calls.push_back("ShowModule"); }
  void HideModule() override { calls.push_back("HideModule"); }
  // Records the SCR value and asks for the next message only when no listen is outstanding. After
  // a screen arrives, a listen is therefore normally open again without the test doing anything.
  void ProcessDataXML(const pugi::xml_node& xml) override {
    calls.push_back(std::string("ProcessDataXML ") + xml.child("STATE").attribute("SCR").value());
    if (!Comm::listening) Comm::Listen(ready);
  }
  // Passed to the next Comm::Listen and seen on the wire as READY="1" or READY="0". Set it before
  // the answer is delivered, because ProcessDataXML reads it while handling that answer.
  bool ready = true;
  std::vector<std::string> calls;
};

class CommTest : public CommCryptFixture, protected ConnectionWindows {
 protected:
  void SetUp() override {
    CommCryptFixture::SetUp();
    Config::serveraddress = "game.local";
    Config::protocol = "http";
    Config::httpport = 0;
    Config::xsocketport = 0;
    Config::commlog = 0;
    // The quotes here and the angle brackets in the name check the escaping of login attributes.
    // Written raw, the first quote would end UID and ADMIN="1" would become an attribute of its
    // own; the login test expects &quot; and &lt; instead.
    Config::loginuserid = "5\" ADMIN=\"1";
    Config::loginusername = "Zoé <b>";
    Config::loginsign = "s1gn";
    DiagHost& diag = DiagHost::Current();
    Config::extdatauribase = WEB;
    diag.http = &http;
    // Keeps the body of each report and answers with a default response. Reports travel through
    // the loop, so a test has to wait for one before it can look for its text.
    network.ServeHttp(WEB, [this](const rt::HttpRequest& request, const rt::LocalNetwork::Reply& reply) {
      reports.push_back(rt::AsText(request.body));
      reply(rt::HttpResponse{});
    });
    InstallConnectionWindows();
    // Both module names share one object, so village and map screens are recorded in the same
    // calls list and reopen the listen in the same way.
    ProcessorRegistry::Register(Sys::VILLAGE_MODULE, village);
    ProcessorRegistry::Register(Sys::GAME_MODULE, village);
    // Comes last, after the settings, windows and modules are in place. A test that changes the
    // socket settings has to shut Comm down and call this again.
    Sys::Init(http, loop);
  }
  void TearDown() override {
    // Stops the session while the loop, the HTTP client and the server still exist. They are
    // fixture members and are destroyed only after TearDown, whereas the session is reached
    // through statics that outlive them.
    Sys::Shutdown();
    ProcessorRegistry::Clear();
    SysHost::Reset();
    DiagHost::Reset();
    DBG::Reset();
    MyTrace::Reset();
    Config::loginuserid.clear();
    Config::loginusername.clear();
    Config::loginsign.clear();
    Config::commlog = 0;
    Config::xsocketport = 0;
    Config::xsocketaddress.clear();
    Config::extdatauribase = Config::TEST_EXTDATA_URIBASE;
    Comm::ModuleLoadingPhase = false;
    CommCryptFixture::TearDown();
  }

  // Runs the loop until the condition holds or the given virtual milliseconds have passed, and
  // gives false in the second case. The limit costs virtual time, not real waiting.
  bool Wait(const std::function<bool()>& done, int64_t ms = 20000) { return loop.RunUntil(done, ms); }
  /// Connects and answers the first listen with a screen.
  void LogInTo(const std::string& screen) {
    // Counted before connecting, so that the helper also works for a second login in the same
    // test, when earlier listens are already on record.
    const size_t listens = server.Of("LISTEN").size();
    Comm::Connect();
    ASSERT_TRUE(Wait([&] { return server.Of("LISTEN").size() == listens + 1; }));
    server.Reply(*server.Last("LISTEN"), server.Answer(*server.Last("LISTEN"), 0, "<STATE SCR=\"" + screen + "\" />"));
    // State 5 comes with the first screen, and listening is true again because the module asks at
    // once. On return the server has therefore seen two more listens: the answered one and the one
    // now open.
    ASSERT_TRUE(Wait([&] { return Comm::connstate == 5 && Comm::listening; }));
  }
  // Searches the reports gathered so far, without running the loop. Callers wrap the first search
  // in Wait and may then check the same report for further text directly.
  bool ReportHolds(const std::string& part) const {
    for (const std::string& r : reports) {
      if (r.find(part) != std::string::npos) return true;
    }
    return false;
  }

  // The declaration order matters: the loop refers to the clock, and the HTTP client and the
  // server refer to the loop. Members are destroyed in reverse, so each user goes before what it
  // uses.
  rt::VirtualClock clock;
  rt::Loop loop{clock};
  rt::LocalNetwork network;
  rt::HttpClient http{loop};
  TestGameServer server{network, server_key, loop};
  std::shared_ptr<ListeningProcessor> village = std::make_shared<ListeningProcessor>();
  std::vector<std::string> reports;
};

TEST_F(CommTest, LogsInWithThePerLoginKeyThenListensAndSaysReady) {
  server.login_key = true;
  Comm::Connect();
  EXPECT_TRUE(overlay) << "a first login shows the overlay at once";
  // State 4 means that the login was answered but no screen has come yet; the first listen answer
  // moves it to 5.
  ASSERT_TRUE(Wait([&] { return Comm::connstate == 4; }));
  EXPECT_FALSE(overlay);
  EXPECT_EQ(Comm::connid, "V1");
  EXPECT_EQ(Comm::httpuri, "http://game.local/game");

  const TestGameServer::Request& login = *server.Last("LOGIN");
  EXPECT_EQ(login.flags, 0) << "the login goes under the default key";
  // The expected text stops at the opening quote of KD, because its value belongs to this login.
  // The attributes after it are searched for separately below.
  EXPECT_NE(login.text.find(R"(<LOGIN UID="5&quot; ADMIN=&quot;1" NAME="Zoé &lt;b&gt;" KV="3" KD=")"),
            std::string::npos)
      << login.text;
  EXPECT_NE(login.text.find(R"(SIGN="s1gn" PSID="0" CC=")" + std::to_string(Comm::clientcc) + R"(" WH="" />)"),
            std::string::npos);
  // 64 hex digits make a key of 32 bytes.
  EXPECT_EQ(server.codec.login_key_hex.size(), 64u) << "the server took the per-login key out of KD";

  ASSERT_TRUE(Wait([&] { return server.Last("LISTEN") != nullptr; }));
  EXPECT_NE(server.Last("LISTEN")->text.find(R"(<L CID="V1" MN="0")"), std::string::npos);
  EXPECT_NE(server.Last("LISTEN")->text.find(R"(<LISTEN READY="1" />)"), std::string::npos);
  EXPECT_TRUE(Comm::listening && Comm::iamready);

  // The listen's answer comes under the per-login key: from then on C and L use it too.
  village->ready = false;
  // ready was cleared before this reply, since the module sends its next listen while handling it.
  // That second listen is the one expected to say READY="0".
  server.Reply(*server.Last("LISTEN"), server.Answer(*server.Last("LISTEN"), 0, "<STATE SCR=\"VILLAGE\" />"));
  ASSERT_TRUE(Wait([&] { return village->calls.size() == 2; }));
  EXPECT_EQ(village->calls, (std::vector<std::string>{"ShowModule", "ProcessDataXML VILLAGE"}));
  EXPECT_EQ(Comm::connstate, 5);
  ASSERT_EQ(server.Of("LISTEN").size(), 2u);
  EXPECT_NE(server.Of("LISTEN")[1]->text.find(R"(READY="0")"), std::string::npos);
  EXPECT_EQ(server.Of("LISTEN")[1]->flags, Frame::FLAG_LOGIN_KEY);

  // The global sequencer runs out: the outstanding listen is told by a READY command.
  Sys::gsqc->Start();
  ASSERT_TRUE(Wait([&] { return server.Last("READY") != nullptr; }));
  // The two spaces are intended: the command has no attributes, and the spaces on either side of
  // the empty attribute text remain.
  EXPECT_NE(server.Last("READY")->text.find("<READY  />"), std::string::npos);
  EXPECT_EQ(server.Last("READY")->flags, Frame::FLAG_LOGIN_KEY);
  EXPECT_TRUE(Comm::iamready);
  // The client is ready already, so running out a second time must send nothing. The count of
  // READY commands stays at 1 until a new listen starts as not ready.
  Sys::gsqc->Start();
  loop.RunFor(100);
  EXPECT_EQ(server.Of("READY").size(), 1u) << "ready is said once per listen";
}

TEST_F(CommTest, SendsCommandsOneAtATimeEachAfterThePreviousCallback) {
  LogInTo("VILLAGE");
  // An empty optional means that the server stays silent on this request. Withholding the answers
  // on channel C lets the test decide when each command completes; the other channels keep their
  // usual answers.
  server.respond = [this](const TestGameServer::Request& r) -> std::optional<std::string> {
    if (r.channel == "C") return std::nullopt;  // answered by the test
    return server.Default(r);
  };
  std::vector<std::string> events;
  auto owner = std::make_shared<int>(0);
  auto gone = std::make_shared<int>(0);
  // Builds a callback that notes name, result and echoed value, so "one R0 1" means command one,
  // result 0, V="1". The name is copied because the callback runs long after record has returned.
  const auto record = [&](const std::string& name) {
    return [&events, name](int result, const pugi::xml_node& answer) {
      events.push_back(name + " R" + std::to_string(result) + " " + answer.child("ECHO").attribute("V").value());
    };
  };
  Comm::SendCommand("ONE", {{"A", 1}}, rt::Bind(std::weak_ptr<const void>(owner), record("one")));
  Comm::SendCommand("TWO", {}, rt::Bind(std::weak_ptr<const void>(gone), record("two")));
  Comm::SendCommand("THREE", {}, record("three"));
  // The owner goes while its command is still queued. TWO must nevertheless be sent and answered,
  // or THREE would never get its turn; only the callback is dropped.
  gone.reset();
  loop.RunFor(100);
  ASSERT_EQ(server.Of("ONE").size(), 1u);
  EXPECT_NE(server.Last("ONE")->text.find(R"(<ONE A="1" />)"), std::string::npos);
  EXPECT_TRUE(server.Of("TWO").empty()) << "nothing goes out while a command is in flight";

  server.Reply(*server.Last("ONE"), server.Answer(*server.Last("ONE"), 0, "<ECHO V=\"1\" />"));
  ASSERT_TRUE(Wait([&] { return server.Last("TWO") != nullptr; }));
  EXPECT_EQ(events, (std::vector<std::string>{"one R0 1"}));
  EXPECT_TRUE(server.Of("THREE").empty());
  // The answer carries a nonzero result and has no one to receive it, and still it has to free the
  // queue for THREE.
  server.Reply(*server.Last("TWO"), server.Answer(*server.Last("TWO"), 5));
  ASSERT_TRUE(Wait([&] { return server.Last("THREE") != nullptr; }));
  server.Reply(*server.Last("THREE"), server.Answer(*server.Last("THREE"), 0, "<ECHO V=\"3\" />"));
  ASSERT_TRUE(Wait([&] { return events.size() == 2; }));
  EXPECT_EQ(events, (std::vector<std::string>{"one R0 1", "three R0 3"})) << "a gone owner's callback never runs";
  EXPECT_EQ(Comm::connstate, 5) << "result 5 changes nothing";
}

/// A window that waits for the answers of its commands.
struct AnsweredWindow : std::enable_shared_from_this<AnsweredWindow> {
  std::vector<int> results;
  void OnAnswer(int result) { results.push_back(result); }
};

TEST_F(CommTest, AnAnswerBoundToAWindowThatHasClosedFindsNobody) {
  LogInTo("VILLAGE");
  server.respond = [this](const TestGameServer::Request& r) -> std::optional<std::string> {
    if (r.channel == "C") return std::nullopt;  // answered by the test
    return server.Default(r);
  };
  auto open = std::make_shared<AnsweredWindow>();
  auto closed = std::make_shared<AnsweredWindow>();
  std::weak_ptr<AnsweredWindow> closed_life = closed;
  // The binding gets a plain pointer to an object that can hand out weak references to itself. The
  // late answer can thus be dropped when the window is gone, instead of calling into freed memory.
  Comm::SendCommand("BUYENERGY", {}, rt::Bind(closed.get(), &AnsweredWindow::OnAnswer));
  Comm::SendCommand("SETDATA", {}, rt::Bind(open.get(), &AnsweredWindow::OnAnswer));
  closed.reset();
  // Proves that the queued callback does not own the window. If it did, resetting the last visible
  // pointer would leave the object alive and the rest of the test would show nothing.
  ASSERT_TRUE(closed_life.expired());
  ASSERT_TRUE(Wait([&] { return server.Last("BUYENERGY") != nullptr; }));
  server.Reply(*server.Last("BUYENERGY"), server.Answer(*server.Last("BUYENERGY"), RESULT_NOT_ENOUGH_GOLD));
  ASSERT_TRUE(Wait([&] { return server.Last("SETDATA") != nullptr; })) << "the queue goes on past the late answer";
  server.Reply(*server.Last("SETDATA"), server.Answer(*server.Last("SETDATA"), RESULT_OK));
  ASSERT_TRUE(Wait([&] { return !open->results.empty(); }));
  EXPECT_EQ(open->results, std::vector<int>{RESULT_OK});
}

TEST_F(CommTest, RepeatsALateCommandByHttpAndCallsBackOnce) {
  LogInTo("VILLAGE");
  server.respond = [this](const TestGameServer::Request& r) -> std::optional<std::string> {
    if (r.Command() == "BUY") return std::nullopt;
    return server.Default(r);
  };
  int calls = 0;
  Comm::SendCommand("BUY", {}, [&](int, const pugi::xml_node&) { ++calls; });
  ASSERT_TRUE(Wait([&] { return server.Of("BUY").size() == 2; }));
  const auto buys = server.Of("BUY");
  EXPECT_EQ(buys[0]->trynum, 1);
  EXPECT_EQ(buys[1]->trynum, 2);
  EXPECT_EQ(buys[1]->Mn(), buys[0]->Mn()) << "the repeat carries the same message number";
  EXPECT_GT(buys[1]->at_ms - buys[0]->at_ms, Comm::COMMAND_LATE_MS);
  // The repeat need not come at the exact moment the command becomes late; the bounds allow up to
  // one heartbeat period beyond the limit.
  EXPECT_LE(buys[1]->at_ms - buys[0]->at_ms, Comm::COMMAND_LATE_MS + Comm::HEARTBEAT_MS);
  EXPECT_FALSE(overlay) << "heartbeat answers end the check that the late command started";

  // The repeat is answered first and the original afterwards, both under the same message number.
  // The first answer completes the command, so the second must not raise calls to 2.
  server.Reply(*buys[1], server.Answer(*buys[1], 0));
  server.Reply(*buys[0], server.Answer(*buys[0], 0));
  loop.RunFor(3000);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(server.Of("BUY").size(), 2u) << "no repeat once answered";
}

TEST_F(CommTest, AFrozenServerShowsTheOverlayThenTheWindowWhoseButtonReturnsToTheScreen) {
  // Switches on logging of the messages, which the end of this test needs to search the trace for
  // secrets.
  Config::commlog = 2;
  LogInTo("MAP_3");
  loop.RunFor(3000);
  ASSERT_FALSE(overlay);
  bool frozen = true;
  // Reads frozen by reference, so the server can thaw later without a new handler being installed.
  server.respond = [&](const TestGameServer::Request& r) -> std::optional<std::string> {
    if (frozen) return std::nullopt;
    return server.Default(r);
  };
  const int64_t froze = clock.NowMs();
  ASSERT_TRUE(Wait([&] { return overlay; }));
  const int64_t shown = clock.NowMs();
  // The worst case adds up three waits: the time until the next heartbeat, the time until its
  // answer counts as late, and the delay before the overlay.
  EXPECT_LE(shown - froze, Comm::HEARTBEAT_LATE_MS + Comm::HEARTBEAT_MS + Comm::CONNCHECK_MS);
  EXPECT_TRUE(windows.empty());
  ASSERT_TRUE(Wait([&] { return !windows.empty(); }));
  EXPECT_EQ(clock.NowMs() - shown, Comm::CONNBREAK_MS);
  EXPECT_EQ(windows, (std::vector<std::string>{R"(("server_connect_error"))"}));
  EXPECT_EQ(Comm::connstate, 0);
  // The stop clears the current screen, yet the next login still asks for MAP_3 below. The screen
  // to return to must therefore survive separately from Sys::screen.
  EXPECT_TRUE(Sys::screen.empty());
  ASSERT_TRUE(Wait([&] { return ReportHolds("OnConnBreakTimer"); }));
  EXPECT_TRUE(ReportHolds("LOGOUT"));

  // The server has to answer again before the window is closed, because closing it starts the new
  // login.
  frozen = false;
  const size_t logins = server.Of("LOGIN").size();
  close_window();
  ASSERT_TRUE(Wait([&] { return server.Of("LOGIN").size() == logins + 1; }));
  EXPECT_NE(server.Last("LOGIN")->text.find(R"(WH="MAP_3")"), std::string::npos);
  ASSERT_TRUE(Wait([&] { return Comm::connstate == 4; }));
  EXPECT_EQ(Comm::preconnid, "V1") << "the connection that the stop ended";
  EXPECT_FALSE(Sys::connection_lost_visible);
  // Reports and the trace are searched together, as the sign or the key could slip into either of
  // them.
  std::vector<std::string> written = reports;
  written.insert(written.end(), MyTrace::tracelog().begin(), MyTrace::tracelog().end());
  for (const std::string& r : written) {
    EXPECT_EQ(r.find("s1gn"), std::string::npos) << "the login's sign stays out of every log and report";
    EXPECT_EQ(r.find(server.codec.login_key_hex), std::string::npos);
    EXPECT_EQ(r.find("KD="), std::string::npos);
  }
  // Guards the searches above: with nothing logged they would all pass without proving anything.
  EXPECT_TRUE(std::any_of(written.begin(), written.end(), [](const std::string& line) {
    return line.find("SendXML(C/HTTP)") != std::string::npos;
  })) << "the messages themselves are logged";
}

TEST_F(CommTest, AnUnansweredFirstLoginEndsInTheWindowEightSecondsLater) {
  server.respond = [](const TestGameServer::Request&) { return std::nullopt; };
  Comm::Connect();
  EXPECT_TRUE(overlay);
  ASSERT_TRUE(Wait([&] { return !windows.empty(); }));
  // The clock starts at 0 and the login goes out without any time passing, so the absolute time
  // equals the delay itself.
  EXPECT_EQ(clock.NowMs(), Comm::CONNBREAK_MS);

  // The button logs in again: a reconnect waits a second before its overlay.
  close_window();
  EXPECT_FALSE(overlay);
  ASSERT_TRUE(Wait([&] { return overlay; }));
  EXPECT_EQ(clock.NowMs(), Comm::CONNBREAK_MS + Comm::CONNCHECK_MS);
  EXPECT_EQ(server.Of("LOGIN").size(), 2u);
}

TEST_F(CommTest, ModuleLoadingSuspendsTheHeartbeatCheck) {
  LogInTo("VILLAGE");
  server.respond = [this](const TestGameServer::Request& r) -> std::optional<std::string> {
    if (r.channel == "H") return std::nullopt;
    return server.Default(r);
  };
  Comm::ModuleLoadingPhase = true;
  loop.RunFor(10000);
  EXPECT_FALSE(overlay) << "no overlay while module files load";
  // Requests go on during loading and carry MLP="1"; only the reaction to missing heartbeat
  // answers is held back.
  EXPECT_NE(server.requests.back().text.find(R"(MLP="1")"), std::string::npos);
  Comm::ModuleLoadingPhase = false;
  // Once loading ends, the unanswered heartbeats count again. The limit leaves two heartbeat
  // periods and the overlay delay for that.
  ASSERT_TRUE(Wait([&] { return overlay; }, 2 * Comm::HEARTBEAT_MS + Comm::CONNCHECK_MS));
}

TEST_F(CommTest, StopsOnAnErrorHeaderAndOnCommandResultsThreeElevenAndTwelve) {
  struct Case {
    std::string command;  ///< the command answered so
    std::string answer;   ///< a whole answer, or a result code
    std::string window;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"GO", "<ERROR />", R"(("server_connect_error"))", "XMLERROR"},
      {"GO", "3", R"(("gs_error_3"))", "CommandResultError"},
      {"GO", "11", R"(("gs_error_11"))", "CommandResultError"},
      {"LOGIN", "12", R"(("gs_error_12"))", "CommandResultError"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // The cases share one fixture, so what the previous stop left behind is cleared by hand.
    // Closing the window would not do, since that logs in again.
    windows.clear();
    reports.clear();
    Sys::connection_lost_visible = false;
    DBG::Reset();
    server.respond = [&](const TestGameServer::Request& r) -> std::optional<std::string> {
      if (r.Command() != c.command) return server.Default(r);
      // A leading '<' marks a complete answer sent as it stands. Otherwise the text is a result
      // code: "11" becomes result 11 together with a MYDATA tag.
      return c.answer[0] == '<' ? c.answer : server.Answer(r, std::stoi(c.answer), "<MYDATA ID=\"7\" />");
    };
    bool called = false;
    // Result 12 is tried on the login itself, because an established connection ignores it, as a
    // later test shows.
    if (c.command == "LOGIN") {
      Comm::Connect();
    } else {
      LogInTo("VILLAGE");
      Comm::SendCommand(c.command, {}, [&](int, const pugi::xml_node&) { called = true; });
    }
    ASSERT_TRUE(Wait([&] { return !windows.empty(); }));
    EXPECT_EQ(windows, (std::vector<std::string>{c.window}));
    EXPECT_EQ(Comm::connstate, 0);
    ASSERT_TRUE(Wait([&] { return ReportHolds(c.reason); }));
    if (c.answer[0] == '<') {
      EXPECT_FALSE(called) << "a stop drops the command in flight";
    } else {
      EXPECT_EQ(Util::StringVal(Sys::tag_mydata["ID"]), "7") << "the tags are still stored";
    }
    // Emptied so that the next case cannot pass on the ID="7" stored by this one.
    Sys::tag_mydata = rt::Value();
  }
}

TEST_F(CommTest, AHeartbeatResultThreeLogsInAgainToTheCurrentScreenWithoutTheWindow) {
  LogInTo("LOBBY");
  server.respond = [this](const TestGameServer::Request& r) -> std::optional<std::string> {
    if (r.channel == "H") return server.Answer(r, 3);
    return server.Default(r);
  };
  ASSERT_TRUE(Wait([&] { return server.Of("LOGIN").size() == 2; }));
  EXPECT_NE(server.Last("LOGIN")->text.find(R"(WH="LOBBY")"), std::string::npos);
  EXPECT_TRUE(windows.empty());
  ASSERT_TRUE(Wait([&] { return ReportHolds("ProcessHeartBeatAnswer"); }));
  // The report names the connection as it was before the new login: still V1 and in state 5.
  EXPECT_TRUE(ReportHolds("AutoReconnect from testing signal, connid:V1, connstate:5"));
  EXPECT_EQ(Comm::preconnid, "V1");
}

TEST_F(CommTest, AFailedListenLogsInAgainAtOnceToNoScreen) {
  Comm::Connect();
  ASSERT_TRUE(Wait([&] { return server.Last("LISTEN") != nullptr; }));
  // This is the first listen, so no screen has been shown yet. That is why the new login carries
  // an empty WH and the report says state 4.
  server.Reply(*server.Last("LISTEN"), server.Answer(*server.Last("LISTEN"), 7));
  ASSERT_TRUE(Wait([&] { return server.Of("LOGIN").size() == 2; }));
  EXPECT_NE(server.Last("LOGIN")->text.find(R"(WH="")"), std::string::npos);
  EXPECT_TRUE(Comm::reconnect);
  ASSERT_TRUE(Wait([&] { return ReportHolds("AutoReconnect, res:7, connstate:4"); }));

  // A listen answered with 9 leaves the client without one until it is ready again.
  ASSERT_TRUE(Wait([&] { return server.Of("LISTEN").size() == 2; }));
  server.Reply(*server.Last("LISTEN"), server.Answer(*server.Last("LISTEN"), 9));
  ASSERT_TRUE(Wait([&] { return !Comm::listening; }));
  EXPECT_EQ(Comm::connstate, 4);
  // With no listen open, becoming ready sends a new LISTEN. While one is open, the same change is
  // told by a READY command, as in the first test.
  Comm::Ready();
  ASSERT_TRUE(Wait([&] { return server.Of("LISTEN").size() == 3; }));
}

// A listen answer that is not well-formed XML leaves the listen unanswered, so it is repeated,
// and a server that repeats its answer once had the client ask again every second for good.
TEST_F(CommTest, AnswersThatAreNotWellFormedAgainAndAgainStopTheConnection) {
  LogInTo("VILLAGE");
  const size_t listens = server.Of("LISTEN").size();
  server.respond = [this](const TestGameServer::Request& r) -> std::optional<std::string> {
    // S="0" tells the client that the server holds no listen. Together with the unreadable answers
    // this makes the client ask again.
    if (r.channel == "H") return server.Answer(r, 0, "", "S=\"0\" ");
    if (r.channel == "L") return server.Answer(r, 0, "<STATE SCR=\"VILLAGE\"");
    return server.Default(r);
  };
  // One unreadable answer is taken for a fault of the way: the listen is asked for again.
  Comm::Listen(true);
  // Allows more time than usual, since every unreadable answer is followed by a wait before the
  // listen is repeated.
  ASSERT_TRUE(Wait([&] { return !windows.empty(); }, 60000));
  EXPECT_EQ(windows, (std::vector<std::string>{R"(("server_connect_error"))"}));
  EXPECT_EQ(Comm::connstate, 0);
  EXPECT_EQ(server.Of("LISTEN").size() - listens, static_cast<size_t>(Comm::UNREADABLE_LIMIT));
  ASSERT_TRUE(Wait([&] { return ReportHolds("XMLFormatError"); }));
  EXPECT_TRUE(ReportHolds("channel:L"));
  // After the stop, further virtual time must bring no more listens, so the count stays exactly at
  // the limit.
  loop.RunFor(10000);
  EXPECT_EQ(server.Of("LISTEN").size() - listens, static_cast<size_t>(Comm::UNREADABLE_LIMIT));

  // A readable answer in between starts the count again.
  windows.clear();
  Sys::connection_lost_visible = false;
  // The usual answers must be back before LogInTo, which answers the first listen itself and needs
  // a working login.
  server.respond = [this](const TestGameServer::Request& r) { return server.Default(r); };
  LogInTo("VILLAGE");
  int broken = 0;
  server.respond = [&](const TestGameServer::Request& r) -> std::optional<std::string> {
    if (r.channel == "H") return server.Answer(r, 0, "", "S=\"0\" ");
    if (r.channel != "L") return server.Default(r);
    // Every other answer is readable.
    return ++broken % 2 ? server.Answer(r, 0, "<STATE SCR=\"VILLAGE\"") : server.Answer(r, 9);
  };
  // Twice the limit in answers contains at least as many unreadable ones as the limit. Without the
  // readable ones in between, that many would have stopped the connection.
  for (int n = 0; n < 2 * Comm::UNREADABLE_LIMIT; ++n) {
    const size_t before = server.Of("LISTEN").size();
    // Result 9 closes the listen, so the test has to open the next one. After an unreadable answer
    // it is still open and the client repeats it by itself.
    if (!Comm::listening) Comm::Listen(true);
    ASSERT_TRUE(Wait([&] { return server.Of("LISTEN").size() > before; }));
    ASSERT_TRUE(Wait([&] { return broken > n; }));
  }
  loop.RunFor(2000);
  EXPECT_TRUE(windows.empty());
  EXPECT_EQ(Comm::connstate, 5);
}

TEST_F(CommTest, RepeatsAListenThatTheServerNoLongerHolds) {
  LogInTo("VILLAGE");
  ASSERT_TRUE(Comm::listening);
  server.respond = [this](const TestGameServer::Request& r) -> std::optional<std::string> {
    if (r.channel == "H") return server.Answer(r, 0, "", "S=\"0\" ");
    return server.Default(r);
  };
  // LogInTo accounts for two listens, the second of them still open; the third is the repeat of
  // that one, hence its try number 2.
  ASSERT_TRUE(Wait([&] { return server.Of("LISTEN").size() == 3; }));
  const auto listens = server.Of("LISTEN");
  EXPECT_EQ(listens[2]->trynum, 2);
  EXPECT_GT(listens[2]->at_ms - listens[1]->at_ms, Comm::LISTEN_LATE_MS);
}

TEST_F(CommTest, DropsAnotherConnectionsMessagesAndAnAlreadyLoggedInAnswer) {
  LogInTo("VILLAGE");
  server.respond = [this](const TestGameServer::Request& r) -> std::optional<std::string> {
    if (r.Command() == "X") return server.Answer(r, 12, "<MYDATA ID=\"9\" />");
    return server.Default(r);
  };
  int result = -1;
  Comm::SendCommand("X", {}, [&](int r, const pugi::xml_node&) { result = r; });
  ASSERT_TRUE(Wait([&] { return result == 12; }));
  EXPECT_EQ(Comm::connstate, 5) << "an established connection ignores 12";
  // The caller does receive 12, but the MYDATA tag that came with it is not stored.
  EXPECT_FALSE(Sys::tag_mydata) << "and does not read the answer";

  // A listen answer of another connection is not taken.
  server.cid = "OTHER";
  server.Reply(*server.Last("LISTEN"), server.Answer(*server.Last("LISTEN"), 0, "<STATE SCR=\"MAP_1\" />"));
  loop.RunFor(200);
  EXPECT_EQ(Sys::screen, "VILLAGE");
  EXPECT_TRUE(Comm::listening);
}

// An answer whose header the line damaged is nobody's answer: the command is asked again, and
// only the repeat's true result reaches the caller.
TEST_F(CommTest, AnAnswerWithADamagedHeaderIsNotTakenAndTheCommandIsAskedAgain) {
  struct Damaged {
    const char* what;
    std::string header;  ///< MN_ stands for the request's number
  };
  const std::vector<Damaged> cases = {
      {"another connection's id", "<C CID=\"V1V1V1\" MN=\"MN_\" R=\"0\" />"},
      {"an empty connection id", "<C CID=\"\" MN=\"MN_\" R=\"0\" />"},
      {"a result that is not a number", "<C CID=\"V1\" MN=\"MN_\" R=\"x\" />"},
      {"an empty result", "<C CID=\"V1\" MN=\"MN_\" R=\"\" />"},
      {"a result beyond any range", "<C CID=\"V1\" MN=\"MN_\" R=\"99999999999999999999999999\" />"},
      {"a message number that is not a number", "<C CID=\"V1\" MN=\"NaN\" R=\"0\" />"},
  };
  LogInTo("VILLAGE");
  for (const Damaged& c : cases) {
    SCOPED_TRACE(c.what);
    // The index comes from the element's address, giving BUY0 to BUY5, so c must stay a reference
    // into the vector. Separate names keep each case's request count its own.
    const std::string command = "BUY" + std::to_string(&c - cases.data());
    server.respond = [&](const TestGameServer::Request& r) -> std::optional<std::string> {
      if (r.Command() != command) return server.Default(r);
      // The repeat gets a result other than 0 on purpose: several damaged headers claim R="0", so
      // the value received shows which answer was taken.
      if (r.trynum > 1) return server.Answer(r, RESULT_NOT_ENOUGH_GOLD);
      std::string header = c.header;
      // Puts in the real message number, so that just the field under test is wrong. The last case
      // has no placeholder and keeps its NaN.
      if (const size_t at = header.find("MN_"); at != std::string::npos) header.replace(at, 3, r.Mn());
      return header;
    };
    std::vector<int> results;
    Comm::SendCommand(command, {}, [&](int result, const pugi::xml_node&) { results.push_back(result); });
    ASSERT_TRUE(Wait([&] { return !results.empty(); }, 10000)) << "the player is not left waiting";
    loop.RunFor(3000);
    EXPECT_EQ(results, std::vector<int>{RESULT_NOT_ENOUGH_GOLD}) << "the damaged answer is not taken for one";
    EXPECT_EQ(server.Of(command).size(), 2u);
    EXPECT_EQ(Comm::connstate, 5);
  }
  // The handler of the last turn refers to that turn's variables, which no longer exist here.
  server.respond = [this](const TestGameServer::Request& r) { return server.Default(r); };
}

TEST_F(CommTest, RefusesCommandsWhileNotConnected) {
  bool called = false;
  Comm::SendCommand("SETDATA", {}, [&](int, const pugi::xml_node&) { called = true; });
  // Leaves time for a queued command to slip out; a refused one is neither sent nor called back,
  // only traced.
  loop.RunFor(2000);
  EXPECT_TRUE(server.requests.empty());
  EXPECT_FALSE(called);
  bool traced = false;
  for (const std::string& line : MyTrace::tracelog()) {
    traced = traced || line.find("Comm.SendCommand \"SETDATA\", not connected, state:0 at ") != std::string::npos;
  }
  EXPECT_TRUE(traced);
}

TEST_F(CommTest, MovesToTheSocketsAfterTheLoginAndFallsBackToHttpWhenOneIsKilled) {
  // SetUp has already started the session without a socket port. It is stopped, given the port and
  // address, and started anew so that it takes them up.
  Comm::Shutdown();
  Config::xsocketport = TestGameServer::SOCKET_PORT;
  Config::xsocketaddress = TestGameServer::HOST;
  Sys::Init(http, loop);
  server.login_key = true;
  LogInTo("VILLAGE");
  EXPECT_EQ(server.Last("LOGIN")->transport, "HTTP") << "the login itself never goes by socket";
  int answered = 0;
  const auto count = [&](int result, const pugi::xml_node&) { answered += result == 0; };
  Comm::SendCommand("ONE", {}, count);
  ASSERT_TRUE(Wait([&] { return answered == 1; }));
  ASSERT_FALSE(server.identified.empty());
  // The socket introduces itself with the connection id, which exists only once the login has been
  // answered over HTTP.
  EXPECT_NE(server.identified[0].find(R"(CID="V1")"), std::string::npos);
  EXPECT_EQ(server.Last("ONE")->transport, "TCP");
  EXPECT_EQ(server.Last("ONE")->flags, Frame::FLAG_LOGIN_KEY);

  // Cuts every socket from the server's side. The next command must still be answered, now over
  // HTTP, without a new login or a window.
  for (const rt::LocalNetwork::Link& link : server.links) link.close();
  Comm::SendCommand("TWO", {}, count);
  ASSERT_TRUE(Wait([&] { return answered == 2; }));
  EXPECT_EQ(server.Last("TWO")->transport, "HTTP");
  EXPECT_EQ(Comm::connstate, 5);
  EXPECT_TRUE(windows.empty());
}

TEST(CommHttpUri, CarriesThePortOnlyWhenItIsNotTheDefault) {
  // Port 0 stands for no port given, and 80 is what http uses anyway, so both produce the same
  // address; 8443 differs from the default of https and is written out.
  EXPECT_EQ(Comm::MakeHttpUri("http", "g.example", 0), "http://g.example/game");
  EXPECT_EQ(Comm::MakeHttpUri("http", "g.example", 80), "http://g.example/game");
  EXPECT_EQ(Comm::MakeHttpUri("https", "g.example", 8443), "https://g.example:8443/game");
}

}  // namespace
}  // namespace syscode
