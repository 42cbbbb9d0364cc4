#include "standin/LocalStandin.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "ProtocolClient.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/TcpSocket.h"
#include "standin/StandinCore.h"

namespace standin {
namespace {

/// The stand-in behind the local network, reached with the runtime's own HTTP client and
/// sockets, on the virtual clock.
class LocalStandinTest : public ::testing::Test {
 protected:
  // The process id and the test's name keep the stores of parallel runs and of successive tests
  // apart.
  static std::filesystem::path TestDir() {
    return std::filesystem::temp_directory_path() / ("standin-local-" + std::to_string(getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  // The client is built from the core's parameters file only after Start has succeeded; a failed
  // start leaves SetUp at the assertion, with client_ empty.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(standin_.Start(&error)) << error;
    client_.emplace(standin_.Core().ParamsFile());
  }
  void TearDown() override {
    // The stand-in writes its stores on a worker: the folder goes once the last write is done.
    loop_.RunUntil([this] { return !loop_.Working(); }, 10'000);
    std::filesystem::remove_all(dir_);
  }

  // Turns an asynchronous transfer into a plain call: the loop runs until the callback has filled
  // the answer, for at most 60 seconds of the loop's clock. If none comes, the expectation fails
  // and the caller gets a default response.
  rt::HttpResponse Send(rt::HttpRequest request) {
    std::optional<rt::HttpResponse> answer;
    rt::Transfer t = http_.Send(std::move(request), [&](const rt::HttpResponse& r) { answer = r; });
    EXPECT_TRUE(loop_.RunUntil([&] { return answer.has_value(); }, 60000));
    return answer.value_or(rt::HttpResponse{});
  }
  nlohmann::json WebLogin() {
    std::ifstream in(dir_ / "state" / StandinCore::PASSWORD_FILE);
    std::string password;
    in >> password;
    const nlohmann::json query = {{"cmd", "login"}, {"loginname", StandinCore::DEFAULT_EMAIL}, {"password", password}};
    const auto r =
        Send(rt::HttpRequest::PostText(LocalStandin::BaseAddress() + "mobil.php", query.dump(), "application/json"));
    return nlohmann::json::parse(r.Text())["data"];
  }
  // The channel and message number go both into the address and into the sealed request text, so
  // the two always agree. A reply that is no valid frame becomes a default Answer, and the
  // caller's own check then fails.
  ProtocolClient::Answer Game(char channel, int64_t mn, const std::string& body) {
    const std::string url = LocalStandin::BaseAddress() + "game?CID=" + client_->Cid() + "&CH=" + channel +
                            "&MN=" + std::to_string(mn) + "&TRY=1";
    const auto r =
        Send(rt::HttpRequest::PostBytes(url, client_->Seal(channel, client_->RequestText(channel, mn, body))));
    auto frame = FrameCodec::Parse(r.body);
    return frame ? client_->Open(*frame) : ProtocolClient::Answer{};
  }

  std::filesystem::path dir_ = TestDir();
  rt::VirtualClock clock_;
  rt::Loop loop_{clock_};
  rt::LocalNetwork network_;
  rt::HttpClient http_{loop_};
  LocalStandin standin_{network_, loop_, dir_ / "state", [](const std::string&) {}};
  std::optional<ProtocolClient> client_;
};

TEST_F(LocalStandinTest, LogsInAndDelaysOnTheLoopsClock) {
  const nlohmann::json data = WebLogin();
  ASSERT_TRUE(data.contains("stoc"));
  ASSERT_EQ(client_->AcceptLogin(Game('C', 0, client_->LoginBody(data))), 0);
  EXPECT_TRUE(client_->KeyInForce());

  standin_.Core().Game().Faults().delay_ms = 3000;
  // The difference is exactly 3000 because the clock is virtual and the time the test really takes
  // does not count.
  const int64_t start = clock_.NowMs();
  EXPECT_EQ(Game('H', 0, "").Header("R"), "0");
  EXPECT_EQ(clock_.NowMs() - start, 3000);
}

TEST_F(LocalStandinTest, HashesAPasswordOffTheLoopAndAnswersInALaterFrame) {
  // A quick answer comes at the next turn; one that hashes a password comes once the hashing,
  // done on a worker, is over, in a frame after the one that asked, as from a real server.
  auto ask = [&](const nlohmann::json& query) {
    // The frames counted between asking and answering tell the two cases apart: 0 means the answer
    // came without a new frame, 1 or more that it had to wait for a worker.
    const uint64_t frame = loop_.FrameCount();
    const auto r =
        Send(rt::HttpRequest::PostText(LocalStandin::BaseAddress() + "mobil.php", query.dump(), "application/json"));
    return std::pair{nlohmann::json::parse(r.Text(), nullptr, false), loop_.FrameCount() - frame};
  };
  ask({{"cmd", "ping"}});  // the loop's first turn shows a frame whatever it runs
  const auto [pong, ping_frames] = ask({{"cmd", "ping"}});
  EXPECT_EQ(pong["errormsg"], "pong");
  EXPECT_EQ(ping_frames, 0u);
  const auto [made, made_frames] = ask({{"cmd", "register_guid"}});
  ASSERT_EQ(made["error"], 0) << made.dump();
  // Only a lower bound can be asked for, since the hashing may last for more than one frame.
  EXPECT_GE(made_frames, 1u);
  const auto [login, login_frames] =
      ask({{"cmd", "login_guid"}, {"guid", made["data"]["guid"]}, {"password", made["data"]["pass"]}});
  EXPECT_EQ(login["error"], 0) << login.dump();
  EXPECT_TRUE(login["data"].contains("stoc"));
  EXPECT_GE(login_frames, 1u);
}

TEST_F(LocalStandinTest, TakesTheGameByPlainHttpToo) {
  // An http address is used on the port named for HTTPS, and CID is empty because the login is the
  // first thing sent.
  const std::string url = "http://127.0.0.1:" + std::to_string(LocalStandin::HTTPS_PORT) + "/game?CID=&CH=C&MN=0&TRY=1";
  const auto r = Send(rt::HttpRequest::PostBytes(
      url, client_->Seal('C', client_->RequestText('C', 0, client_->LoginBody(WebLogin())))));
  auto frame = FrameCodec::Parse(r.body);
  ASSERT_TRUE(frame);
  EXPECT_EQ(client_->AcceptLogin(client_->Open(*frame)), 0);
}

TEST_F(LocalStandinTest, AFrozenServerAnswersNothingUntilThawed) {
  ASSERT_EQ(client_->AcceptLogin(Game('C', 0, client_->LoginBody(WebLogin()))), 0);
  standin_.Core().Game().Faults().freeze = true;
  const std::string url = LocalStandin::BaseAddress() + "game?CID=" + client_->Cid() + "&CH=H&MN=0&TRY=1";
  rt::HttpRequest heartbeat = rt::HttpRequest::PostBytes(url, client_->Seal('H', client_->RequestText('H', 0, "")));
  // This has to stay below the 60 seconds that Send waits, so that the request ends with its own
  // Timeout error and not with Send's default response.
  heartbeat.timeout_ms = 10000;
  EXPECT_EQ(Send(heartbeat).error, rt::HttpError::Timeout);
  standin_.Core().Game().Faults().freeze = false;
  // This heartbeat has number 0 again, like the one that timed out, and is answered normally after
  // the thaw.
  EXPECT_EQ(Game('H', 0, "").Header("R"), "0");
}

TEST_F(LocalStandinTest, AHeldListenEndsEmptyAfterTheLongPollAndIsNoLongerHeld) {
  ASSERT_EQ(client_->AcceptLogin(Game('C', 0, client_->LoginBody(WebLogin()))), 0);
  // The first listen takes the welcome news. The second then has nothing to bring and is held
  // until the long poll runs out.
  ASSERT_EQ(Game('L', 0, "<LISTEN READY=\"1\" />").Header("R"), "0");
  const int64_t start = clock_.NowMs();
  const auto held = Game('L', 1, "<LISTEN READY=\"1\" />");
  EXPECT_EQ(held.text, "");
  EXPECT_GE(clock_.NowMs() - start, 25000);
  EXPECT_EQ(Game('H', 0, "").Header("S"), "0");
}

TEST_F(LocalStandinTest, SocketIdentifiesThroughTheLocalNetwork) {
  ASSERT_EQ(client_->AcceptLogin(Game('C', 0, client_->LoginBody(WebLogin()))), 0);
  rt::TcpSocket socket(loop_);
  ASSERT_TRUE(socket.Connect("127.0.0.1", LocalStandin::SOCKET_PORT));
  ASSERT_TRUE(loop_.RunUntil([&] { return socket.State() == rt::SocketState::Open; }, 5000));
  socket.Write(client_->Seal('H', "<IDENTIFY CID=\"" + client_->Cid() + "\" CC=\"" + client_->Cc() + "\" />"));
  FrameReader reader;
  std::optional<Frame> frame;
  ASSERT_TRUE(loop_.RunUntil(
      [&] {
        // A frame may arrive in pieces: the reader gathers the bytes from each turn, and Next
        // gives nothing until a whole frame is there.
        reader.Append(socket.Read());
        frame = reader.Next();
        return frame.has_value();
      },
      5000));
  EXPECT_EQ(client_->Open(*frame).Header("R"), "0");
}

TEST_F(LocalStandinTest, GoesFromTheVillageToTheHallAndIntoARoomThatLeadsToItsMatch) {
  std::optional<MatchRules> started;
  standin_.Core().Game().Hall().OnMatchStart([&](GameSession&, const GameRoom& room) { started = room.rules; });
  ASSERT_EQ(client_->AcceptLogin(Game('C', 0, client_->LoginBody(WebLogin()))), 0);
  const auto welcome = Game('L', 0, "<LISTEN READY=\"1\" />");
  EXPECT_NE(welcome.text.find("<STATE SCR=\"VILLAGE\""), std::string::npos) << welcome.text;
  // The parameters must come before the player's data. A missing GAMEPARAMS fails here too, as
  // npos is larger than any position.
  EXPECT_LT(welcome.text.find("<GAMEPARAMS "), welcome.text.find("<MYDATA "));
  EXPECT_NE(welcome.text.find(" GOLD=\"25000\""), std::string::npos);

  EXPECT_EQ(Game('C', 1, "<CHANGEWAITHALL WH=\"WAIT\" />").Header("R"), "0");
  const auto hall = Game('L', 1, "<LISTEN READY=\"1\" />");
  EXPECT_NE(hall.text.find("<STATE SCR=\"WAIT\""), std::string::npos) << hall.text;
  EXPECT_NE(hall.text.find("<GAMEROOM ID=\"2\" TITLE=\"LONG\""), std::string::npos);

  const auto entered = Game('C', 2, "<ENTERROOM ROOM=\"1\" FRIENDS=\"\" />");
  EXPECT_EQ(entered.Header("R"), "0");
  // The energy is taken on entering, not at the match start: the answer to ENTERROOM already shows
  // 60 of 75.
  EXPECT_NE(entered.text.find("ENERGYPACK=\"60,75,"), std::string::npos) << entered.text;
  EXPECT_NE(Game('L', 2, "<LISTEN READY=\"1\" />").text.find("<WAITSTATE ROOMSEL=\"1\""), std::string::npos);
  const int64_t at = clock_.NowMs();
  ASSERT_TRUE(loop_.RunUntil([&] { return started.has_value(); }, 60000));
  // The time is taken after the listen that follows ENTERROOM, and the delay still matches
  // exactly, so that listen was answered without any virtual time passing.
  EXPECT_EQ(clock_.NowMs() - at, WaitHall::MATCH_DELAY_MS);
  EXPECT_EQ(*started, MatchRules::Normal);
}

// Below the full energy the record goes out again when the next unit comes: the client counts
// down to it from the record and stood at zero until some other news brought one.
TEST_F(LocalStandinTest, AnEnergyUnitThatComesIsSentWithTheRecordAtOnce) {
  standin_.Core().Game().Hall().OnMatchStart([](GameSession&, const GameRoom&) {});
  ASSERT_EQ(client_->AcceptLogin(Game('C', 0, client_->LoginBody(WebLogin()))), 0);
  Game('L', 0, "<LISTEN READY=\"1\" />");
  EXPECT_EQ(Game('C', 1, "<CHANGEWAITHALL WH=\"WAIT\" />").Header("R"), "0");
  Game('L', 1, "<LISTEN READY=\"1\" />");
  const int64_t spent = clock_.NowMs();
  EXPECT_NE(Game('C', 2, "<ENTERROOM ROOM=\"1\" FRIENDS=\"\" />").text.find("ENERGYPACK=\"60,75,240,"),
            std::string::npos);
  loop_.RunFor(WaitHall::MATCH_DELAY_MS);
  EXPECT_EQ(Game('C', 3, "<CHANGEWAITHALL WH=\"VILLAGE\" />").Header("R"), "0");
  std::string news;
  // Numbers 0 and 1 of the listen channel are used up, so the loop goes on from 2. Each held
  // listen moves the clock forward, and the limit of two energy units ends the loop if the unit
  // never comes.
  for (int64_t mn = 2; news.find("ENERGYPACK=\"61,75,") == std::string::npos &&
                       clock_.NowMs() - spent < 2 * PlayerRecord::ENERGY_UNIT_MS;
       ++mn)
    news = Game('L', mn, "<LISTEN READY=\"1\" />").text;
  EXPECT_NE(news.find("ENERGYPACK=\"61,75,240,"), std::string::npos) << news;
  EXPECT_GE(clock_.NowMs() - spent, PlayerRecord::ENERGY_UNIT_MS);
  // A held listen can last 25 seconds, so a margin of one second proves that the new unit itself
  // ended the listen and did not wait for a later one.
  EXPECT_LT(clock_.NowMs() - spent, PlayerRecord::ENERGY_UNIT_MS + 1000) << "at once";
}

TEST_F(LocalStandinTest, TheRoomsMatchIsPlayedOverTheLinkAndStepsOnReadyListens) {
  ASSERT_EQ(client_->AcceptLogin(Game('C', 0, client_->LoginBody(WebLogin()))), 0);
  Game('L', 0, "<LISTEN READY=\"1\" />");
  Game('C', 1, "<CHANGEWAITHALL WH=\"WAIT\" />");
  Game('L', 1, "<LISTEN READY=\"1\" />");
  ASSERT_EQ(Game('C', 2, "<ENTERROOM ROOM=\"2\" FRIENDS=\"\" />").Header("R"), "0");
  Game('L', 2, "<LISTEN READY=\"1\" />");
  // The delay passes with no listen open; the match opening is then picked up by listen 3.
  loop_.RunFor(WaitHall::MATCH_DELAY_MS);
  const auto opening = Game('L', 3, "<LISTEN READY=\"1\" />");
  EXPECT_NE(opening.text.find("<STATE SCR=\"MAP_WD\" RT=\"C\" ST=\"11,1,0\""), std::string::npos) << opening.text;
  EXPECT_NE(opening.text.find("<PLAYERS P1="), std::string::npos);
  EXPECT_NE(opening.text.find("RULES=\"0,0\""), std::string::npos) << "the long room's rules";
  const auto castles = Game('L', 4, "<LISTEN READY=\"1\" />");  // shown: the next step
  // Nothing but listen 4 was sent since the opening, yet ST went from "11,1,0" to "1,0,0": the
  // ready listen itself moves the match on.
  EXPECT_NE(castles.text.find(" ST=\"1,0,0\""), std::string::npos) << castles.text;
}

}  // namespace
}  // namespace standin
