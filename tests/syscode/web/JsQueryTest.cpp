#include "syscode/web/JsQuery.h"

#include <optional>

#include "WebFixture.h"

namespace syscode {
namespace {

class JsQueryTest : public WebFixture {
 protected:
  /// Every request goes to `respond`, which the tests change.
  void SetUp() override {
    Serve([this](const rt::HttpRequest& r, rt::LocalNetwork::Reply reply) { respond(r, std::move(reply)); });
  }

  /// Sends a query and runs the loop until its callback has come; counts the callbacks.
  rt::Value Ask(const std::string& path, rt::Value args = {}, const rt::Value& post = {}) {
    std::optional<rt::Value> got;
    JsQuery::Load(
        [&](rt::Value& list) {
          ++callbacks;
          got = list;
        },
        std::move(args), path, post);
    EXPECT_TRUE(loop.RunUntil([&] { return got.has_value(); }, 60000));
    return got.value_or(rt::Value());
  }

  int callbacks = 0;
  rt::HttpRequest last;
  rt::LocalNetwork::HttpHandler respond;
};

TEST_F(JsQueryTest, AnswersArriveAsParsedRecordsWithTheirTextInFrontOfTheCallersArguments) {
  respond = [this](const rt::HttpRequest& r, const rt::LocalNetwork::Reply& reply) {
    last = r;
    reply(Answer(R"({"error":0,"data":{"n":2}})", 500));  // the status is never examined
  };
  const rt::Value list = Ask("client_friends.php?cmd=list", rt::Value::MakeList({"extra", 7}));
  ASSERT_EQ(list.Size(), 3u);
  EXPECT_EQ(list[0]["error"].Number(), 0);
  EXPECT_EQ(list[0]["data"]["n"].Number(), 2);
  EXPECT_EQ(list[0]["plain"].Text(), R"({"error":0,"data":{"n":2}})");
  EXPECT_EQ(list[1].Text(), "extra");
  EXPECT_EQ(list[2].Number(), 7);
  EXPECT_EQ(last.url, std::string(WEB) + "client_friends.php?cmd=list");
  EXPECT_EQ(last.method, rt::HttpMethod::Get);

  const rt::Value alone = Ask("q", rt::Value(nullptr), rt::Value::MakeRecord({{"cmd", "get"}}));
  EXPECT_EQ(alone.Size(), 1u);
  EXPECT_EQ(last.method, rt::HttpMethod::Post);
  EXPECT_EQ(last.content_type, "application/json");
  EXPECT_EQ(rt::AsText(last.body), R"({"cmd":"get"})");
  EXPECT_EQ(callbacks, 2);
}

TEST_F(JsQueryTest, AnswersThatAreNotARecordOrListGive700WithTheText) {
  struct Case {
    const char* answer;
    bool list;
  };
  const Case cases[] = {{"null", false},    {"5", false}, {"true", false}, {"\"x\"", false},
                        {"{broken", false}, {"", false},  {"[]", true},    {"[1,2]", true}};
  for (const Case& c : cases) {
    respond = [&](const rt::HttpRequest&, const rt::LocalNetwork::Reply& reply) { reply(Answer(c.answer)); };
    const rt::Value result = Ask("q")[0];
    if (c.list) {
      EXPECT_TRUE(result.IsList()) << c.answer;
      EXPECT_EQ(result.ToJson(), c.answer);
    } else {
      EXPECT_EQ(result["error"].Number(), JsQuery::ERROR_JSON) << c.answer;
      EXPECT_EQ(result["errormsg"].Text(), std::string("JsQuery.AsyncQuery: JSON error:") + c.answer);
      EXPECT_EQ(result.Size(), 2u);
    }
  }
}

TEST_F(JsQueryTest, ColumnPackedRowsAreExpandedIntoRecords) {
  struct Case {
    const char* answer;
    const char* data;
  };
  const Case cases[] = {
      {R"({"fieldnames":["id","name"],"data":[[1,"Ana"],[2,"Bo"]]})",
       R"([{"id":1,"name":"Ana"},{"id":2,"name":"Bo"}])"},
      {R"({"fieldnames":["id","name"],"data":[[1],[2,"Bo",9]]})", R"([{"id":1},{"id":2,"name":"Bo"}])"},
      {R"({"fieldnames":["id"],"data":[]})", "[]"},
      {R"({"data":[[1,2]]})", "[[1,2]]"},
  };
  for (const Case& c : cases) {
    respond = [&](const rt::HttpRequest&, const rt::LocalNetwork::Reply& reply) { reply(Answer(c.answer)); };
    const rt::Value result = Ask("q")[0];
    EXPECT_EQ(result["data"].ToJson(), c.data) << c.answer;
    EXPECT_EQ(result["plain"].Text(), c.answer);
  }
}

TEST_F(JsQueryTest, TransportFailuresGiveTheirCodes) {
  struct Case {
    rt::HttpError error;
    int code;
    const char* message;
  };
  const Case cases[] = {{rt::HttpError::Io, 600, "JsQuery.AsyncQuery: IO error"},
                        {rt::HttpError::TooLarge, 600, "JsQuery.AsyncQuery: IO error"},
                        {rt::HttpError::Security, 900, "JsQuery.AsyncQuery: Security Error"}};
  for (const Case& c : cases) {
    respond = [&](const rt::HttpRequest&, const rt::LocalNetwork::Reply& reply) { reply(Failure(c.error)); };
    const rt::Value result = Ask("client_clans.php?stoc=TOKEN42&rnd=3")[0];
    EXPECT_EQ(result.ToJson(), rt::Value::MakeRecord({{"error", c.code}, {"errormsg", c.message}}).ToJson());
  }
  EXPECT_NE(Debug().find("IOError: client_clans.php"), std::string::npos);
  EXPECT_EQ(Debug().find("stoc="), std::string::npos) << "the trace names the address without its query";
  EXPECT_EQ(Debug().find("TOKEN42"), std::string::npos) << "the login token never reaches the debug output";
}

TEST_F(JsQueryTest, AQueryThatCannotStartCallsBackWith601BeforeLoadReturns) {
  int calls = 0;
  rt::Value got;
  auto callback = [&](rt::Value& list) {
    ++calls;
    got = list[0];
  };
  JsQuery::baseuri = "ftp://web.local/";
  JsQuery::Load(callback, {}, "q");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got["error"].Number(), JsQuery::ERROR_START);
  EXPECT_EQ(got["errormsg"].Text(), "JsQuery.AsyncQuery: load exception.");

