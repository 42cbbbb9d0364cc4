/*
 * Drives the user and country look-ups against a recorded command channel and a local web server,
 * so that each test decides when and how an answer comes. The first look-up of a user returns null
 * and queues the id; GetSheduledData sends the queue to the game server, and ids its answer leaves
 * open are asked of the web. Callbacks are held until nothing is waiting any more. Country tables
 * come from the web alone. Extdata and ExtdataHost keep static state, so the fixture resets both
 * before and after each test.
 */
#include "syscode/extdata/Extdata.h"

#include <string>
#include <vector>

#include "../web/WebFixture.h"
#include "syscode/config/Config.h"
#include "syscode/extdata/ExtdataHost.h"

namespace syscode {
namespace {

/// A game-server command waiting for the test to answer it.
struct SentCommand {
  std::string command;
  std::string attributes;
  // Kept without being called, so the batch stays open until a test answers it, or drops it to
  // play a lost command.
  ExtdataHost::CommandDone done;
};

// A test usually calls GetUserData, then GetSheduledData, then AnswerCommand, and runs the loop
// for the web part. Commands are answered by hand, while web requests are answered by whatever
// respond holds at that moment.
class ExtdataTest : public WebFixture {
 protected:
  void SetUp() override {
    Extdata::Reset();
    ExtdataHost::Reset();
    ExtdataHost::Current().send_command = [this](const std::string& c, const std::string& a,
                                                 ExtdataHost::CommandDone done) {
      commands.push_back({c, a, std::move(done)});
    };
    ExtdataHost::Current().stoc_query = [] { return std::string("stoc=T0K&rnd=5"); };
    // web_answer is read when a request arrives, so a test may set it at any time before. Tests
    // that need failures or silence replace respond itself; the server's handler calls it through
    // the member and picks up the change.
    respond = [this](const rt::HttpRequest&, const rt::LocalNetwork::Reply& reply) { reply(Answer(web_answer)); };
    Serve([this](const rt::HttpRequest& r, rt::LocalNetwork::Reply reply) {
      requests.push_back(r);
      respond(r, std::move(reply));
    });
  }
  // The hooks capture this fixture, so the host is reset before the fixture is destroyed.
  void TearDown() override {
    Extdata::Reset();
    ExtdataHost::Reset();
  }
  /// Answers the oldest waiting command.
  void AnswerCommand(int result, const std::string& xml) {
    ASSERT_FALSE(commands.empty());
    // The command is moved out and erased before its callback runs, because that callback may send
    // another command and so change the vector.
    SentCommand sent = std::move(commands.front());
    commands.erase(commands.begin());
    sent.done(result, xml);
  }
  std::string WebBody(size_t i) const { return rt::AsText(requests.at(i).body); }

  std::vector<SentCommand> commands;
  std::vector<rt::HttpRequest> requests;
  std::string web_answer = R"({"error":0,"data":[]})";
  rt::LocalNetwork::HttpHandler respond;
};

TEST_F(ExtdataTest, UsersAreAskedOfTheServerOnceThenOfTheWebAndTheCallbackComesWhenAllAreSettled) {
  // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. It goes in as an
  // integer and comes back as text, so a detour through a double would turn it into ...992 and the
  // user would not be found.
  web_answer = R"({"error":0,"data":[{"USERID":"9007199254740993","NAME":"Zoe","USECUSTOM":0,"IMGURL":"//p/z.gif"}]})";
  EXPECT_EQ(Extdata::GetUserData("7"), nullptr);
  EXPECT_EQ(Extdata::GetUserData(rt::Value(int64_t{9007199254740993})), nullptr);
  EXPECT_EQ(Extdata::GetUserData("8"), nullptr);
  EXPECT_EQ(Extdata::GetUserData("7"), nullptr) << "asked twice, queued once";
  int calls = 0;
  Extdata::GetSheduledData([&] { ++calls; });
  Extdata::GetSheduledData();  // nothing new: the batch already out is not sent again
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].command, "GETEXTDATA");
  EXPECT_EQ(commands[0].attributes, R"(IDLIST="7,9007199254740993,8")");

