/*
 * Runs BinarySocket against a loopback server and checks connecting, identification, delivery,
 * closing and reconnecting. A request starts at a CommChannel, which sends it by the shared game
 * socket or by HTTP; the reply reaches FakeSession, which records it and hands it to the channel
 * it names. Most tests begin with Identified(), so one HTTP answer is already counted when their
 * own steps start. After that they switch on one server behaviour, send a request and wait for a
 * state or a count.
 */
#include "syscode/link/BinarySocket.h"

#include <gtest/gtest.h>

#include "FakeSession.h"
#include "LoopbackGameServer.h"
#include "TestServerKey.h"

namespace syscode {
namespace {

/// Real time runs here: the peer is a real loopback server. Every wait is on a condition.
constexpr int64_t WAIT_MS = 10000;
using State = BinarySocket::State;

class BinarySocketTest : public CommCryptFixture {
 protected:
  void SetUp() override {
    CommCryptFixture::SetUp();
    session.uri = server.HttpUri();
    session.port = server.SocketPort();
    // FakeSession looks up the channel for each frame in this map; a channel left out would have
    // its frames recorded in received but would get no answer and stay busy.
    session.channels = {{"C", &c}, {"L", &l}, {"H", &h}};
    session.commlog = CommLogLevel::Events;
  }
  bool Wait(const std::function<bool()>& done) { return loop.RunUntil(done, WAIT_MS); }
  // Puts the same id on both sides without any login message: the session's copy goes into headers
  // and the identification, the codec's is the server's.
  void LogIn(const std::string& cid) {
    session.state = LinkSession::STATE_LOGGED_IN;
    session.connid = cid;
    server.codec.connection_id = cid;
  }
  /// Logs in and waits until the game socket is identified; its first request went by HTTP.
  void Identified() {
    LogIn("S1");
    // A failed ASSERT here leaves just this helper, so after a timeout the calling test still runs
    // on, with the failure recorded.
    ASSERT_TRUE(c.SendRequest("<FIRST  />"));
    // Both conditions matter. Working alone could come before the HTTP answer to FIRST, and C
    // would then refuse the test's next request; Ready also means answers[0] is filled, so tests
    // look at answers[1].
    ASSERT_TRUE(Wait([&] { return game.GetState() == State::Working && c.Ready(); }));
  }
  // Identifications count as TCP requests here, so a connection that has carried no game request
  // already adds one.
  std::vector<SeenRequest> SeenBy(const std::string& transport) const {
    std::vector<SeenRequest> out;
    for (const SeenRequest& r : server.Seen()) {
      if (r.transport == transport) out.push_back(r);
    }
    return out;
  }

