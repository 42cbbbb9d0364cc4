/*
 * Runs HttpClient against a loopback server and checks what reaches the callbacks. A request goes
 * out through Send, the loop is turned until the answer callback has stored a response, and the
 * test then inspects it. Covered are plain answers, posted bodies, redirects, progress,
 * cancelling, timeouts, the size cap and requests that fail before or while connecting. The
 * Transfer that Send returns must be kept alive for as long as the answer is wanted.
 */
#include "runtime/net/HttpClient.h"

#include <gtest/gtest.h>

#include <optional>

#include "LoopbackHttpServer.h"
#include "runtime/value/Value.h"

namespace rt {
namespace {

/// Real time runs here: the server is a real loopback server. Every wait is on a condition.
constexpr int64_t WAIT_MS = 10000;

// The members depend on one another in declaration order: the loop uses the clock and the client
// uses the loop. Destruction runs in reverse, so the client goes first.
class HttpClientTest : public ::testing::Test {
 protected:
  /// Sends and waits for the answer.
  HttpResponse Fetch(HttpRequest request) {
    std::optional<HttpResponse> answer;
    // The callback writes to answer by reference. Since t is declared after answer, it is
    // destroyed first, so a request still running after a failed wait is dropped before its target
    // goes away.
    Transfer t = http.Send(std::move(request), [&](const HttpResponse& r) { answer = r; });
    EXPECT_TRUE(loop.RunUntil([&] { return answer.has_value(); }, WAIT_MS));
    // After a failed wait, a default response lets the calling test go on to its own checks.
    return answer.value_or(HttpResponse{});
  }

  LoopbackHttpServer server;  // outlives the client, which closes its kept-alive connections first
  RealClock clock;
  Loop loop{clock};
  HttpClient http{loop};
};

TEST_F(HttpClientTest, GetGivesStatusHeadersAndBody) {
  HttpResponse r = Fetch(HttpRequest::Get(server.Url("/hello")));
  EXPECT_TRUE(r.Answered()) << r.error_text;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.Text(), "hello");
  EXPECT_EQ(r.Header("x-greeting"), "bonjour");
  EXPECT_EQ(r.Header("X-Absent"), "");
  // Once the answer has been delivered, the client no longer counts the request as running.
  EXPECT_EQ(http.Running(), 0u);
}

TEST_F(HttpClientTest, PostsBytesTextAndJsonWithTheirContentTypes) {
  HttpRequest with_header = HttpRequest::PostText(server.Url("/echo"), "abc");
  with_header.headers.emplace_back("X-Extra", "more");
  const Value record = Value::MakeRecord({{"cmd", "get"}, {"n", 2}});
  struct Case {
    HttpRequest request;
    std::string expected;
  };
  // The expected text shows that /echo answers with the content type, the X-Extra header and the
  // body, joined by "|". A request without X-Extra leaves the middle part empty, as in
  // "text/plain||".
  Case cases[] = {
      {HttpRequest::PostBytes(server.Url("/echo"), Bytes{'\x01', 'z'}), "application/octet-stream||\x01z"},
      {HttpRequest::PostText(server.Url("/echo"), "é t"), "text/plain||é t"},
      {HttpRequest::PostJson(server.Url("/echo"), record), R"(application/json||{"cmd":"get","n":2})"},
      {std::move(with_header), "text/plain|more|abc"},
      {HttpRequest::PostText(server.Url("/echo"), ""), "text/plain||"},
  };
  for (Case& c : cases) {
    HttpResponse r = Fetch(std::move(c.request));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.Text(), c.expected);
  }
}

TEST_F(HttpClientTest, ErrorStatusesAreAnswersAndRedirectsAreFollowed) {
  HttpResponse missing = Fetch(HttpRequest::Get(server.Url("/missing")));
  // A 404 still counts as answered: Answered() tells whether the server replied, not whether it
  // was pleased.
  EXPECT_TRUE(missing.Answered());
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.Text(), "not here");
  HttpResponse moved = Fetch(HttpRequest::Get(server.Url("/moved")));
  EXPECT_EQ(moved.status, 200);
  EXPECT_EQ(moved.Text(), "hello");
}

