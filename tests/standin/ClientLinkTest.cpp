// The client's own link code (frame cipher, channels, sockets) against the stand-in behind the
// local network, on the virtual clock: the two peers speak one format.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <pugixml.hpp>

#include "FakeSession.h"
#include "runtime/net/HttpClient.h"
#include "standin/LocalStandin.h"
#include "standin/StandinCore.h"
#include "syscode/link/BinarySocket.h"
#include "syscode/link/CommChannel.h"
#include "syscode/link/CommCrypt.h"

namespace standin {
namespace {

using syscode::BinarySocket;
using syscode::CommCrypt;
using syscode::LinkSession;

class ClientLinkTest : public ::testing::Test {
 protected:
  // The process id and the test's name keep runs side by side out of each other's folder. A test
  // is already current when its fixture is built, so the dir_ initialiser can call this.
  static std::filesystem::path TestDir() {
    return std::filesystem::temp_directory_path() / ("standin-link-" + std::to_string(getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void SetUp() override {
    // The keys belong to CommCrypt as a whole and not to a channel, so they are forgotten before
    // and after each test.
    CommCrypt::Forget();
    std::string error;
    ASSERT_TRUE(standin_.Start(&error)) << error;
    pugi::xml_document params;
    ASSERT_TRUE(params.load_file(standin_.Core().ParamsFile().c_str()));
    const pugi::xml_node keys = params.child("CONFIG").child("KEYS");
    ASSERT_TRUE(CommCrypt::SetDefaultKey(keys.attribute("DEFAULT").value()));
    ASSERT_TRUE(CommCrypt::SetServerKey(keys.attribute("SERVER").value()));
    session_.uri = LocalStandin::BaseAddress() + "game";
    session_.port = LocalStandin::SOCKET_PORT;
    session_.channels = {{"C", &c_}, {"L", &l_}, {"H", &h_}};
  }
  void TearDown() override {
    CommCrypt::Forget();
    // The stand-in writes its stores on a worker: the folder goes once the last write is done.
    loop_.RunUntil([this] { return !loop_.Working(); }, 10'000);
    std::filesystem::remove_all(dir_);
  }
  // The limit is a minute of virtual time; a false result means the condition never came true.
  bool Wait(const std::function<bool()>& done) { return loop_.RunUntil(done, 60000); }

  nlohmann::json WebLogin() {
    std::ifstream in(dir_ / StandinCore::PASSWORD_FILE);
    std::string password;
    in >> password;
    const nlohmann::json query = {{"cmd", "login"}, {"loginname", StandinCore::DEFAULT_EMAIL}, {"password", password}};
    std::optional<rt::HttpResponse> answer;
    // The callback writes into answer by reference, so the transfer and answer both stay in scope
    // until Wait returns.
    rt::Transfer t = http_.Send(
        rt::HttpRequest::PostText(LocalStandin::BaseAddress() + "mobil.php", query.dump(), "application/json"),
        [&](const rt::HttpResponse& r) { answer = r; });
    EXPECT_TRUE(Wait([&] { return answer.has_value(); }));
    return answer ? nlohmann::json::parse(answer->Text())["data"] : nlohmann::json{};
  }

  /// Logs in by HTTP with a fresh per-login key, as the session does.
  void Login() {
    const nlohmann::json data = WebLogin();
    const auto offer = CommCrypt::GenerateSharedKey();
    ASSERT_TRUE(offer);
    // TIME and SIGN go back just as the web login gave them, while KV and KD offer the new key
    // under which the answer is to come.
    const std::string login = "<LOGIN UID=\"" + data["userid"].dump() + "\" NAME=\"Joueur\"  KV=\"" + offer->key_id +
                              "\" KD=\"" + offer->key_hex + "\" TIME=\"" + data["time"].get<std::string>() +
                              "\" GUID=\"\" SIGN=\"" + data["sign"].get<std::string>() + "\" CC=\"" +
                              std::to_string(session_.cc) + "\" WH=\"\" />";
    session_.state = LinkSession::STATE_LOGIN_SENT;
    ASSERT_TRUE(c_.SendRequest(login));
    ASSERT_TRUE(Wait([&] { return c_.Ready(); }));
    const GameSession* s = standin_.Core().Game().SessionOf(data["userid"].get<int64_t>());
    ASSERT_NE(s, nullptr);
    session_.connid = s->cid;
    session_.state = LinkSession::STATE_LOGGED_IN;
  }

  std::filesystem::path dir_ = TestDir();
  rt::VirtualClock clock_;
  rt::Loop loop_{clock_};
  rt::LocalNetwork network_;
  rt::HttpClient http_{loop_};
  LocalStandin standin_{network_, loop_, dir_, [](const std::string&) {}};
  syscode::FakeSession session_;
  BinarySocket game_{"G", session_, loop_};
  BinarySocket heart_{"H", session_, loop_};
  // C and L share the game socket, while H has the heart socket to itself.
  syscode::CommChannel c_{"C", game_, session_, http_, loop_};
  syscode::CommChannel l_{"L", game_, session_, http_, loop_};
  syscode::CommChannel h_{"H", heart_, session_, http_, loop_};
};

TEST_F(ClientLinkTest, LogsInByHttpThenCarriesTheChannelsOverTheSockets) {
  Login();
  EXPECT_TRUE(CommCrypt::Encrypted()) << "the login answer came under the per-login key";
  ASSERT_TRUE(l_.SendRequest("<LISTEN READY=\"1\" />"));
  ASSERT_TRUE(Wait([&] { return l_.Ready(); }));
  // READY is sent only after the game socket works, so that it can travel there and not by HTTP.
  ASSERT_TRUE(Wait([&] { return game_.GetState() == BinarySocket::State::Working; }));
  ASSERT_TRUE(h_.SendRequest(""));
  ASSERT_TRUE(Wait([&] { return heart_.GetState() == BinarySocket::State::Working; }));
  ASSERT_TRUE(c_.SendRequest("<READY  />"));
  ASSERT_TRUE(Wait([&] { return c_.Ready(); }));
  ASSERT_TRUE(h_.SendRequest(""));
  ASSERT_TRUE(Wait([&] { return session_.answers.size() == 5; }));
  // An entry gives the channel, then what carried its answer. The first request of each channel
  // goes by HTTP; later C uses socket G, and H the socket of its own name.
  EXPECT_EQ(session_.answers, (std::vector<std::string>{"C:C/HTTP", "L:L/HTTP", "H:H/HTTP", "C:G/TCP", "H:H/TCP"}));
}

TEST_F(ClientLinkTest, ADroppedAnswerIsRepeatedByHttpAndDoneOnce) {
  Login();
  int done = 0;
  standin_.Core().Game().CommandTable().Add("COUNT", [&done](GameSession&, const Attributes&) {
    ++done;
    return CommandAnswer{};
  });
  // The fault is set after Login, so the one answer to be dropped is that of COUNT and not of the
  // login.
  standin_.Core().Game().Faults().channels = "C";
  standin_.Core().Game().Faults().drop = 1;
  ASSERT_TRUE(c_.SendRequest("<COUNT  />"));
  loop_.RunFor(1500);
  EXPECT_FALSE(c_.Ready());
  // The test repeats the request itself instead of waiting for a timeout, which makes this the
  // second try.
  c_.TransmitRequest();
  EXPECT_EQ(c_.TryNum(), 2);
  ASSERT_TRUE(Wait([&] { return c_.Ready(); }));
  // The first try and its repeat together run the handler once, so a command that changes
  // something is not carried out twice.
  EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace standin