  AnswerCommand(0, R"(<GETEXTDATA R="0"><EXTDATA>)"
                   R"(<USER ID="7" NAME="Ana" USECUSTOM="1" CUSTOM="a:1;b:2" IMGURL="//x/a.gif"/>)"
                   R"(<USER ID="8" NAME="Bo" USECUSTOM="0" CUSTOM="a:3" IMGURL="//x/b.gif"/>)"
                   R"(</EXTDATA></GETEXTDATA>)");
  // The server named 7 and 8 but not the long id, so the callback is held until the web has
  // answered for that one.
  EXPECT_EQ(calls, 0);
  ASSERT_TRUE(loop.RunUntil([&] { return calls == 1; }, 60000));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].url, std::string(WEB) + "client_extdata.php?stoc=T0K&rnd=5");
  // The web is asked just for the id the server left open.
  EXPECT_EQ(WebBody(0), R"(["9007199254740993"])");

  const ExtUser* ana = Extdata::GetUserData("7");
  ASSERT_NE(ana, nullptr);
  EXPECT_EQ(ana->name, "Ana");
  // With USECUSTOM 1 the avatar is the CUSTOM text; with 0 it is the picture address, even though
  // user 8 has a CUSTOM text too.
  EXPECT_EQ(ana->avatar, "a:1;b:2");
  EXPECT_EQ(Extdata::GetUserData("8")->avatar, "//x/b.gif");
  const ExtUser* zoe = Extdata::GetUserData("9007199254740993");
  ASSERT_NE(zoe, nullptr);
  EXPECT_EQ(zoe->name, "Zoe");
  EXPECT_EQ(zoe->loaded, Extdata::LOADED_KNOWN);

  Extdata::GetSheduledData([&] { ++calls; });
  EXPECT_EQ(calls, 2) << "with nothing queued the callback runs at once";
  EXPECT_TRUE(commands.empty());
}

TEST_F(ExtdataTest, AUserThatNeitherSourceKnowsIsGivenUpAsADash) {
  struct Case {
    int result;
    const char* server;
    const char* web;
  };
  // The server's part is in turn an empty answer, a failed command and a different user; the web's
  // part is a different user, data that is no list and no data at all. Each pair must still end in
  // one web request and one callback, or callers would wait for ever.
  const Case cases[] = {
      {0, "<GETEXTDATA/>", R"({"error":0,"data":[{"USERID":"99","NAME":"X"}]})"},
      {3, "", R"({"error":0,"data":"nonsense"})"},
      {0, "<A><EXTDATA><USER ID=\"1\"/></EXTDATA></A>", R"({"error":0})"},
  };
  for (const Case& c : cases) {
    Extdata::Reset();
    web_answer = c.web;
    const size_t before = requests.size();
    Extdata::GetUserData("5");
    int calls = 0;
    Extdata::GetSheduledData([&] { ++calls; });
    AnswerCommand(c.result, c.server);
    ASSERT_TRUE(loop.RunUntil([&] { return calls == 1; }, 60000)) << c.web;
    EXPECT_EQ(requests.size(), before + 1);
    const ExtUser* user = Extdata::GetUserData("5");
    ASSERT_NE(user, nullptr);
    // The dash marks the user as settled, so later look-ups return a record instead of null.
    EXPECT_EQ(user->name, "-");
    EXPECT_EQ(user->avatar, "");
  }
  // A failed query gives up too.
  Extdata::Reset();
  // Here the web request itself fails, which has to settle the user just like an answer without
  // him.
  respond = [](const rt::HttpRequest&, const rt::LocalNetwork::Reply& reply) { reply(Failure(rt::HttpError::Io)); };
  Extdata::GetUserData("6");
  int calls = 0;
  Extdata::GetSheduledData([&] { ++calls; });
  AnswerCommand(0, "<X/>");
  ASSERT_TRUE(loop.RunUntil([&] { return calls == 1; }, 60000));
  EXPECT_EQ(Extdata::GetUserData("6")->name, "-");
}

// Two batches are out at once, and the answer to the first names the users of both. Records are
// matched by id rather than by batch, so user 2 is settled before its own command is answered.
TEST_F(ExtdataTest, AnAnswerSettlesTheRecordsOfALaterBatchToo) {
  Extdata::GetUserData("1");
  Extdata::GetSheduledData();
  Extdata::GetUserData("2");
  Extdata::GetSheduledData();
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[1].attributes, R"(IDLIST="2")");
  AnswerCommand(0, R"(<R><EXTDATA><USER ID="1" NAME="One"/><USER ID="2" NAME="Two"/></EXTDATA></R>)");
  EXPECT_EQ(Extdata::GetUserData("2")->name, "Two");
  AnswerCommand(0, "<R/>");  // the late answer finds nothing left to settle
  // A web request would need the loop to arrive, so it is given 100 ms before the list is found
  // empty.
  loop.RunFor(100);
  EXPECT_TRUE(requests.empty());

  // The answer's own elements, without the command's element around them, read alike.
  Extdata::GetUserData("3");
  Extdata::GetSheduledData();
  AnswerCommand(0, "<EXTDATA><USER ID=\"3\" NAME=\"Three\"/></EXTDATA>\r\n");
  EXPECT_EQ(Extdata::GetUserData("3")->name, "Three");
  loop.RunFor(100);
  EXPECT_TRUE(requests.empty());
}

