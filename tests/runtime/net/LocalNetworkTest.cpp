/*
 * Serves HTTP requests and TCP connections from handlers inside the process, on a virtual clock.
 * The fixture serves one HTTP address: a plain request is answered within the handler, while one
 * ending in "/later" leaves its reply in `held` for the test to call. Answers, bytes and closes
 * reach the client during later turns of the loop, so the tests start something, run the loop
 * until it shows, and then compare.
 */
#include "runtime/net/LocalNetwork.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "runtime/net/HttpClient.h"
#include "runtime/net/TcpSocket.h"

namespace rt {
namespace {

/// Local peers need no real time: everything here runs on the virtual clock.
class LocalNetworkTest : public ::testing::Test {
 protected:
  static constexpr const char* SERVER = "http://game.local:8080/";

  void SetUp() override {
    network.ServeHttp(SERVER, [this](const HttpRequest& request, LocalNetwork::Reply reply) {
      ++asked;
      if (request.url.ends_with("/later")) {
        held = std::move(reply);  // a long poll: answered when the test says
        return;
      }
      HttpResponse answer;
      answer.status = 200;
      // What follows SERVER in the address is appended, so "frame" posted to "game?CH=C" comes
      // back as "frame@game?CH=C", which shows that body and query both arrived.
      answer.body = ToBytes(AsText(request.body) + "@" + request.url.substr(std::string(SERVER).size()));
      reply(answer);
    });
  }

  HttpResponse Fetch(HttpRequest request) {
    std::optional<HttpResponse> answer;
    Transfer t = http.Send(std::move(request), [&](const HttpResponse& r) { answer = r; });
    EXPECT_FALSE(answer) << "a local answer comes from a later turn";
    EXPECT_TRUE(loop.RunUntil([&] { return answer.has_value(); }, 60000));
    // After a failed wait the caller gets a default response rather than reading an empty
    // optional.
    return answer.value_or(HttpResponse{});
  }

  VirtualClock clock;
  Loop loop{clock};
  LocalNetwork network;
  HttpClient http{loop};
  int asked = 0;
  // Only the latest reply is kept; each "/later" request overwrites the one before.
  LocalNetwork::Reply held;
};

TEST_F(LocalNetworkTest, ServedAddressesAreAnsweredWithoutTheNetwork) {
  HttpResponse r = Fetch(HttpRequest::PostText(std::string(SERVER) + "game?CH=C", "frame"));
  EXPECT_TRUE(r.Answered());
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.Text(), "frame@game?CH=C");
  // An address it does not serve still goes to the network.
  Transfer elsewhere = http.Send(HttpRequest::Get("http://127.0.0.1:1/"), [](const HttpResponse&) {});
  // The request to the unserved address is the one still running, and `asked` staying at 1 shows
  // that the handler never saw it.
  EXPECT_EQ(http.Running(), 1u);
  elsewhere.Cancel();
  EXPECT_EQ(asked, 1);
}

TEST_F(LocalNetworkTest, HeldAnswersMayComeLateOrBeCutByTimeOutAndCancel) {
  std::optional<HttpResponse> answer;
  Transfer t = http.Send(HttpRequest::Get(std::string(SERVER) + "later"), [&](const HttpResponse& r) { answer = r; });
  loop.RunFor(30000);
  ASSERT_TRUE(held);
  EXPECT_FALSE(answer);
  HttpResponse late;
  late.status = 200;
  late.body = ToBytes("news");
  held(late);
  ASSERT_TRUE(loop.RunUntil([&] { return answer.has_value(); }, 1000));
  EXPECT_EQ(answer->Text(), "news");

  HttpRequest timed = HttpRequest::Get(std::string(SERVER) + "later");
  timed.timeout_ms = 10000;
  const int64_t start = clock.NowMs();
  EXPECT_EQ(Fetch(std::move(timed)).error, HttpError::Timeout);
  // Virtual time can be compared exactly. The 10000 ms also lie below Fetch's limit of 60000, so
  // the request's own time-out ends the wait.
  EXPECT_EQ(clock.NowMs() - start, 10000);
  held(late);  // too late: nobody hears it

  int calls = 0;
  Transfer cancelled =
      http.Send(HttpRequest::Get(std::string(SERVER) + "later"), [&](const HttpResponse&) { ++calls; });
  // Gives the handler time to store this request's reply, so that the call after Cancel uses it
  // and not the timed-out one.
  loop.RunFor(100);
  cancelled.Cancel();
  held(late);
  loop.RunFor(100);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(http.Running(), 0u);
}

TEST_F(LocalNetworkTest, LocalConnectionsCarryBytesBothWaysAndCloseEitherSide) {
  LocalNetwork::Link link;
  Bytes heard;
  int server_closes = 0;
  network.ServeTcp("game.local", 443, [&](LocalNetwork::Link l) {
    // The link moves to the test's scope because the echo and the test use it after this handler
    // returns; the second connection replaces it.
    link = std::move(l);
    LocalNetwork::Peer peer;
    peer.received = [&](ByteView bytes) {
      heard.insert(heard.end(), bytes.begin(), bytes.end());
      link.send(bytes);  // echo
    };
    peer.closed = [&] { ++server_closes; };
    return peer;
  });
  TcpSocket socket(loop);
  int client_closes = 0, failures = 0;
  ScopedConnection on_close = socket.closed.Add([&] { ++client_closes; });
  ScopedConnection on_fail = socket.failed.Add([&](const std::string&) { ++failures; });
  ASSERT_TRUE(socket.Connect("game.local", 443));
  ASSERT_TRUE(loop.RunUntil([&] { return socket.State() == SocketState::Open; }, 1000));
  ASSERT_TRUE(socket.WriteU32(0x1234));
  ASSERT_TRUE(loop.RunUntil([&] { return socket.Available() == 4; }, 1000));
  EXPECT_EQ(socket.ReadU32(), 0x1234u);
  EXPECT_EQ(heard, (Bytes{0x34, 0x12, 0, 0}));

  link.close();
  ASSERT_TRUE(loop.RunUntil([&] { return client_closes == 1; }, 1000));
  EXPECT_EQ(socket.State(), SocketState::Closed);
  // The side that closes gets no `closed` of its own: here only the client is told, and after
  // socket.Close() only the server.
  EXPECT_EQ(server_closes, 0);

  ASSERT_TRUE(socket.Connect("game.local", 443));
  ASSERT_TRUE(loop.RunUntil([&] { return socket.State() == SocketState::Open; }, 1000));
  socket.Close();
  ASSERT_TRUE(loop.RunUntil([&] { return server_closes == 1; }, 1000));
  // Bytes sent to a client that has closed are dropped, neither readable nor reported as a
  // failure.
  link.send(ToBytes("after the close"));
  loop.RunFor(100);
  EXPECT_EQ(socket.Available(), 0u);
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace rt
