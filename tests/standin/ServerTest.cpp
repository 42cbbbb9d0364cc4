#include "standin/StandinServer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <mutex>

#include "ProtocolClient.h"
#include "runtime/device/AtomicFile.h"
#include "standin/GameServer.h"
#include "standin/Robots.h"
#include "standin/StandinCore.h"
#include "standin/WebQueries.h"

namespace standin {
namespace {

using namespace std::chrono_literals;

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("standin-server-" + std::to_string(getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    StartServer();
  }
  void TearDown() override {
    server_.reset();
    std::filesystem::remove_all(dir_);
  }
  void StartServer() {
    server_ = std::make_unique<StandinServer>(dir_, [this](const std::string& line) {
      std::lock_guard lock(log_mutex_);
      log_ += line + "\n";
    });
    std::string error;
    ASSERT_TRUE(server_->Start(&error)) << error;
    client_ = std::make_unique<ProtocolClient>(server_->ParamsFile());
  }
  std::string Password() const {
    std::ifstream in(dir_ / "player-password.txt");
    std::string password;
    in >> password;
    return password;
  }
  void LoginPlayer() { ASSERT_EQ(client_->Login("joueur@velmora.local", Password()), 0); }
  std::string Log() {
    std::lock_guard lock(log_mutex_);
    return log_;
  }
  void Faults(const nlohmann::json& plan) { ASSERT_EQ(client_->SetFaults(plan, server_->ControlToken()), 200); }

  std::filesystem::path dir_;
  std::unique_ptr<StandinServer> server_;
  std::unique_ptr<ProtocolClient> client_;
  std::mutex log_mutex_;
  std::string log_;
};

TEST_F(ServerTest, WebAndGameLoginPutThePerLoginKeyInForce) {
  EXPECT_EQ(client_->Web("mobil.php", {{"cmd", "ping"}})["errormsg"], "pong");
  EXPECT_NE(client_->Web("mobil.php",
                         {{"cmd", "login"}, {"loginname", "joueur@velmora.local"}, {"password", "wrong"}})["error"],
            0);
  LoginPlayer();
  EXPECT_FALSE(client_->Cid().empty());
  EXPECT_TRUE(client_->KeyInForce());  // the answer came under the per-login key

  auto listen = client_->Http('L', 0, "<LISTEN READY=\"1\" />");
  EXPECT_EQ(listen.flags & FLAG_LOGIN_KEY, FLAG_LOGIN_KEY);
  EXPECT_EQ(listen.HeaderName(), "L");
  EXPECT_EQ(listen.Header("R"), "0");
  EXPECT_NE(listen.text.find("<STATE SCR=\"VILLAGE\""), std::string::npos) << listen.text;
  EXPECT_NE(listen.text.find("<MYDATA ID=\"1000001\" NAME=\"Joueur\""), std::string::npos) << listen.text;
  auto heartbeat = client_->Http('H', 0);
  EXPECT_EQ(heartbeat.flags, 0);  // always the default key
  EXPECT_EQ(heartbeat.Header("R"), "0");
  EXPECT_EQ(heartbeat.Header("CID"), client_->Cid());
  auto ready = client_->Http('C', 1, "<READY  />");
  EXPECT_EQ(ready.Header("R"), "0");
  EXPECT_EQ(ready.Header("MN"), "1");
}

TEST_F(ServerTest, LoginIsRefusedWithoutAValidSignatureOrKey) {
  const auto web =
      client_->Web("mobil.php", {{"cmd", "login"}, {"loginname", "joueur@velmora.local"}, {"password", Password()}});
  ASSERT_EQ(web["error"], 0);
  struct Case {
    const char* field;
    nlohmann::json value;
  };
  for (const Case& c : {Case{"sign", "00"}, Case{"time", "1"}, Case{"userid", 999}, Case{"guid", "x"}}) {
    nlohmann::json data = web["data"];
    data[c.field] = c.value;
    EXPECT_EQ(client_->GameLogin(data), RESULT_LOGIN_REFUSED) << c.field;
  }
  EXPECT_EQ(client_->GameLogin(web["data"]), RESULT_OK);
  const std::string log = Log();
  EXPECT_EQ(log.find(web["data"]["stoc"].get<std::string>()), std::string::npos);
  EXPECT_EQ(log.find(web["data"]["sign"].get<std::string>()), std::string::npos);
  EXPECT_EQ(log.find(Password()), std::string::npos);
}

TEST_F(ServerTest, HeldListenIsAnsweredWithNewsAndShownInTheHeartbeat) {
  LoginPlayer();
  ASSERT_EQ(client_->Http('L', 0, "<LISTEN READY=\"1\" />").Header("R"), "0");
  EXPECT_EQ(client_->Http('H', 0).Header("S"), "0");
  auto held = std::async(std::launch::async, [this] { return client_->Http('L', 1, "<LISTEN READY=\"1\" />"); });
  // The heartbeat tells when the server holds the listen.
  bool holds = false;
  for (int i = 0; i < 200 && !holds; ++i) holds = client_->Http('H', 1).Header("S") == "1";
  ASSERT_TRUE(holds);
  EXPECT_EQ(held.wait_for(0ms), std::future_status::timeout);
  const int64_t uid = std::stoll(
      client_
          ->Web("mobil.php",
                {{"cmd", "login"}, {"loginname", "joueur@velmora.local"}, {"password", Password()}})["data"]["userid"]
          .dump());
  server_->Call([uid](GameServer& game, WebQueries&) { game.PushNews(uid, "<NEWS N=\"1\" />\r\n"); });
  auto answer = held.get();
  EXPECT_EQ(answer.Header("R"), "0");
  EXPECT_NE(answer.text.find("<NEWS N=\"1\" />"), std::string::npos);
}

TEST_F(ServerTest, ADroppedAnswerIsRepeatedOnceAndTheCommandDoneOnce) {
  LoginPlayer();
  int readies = 0;
  server_->Call([&readies](GameServer& game, WebQueries&) {
    game.CommandTable().Add("COUNT", [&readies](GameSession&, const Attributes&) {
      ++readies;
      return CommandAnswer{0, "<COUNT N=\"" + std::to_string(readies) + "\" />\r\n"};
    });
  });
  Faults({{"channels", "C"}, {"drop", 1}});
  EXPECT_EQ(client_->Http('C', 1, "<COUNT  />").text, "");
  auto repeat = client_->Http('C', 1, "<COUNT  />", 2);
  EXPECT_EQ(repeat.Header("R"), "0");
  EXPECT_NE(repeat.text.find("N=\"1\""), std::string::npos);
  Faults({{"channels", "C"}, {"duplicate", 1}});
  auto again = client_->Http('C', 1, "<COUNT  />", 3);
  EXPECT_NE(again.text.find("N=\"1\""), std::string::npos);
  EXPECT_EQ(readies, 1);
  EXPECT_NE(client_->Http('C', 2, "<COUNT  />").text.find("N=\"2\""), std::string::npos);
}

TEST_F(ServerTest, GarbledAnswerDoesNotReadAndForcedResultIsGiven) {
  LoginPlayer();
  Faults({{"channels", "H"}, {"garble", 1}});
  auto garbled = client_->Http('H', 0);
  EXPECT_FALSE(garbled.text.empty());
  EXPECT_EQ(garbled.HeaderName(), "");
  EXPECT_EQ(client_->Http('H', 0).Header("R"), "0");

  Faults({{"result", 11}, {"result_command", "READY"}});
  EXPECT_EQ(client_->Http('C', 1, "<READY  />").Header("R"), "11");
  EXPECT_EQ(client_->Http('C', 2, "<READY  />").Header("R"), "0");
  EXPECT_EQ(client_->SetFaults({{"drop", 1}}, "not the token"), 403);

  // A listen takes its forced result at once, once, and the next listen is answered as ever.
  Faults({{"result", 3}, {"result_command", "LISTEN"}});
  EXPECT_EQ(client_->Http('C', 3, "<READY  />").Header("R"), "0") << "a command is not the listen";
  EXPECT_EQ(client_->Http('L', 0, "<LISTEN READY=\"1\" />").Header("R"), "3");
  EXPECT_EQ(client_->Http('L', 1, "<LISTEN READY=\"1\" />").Header("R"), "0");
}

TEST_F(ServerTest, UnknownConnectionIsAnsweredWithResult3) {
  LoginPlayer();
  const std::string cid = client_->Cid();
  ASSERT_EQ(client_->Login("joueur@velmora.local", Password()), 0);  // a new login ends the old session
  ASSERT_NE(client_->Cid(), cid);
  ProtocolClient stale(server_->ParamsFile());
  auto answer = stale.Http('H', 0);
  EXPECT_EQ(answer.Header("R"), std::to_string(RESULT_NO_SESSION));
}

TEST_F(ServerTest, SocketsIdentifyAndCarryTheChannels) {
  LoginPlayer();
  ASSERT_TRUE(client_->ConnectSocket());
  // A frame before IDENTIFY is not answered; a wrong CC is refused.
  ProtocolClient intruder(server_->ParamsFile());
  ASSERT_TRUE(intruder.ConnectSocket());
  intruder.SocketWrite(client_->Seal('H', client_->RequestText('H', 0, "")));
  intruder.SocketWrite(client_->Seal('H', "<IDENTIFY CID=\"" + client_->Cid() + "\" CC=\"1\" />"));
  auto refused = intruder.SocketRead();
  ASSERT_TRUE(refused);
  EXPECT_EQ(intruder.Open(*refused).HeaderName(), "IDENTIFY");  // the heartbeat before it got nothing
  EXPECT_EQ(intruder.Open(*refused).Header("R"), std::to_string(RESULT_NO_SESSION));
  ASSERT_TRUE(client_->Identify());

  client_->SocketWrite(client_->Seal('L', client_->RequestText('L', 0, "<LISTEN READY=\"1\" />")));
  auto listen = client_->SocketRead();
  ASSERT_TRUE(listen);
  EXPECT_EQ(client_->Open(*listen).Header("R"), "0");

  Faults({{"channels", "H"}, {"split", 1}});
  client_->SocketWrite(client_->Seal('H', client_->RequestText('H', 0, "")));
  auto heartbeat = client_->SocketRead();
  ASSERT_TRUE(heartbeat);
  EXPECT_EQ(client_->Open(*heartbeat).HeaderName(), "H");

  Faults({{"channels", "C"}, {"close", 1}});
  client_->SocketWrite(client_->Seal('C', client_->RequestText('C', 1, "<READY  />")));
  EXPECT_TRUE(client_->SocketClosed());
  // The same request falls back to HTTP and is answered there.
  EXPECT_EQ(client_->Http('C', 1, "<READY  />", 2).Header("R"), "0");
}

TEST_F(ServerTest, ABrokenStreamClosesTheSocket) {
  ASSERT_TRUE(client_->ConnectSocket());
  client_->SocketWrite(rt::Bytes{0x00, 0x01, 0x00, 0x00});
  EXPECT_TRUE(client_->SocketClosed());
}

TEST_F(ServerTest, StoreAndKeysSurviveARestart) {
  const auto guest = client_->Web("mobil.php", {{"cmd", "register_guid"}});
  ASSERT_EQ(guest["error"], 0);
  std::string params;
  {
    std::ifstream in(server_->ParamsFile());
    std::getline(in, params, '\0');
  }
  server_.reset();
  StartServer();
  const auto login = client_->Web(
      "mobil.php", {{"cmd", "login_guid"}, {"guid", guest["data"]["guid"]}, {"password", guest["data"]["pass"]}});
  ASSERT_EQ(login["error"], 0);
  EXPECT_EQ(client_->GameLogin(login["data"]), RESULT_OK);
  std::string again;
  {
    std::ifstream in(server_->ParamsFile());
    std::getline(in, again, '\0');
  }
  const auto keys = [](const std::string& xml) {
    return xml.substr(xml.find("<KEYS"), xml.find("/>", xml.find("<KEYS")) - xml.find("<KEYS"));
  };
  EXPECT_EQ(keys(again), keys(params));
}

TEST_F(ServerTest, TheControlAddressTakesOnlyItsTokenAndTellsEachPlayerItsOwnCommands) {
  // The control file tells where the address is and what it asks for, to the user alone.
  const auto file = dir_ / StandinCore::CONTROL_FILE;
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const auto control = nlohmann::json::parse(std::ifstream(file));
  EXPECT_EQ(control["port"], server_->HttpsPort());
  EXPECT_EQ(control["token"], server_->ControlToken());

  const nlohmann::json add = {{"verb", "player"}, {"email", "anne@velmora.local"}, {"password", "plume"}};
  EXPECT_EQ(client_->Control(add, "not the token"), 403);
  EXPECT_EQ(client_->Control(add, ""), 403);
  nlohmann::json answer;
  ASSERT_EQ(client_->Control(add, server_->ControlToken(), &answer), 200);
  EXPECT_EQ(answer, (nlohmann::json{{"ok", true}, {"value", nullptr}}));
  ASSERT_EQ(client_->Control({{"verb", "fly"}}, server_->ControlToken(), &answer), 200);
  EXPECT_FALSE(answer["ok"]);
  EXPECT_NE(answer["error"].get<std::string>().find("fly"), std::string::npos);

  // Two players at once: each one's commands are its own.
  ProtocolClient anne(server_->ParamsFile());
  ASSERT_EQ(anne.Login("anne@velmora.local", "plume"), 0);
  LoginPlayer();
  ASSERT_EQ(client_->Http('C', 1, "<READY  />").Header("R"), "0");
  int64_t anne_id = 0, player_id = 0;
  server_->Call([&](GameServer& game, WebQueries&) {
    for (const auto& cid : {anne.Cid(), client_->Cid()}) {
      const GameSession* session = game.FindSession(cid);
      ASSERT_NE(session, nullptr);
      (cid == anne.Cid() ? anne_id : player_id) = session->uid;
    }
  });
  ASSERT_EQ(client_->Control({{"verb", "sent"}, {"uid", player_id}}, server_->ControlToken(), &answer), 200);
  EXPECT_EQ(answer["value"], (nlohmann::json{"LOGIN", "READY"}));
  ASSERT_EQ(client_->Control({{"verb", "sent"}, {"uid", player_id}, {"from", 1}}, server_->ControlToken(), &answer),
            200);
  EXPECT_EQ(answer["value"], (nlohmann::json{"READY"}));
  ASSERT_EQ(client_->Control({{"verb", "sent"}, {"uid", anne_id}}, server_->ControlToken(), &answer), 200);
  EXPECT_EQ(answer["value"], (nlohmann::json{"LOGIN"}));

  // A server message for one of them reaches that one alone.
  ASSERT_EQ(anne.Http('L', 0, "<LISTEN READY=\"1\" />").Header("R"), "0");
  ASSERT_EQ(client_->Http('L', 0, "<LISTEN READY=\"1\" />").Header("R"), "0");
  ASSERT_EQ(client_->Control({{"verb", "inject"}, {"elements", "<PING N=\"1\" />"}, {"uid", anne_id}},
                             server_->ControlToken(), &answer),
            200);
  EXPECT_TRUE(answer["ok"]);
  EXPECT_NE(anne.Http('L', 1, "<LISTEN READY=\"1\" />").text.find("<PING N=\"1\""), std::string::npos);
  server_->Call([&](GameServer& game, WebQueries&) {
    const GameSession* session = game.FindSession(client_->Cid());
    ASSERT_NE(session, nullptr);
    EXPECT_TRUE(session->news.empty());
  });
}

TEST(WeeklyClose, ComesEveryMondayAtMidnight) {
  constexpr int64_t DAY = 86400, MS = 1000;
  const std::pair<int64_t, int64_t> cases[] = {
      {0, 4 * DAY},                       // Thursday 1 January 1970, 00:00
      {4 * DAY * MS, 7 * DAY},            // Monday 00:00: a whole week to go
      {(4 * DAY + 1) * MS, 7 * DAY - 1},  // a second later
      {(11 * DAY - 1) * MS, 1},           // the Sunday's last second
      {(11 * DAY - 1) * MS + 999, 1},     // and its last millisecond
      {1798761600LL * MS, 3 * DAY},       // Friday 1 January 2027, 00:00
      {(1798761600LL + 3600) * MS, 3 * DAY - 3600},
  };
  for (const auto& [epoch_ms, seconds] : cases) EXPECT_EQ(SecondsToWeeklyClose(epoch_ms), seconds) << epoch_ms;
}

TEST_F(ServerTest, StartUpQueriesAnswerAndCheckTheLoginToken) {
  EXPECT_TRUE(client_->Web("dat/help.json").is_object());
  const auto countries = client_->Web("client_countries.php");
  ASSERT_EQ(countries["error"], 0);
  ASSERT_GE(countries["data"].size(), 240u) << "every country of the world, named in French";
  const auto france = std::find_if(countries["data"].begin(), countries["data"].end(),
                                   [](const auto& row) { return row["id"] == "fr"; });
  ASSERT_NE(france, countries["data"].end());
  EXPECT_EQ((*france)["name"], "France");
  EXPECT_EQ(client_->Web("client_friends.php?stoc=1-00", {{"cmd", "list"}, {"partnerid", "0"}})["error"], 9);
  const auto web =
      client_->Web("mobil.php", {{"cmd", "login"}, {"loginname", "joueur@velmora.local"}, {"password", Password()}});
  const std::string stoc = web["data"]["stoc"];
  const auto friends =
      client_->Web("client_friends.php?stoc=" + stoc + "&rnd=5", {{"cmd", "list"}, {"partnerid", "0"}});
  EXPECT_EQ(friends["error"], 0);
  EXPECT_TRUE(friends["data"]["allitems"].is_array());
  // The notification bar's queries, only with the token: one of the seeded clans invites every
  // player without a clan, the seeded mailbox holds unread mail, and there is nothing else to
  // notify.
  const std::string token = "?stoc=" + stoc + "&rnd=7";
  EXPECT_EQ(client_->Web("client_clans.php" + token, {{"cmd", "menubutton"}})["data"]["invites"], 1);
  const auto inbox = client_->Web("client_messages.php" + token + "&cmd=list&first=0&postbox=to")["data"];
  ASSERT_TRUE(inbox.is_array());
  EXPECT_TRUE(std::any_of(inbox.begin(), inbox.end(), [](const auto& mail) { return mail["flag"] == 0; }));
  EXPECT_EQ(client_->Web("client_qprgame.php" + token, {{"cmd", "qprgame"}})["data"]["status"], 0);
  // The advent calendar's first door can be opened: it is announced.
  EXPECT_EQ(client_->Web("client_advent.php" + token, {{"cmd", "get"}, {"advent", 1}})["data"]["notification"], 1);
  const auto epoch_ms = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  const int64_t latest = SecondsToWeeklyClose(epoch_ms());
  const auto weekly = client_->Web("client_weekly.php" + token, {{"cmd", "auto"}});
  const int64_t earliest = SecondsToWeeklyClose(epoch_ms());
  EXPECT_EQ(weekly["data"]["users"].size(), 10u) << "the week's best of the rankings";
  // The weekly ranking closes when the calendar says, not a whole week after every question.
  const int64_t closetime = weekly["data"]["closetime"];
  EXPECT_GE(closetime, earliest);
  EXPECT_LE(closetime, latest);
  EXPECT_EQ(client_->Web("client_weekly.php?stoc=1-00", {{"cmd", "auto"}})["error"], 9);
}

}  // namespace
}  // namespace standin