TEST_F(ExtdataTest, UsersWhoseCommandAStopDroppedAreAskedAgain) {
  Extdata::GetUserData("1");
  int calls = 0;
  Extdata::GetSheduledData([&] { ++calls; });
  commands.clear();  // the stop drops the command without an answer
  // This puts users still waiting for the server back in the queue; otherwise they would count as
  // asked and never be sent again. The held callback survives the stop and runs once, after the
  // second command is answered.
  Extdata::OnConnectionStopped();
  Extdata::GetSheduledData();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].attributes, R"(IDLIST="1")");
  AnswerCommand(0, R"(<R><EXTDATA><USER ID="1" NAME="One"/></EXTDATA></R>)");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Extdata::GetUserData("1")->name, "One");
}

TEST_F(ExtdataTest, IdsAreEscapedInTheCommand) {
  // An unescaped quote would end the IDLIST attribute early and turn the rest of the id into an
  // attribute of its own.
  Extdata::GetUserData(R"(1" ADMIN="1)");
  Extdata::GetSheduledData();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].attributes, R"(IDLIST="1&quot; ADMIN=&quot;1")");
}

TEST_F(ExtdataTest, ProfilePicturesGetTheirTwoSizesAndOtherAddressesStayAsTheyAre) {
  struct Case {
    const char* picture;
    const char* avatar;
    const char* big;
  };
  // The two sizes, 35 and 70, are added only when the address starts with two slashes, has an id
  // of digits and ends at the picture. A letter in the id, a scheme in front or a query behind
  // leaves both avatars equal to the input, as does a drawn avatar.
  const Case cases[] = {
      {"//graph.social.velmora.example/12345/picture",
       "//graph.social.velmora.example/12345/picture?width=35&height=35",
       "//graph.social.velmora.example/12345/picture?width=70&height=70"},
      {"//graph.social.velmora.example/12a/picture", "//graph.social.velmora.example/12a/picture",
       "//graph.social.velmora.example/12a/picture"},
      {"https://graph.social.velmora.example/1/picture", "https://graph.social.velmora.example/1/picture",
       "https://graph.social.velmora.example/1/picture"},
      {"//graph.social.velmora.example/1/picture?x", "//graph.social.velmora.example/1/picture?x",
       "//graph.social.velmora.example/1/picture?x"},
      {"a:1;b:2", "a:1;b:2", "a:1;b:2"},
  };
  for (const Case& c : cases) {
    const ExtUser& user = Extdata::SetUserData("3", "N", c.picture);
    EXPECT_EQ(user.avatar, c.avatar);
    EXPECT_EQ(user.bigavatar, c.big);
  }
  // Null values for name and picture are read as empty text.
  EXPECT_EQ(Extdata::SetUserData("4", rt::Value(), rt::Value()).name, "");
}

TEST_F(ExtdataTest, HeldCallbacksNeitherLoopNorWaitForUsersSetMeanwhile) {
  // A user that becomes known from elsewhere while queued does not hold the queue open.
  Extdata::GetUserData("1");
  Extdata::SetUserData("1", "Known", "");
  int calls = 0;
  Extdata::GetSheduledData([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(commands.empty());

  // One set back to waiting for the web still goes there.
  Extdata::GetUserData("2");
  // SetUserData returns the stored record itself, so its state can be set back through the
  // reference. A user in this state skips the game server, which is why no command is sent.
  Extdata::SetUserData("2", "Name", "").loaded = Extdata::LOADED_WAIT_WEB;
  Extdata::GetSheduledData([&] { ++calls; });
  EXPECT_TRUE(commands.empty());
  ASSERT_TRUE(loop.RunUntil([&] { return calls == 2; }, 60000));
  EXPECT_EQ(WebBody(0), R"(["2"])");

  // A callback that registers itself again runs once per pass.
  int again = 0;
  std::function<void()> self = [&] {
    // The limit of 5 ends the recursion should the callback be run again within the same pass, so
    // the test would fail on the count instead of hanging. As expected, one call runs it once and
    // the registration made inside waits for the next call.
    if (++again < 5) Extdata::GetSheduledData(self);
  };
  Extdata::GetSheduledData(self);
  EXPECT_EQ(again, 1);
  Extdata::GetSheduledData();
  EXPECT_EQ(again, 2);
}

class CountryTest : public ExtdataTest {
 protected:
  // The site and build are set after the base set-up. They are static, so TearDown puts site, boot
  // parameters and desktop back for the tests that follow.
  void SetUp() override {
    ExtdataTest::SetUp();
    Config::siteid = "fr";
    Config::ios = Config::desktop = false;
  }
  void TearDown() override {
    Config::siteid = "xe";
    Config::bootparams = rt::Value();
    Config::desktop = false;
    ExtdataTest::TearDown();
  }
};

TEST_F(CountryTest, TheTableLoadsOnceWithFlagAddressesOfTheSite) {
  web_answer =
      R"({"error":0,"data":[{"id":"FR","name":"France","description":"Republique"},{"id":7,"name":"Sept"},"junk",null]})";
  int calls = 0;
  Extdata::LoadCountries([&] { ++calls; });
  // The second call comes while the first request is still out. It joins that request, so both
  // callbacks run on one answer.
  Extdata::LoadCountries([&] { ++calls; });
  ASSERT_TRUE(loop.RunUntil([&] { return calls == 2; }, 60000));
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].url, std::string(WEB) + "client_countries.php?stoc=T0K&rnd=5");
  EXPECT_EQ(Extdata::CountryName("FR"), "France");
  EXPECT_EQ(Extdata::CountryDescription("FR"), "Republique");
  EXPECT_EQ(Extdata::GetCountryData("FR").flag, "client/assets/flags/fr/FR.gif");
  EXPECT_EQ(Extdata::GetCountryData("7").description, "");
  ASSERT_EQ(Extdata::countries().size(), 2u);
  EXPECT_EQ(Extdata::countries()[1].id, "7");

  Extdata::LoadCountries([&] { ++calls; });
  EXPECT_EQ(calls, 3) << "a loaded table answers at once";
  EXPECT_EQ(requests.size(), 1u);

  const ExtCountry unknown = Extdata::GetCountryData("ZZ");
  EXPECT_EQ(unknown.id, "--");
  EXPECT_EQ(unknown.name, "");
  EXPECT_EQ(unknown.loaded, 4);
  EXPECT_EQ(Extdata::countries().size(), 2u) << "an unknown country is not stored";
}

