/*
 * Runs a TCP socket against real loopback peers, with both ends driven by the same loop and no
 * second thread. The listener registers as a source of the loop, so the turns made while a test
 * waits also carry its accepts, echoes and closes. A test creates the listener, calls
 * StartAccepting if connections are to be taken, connects to its port and waits on a condition,
 * with WAIT_MS as the limit. Signals are counted or recorded, so that a missing, repeated or
 * unwanted one shows.
 */
#include "runtime/net/TcpSocket.h"

#include <gtest/gtest.h>

#include <asio.hpp>
#include <list>

namespace rt {
namespace {

/// Real time runs here: the peers are real loopback sockets. Every wait is on a condition.
constexpr int64_t WAIT_MS = 10000;

/// A loopback listener served from the loop's turn, so that the test needs no thread. Each
/// accepted connection echoes what it receives, or, in `greet_and_close` mode, sends a greeting
/// and closes.
class LoopbackListener : public LoopSource {
 public:
  explicit LoopbackListener(Loop& loop, int backlog = asio::socket_base::max_listen_connections)
      : loop_(loop), acceptor_(io_) {
    // Port 0 lets the system pick a free port, which Port() then reads back.
    asio::ip::tcp::endpoint endpoint(asio::ip::address_v4::loopback(), 0);
    acceptor_.open(endpoint.protocol());
    acceptor_.bind(endpoint);
    acceptor_.listen(backlog);
    loop_.AddSource(this);
  }
  // The loop was given a plain pointer to this source, so it is withdrawn before the members go.
  // The loop must outlive the listener.
  ~LoopbackListener() override { loop_.RemoveSource(this); }

  uint16_t Port() const { return acceptor_.local_endpoint().port(); }
  // Takes one connection and then arms itself again, until an error ends the chain. If it is not
  // called, connections stay in the system's queue.
  void StartAccepting() {
    acceptor_.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket peer) {
      if (error) return;
      peers_.emplace_back(std::move(peer));
      ++accepted;
      Serve(peers_.back());
      StartAccepting();
    });
  }
  void Poll() override {
    io_.poll();
    // When poll() runs out of work the context counts as stopped, and without a restart later
    // polls would run no handler.
    io_.restart();
  }
  // Nothing wakes the loop when a peer has data, so its sleep is kept to 1 ms between polls.
  int64_t MaxSleepMs() const override { return 1; }

  bool greet_and_close = false;
  int accepted = 0;

 private:
  // Arms a single read, whose handler echoes the bytes and calls Serve again, until an error or
  // the end of the stream. The mode is read on entry, so `greet_and_close` must be set before a
  // connection is accepted.
  void Serve(asio::ip::tcp::socket& peer) {
    if (greet_and_close) {
      asio::write(peer, asio::buffer(std::string("bye")));
      // Shuts the sending side only: the client reads "bye" and then the end of the stream, while
      // this socket stays open in `peers_`.
      peer.shutdown(asio::ip::tcp::socket::shutdown_send);
      return;
    }
    // The handler shares ownership of the buffer, which has to outlive this call until the read
    // completes.
    auto buffer = std::make_shared<std::array<char, 4096>>();
    peer.async_read_some(asio::buffer(*buffer), [this, &peer, buffer](const asio::error_code& error, size_t size) {
      if (error) return;
      asio::write(peer, asio::buffer(buffer->data(), size));
      Serve(peer);
    });
  }

  Loop& loop_;
  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_;
  // A list keeps its elements in place, so the reference that a read handler holds to its peer
  // stays valid as more are added.
  std::list<asio::ip::tcp::socket> peers_;
};

class TcpSocketTest : public ::testing::Test {
 protected:
  RealClock clock;
  Loop loop{clock};
};

