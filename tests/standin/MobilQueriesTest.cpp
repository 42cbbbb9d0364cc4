#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "runtime/loop/Clock.h"
#include "standin/StandinCore.h"

namespace standin {
namespace {

class NoScheduler : public Scheduler {
 public:
  void After(int64_t, std::function<void()>) override {}
};

/// The web login family answered by the stand-in's own handlers, without a transport.
class MobilQueriesTest : public ::testing::Test {
 protected:
  static constexpr uint16_t HTTPS_PORT = 18443;
  static constexpr uint16_t SOCKET_PORT = 18444;

  void SetUp() override {
    std::string error;
    core_ = StandinCore::Open(
        dir_, clock_, scheduler_, [this](const std::string& line) { log_ += line + "\n"; }, &error);
    ASSERT_TRUE(core_) << error;
    ASSERT_TRUE(core_->Serve(HTTPS_PORT, SOCKET_PORT, &error)) << error;
  }
  void TearDown() override {
    core_.reset();
    std::filesystem::remove_all(dir_);
  }

  nlohmann::json Ask(const nlohmann::json& body) {
    FaultPlan faults;
    const WebAnswer answer = core_->Web().Answer({"POST", "mobil.php", {}, body.dump()}, faults);
    EXPECT_EQ(answer.status, 200);
    return nlohmann::json::parse(answer.body, nullptr, false);
  }
  std::string Password() const {
    std::ifstream in(dir_ / StandinCore::PASSWORD_FILE);
    std::string password;
    in >> password;
    return password;
  }

  std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("standin-mobil-" + std::to_string(getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  rt::VirtualClock clock_;
  NoScheduler scheduler_;
  std::unique_ptr<StandinCore> core_;
  std::string log_;
};

TEST_F(MobilQueriesTest, AnEMailLoginGivesEverythingTheGameServerLoginNeeds) {
  EXPECT_EQ(Ask({{"cmd", "ping"}})["errormsg"], "pong");
  const auto refused = Ask({{"cmd", "login"}, {"loginname", StandinCore::DEFAULT_EMAIL}, {"password", "wrong"}});
  EXPECT_NE(refused["error"], 0);
  EXPECT_FALSE(refused["errormsg"].get<std::string>().empty()) << "the screen shows the server's reason";

  const auto answer = Ask({{"cmd", "login"},
                           {"loginname", StandinCore::DEFAULT_EMAIL},
                           {"password", Password()},
                           {"clientver", 110310},
                           {"system", "ANDR"}});
  ASSERT_EQ(answer["error"], 0) << answer.dump();
  const auto& data = answer["data"];
  for (const char* key : {"userid", "username", "guid", "sign", "time", "stoc"}) EXPECT_TRUE(data.contains(key)) << key;
  EXPECT_GT(data["server"]["xsocketport"].get<int>(), 0);
  EXPECT_EQ(log_.find(Password()), std::string::npos) << log_;
}

TEST_F(MobilQueriesTest, AGuestRegistersOnceAndThenLogsInWithItsDeviceRecord) {
  const auto made = Ask({{"cmd", "register_guid"}});
  ASSERT_EQ(made["error"], 0) << made.dump();
  const std::string guid = made["data"]["guid"], pass = made["data"]["pass"];
  EXPECT_FALSE(guid.empty());
  EXPECT_FALSE(pass.empty());

  const auto login = Ask({{"cmd", "login_guid"}, {"guid", guid}, {"password", pass}});
  ASSERT_EQ(login["error"], 0) << login.dump();
  EXPECT_FALSE(login["data"].contains("pass")) << "a login, not a registration";
  EXPECT_EQ(login["data"]["guid"], guid);
  EXPECT_NE(Ask({{"cmd", "login_guid"}, {"guid", guid}, {"password", "other"}})["error"], 0);

  const auto second = Ask({{"cmd", "register_guid"}});
  EXPECT_NE(second["data"]["guid"], guid) << "each registration is an account of its own";
  EXPECT_EQ(log_.find(pass), std::string::npos) << log_;
}

TEST_F(MobilQueriesTest, AReminderIsSentForEveryAddressWithoutTellingWhoPlays) {
  const auto known = Ask({{"cmd", "reminder2"}, {"loginname", StandinCore::DEFAULT_EMAIL}});
  const auto unknown = Ask({{"cmd", "reminder2"}, {"loginname", "personne@ailleurs.fr"}});
  EXPECT_EQ(known["error"], 3);
  EXPECT_EQ(known, unknown);
  const auto empty = Ask({{"cmd", "reminder2"}, {"loginname", ""}});
  EXPECT_NE(empty["error"], 3);
  EXPECT_NE(empty["error"], 0);
  EXPECT_FALSE(empty["errormsg"].get<std::string>().empty());
}

TEST_F(MobilQueriesTest, ABrokenOrUnknownQueryIsRefusedWithAReason) {
  FaultPlan faults;
  for (const std::string body : {"not json", "{}", R"({"cmd": 5})", R"({"cmd": "fblogin"})"}) {
    const auto answer = nlohmann::json::parse(core_->Web().Answer({"POST", "mobil.php", {}, body}, faults).body);
    EXPECT_GT(answer["error"].get<int>(), 0) << body;
    EXPECT_LT(answer["error"].get<int>(), 600) << body;
  }
}

}  // namespace
}  // namespace standin