TEST_F(CountryTest, FlagAddressesFollowTheSiteAndTheBuild) {
  struct Case {
    const char* site;
    bool desktop;
    const char* flag;
  };
  // Sites fr and de have their own flag folder, while xe and the three-letter fra share xx. The
  // desktop build puts appbaseurl in front and drops "client/"; the other builds ignore it
  // although it is set for all cases. An empty site gives an empty address.
  const Case cases[] = {{"fr", false, "client/assets/flags/fr/DE.gif"},
                        {"xe", false, "client/assets/flags/xx/DE.gif"},
                        {"fra", false, "client/assets/flags/xx/DE.gif"},
                        {"de", true, "app:/base/assets/flags/de/DE.gif"},
                        {"", false, ""}};
  Config::bootparams = rt::Value::MakeRecord({{"appbaseurl", "app:/base/"}});
  for (const Case& c : cases) {
    Config::siteid = c.site;
    Config::desktop = c.desktop;
    EXPECT_EQ(Extdata::FlagAddress("DE"), c.flag) << c.site;
  }
}

TEST_F(CountryTest, TimeOutsAskAgainAtOnceTransportErrorsAfterThreeSecondsOthersNever) {
  std::vector<std::string> answers = {"", "", R"({"error":0,"data":[{"id":"FR","name":"France"}]})"};
  std::vector<rt::LocalNetwork::Reply> held;
  std::vector<int64_t> times;
  respond = [&](const rt::HttpRequest&, rt::LocalNetwork::Reply reply) {
    times.push_back(loop.NowMs());
    const size_t n = times.size();
    // The reply is kept without being called, so the first request can end in nothing but the
    // time-out.
    if (n == 1) return held.push_back(std::move(reply));  // never answered: time-out
    if (n == 2) return reply(Failure(rt::HttpError::Io));
    reply(Answer(answers[2]));
  };
  int calls = 0;
  const int64_t start = loop.NowMs();
  Extdata::LoadCountries([&] { ++calls; });
  ASSERT_TRUE(loop.RunUntil([&] { return calls == 1; }, 60000));
  ASSERT_EQ(times.size(), 3u);
  // The second request must come after the time-out but less than a second later, which tells
  // asking at once from the 3 s pause checked for the third.
  EXPECT_GE(times[1] - start, JsQuery::TIMEOUT_MS);
  EXPECT_LT(times[1] - start, JsQuery::TIMEOUT_MS + 1000);
  EXPECT_GE(times[2] - times[1], Extdata::COUNTRY_RETRY_MS);
  EXPECT_EQ(Extdata::CountryName("FR"), "France");

  Extdata::Reset();
  int asked = 0;
  respond = [&](const rt::HttpRequest&, const rt::LocalNetwork::Reply& reply) {
    ++asked;
    reply(Answer(R"({"error":5})"));
  };
  Extdata::LoadCountries([&] { ++calls; });
  // 20 s is well beyond the 3 s pause, so a repeated request would show in the count. The callback
  // count stays at the 1 from the first half, and the table remains unloaded.
  loop.RunFor(20000);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(calls, 1) << "another error ends the attempt silently";
  EXPECT_FALSE(Extdata::countriesloaded());
}

}  // namespace
}  // namespace syscode