TEST_F(TcpSocketTest, EchoesBytesAndLittleEndianNumbers) {
  LoopbackListener listener(loop);
  listener.StartAccepting();
  TcpSocket socket(loop);
  int connects = 0;
  ScopedConnection on_connect = socket.connected.Add([&] { ++connects; });
  EXPECT_FALSE(socket.Write(ToBytes("early")));  // not open yet
  ASSERT_TRUE(socket.Connect("127.0.0.1", listener.Port()));
  EXPECT_FALSE(socket.Connect("127.0.0.1", listener.Port()));  // already connecting
  ASSERT_TRUE(loop.RunUntil([&] { return socket.State() == SocketState::Open; }, WAIT_MS));
  EXPECT_EQ(connects, 1);

  ASSERT_TRUE(socket.Write(ToBytes("hello")));
  ASSERT_TRUE(socket.WriteU32(0x2000 | 1));
  ASSERT_TRUE(socket.WriteU16(0xBEEF));
  // Five bytes of text, four of the first number and two of the second make 11.
  ASSERT_TRUE(loop.RunUntil([&] { return socket.Available() >= 11; }, WAIT_MS));
  EXPECT_EQ(AsText(socket.Read(5)), "hello");
  EXPECT_EQ(socket.Peek()[0], 0x01);  // low byte first
  EXPECT_EQ(socket.ReadU32(), 0x2001u);
  EXPECT_EQ(socket.ReadU16(), 0xBEEF);
  // With too few bytes left, a read gives nullopt rather than part of a number.
  EXPECT_EQ(socket.ReadU32(), std::nullopt);
  EXPECT_EQ(socket.Unsent(), 0u);
}

TEST_F(TcpSocketTest, LargeWritesArriveWhole) {
  LoopbackListener listener(loop);
  listener.StartAccepting();
  TcpSocket socket(loop);
  ASSERT_TRUE(socket.Connect("localhost", listener.Port()));
  ASSERT_TRUE(loop.RunUntil([&] { return socket.State() == SocketState::Open; }, WAIT_MS));
  Bytes big(3 * 1024 * 1024);
  // Neighbouring bytes differ (0, 31, 62, up to 248, then 23 after the wrap at 256), so a lost or
  // swapped byte shows in the comparison.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 31);
  ASSERT_TRUE(socket.Write(big));
  Bytes back;
  ASSERT_TRUE(loop.RunUntil(
      [&] {
        // Taking what has come on each turn empties the socket's buffer while the rest is still on
        // its way.
        Bytes part = socket.Read();
        back.insert(back.end(), part.begin(), part.end());
        return back.size() >= big.size();
      },
      WAIT_MS));
  EXPECT_EQ(back, big);
}

TEST_F(TcpSocketTest, ConnectingToAClosedPortFails) {
  uint16_t port = 0;
  {
    // This listener lives just long enough to learn a free port; once it is destroyed, nothing
    // listens there.
    LoopbackListener gone(loop);
    port = gone.Port();
  }
  TcpSocket socket(loop);
  std::string why;
  ScopedConnection on_fail = socket.failed.Add([&](const std::string& text) { why = text; });
  ASSERT_TRUE(socket.Connect("127.0.0.1", port));
  ASSERT_TRUE(loop.RunUntil([&] { return !why.empty(); }, WAIT_MS));
  EXPECT_NE(why.find("cannot connect"), std::string::npos) << why;
  EXPECT_EQ(socket.State(), SocketState::Closed);
  // A closed socket may connect again.
  EXPECT_TRUE(socket.Connect("127.0.0.1", port));
}

TEST_F(TcpSocketTest, ConnectThatIsNeverAnsweredTimesOut) {
  // A listener that never accepts, with its queue filled, leaves further handshakes unanswered.
  LoopbackListener listener(loop, 0);
  asio::io_context io;
  // The fillers stay in scope to the end of the test, so that the places they take in the queue
  // remain taken.
  std::list<asio::ip::tcp::socket> fillers;
  for (int i = 0; i < 4; ++i) {
    fillers.emplace_back(io).async_connect({asio::ip::address_v4::loopback(), listener.Port()},
                                           [](const asio::error_code&) {});
  }
  // Runs the fillers' connects for at most 200 ms, since some of them may never complete.
  io.run_for(std::chrono::milliseconds(200));
  TcpSocket socket(loop);
  // Far below WAIT_MS, so the socket's own time-out ends the wait.
  socket.SetConnectTimeout(300);
  std::string why;
  ScopedConnection on_fail = socket.failed.Add([&](const std::string& text) { why = text; });
  ASSERT_TRUE(socket.Connect("127.0.0.1", listener.Port()));
  ASSERT_TRUE(loop.RunUntil([&] { return !why.empty(); }, WAIT_MS));
  EXPECT_EQ(why, "connecting timed out");
  EXPECT_EQ(socket.State(), SocketState::Closed);
}

