/*
 * Checks the login's web queries, the stored login and guest records, and how a login answer ends
 * up in the configuration. A scripted back end notes the address, content type and parsed body of
 * each request and replies with the current answer text, or not at all. Ask runs the loop until a
 * query's callback has come, so a test can treat the query as a plain call. The record tests set
 * the android flag and call StartLayer before they use the store; without these steps, saving and
 * reading give nothing. Config is static, so each test sets the fields it depends on.
 */
#include "uibase/login/LoginQueries.h"

#include <fstream>
#include <optional>
#include <vector>

#include "../../syscode/platform/PlatformFixture.h"
#include "syscode/config/Version.h"
#include "uibase/login/LoginAnswer.h"
#include "uibase/login/LoginRecords.h"

namespace uibase {
namespace {

using syscode::Config;

// Distinctive enough that finding this text in a log or a file can only mean the password got
// there.
constexpr const char* SECRET = "s3cret-Pa55";

class LoginQueriesTest : public syscode::PlatformFixture {
 protected:
  void SetUp() override {
    Serve([this](const rt::HttpRequest& r, const rt::LocalNetwork::Reply& reply) {
      urls.push_back(r.url);
      types.push_back(r.content_type);
      // A body that is not JSON is noted as null and not skipped, so the lists stay in step.
      bodies.push_back(rt::Value::ParseJson(rt::AsText(r.body)).value_or(rt::Value()));
      // The answer text is read when the request arrives, so a test can change it between queries.
      // With answering off, the request is still noted but the query has to run into its own
      // timeout.
      if (answering) reply(Answer(answer));
    });
  }

  // Up to 60 s of loop time are allowed, enough for a query that gets no reply to report its
  // timeout. If the callback never comes, the test fails here and a null value is returned.
  rt::Value Ask(const std::function<void(LoginQueries::Callback)>& query) {
    std::optional<rt::Value> got;
    query([&](const rt::Value& a) { got = a; });
    EXPECT_TRUE(loop.RunUntil([&] { return got.has_value(); }, 60000));
    return got.value_or(rt::Value());
  }