  WebHost::Current().http = nullptr;
  JsQuery::Load(callback, {}, "q");
  EXPECT_EQ(calls, 2);
  loop.RunFor(20000);
  EXPECT_EQ(calls, 2) << "no time-out follows a query that never started";
}

TEST_F(JsQueryTest, NoAnswerWithinTenSecondsGives602AndALateAnswerIsNeverSeen) {
  rt::LocalNetwork::Reply held;
  respond = [&](const rt::HttpRequest&, rt::LocalNetwork::Reply reply) { held = std::move(reply); };
  int calls = 0;
  rt::Value got;
  JsQuery::Load(
      [&](rt::Value& list) {
        ++calls;
        got = list[0];
      },
      {}, "q");
  loop.RunFor(JsQuery::TIMEOUT_MS - 1);
  EXPECT_EQ(calls, 0);
  loop.RunFor(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got["error"].Number(), JsQuery::ERROR_TIMEOUT);
  EXPECT_EQ(got["errormsg"].Text(), "JsQuery.AsyncQuery: timeout reached.");
  ASSERT_TRUE(held);
  held(Answer("{}"));
  loop.RunFor(1000);
  EXPECT_EQ(calls, 1);
}

TEST_F(JsQueryTest, AQueryWithoutACallbackIsNotSentAndAnAnswerStopsTheTimer) {
  int asked = 0;
  respond = [&](const rt::HttpRequest&, const rt::LocalNetwork::Reply& reply) {
    ++asked;
    reply(Answer("{}"));
  };
  JsQuery::Load(nullptr, {}, "q");
  loop.RunFor(100);
  EXPECT_EQ(asked, 0);

  Ask("q");
  loop.RunFor(2 * JsQuery::TIMEOUT_MS);
  EXPECT_EQ(callbacks, 1) << "the answered query does not time out as well";
}

}  // namespace
}  // namespace syscode