TEST_F(HttpClientTest, ProgressGrowsToTheWholeSize) {
  std::vector<std::pair<uint64_t, uint64_t>> reports;
  std::optional<HttpResponse> answer;
  Transfer t = http.Send(
      HttpRequest::Get(server.Url("/big")), [&](const HttpResponse& r) { answer = r; },
      [&](uint64_t loaded, uint64_t total) { reports.emplace_back(loaded, total); });
  ASSERT_TRUE(loop.RunUntil([&] { return answer.has_value(); }, WAIT_MS));
  EXPECT_EQ(answer->body.size(), LoopbackHttpServer::BIG_SIZE);
  ASSERT_FALSE(reports.empty());
  // Reports must strictly grow, so the same amount reported twice fails here.
  for (size_t i = 1; i < reports.size(); ++i) EXPECT_GT(reports[i].first, reports[i - 1].first);
  EXPECT_EQ(reports.back(),
            std::make_pair(uint64_t{LoopbackHttpServer::BIG_SIZE}, uint64_t{LoopbackHttpServer::BIG_SIZE}));
  EXPECT_FALSE(t.Active());
}

TEST_F(HttpClientTest, CancelledOrDroppedRequestsNeverCallBack) {
  int calls = 0;
  // One request is ended by Cancel and the other by destroying its Transfer; both ways must
  // silence the callback.
  Transfer cancelled = http.Send(HttpRequest::Get(server.Url("/wait")), [&](const HttpResponse&) { ++calls; });
  std::optional<Transfer> dropped =
      http.Send(HttpRequest::Get(server.Url("/wait")), [&](const HttpResponse&) { ++calls; });
  // Both requests must have arrived at the server first, so that requests under way are being
  // cancelled and not ones still unsent.
  ASSERT_TRUE(loop.RunUntil([&] { return server.waiting == 2; }, WAIT_MS));
  EXPECT_TRUE(cancelled.Active());
  cancelled.Cancel();
  dropped.reset();
  EXPECT_FALSE(cancelled.Active());
  EXPECT_EQ(http.Running(), 0u);
  // Lets the held requests finish on the server, so that a late answer would have its chance to
  // arrive.
  server.Release();
  // A later request's answer shows that the loop has turned past the released ones.
  EXPECT_EQ(Fetch(HttpRequest::Get(server.Url("/hello"))).Text(), "hello");
  EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, SlowAnswerTimesOut) {
  HttpRequest request = HttpRequest::Get(server.Url("/wait"));
  // Far below WAIT_MS, so the request's own timeout ends the wait and not the one in Fetch.
  request.timeout_ms = 200;
  HttpResponse r = Fetch(std::move(request));
  EXPECT_EQ(r.error, HttpError::Timeout);
  EXPECT_TRUE(r.body.empty());
  EXPECT_EQ(http.Running(), 0u);
}

TEST_F(HttpClientTest, AnswerPastTheCapIsRefused) {
  HttpRequest request = HttpRequest::Get(server.Url("/big"));
  // One byte less than the body, so the answer just misses fitting. The part already received must
  // not be handed over.
  request.max_response_bytes = LoopbackHttpServer::BIG_SIZE - 1;
  HttpResponse r = Fetch(std::move(request));
  EXPECT_EQ(r.error, HttpError::TooLarge);
  EXPECT_TRUE(r.body.empty());
}

TEST_F(HttpClientTest, OnlyWebAddressesAndCleanHeadersStart) {
  HttpRequest injected = HttpRequest::Get(server.Url("/hello"));
  // The line break inside the value would turn one header into two on the wire.
  injected.headers.emplace_back("X-A", "1\r\nX-B: 2");
  HttpRequest requests[] = {HttpRequest::Get("file:///etc/passwd"), HttpRequest::Get("ftp://127.0.0.1/"),
                            HttpRequest::Get("/relative"), std::move(injected)};
  for (HttpRequest& request : requests) {
    std::optional<HttpResponse> answer;
    Transfer t = http.Send(std::move(request), [&](const HttpResponse& r) { answer = r; });
    // These requests fail inside Send, so the callback runs before t is initialized and must not
    // use it.
    ASSERT_TRUE(answer.has_value());  // before Send returned
    EXPECT_EQ(answer->error, HttpError::Start);
    EXPECT_FALSE(t.Active());
  }
  EXPECT_EQ(http.Running(), 0u);
}

TEST_F(HttpClientTest, ClosedPortIsAnInputOutputError) {
  int port = 0;
  {
    // The inner scope ends the server but keeps its port number, which then has no listener.
    LoopbackHttpServer gone;
    port = gone.Port();
  }
  HttpResponse r = Fetch(HttpRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/"));
  EXPECT_EQ(r.error, HttpError::Io);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error_text.empty());
}

}  // namespace
}  // namespace rt