namespace standin {
namespace {

TEST_F(ServerTest, OtherUsersAreNamedOnBothSides) {
  LoginPlayer();
  auto answer = client_->Http('C', 1, "<GETEXTDATA IDLIST=\"999,1000001,x\" />");
  EXPECT_EQ(answer.Header("R"), "0");
  EXPECT_NE(answer.text.find("<EXTDATA><USER ID=\"1000001\" NAME=\"Joueur\""), std::string::npos) << answer.text;
  EXPECT_EQ(answer.text.find("ID=\"999\""), std::string::npos);
  const auto rows = client_->Web("client_extdata.php", nlohmann::json::array({"1000001", "5", "x"}));
  ASSERT_EQ(rows["error"], 0);
  ASSERT_EQ(rows["data"].size(), 1u);
  EXPECT_EQ(rows["data"][0]["USERID"], "1000001");
  EXPECT_EQ(rows["data"][0]["NAME"], "Joueur");
  EXPECT_NE(client_->Web("client_extdata.php", {{"not", "a list"}})["error"], 0);
}

// The robots of the matches fill the result's division list: the ids that its rows ask for
// must come back with the robot's name and face, on both sides.
TEST_F(ServerTest, TheMatchRobotsAreNamedWithTheirFacesOnBothSides) {
  LoginPlayer();
  const RobotKind& robot = ROBOTS[1];
  const std::string id = std::to_string(robot.id);
  auto answer = client_->Http('C', 1, "<GETEXTDATA IDLIST=\"" + id + "\" />");
  EXPECT_NE(answer.text.find("<USER ID=\"" + id + "\" NAME=\"" + robot.name + "\" USECUSTOM=\"1\" CUSTOM=\"" +
                             robot.avatar + "\""),
            std::string::npos)
      << answer.text;
  const auto rows = client_->Web("client_extdata.php", nlohmann::json::array({id}));
  ASSERT_EQ(rows["error"], 0);
  ASSERT_EQ(rows["data"].size(), 1u);
  EXPECT_EQ(rows["data"][0]["USERID"], id);
  EXPECT_EQ(rows["data"][0]["NAME"], robot.name);
  EXPECT_EQ(rows["data"][0]["USECUSTOM"], "1");
  EXPECT_EQ(rows["data"][0]["CUSTOM"], robot.avatar);
}

TEST_F(ServerTest, ErrorReportsHoldingATokenAreCountedAndKeptOutOfTheLog) {
  const auto web =
      client_->Web("mobil.php", {{"cmd", "login"}, {"loginname", "joueur@velmora.local"}, {"password", Password()}});
  const std::string stoc = web["data"]["stoc"];
  client_->Web("client_errorlog.php?cmd=errorlog&time=1", {{"cmd", "LOGOUT"}, {"message", "OnConnBreakTimer"}});
  client_->Web("client_errorlog.php?cmd=errorlog&time=2",
               {{"cmd", "errorlog"}, {"message", "GET client_friends.php?stoc=" + stoc}});
  ReceivedReports reports;
  server_->Call([&reports](GameServer&, WebQueries& web_side) { reports = web_side.Reports(); });
  EXPECT_EQ(reports.received, 2);
  EXPECT_EQ(reports.with_secret, 1);
  const std::string log = Log();
  EXPECT_NE(log.find("report: LOGOUT OnConnBreakTimer"), std::string::npos);
  EXPECT_EQ(log.find(stoc), std::string::npos);
}

}  // namespace
}  // namespace standin