  // Members are built in this order and destroyed in reverse. Those below take references to the
  // ones above, so the loop must stay ahead of its users, and the session and sockets ahead of the
  // channels.
  rt::RealClock clock;
  rt::Loop loop{clock};
  LoopbackGameServer server{loop, TEST_DEFAULT_KEY};
  rt::HttpClient http{loop};
  FakeSession session;
  BinarySocket game{"G", session, loop};
  BinarySocket heart{"H", session, loop};
  CommChannel c{"C", game, session, http, loop};
  CommChannel l{"L", game, session, http, loop};
  CommChannel h{"H", heart, session, http, loop};
};

TEST_F(BinarySocketTest, IdentifiesOnceLoggedInThenCarriesTheRequestsAlone) {
  Identified();
  const std::vector<SeenRequest> tcp = SeenBy("TCP");
  ASSERT_EQ(tcp.size(), 1u);
  // CC is the session's cc, 42 by default in FakeSession.
  EXPECT_EQ(tcp[0].text, R"(<IDENTIFY CID="S1" CC="42" />)");
  EXPECT_EQ(tcp[0].flags, 0);
  EXPECT_EQ(SeenBy("HTTP").size(), 1u) << "the first request went by HTTP while the socket connected";
  EXPECT_TRUE(session.TraceHolds("BinarySocket(G), successfully identified"));

  ASSERT_TRUE(c.SendRequest("<SECOND  />"));
  ASSERT_TRUE(l.SendRequest(R"(<LISTEN READY="1" />)"));
  // Three answers: FIRST by HTTP from the setup, then SECOND and LISTEN by the socket.
  ASSERT_TRUE(Wait([&] { return session.answers.size() == 3; }));
  // An entry reads channel, then the type and transport passed to DataReceived. A socket passes
  // its own name, giving C:G/TCP, where HTTP passes the channel's, giving C:C/HTTP.
  EXPECT_EQ(session.answers[1], "C:G/TCP");
  EXPECT_EQ(session.answers[2], "L:G/TCP");
  EXPECT_EQ(SeenBy("HTTP").size(), 1u);
  // C and L share the game socket, so one connection serves both.
  EXPECT_EQ(server.accepted, 1);
  EXPECT_EQ(heart.GetState(), State::Closed) << "the heartbeat socket connects at its own first send";
}

TEST_F(BinarySocketTest, AKilledSocketFallsBackToHttpAndConnectsAgain) {
  Identified();
  server.KillSockets();
  ASSERT_TRUE(Wait([&] { return game.GetState() == State::Closed; }));
  // Sent while the socket is Closed, hence HTTP. The test itself makes no call to Update, yet a
  // second connection follows.
  ASSERT_TRUE(c.SendRequest("<AFTER  />"));
  ASSERT_TRUE(Wait([&] { return session.answers.size() == 2; }));
  EXPECT_EQ(session.answers[1], "C:C/HTTP");
  ASSERT_TRUE(Wait([&] { return game.GetState() == State::Working; })) << "identified on the new connection";
  EXPECT_EQ(server.accepted, 2);
  // The first connection was identified before it was killed, so its closing must not be reported
  // as an early one.
  EXPECT_FALSE(session.TraceHolds("BEFORE IDENTIFY"));
}

TEST_F(BinarySocketTest, ASuspectSocketSendsBothWaysAndItsFirstFrameRestoresIt) {
  Identified();
  game.MarkSuspect();
  EXPECT_EQ(game.GetState(), State::Suspect);
  server.duplicate_tcp = true;  // two answers in one read: the second is ignored
  ASSERT_TRUE(c.SendRequest("<BOTH  />"));
  // Four frames: the answer to FIRST, then for BOTH one by HTTP and two by TCP. Identification
  // replies are not counted, since the socket keeps them to itself.
  ASSERT_TRUE(Wait([&] { return session.received.size() >= 4; }));
  // Extra loop time lets a surplus answer show up before the exact counts are checked.
  loop.RunFor(50);
  EXPECT_EQ(game.GetState(), State::Working);
  EXPECT_EQ(SeenBy("HTTP").size(), 2u);
  EXPECT_EQ(session.answers.size(), 2u);
  // The number rises once per accepted answer, not per frame: 0 to 1 for FIRST, 1 to 2 for BOTH,
  // though BOTH was answered three times.
  EXPECT_EQ(c.MsgNum(), 2);
}

TEST_F(BinarySocketTest, AnAnswerSentJustBeforeTheServerClosesIsDelivered) {
  Identified();
  server.close_after_answer = true;
  ASSERT_TRUE(c.SendRequest("<LAST  />"));
  // Waits for the close and not for the answer, so the check below proves that the frame was
  // delivered by the time the state became Closed.
  ASSERT_TRUE(Wait([&] { return game.GetState() == State::Closed; }));
  ASSERT_EQ(session.answers.size(), 2u);
  EXPECT_EQ(session.answers[1], "C:G/TCP");
}

TEST_F(BinarySocketTest, AReconnectMadeWhileHandlingTheLastFrameSurvivesTheClose) {
  Identified();
  server.close_after_answer = true;
  session.on_data = [&] {
    session.on_data = nullptr;
    game.Reset();  // the session stops and logs in again at once
    game.Update();
  };
  ASSERT_TRUE(c.SendRequest("<LAST  />"));
  ASSERT_TRUE(Wait([&] { return game.GetState() == State::Working; })) << "identified on the new connection";
  EXPECT_EQ(server.accepted, 2);
  // Gives a late end of the old connection time to arrive; it must not close the new one.
  loop.RunFor(50);
  EXPECT_EQ(game.GetState(), State::Working);
}

TEST_F(BinarySocketTest, AnAnswerSplitAcrossReadsIsDeliveredOnceWhole) {
  Identified();
  server.split_tcp = true;
  ASSERT_TRUE(c.SendRequest("<SPLIT  />"));
  // Half the delay is long enough for the first part to arrive and too short for the second.
  loop.RunFor(LoopbackGameServer::SPLIT_DELAY_MS / 2);
  EXPECT_EQ(session.answers.size(), 1u) << "half a frame is not delivered";
  ASSERT_TRUE(Wait([&] { return session.answers.size() == 2; }));
  EXPECT_EQ(session.answers[1], "C:G/TCP");
  EXPECT_EQ(session.received.size(), 2u);
}

TEST_F(BinarySocketTest, ARefusedIdentificationRetriesAndAGarbledOneCloses) {
  server.codec.identify_result = 7;
  LogIn("S2");
  ASSERT_TRUE(c.SendRequest("<ONE  />"));
  ASSERT_TRUE(Wait([&] { return session.TraceHolds("identify result error:7"); }));
  // A refusal leaves the connection open, so a later send can identify on it again.
  EXPECT_EQ(game.GetState(), State::Connected);
  // ONE is answered by HTTP; until then C would refuse TWO.
  ASSERT_TRUE(Wait([&] { return c.Ready(); }));

  server.codec.identify_result = 0;
  server.garble_identify = true;
  ASSERT_TRUE(c.SendRequest("<TWO  />"));  // identifies again before transmitting
  ASSERT_TRUE(Wait([&] { return session.TraceHolds("xml error in process identify"); }));
  EXPECT_EQ(game.GetState(), State::Closed);
  // Both are identifications, so neither ONE nor TWO went by the socket.
  EXPECT_EQ(SeenBy("TCP").size(), 2u);
}

TEST_F(BinarySocketTest, FramesBeforeIdentificationAndDamagedStreamsAreNotDelivered) {
  session.state = LinkSession::STATE_LOGIN_SENT;  // no connection id: the socket connects, no more
  // A well-formed answer for C under the default key, so the socket's state is the one thing that
  // keeps it from the session.
  rt::Bytes greeting = *Frame::Pack(CommCrypt::BinaryEncrypt(R"(<C CID="" MN="0" R="0" />)", true), 0);
  server.greeting = greeting;
  game.Update();
  ASSERT_TRUE(Wait([&] { return session.TraceHolds("data received in wrong state:2"); }));
  EXPECT_EQ(game.GetState(), State::Connected);
  EXPECT_TRUE(session.received.empty());
  // The stream was sound and the socket is still connected; closing it makes the next Update
  // connect anew and receive the next greeting.
  game.Close();

  // The length sits in the last three bytes, low byte first: 02 00 00 is 2, and ff ff ff further
  // down is 16777215.
  server.greeting = {0x00, 0x02, 0x00, 0x00};  // a header word that says 2 bytes
  game.Update();
  ASSERT_TRUE(Wait([&] { return session.TraceHolds("damaged stream"); }));
  EXPECT_EQ(game.GetState(), State::Closed);
  server.greeting = {0x00, 0xff, 0xff, 0xff};  // 16 MiB announced: refused before it arrives
  // No Close is needed this time, as the damaged stream has already closed the socket.
  game.Update();
  ASSERT_TRUE(Wait([&] { return session.TraceHolds("frame length:16777215"); }));
  EXPECT_EQ(game.GetState(), State::Closed);
  EXPECT_TRUE(session.received.empty());
}

TEST_F(BinarySocketTest, PortZeroNeverConnectsAndAClosedServerPortTriesAgainLater) {
  session.port = 0;
  LogIn("S3");
  game.Update();
  EXPECT_EQ(game.GetState(), State::Closed);

  session.port = 1;  // nothing listens there
  game.Update();
  // Update just starts the attempt; the refusal arrives later through the loop.
  EXPECT_EQ(game.GetState(), State::Connecting);
  ASSERT_TRUE(Wait([&] { return game.GetState() == State::Closed; }));
  EXPECT_TRUE(session.TraceHolds("BinarySocketIOError(G)"));

  session.address = "";
  game.Update();
  EXPECT_EQ(game.GetState(), State::Failed);
  // Neither Update nor Close leads out of Failed, unlike Closed, from which Update tries again.
  game.Update();
  game.Close();
  EXPECT_EQ(game.GetState(), State::Failed) << "a socket that cannot start stays out of use";
}

TEST_F(BinarySocketTest, ClosedByTheServerBeforeIdentifyingSaysSoInTheTraceLog) {
  session.state = LinkSession::STATE_LOGIN_SENT;
  session.commlog = CommLogLevel::Off;
  game.Update();
  // The client can be connected before the server has accepted, and KillSockets needs an accepted
  // socket to kill.
  ASSERT_TRUE(Wait([&] { return game.GetState() == State::Connected && server.accepted == 1; }));
  server.KillSockets();
  ASSERT_TRUE(Wait([&] { return game.GetState() == State::Closed; }));
  // Logging is Off in this test, so the line must be traced whatever the log level.
  EXPECT_TRUE(
      session.TraceHolds("BinarySocketClosed(G) BEFORE IDENTIFY. CHECK THE XSOCKETPORT VALUE IN clientparams.xml"));
}

}  // namespace
}  // namespace syscode