TEST_F(TcpSocketTest, PeerCloseLeavesItsLastBytesReadable) {
  LoopbackListener listener(loop);
  listener.greet_and_close = true;
  listener.StartAccepting();
  TcpSocket socket(loop);
  int closes = 0;
  ScopedConnection on_close = socket.closed.Add([&] { ++closes; });
  ASSERT_TRUE(socket.Connect("127.0.0.1", listener.Port()));
  ASSERT_TRUE(loop.RunUntil([&] { return closes > 0; }, WAIT_MS));
  EXPECT_EQ(socket.State(), SocketState::Closed);
  // The state is already Closed, yet bytes received before the peer's end stay readable.
  EXPECT_EQ(AsText(socket.Read()), "bye");
  EXPECT_FALSE(socket.Write(ToBytes("late")));
  // The condition never holds, so this simply turns the loop for 50 ms, in which a second `closed`
  // would be counted.
  loop.RunUntil([] { return false; }, 50);
  EXPECT_EQ(closes, 1);
}

TEST_F(TcpSocketTest, OwnCloseSendsNoEventAndAListenerMayDestroyTheSocket) {
  LoopbackListener listener(loop);
  listener.StartAccepting();
  auto socket = std::make_unique<TcpSocket>(loop);
  int events = 0;
  ScopedConnection a = socket->closed.Add([&] { ++events; });
  ScopedConnection b = socket->failed.Add([&](const std::string&) { ++events; });
  // Destroys the socket from inside its own signal, so nothing may touch the socket once this
  // listener returns. The three connections outlast it too.
  ScopedConnection c = socket->received.Add([&] { socket.reset(); });
  ASSERT_TRUE(socket->Connect("127.0.0.1", listener.Port()));
  ASSERT_TRUE(loop.RunUntil([&] { return socket->State() == SocketState::Open; }, WAIT_MS));
  socket->Close();
  EXPECT_EQ(socket->State(), SocketState::Closed);
  ASSERT_TRUE(socket->Connect("127.0.0.1", listener.Port()));
  ASSERT_TRUE(loop.RunUntil([&] { return socket->State() == SocketState::Open; }, WAIT_MS));
  ASSERT_TRUE(socket->Write(ToBytes("ping")));
  ASSERT_TRUE(loop.RunUntil([&] { return socket == nullptr; }, WAIT_MS));
  loop.RunUntil([] { return false; }, 50);
  EXPECT_EQ(events, 0);
  // One accept for the connect before Close() and one for the connect after it.
  EXPECT_EQ(listener.accepted, 2);
}

TEST_F(TcpSocketTest, SocketDestroyedWhileConnectingLeavesNothingBehind) {
  std::vector<std::string> errors;
  loop.SetErrorHandler([&](const std::string& e) { errors.push_back(e); });
  LoopbackListener listener(loop);
  listener.StartAccepting();
  // A literal address and a name that has to be resolved, so that the socket is destroyed early in
  // both kinds of connect.
  for (const char* host : {"127.0.0.1", "localhost"}) {
    auto socket = std::make_unique<TcpSocket>(loop);
    // A timer left behind would fire after 10 ms, well within the 100 ms that the loop runs below.
    socket->SetConnectTimeout(10);
    ASSERT_TRUE(socket->Connect(host, listener.Port()));
    socket.reset();
  }
  // The sanitizers watch that no handler or time-out reaches a freed socket.
  loop.RunUntil([] { return false; }, 100);
  EXPECT_TRUE(errors.empty());
  TcpSocket fresh(loop);
  ASSERT_TRUE(fresh.Connect("127.0.0.1", listener.Port()));
  EXPECT_TRUE(loop.RunUntil([&] { return fresh.State() == SocketState::Open; }, WAIT_MS));
}

}  // namespace
}  // namespace rt