namespace standin {
namespace {

TEST_F(ServerTest, APurchaseWhoseCreditingFailedIsCreditedOnceAtTheNextStart) {
  const auto web =
      client_->Web("mobil.php", {{"cmd", "login"}, {"loginname", "joueur@velmora.local"}, {"password", Password()}});
  const std::string path = "ext/common/googleplay_payment.php?stoc=" + web["data"]["stoc"].get<std::string>();
  const std::string data = R"({"orderId":"GPA.1","productId":"normal_5","purchaseToken":"t1"})";
  const nlohmann::json purchase = {{"cmd", "purchase"}, {"data", data}, {"sign", client_->StoreSign(data)}};

  EXPECT_EQ(
      client_->Web(path, {{"cmd", "purchase"}, {"data", data}, {"sign", client_->StoreSign(data + " ")}})["error"], 3);
  EXPECT_EQ(client_->Web("ext/common/googleplay_payment.php?stoc=1-0", purchase)["error"], 9);
  Faults({{"web_error", 1}, {"web_path", "ext/common/googleplay_payment.php"}});
  EXPECT_TRUE(client_->Web(path, purchase).is_discarded()) << "the crediting fails: no JSON answer";

  server_.reset();
  StartServer();
  const auto credited = client_->Web(path, purchase);
  EXPECT_EQ(credited["error"], 0);
  EXPECT_EQ(credited["data"]["credited"], true);
  const auto again = client_->Web(path, purchase);
  EXPECT_EQ(again["error"], 0) << "asked again, it still answers success so that the store consumes it";
  EXPECT_EQ(again["data"]["credited"], false);
  int64_t gold = 0;
  server_->Call(
      [&gold](GameServer&, WebQueries& queries) { gold = queries.Context().store.Players().front().record.gold; });
  EXPECT_EQ(gold, PlayerRecord::START_GOLD + 60000) << "the pack's gold, once";
}

}  // namespace
}  // namespace standin

