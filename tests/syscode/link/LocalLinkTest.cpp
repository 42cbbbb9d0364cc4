// The link against a game server of the local network: the same channels and sockets, with
// no real socket and on the virtual clock, as headless runs of the game use them.
#include <gtest/gtest.h>

#include "FakeSession.h"
#include "TestGameCodec.h"
#include "TestServerKey.h"
#include "runtime/net/LocalNetwork.h"
#include "syscode/link/FrameReader.h"

namespace syscode {
namespace {

constexpr const char* HOST = "game.local";
constexpr uint16_t SOCKET_PORT = 8081;
constexpr const char* HTTP_PREFIX = "http://game.local:8080/";
constexpr int64_t LONG_POLL_MS = 30000;

/// Answers at once, except a listen, which it holds until the test lets it go.
class LocalGameServer {
 public:
  explicit LocalGameServer(rt::LocalNetwork& network) : codec(TEST_DEFAULT_KEY) {
    network.ServeHttp(HTTP_PREFIX, [this](const rt::HttpRequest& request, const rt::LocalNetwork::Reply& reply) {
      // The first byte of the header word is the flags, which pick the key; the cipher text starts
      // after the 4 header bytes.
      const std::string text = codec.Open(request.body[0], rt::Bytes(request.body.begin() + 4, request.body.end()));
      // Keeps the text up to the first blank, which is the header tag of the channel: a request on
      // C is noted as "HTTP <C", whatever it asks for.
      seen.push_back("HTTP " + text.substr(0, text.find(' ')));
      rt::HttpResponse answer;
      answer.status = 200;
      answer.body = codec.Seal(codec.Answer(text));
      if (text.find("<LISTEN") == std::string::npos) return reply(answer);
      // Copies the reply function and the finished answer, so both outlive this call. A second
      // listen would replace the one held.
      held = [reply, answer] { reply(answer); };
    });
    network.ServeTcp(HOST, SOCKET_PORT, [this](const rt::LocalNetwork::Link& link) {
      // Each connection gets a reader of its own, kept alive by the callback, so partial frames of
      // two sockets cannot mix.
      auto reader = std::make_shared<FrameReader>();
      rt::LocalNetwork::Peer peer;
      peer.received = [this, link, reader](rt::ByteView bytes) {
        reader->Append(bytes);
        while (std::optional<ReceivedFrame> frame = reader->Next()) {
          const std::string text = codec.Open(frame->flags, frame->body);
          seen.push_back("TCP " + text.substr(0, text.find(' ')));
          link.send(codec.Seal(codec.Answer(text)));
        }
      };
      return peer;
    });
  }

  TestGameCodec codec;
  std::vector<std::string> seen;
  std::function<void()> held;
};

class LocalLinkTest : public CommCryptFixture {
 protected:
  void SetUp() override {
    CommCryptFixture::SetUp();
    session.uri = std::string(HTTP_PREFIX) + "game";
    session.address = HOST;
    session.port = SOCKET_PORT;
    session.channels = {{"C", &c}, {"L", &l}, {"H", &h}};
  }
  // The limit is in milliseconds of the virtual clock, twice the long poll, so a wait that fails
  // costs little real time.
  bool Wait(const std::function<bool()>& done) { return loop.RunUntil(done, 60000); }

  rt::VirtualClock clock;
  // The order of these members matters: the later ones hold references to the earlier ones and are
  // destroyed before them.
  rt::Loop loop{clock};
  rt::LocalNetwork network;
  LocalGameServer server{network};
  rt::HttpClient http{loop};
  FakeSession session;
  BinarySocket game{"G", session, loop};
  BinarySocket heart{"H", session, loop};
  // C and L share the game socket, while H has the heart socket to itself, so each socket must
  // identify itself separately.
  CommChannel c{"C", game, session, http, loop};
  CommChannel l{"L", game, session, http, loop};
  CommChannel h{"H", heart, session, http, loop};
};

TEST_F(LocalLinkTest, LogsInHoldsALongPollAndMovesToTheSocketsOnTheVirtualClock) {
  session.state = LinkSession::STATE_LOGIN_SENT;
  ASSERT_TRUE(c.SendRequest(R"(<LOGIN UID="5"  KV="3" />)"));
  ASSERT_TRUE(Wait([&] { return c.Ready(); }));
  EXPECT_EQ(game.GetState(), BinarySocket::State::Connected) << "the login itself never goes by socket";

  session.state = LinkSession::STATE_LOGGED_IN;
  // Both sides get the same connection id, since the server writes its own into the `CID` of the
  // answers.
  session.connid = server.codec.connection_id = "V1";
  ASSERT_TRUE(l.SendRequest(R"(<LISTEN READY="1" />)"));
  // The socket becomes usable while the listen is still held over HTTP, so the identification does
  // not depend on that answer.
  ASSERT_TRUE(Wait([&] { return game.GetState() == BinarySocket::State::Working; }));
  const int64_t sent = clock.NowMs();
  // Lets the whole long poll pass on the virtual clock before the answer is released.
  loop.RunFor(LONG_POLL_MS);
  EXPECT_FALSE(l.Ready()) << "the server holds the listen";
  ASSERT_TRUE(server.held);
  server.held();
  ASSERT_TRUE(Wait([&] { return l.Ready(); }));
  EXPECT_GE(clock.NowMs() - sent, LONG_POLL_MS);

  ASSERT_TRUE(h.SendRequest(""));
  ASSERT_TRUE(c.SendRequest("<READY  />"));
  ASSERT_TRUE(Wait([&] { return session.answers.size() == 4; }));
  // The second answer on C comes by TCP because the game socket is working by then; H still goes
  // by HTTP, as its own socket has not identified itself.
  EXPECT_EQ(session.answers, (std::vector<std::string>{"C:C/HTTP", "L:L/HTTP", "H:H/HTTP", "C:G/TCP"}));
  // The order shows what each step set off: the first IDENTIFY goes out before the listen arrives,
  // and the last one, after C's request by socket, belongs to the heart socket.
  EXPECT_EQ(server.seen,
            (std::vector<std::string>{"HTTP <C", "TCP <IDENTIFY", "HTTP <L", "HTTP <H", "TCP <C", "TCP <IDENTIFY"}));
}

}  // namespace
}  // namespace syscode