  std::string answer = R"({"error":0,"errormsg":"pong"})";
  bool answering = true;
  // One entry per request in each list, so the same index in urls, types and bodies means the same
  // request.
  std::vector<std::string> urls, types;
  std::vector<rt::Value> bodies;
};

TEST_F(LoginQueriesTest, EachCommandPostsItsKeysAsJsonAndNothingOfItIsTraced) {
  // The flag decides the "system" word in the bodies below, which is "ANDR" for this build.
  Config::android = true;
  struct Case {
    std::function<void(LoginQueries::Callback)> send;
    rt::Value body;
  };
  const int version = syscode::Version::value;
  // Whole bodies are compared, so an extra key fails as much as a missing one. The version and the
  // system word belong to login and fblogin only; login_guid goes without them.
  const Case cases[] = {
      {[](auto cb) { LoginQueries::Ping(cb); }, rt::Value::MakeRecord({{"cmd", "ping"}})},
      {[](auto cb) { LoginQueries::Login("a@b.fr", SECRET, cb); }, rt::Value::MakeRecord({{"cmd", "login"},
                                                                                          {"loginname", "a@b.fr"},
                                                                                          {"password", SECRET},
                                                                                          {"clientver", version},
                                                                                          {"system", "ANDR"}})},
      {[](auto cb) { LoginQueries::FbLogin("0", SECRET, cb); },
       rt::Value::MakeRecord(
           {{"cmd", "fblogin"}, {"extid", "0"}, {"access_token", SECRET}, {"clientver", version}, {"system", "ANDR"}})},
      {[](auto cb) { LoginQueries::RegisterGuid(cb); }, rt::Value::MakeRecord({{"cmd", "register_guid"}})},
      {[](auto cb) { LoginQueries::LoginGuid("g1", SECRET, cb); },
       rt::Value::MakeRecord({{"cmd", "login_guid"}, {"guid", "g1"}, {"password", SECRET}})},
      {[](auto cb) { LoginQueries::Reminder("a@b.fr", cb); },
       rt::Value::MakeRecord({{"cmd", "reminder2"}, {"loginname", "a@b.fr"}})},
  };
  for (const Case& c : cases) {
    const rt::Value got = Ask(c.send);
    EXPECT_EQ(got["errormsg"].Text(), "pong");
    ASSERT_FALSE(bodies.empty());
    EXPECT_EQ(bodies.back(), c.body) << bodies.back().ToJson();
    EXPECT_EQ(urls.back(), std::string(WEB) + "mobil.php") << "no query text: there is no login token yet";
    EXPECT_EQ(types.back(), "application/json");
  }
  // Index 1 is the login query, the second case. Its version must travel as a JSON number, not as
  // text.
  EXPECT_TRUE(bodies[1]["clientver"].IsNumber());
  // Checked after all the queries have run, three of which carried the secret.
  EXPECT_EQ(Logs().find(SECRET), std::string::npos) << Logs();
}

TEST_F(LoginQueriesTest, TheSystemWordFollowsTheBuild) {
  EXPECT_EQ(LoginQueries::SystemWord(), "PC");
  Config::ios = true;
  EXPECT_EQ(LoginQueries::SystemWord(), "IOS");
  // The flag is cleared before the other is set, so each word is checked with a single flag on;
  // with neither, the word is "PC".
  Config::ios = false;
  Config::android = true;
  EXPECT_EQ(LoginQueries::SystemWord(), "ANDR");
}

TEST_F(LoginQueriesTest, FailuresOfTheTransportComeAsCodesFrom600) {
  answer = std::string(R"(<html>not json, with "password":")") + SECRET + "\"";
  // A reply that cannot be parsed still reaches the callback, as a record with an error code.
  // Callers can therefore read transport failures and the server's own errors in the same way, and
  // tell them apart with IsTransportError.
  const rt::Value bad = Ask([](auto cb) { LoginQueries::Login("a@b.fr", SECRET, cb); });
  EXPECT_EQ(LoginQueries::ErrorOf(bad), syscode::JsQuery::ERROR_JSON);
  EXPECT_TRUE(LoginQueries::IsTransportError(LoginQueries::ErrorOf(bad)));

  answering = false;
  const rt::Value late = Ask([](auto cb) { LoginQueries::Ping(cb); });
  EXPECT_EQ(LoginQueries::ErrorOf(late), syscode::JsQuery::ERROR_TIMEOUT);
}

TEST_F(LoginQueriesTest, ErrorCodesReadAsNumbersWhateverTheirForm) {
  struct Case {
    const char* json;
    int code;
  };
  // A missing code and a text that is no number both read as 0, the same as success, while "2"
  // reads as 2. 1e300 does not fit an int and is held at the largest one, as a plain conversion
  // would be undefined.
  const Case cases[] = {{"{}", 0},
                        {R"({"error":0})", 0},
                        {R"({"error":3})", 3},
                        {R"({"error":"2"})", 2},
                        {R"({"error":"x"})", 0},
                        {R"({"error":1e300})", std::numeric_limits<int>::max()}};
  for (const Case& c : cases) EXPECT_EQ(LoginQueries::ErrorOf(*rt::Value::ParseJson(c.json)), c.code) << c.json;
}

// ---- The stored records ----

TEST_F(LoginQueriesTest, ALoginKeepsTheAutoLoginSwitchAndAGuestLoginTheStoredMailLogin) {
  Config::android = true;
  StartLayer();
  EXPECT_FALSE(LoginRecords::ReadLogin()) << "nothing stored yet";
  // With "GUID" the address and password passed in are ignored. There is no earlier record to keep
  // them from, so both are stored empty.
  ASSERT_TRUE(LoginRecords::SaveLogin("failed@b.fr", "wrong", "GUID"));
  EXPECT_EQ(syscode::Platform::LoadPersistentData(LoginRecords::LOGIN),
            rt::Value::MakeRecord({{"email", ""}, {"password", ""}, {"autologin", "GUID"}}))
      << "a guest's first login stores no address of an earlier failed attempt";

  // Written straight to the store, because SaveLogin has no argument for enable_autologin and the
  // test needs it switched off beforehand.
  ASSERT_TRUE(syscode::Platform::SavePersistentData(
      LoginRecords::LOGIN,
      rt::Value::MakeRecord(
          {{"email", "old@b.fr"}, {"password", "old"}, {"autologin", "MAIL"}, {"enable_autologin", false}})));
  auto before = LoginRecords::ReadLogin();
  ASSERT_TRUE(before);
  EXPECT_EQ(before->email, "old@b.fr");
  EXPECT_FALSE(before->enable_autologin);

  // Over an existing record, a guest login changes only autologin: the old address and password
  // stay, and the failed ones do not replace them.
  ASSERT_TRUE(LoginRecords::SaveLogin("failed@b.fr", "wrong", "GUID"));
  EXPECT_EQ(syscode::Platform::LoadPersistentData(LoginRecords::LOGIN),
            rt::Value::MakeRecord(
                {{"email", "old@b.fr"}, {"password", "old"}, {"autologin", "GUID"}, {"enable_autologin", false}}));

  // A mail login does replace the address and password, but still carries enable_autologin over
  // from the old record.
  ASSERT_TRUE(LoginRecords::SaveLogin("a@b.fr", SECRET, "MAIL"));
  EXPECT_EQ(syscode::Platform::LoadPersistentData(LoginRecords::LOGIN),
            rt::Value::MakeRecord(
                {{"email", "a@b.fr"}, {"password", SECRET}, {"autologin", "MAIL"}, {"enable_autologin", false}}));
  EXPECT_FALSE(LoginRecords::ReadLogin()->enable_autologin) << "the player's choice outlives the login";
}

TEST_F(LoginQueriesTest, OneFieldChangesWithTheOthersKeptAndNeverOnAMissingRecord) {
  Config::android = true;
  StartLayer();
  EXPECT_FALSE(LoginRecords::SetLoginField("autologin", false)) << "no record: nothing is made";
  EXPECT_TRUE(syscode::Platform::LoadPersistentData(LoginRecords::LOGIN).IsNull());

  ASSERT_TRUE(LoginRecords::SaveLogin("a@b.fr", SECRET, "MAIL"));
  ASSERT_TRUE(LoginRecords::SetLoginField("autologin", false));
  const auto read = LoginRecords::ReadLogin();
  ASSERT_TRUE(read);
  // The field is stored as a boolean but read back as text, so a switched-off autologin is the
  // word "false" and not an empty string.
  EXPECT_EQ(read->autologin, "false");
  EXPECT_EQ(read->email, "a@b.fr");
  EXPECT_EQ(read->password, SECRET);
}

TEST_F(LoginQueriesTest, TheGuestRecordRoundTripsAndTheFileHoldsNothingReadable) {
  Config::android = true;
  StartLayer();
  EXPECT_FALSE(LoginRecords::ReadGuid());
  ASSERT_TRUE(LoginRecords::SaveGuid({"0a1b2c", SECRET}));
  ASSERT_TRUE(LoginRecords::SaveLogin("a@b.fr", SECRET, "GUID"));
  const auto guid = LoginRecords::ReadGuid();
  ASSERT_TRUE(guid);
  EXPECT_EQ(guid->guid, "0a1b2c");
  EXPECT_EQ(guid->pass, SECRET);

  // The raw bytes of all files under the folder are joined and searched. The secret is in both
  // records and the guest id in one, and neither may appear as plain text. The reads above have
  // already shown that the records were stored.
  std::string everything;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    everything += std::string(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_EQ(everything.find(SECRET), std::string::npos);
  EXPECT_EQ(everything.find("0a1b2c"), std::string::npos);
}

TEST_F(LoginQueriesTest, WithoutAStoreNothingIsReadOrKept) {
  // Neither the android flag nor StartLayer is set here. Saving then reports false and reading
  // gives an empty result, so callers must be ready for both.
  EXPECT_FALSE(LoginRecords::SaveLogin("a@b.fr", SECRET, "MAIL"));
  EXPECT_FALSE(LoginRecords::SaveGuid({"g", "p"}));
  EXPECT_FALSE(LoginRecords::ReadLogin());
  EXPECT_FALSE(LoginRecords::ReadGuid());
}

// ---- The login answer ----

TEST_F(LoginQueriesTest, TheAnswerFillsTheLoginFieldsAndTheEndpointsByTheirRules) {
  // These values are set first so that the checks can tell a kept setting from one the answer has
  // replaced.
  Config::serveraddress = "configured.example";
  Config::httpport = 81;
  Config::xsocketport = 2019;
  const rt::Value data = *rt::Value::ParseJson(R"({
    "userid": 1000007, "username": "Aliénor", "guid": "g", "sign": "s", "time": "1700000000", "stoc": "t",
    "server": {"serveraddress": "", "httpport": 0, "xsocketaddress": "", "xsocketport": 4000},
    "sysconf": {"DEVMODE": 1}})");
  LoginAnswer::ApplyToConfig(data);
  // The answer holds the id as a number, while the configuration keeps it as text.
  EXPECT_EQ(Config::loginuserid, "1000007");
  EXPECT_EQ(Config::loginusername, "Aliénor");
  EXPECT_EQ(Config::userfirstname, "Aliénor");
  EXPECT_EQ(Config::userlastname, "") << "missing: empty";
  EXPECT_EQ(Config::loginsign, "s");
  EXPECT_EQ(Config::logintime, "1700000000");
  EXPECT_EQ(Config::stoc, "t");
  EXPECT_EQ(Config::serveraddress, "configured.example") << "empty keeps the configured one";
  EXPECT_EQ(Config::httpport, 81) << "0 keeps it";
  // The order matters: the empty server address first leaves "configured.example" in place, and
  // the empty socket address then takes over that result.
  EXPECT_EQ(Config::xsocketaddress, "configured.example") << "empty means the server address";
  EXPECT_EQ(Config::xsocketport, 4000);
  EXPECT_EQ(Config::sysconf["DEVMODE"].Number(), 1);
  EXPECT_TRUE(Config::sysconf.Has("ALLOWCHARS")) << "over the defaults";

  // Filled values replace the configured ones, and a socket address of its own is no longer taken
  // from the server address.
  LoginAnswer::ApplyToConfig(*rt::Value::ParseJson(
      R"({"server": {"serveraddress": "game.example", "httpport": 8443, "xsocketaddress": "sock.example"}})"));
  EXPECT_EQ(Config::serveraddress, "game.example");
  EXPECT_EQ(Config::httpport, 8443);
  EXPECT_EQ(Config::xsocketaddress, "sock.example");
}

TEST_F(LoginQueriesTest, TheServersErrorMessageWinsOverItsWarning) {
  const rt::Value both = *rt::Value::ParseJson(R"({
    "warning": {"message": "Attention", "title": "W"},
    "error": {"message": "Erreur", "title": "E", "close_button": 1, "close_countdown": 3}})");
  const auto message = LoginAnswer::MessageOf(both);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->message, "Erreur");
  EXPECT_EQ(message->type, LoginMessage::TYPE_ERROR);
  EXPECT_TRUE(message->close_button);
  EXPECT_EQ(message->close_countdown, 3);

  // An error whose message is empty does not count, so the warning is used although an error
  // record is present.
  const auto warning = LoginAnswer::MessageOf(
      *rt::Value::ParseJson(R"({"warning": {"message": "Attention"}, "error": {"message": ""}})"));
  ASSERT_TRUE(warning);
  EXPECT_EQ(warning->type, LoginMessage::TYPE_WARNING);
  // The message decides: a title alone gives no result at all.
  EXPECT_FALSE(LoginAnswer::MessageOf(*rt::Value::ParseJson(R"({"warning": {"title": "no message"}})")));
}

}  // namespace
}  // namespace uibase