namespace standin {
namespace {

TEST_F(ServerTest, ALoginAgainReturnsToTheScreenItAsksFor) {
  const auto web =
      client_->Web("mobil.php", {{"cmd", "login"}, {"loginname", "joueur@velmora.local"}, {"password", Password()}});
  struct Case {
    const char* asked;
    const char* shown;
  };
  for (const Case& c :
       {Case{"LOBBY", "LOBBY"}, Case{"VILLAGE", "VILLAGE"}, Case{"MAP_FR", "VILLAGE"}, Case{"", "VILLAGE"}}) {
    ASSERT_EQ(client_->GameLogin(web["data"], c.asked), 0);
    const auto listen = client_->Http('L', 0, "<LISTEN READY=\"1\" />");
    EXPECT_NE(listen.text.find(std::string("<STATE SCR=\"") + c.shown + "\""), std::string::npos) << c.asked;
  }
}

}  // namespace
}  // namespace standin

namespace standin {
namespace {

TEST_F(ServerTest, TheSamePortTakesTheGameByPlainHttpForLocalTestRuns) {
  client_->UsePlainHttp();
  LoginPlayer();
  EXPECT_TRUE(client_->KeyInForce());
  EXPECT_EQ(client_->Http('L', 0, "<LISTEN READY=\"1\" />").Header("R"), "0");
  EXPECT_EQ(client_->Http('H', 0).Header("R"), "0");
  httplib::Client plain("127.0.0.1", client_->HttpsPort());
  auto web = plain.Post("/mobil.php", R"({"cmd":"ping"})", "application/json");
  ASSERT_TRUE(web);
  EXPECT_EQ(web->status, 404) << "the web back end answers only by HTTPS";
}

}  // namespace
}  // namespace standin

