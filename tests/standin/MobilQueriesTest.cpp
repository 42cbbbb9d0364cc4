#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "support/StandinFixture.h"

namespace standin {
namespace {

/// The web login family answered by the stand-in's own handlers, without a transport.
class MobilQueriesTest : public testsupport::StandinFixture {
 protected:
  // Each call uses a fresh fault plan, so no fault carries over from one request to the next. A
  // body that isn't JSON is parsed to a discarded value instead of throwing.
  nlohmann::json Ask(const nlohmann::json& body) {
    FaultPlan faults;
    const WebAnswer answer = core_->Web().Answer({"POST", "mobil.php", {}, body.dump()}, faults);
    EXPECT_EQ(answer.status, 200);
    return nlohmann::json::parse(answer.body, nullptr, false);
  }
  // Reads the default account's password from the file in the core's folder. Reading by `>>` stops
  // at white space, so a line end in the file doesn't become part of the password.
  std::string Password() const {
    std::ifstream in(dir_ / StandinCore::PASSWORD_FILE);
    std::string password;
    in >> password;
    return password;
  }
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
  // Each key is checked by name, so a failure tells which one the login answer lacks.
  for (const char* key : {"userid", "username", "guid", "sign", "time", "stoc"}) EXPECT_TRUE(data.contains(key)) << key;
  EXPECT_GT(data["server"]["xsocketport"].get<int>(), 0);
  // The password was used in a successful login just before, so this covers the path on which it
  // could have been logged.
  EXPECT_EQ(log_.find(Password()), std::string::npos) << log_;
}

TEST_F(MobilQueriesTest, AGuestRegistersOnceAndThenLogsInWithItsDeviceRecord) {
  const auto made = Ask({{"cmd", "register_guid"}});
  ASSERT_EQ(made["error"], 0) << made.dump();
  // The password is handed out in the registration's answer and left out of later logins, so a
  // client has to keep it from here.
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

TEST_F(MobilQueriesTest, ALoginHashedAsideIsJudgedOnTheAccountAsItStandsOnceHashed) {
  // The hashing may run on another thread while other requests change the store: the answer
  // is made once it is done, from the account as it then stands.
  const auto made = Ask({{"cmd", "register_guid"}});
  ASSERT_EQ(made["error"], 0) << made.dump();
  const std::string guid = made["data"]["guid"], pass = made["data"]["pass"];
  // The id is noted now because the password is changed through it later, between the two stages
  // of a login.
  const int64_t id = core_->Web().Context().store.FindByGuid(guid)->id;
  const WebRequest login{
      "POST", "mobil.php", {}, nlohmann::json{{"cmd", "login_guid"}, {"guid", guid}, {"password", pass}}.dump()};
  // Plays the caller's part: runs the hashing first, here on the same thread, and then lets
  // `Finish` make the answer from the store. The begun answer is moved in, so each one can be
  // finished once.
  auto answer_of = [&](WebAnswer begun) {
    EXPECT_TRUE(begun.aside && begun.finish) << "the hashing is left to the caller";
    begun.aside();
    return nlohmann::json::parse(core_->Web().Finish(login, std::move(begun)).body);
  };
  FaultPlan faults;
  EXPECT_EQ(answer_of(core_->Web().Begin(login, faults))["error"], 0);

  // The password is still right when this login begins. If the account were judged at that point,
  // the answer would be 0 in spite of the change that follows.
  WebAnswer before_change = core_->Web().Begin(login, faults);
  ASSERT_TRUE(core_->Web().Context().store.SetPassword(id, "autre"));
  EXPECT_NE(answer_of(std::move(before_change))["error"], 0) << "the password changed while it was hashed";

  const WebRequest registration{"POST", "mobil.php", {}, R"({"cmd": "register_guid"})"};
  WebAnswer guest = core_->Web().Begin(registration, faults);
  // Counted after `Begin` and before the hashing. Had `Begin` already made the account, it would
  // be in this number and the count after finishing would not be one higher.
  const size_t players = core_->Web().Context().store.Players().size();
  const auto second = answer_of(std::move(guest));
  EXPECT_EQ(core_->Web().Context().store.Players().size(), players + 1)
      << "the account is made once its password is hashed";
  EXPECT_NE(core_->Web().Context().store.FindByGuid(second["data"]["guid"].get<std::string>()), nullptr);
}

TEST_F(MobilQueriesTest, AReminderIsSentForEveryAddressWithoutTellingWhoPlays) {
  const auto known = Ask({{"cmd", "reminder2"}, {"loginname", StandinCore::DEFAULT_EMAIL}});
  const auto unknown = Ask({{"cmd", "reminder2"}, {"loginname", "personne@ailleurs.fr"}});
  EXPECT_EQ(known["error"], 3);
  // The whole answers are compared, not just the error number, so a different text for a known
  // address would fail too.
  EXPECT_EQ(known, unknown);
  const auto empty = Ask({{"cmd", "reminder2"}, {"loginname", ""}});
  // An empty name is neither a sent reminder (3) nor a success (0), and it comes with a reason to
  // show.
  EXPECT_NE(empty["error"], 3);
  EXPECT_NE(empty["error"], 0);
  EXPECT_FALSE(empty["errormsg"].get<std::string>().empty());
}

TEST_F(MobilQueriesTest, ABrokenOrUnknownQueryIsRefusedWithAReason) {
  FaultPlan faults;
  // Four ways to fail: text that isn't JSON, an object without a command, a command that is a
  // number, and a command that isn't handled. Each must give an error from 1 to 599.
  for (const std::string body : {"not json", "{}", R"({"cmd": 5})", R"({"cmd": "fblogin"})"}) {
    const auto answer = nlohmann::json::parse(core_->Web().Answer({"POST", "mobil.php", {}, body}, faults).body);
    EXPECT_GT(answer["error"].get<int>(), 0) << body;
    EXPECT_LT(answer["error"].get<int>(), 600) << body;
  }
}

}  // namespace
}  // namespace standin