namespace standin {
namespace {

TEST_F(ServerTest, TheCastleKeepsBadgesAndStatuesAndTheAdventCalendarOpensOneDoorADay) {
  const auto web =
      client_->Web("mobil.php", {{"cmd", "login"}, {"loginname", "joueur@velmora.local"}, {"password", Password()}});
  const std::string stoc = web["data"]["stoc"].get<std::string>();
  const std::string castle = "client_castle.php?stoc=" + stoc + "&cmd=";
  EXPECT_EQ(client_->Web("client_castle.php?stoc=1-00&cmd=list")["error"], 9);

  // The pioneer's badge is new at the first visit, and held once collected.
  auto list = client_->Web(castle + "list");
  ASSERT_EQ(list["error"], 0);
  EXPECT_EQ(list["data"]["allbadges"]["NEWLEVELS"]["EXT"], 1);
  EXPECT_EQ(list["data"]["allbadges"]["EXT"][0], 0);
  list = client_->Web(castle + "addnewbadges");
  EXPECT_EQ(list["data"]["allbadges"]["EXT"][0], 1);
  EXPECT_TRUE(list["data"]["allbadges"]["NEWLEVELS"].empty());

  // A badge placed twice but held once stands on one statue only.
  const nlohmann::json statues = nlohmann::json::parse(
      R"([{"type":"EXT","level":1},null,{"type":"EXT","level":1},{"type":"NOPE","level":1},null,null])");
  EXPECT_EQ(client_->Web(castle + "set", statues)["error"], 0);
  list = client_->Web(castle + "list");
  EXPECT_EQ(list["data"]["castlebadges"][0]["type"], "EXT");
  EXPECT_TRUE(list["data"]["castlebadges"][2].is_null());
  EXPECT_TRUE(list["data"]["castlebadges"][3].is_null());

  const std::string advent = "client_advent.php?stoc=" + stoc + "&rnd=3";
  const auto shown = client_->Web(advent, {{"cmd", "show"}, {"advent", 1}});
  ASSERT_EQ(shown["error"], 0);
  EXPECT_EQ(shown["data"]["windows"][0], 1) << "the first day can be opened";
  EXPECT_EQ(shown["data"]["windows"][1], 0);
  const auto opened = client_->Web(advent, {{"cmd", "open"}, {"advent", 1}});
  ASSERT_EQ(opened["error"], 0);
  EXPECT_EQ(opened["data"]["cons"], 1);
  EXPECT_EQ(opened["data"]["gift"], "SELHALF");
  EXPECT_NE(client_->Web(advent, {{"cmd", "open"}, {"advent", 1}})["error"], 0) << "one door a day";
  EXPECT_EQ(client_->Web(advent, {{"cmd", "show"}, {"advent", 1}})["data"]["windows"][0], 4);

  // Gift codes: one of the stand-in's, once.
  const std::string gift = "client_giftcode.php?stoc=" + stoc + "&rnd=4";
  EXPECT_EQ(client_->Web(gift, {{"code", "VELMORA-NOEL"}})["data"]["gold"], 5000);
  EXPECT_EQ(client_->Web(gift, {{"code", "VELMORA-NOEL"}})["error"], 3);
  EXPECT_EQ(client_->Web(gift, {{"code", "<b>"}})["error"], 2);
}

TEST_F(ServerTest, TheWebShopOffersItsPacksAndAnSmsCodeGivesGoldOnce) {
  const auto web =
      client_->Web("mobil.php", {{"cmd", "login"}, {"loginname", "joueur@velmora.local"}, {"password", Password()}});
  const std::string stoc = web["data"]["stoc"].get<std::string>();
  const auto offers = client_->Web("ext/common/xsolla_offers.php?stoc=" + stoc, {{"cmd", "xsolla_offers"}});
  ASSERT_EQ(offers["error"], 0);
  ASSERT_EQ(offers["data"]["offers"].size(), 6u);
  EXPECT_EQ(offers["data"]["offers"][5]["pack"], "normal_49");
  EXPECT_GT(offers["data"]["offers"][5]["bonus_gold"], 0);
  EXPECT_EQ(offers["data"]["sms"][0]["keyword"], "VELMORA");
  EXPECT_EQ(client_->Web("ext/common/face_offers.php?stoc=nobody", {{"cmd", "fb_offers"}})["error"], 9);

  const std::string sms = "ext/common/smscode.php?stoc=" + stoc + "&rnd=5";
  struct Case {
    const char* code;
    int error;
  };
  for (const Case& c : {Case{"421337", 0}, Case{"421337", 3}, Case{"991337", 3}, Case{"42", 2}, Case{"42a337", 2}})
    EXPECT_EQ(client_->Web(sms, {{"cmd", "smscode"}, {"code", c.code}})["error"], c.error) << c.code;
}

}  // namespace
}  // namespace standin
