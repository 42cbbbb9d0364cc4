/*
 * Checks how a CommChannel numbers, sends, repeats, drops and cancels its requests against a
 * loopback server. SendRequest puts a header tag before the body and transmits it; the reply
 * passes through FakeSession to the channel, which hands on the first answer bearing the current
 * number and ignores later ones. The socket port stays 0 in all but the emulator test, so traffic
 * goes by HTTP. A channel other than the heartbeat holds one request at a time, until its answer
 * or a Reset.
 */
#include "syscode/link/CommChannel.h"

#include <gtest/gtest.h>

#include "FakeSession.h"
#include "LoopbackGameServer.h"
#include "TestServerKey.h"

namespace syscode {
namespace {

/// Real time runs here: the peer is a real loopback server. Every wait is on a condition.
constexpr int64_t WAIT_MS = 10000;
// The log test searches the traces for pieces of this text, so its list of words must change along
// with these attributes.
constexpr const char* LOGIN_BODY = R"(<LOGIN UID="77" NAME="Zoé"  KV="3" KD="abcd" SIGN="s3cr3t" />)";

class CommChannelTest : public CommCryptFixture {
 protected:
  void SetUp() override {
    CommCryptFixture::SetUp();
    session.uri = server.HttpUri();
    session.channels = {{"C", &c}, {"L", &l}, {"H", &h}};
  }
  bool Wait(const std::function<bool()>& done) { return loop.RunUntil(done, WAIT_MS); }
  // Counts all answers since the session was built or its list last cleared, not those to the
  // latest request.
  bool WaitAnswers(size_t n) {
    return Wait([&] { return session.answers.size() >= n; });
  }
  void LogIn(const std::string& cid) {
    session.state = LinkSession::STATE_LOGGED_IN;
    session.connid = cid;
    server.codec.connection_id = cid;
  }

  // Declaration order is construction order: loop and session must exist before the sockets and
  // channels that refer to them.
  rt::RealClock clock;
  rt::Loop loop{clock};
  LoopbackGameServer server{loop, TEST_DEFAULT_KEY};
  rt::HttpClient http{loop};
  FakeSession session;
  BinarySocket game_socket{"G", session, loop};
  BinarySocket heart_socket{"H", session, loop};
  CommChannel c{"C", game_socket, session, http, loop};
  CommChannel l{"L", game_socket, session, http, loop};
  CommChannel h{"H", heart_socket, session, http, loop};
};

TEST_F(CommChannelTest, FirstRequestGoesByHttpWithItsHeaderTagAndQuery) {
  session.state = LinkSession::STATE_LOGIN_SENT;
  // The extra attributes go between the two spaces before the closing slash, so an empty argument
  // leaves both spaces.
  EXPECT_EQ(c.CreateHeader(""), R"(<C CID="" MN="0"  />)");
  ASSERT_TRUE(c.SendRequest(LOGIN_BODY));
  EXPECT_FALSE(c.Ready());
  EXPECT_FALSE(c.SendRequest("<READY  />")) << "one request in flight on C";
  EXPECT_EQ(session.debugs.back(), "ERROR: Channel C is not ready!");

  ASSERT_TRUE(WaitAnswers(1));
  const std::vector<SeenRequest> seen = server.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].transport, "HTTP");
  // The query repeats the header's id and number in the clear and adds the try, which starts at 1.
  EXPECT_EQ(seen[0].query, "CID=&CH=C&MN=0&TRY=1");
  EXPECT_EQ(seen[0].content_type, "application/octet-stream");
  EXPECT_EQ(seen[0].flags, 0);
  // Header and body each end with their own line break.
  EXPECT_EQ(seen[0].text, std::string(R"(<C CID="" MN="0"  />)") + "\r\n" + LOGIN_BODY + "\r\n");
  EXPECT_EQ(session.received, std::vector<std::string>{"C/HTTP"});
  EXPECT_EQ(session.answers, std::vector<std::string>{"C:C/HTTP"});
  EXPECT_TRUE(c.Ready());
  // The number moves on when the answer is accepted, not when the request is sent.
  EXPECT_EQ(c.MsgNum(), 1);
  EXPECT_EQ(c.OutstandingHttp(), 0u);
  EXPECT_EQ(server.accepted, 0) << "socket port 0 keeps the sockets closed";
}

TEST_F(CommChannelTest, ARepeatGoesByHttpWithTheNextTryAndOnlyTheFirstAnswerIsAccepted) {
  LogIn("K9");
  server.hold_first_http = true;  // the first answer is late and comes after the repeat's
  for (int request = 0; request < 2; ++request) {
    // One figure serves both lists, as requests seen and frames received each grow by two a round.
    const size_t before = server.SeenCount(), answers = session.answers.size();
    ASSERT_TRUE(c.SendRequest("<BUYENERGY  />"));
    // The first try must be at the server before the repeat leaves; otherwise their order in
    // Seen() would not be certain.
    ASSERT_TRUE(Wait([&] { return server.SeenCount() == before + 1; }));
    // Sends the pending request again: same text and number, with TRY alone raised.
    c.TransmitRequest();
    EXPECT_EQ(c.TryNum(), 2);
    // Both replies reach the session; dropping the late one is the channel's work, by its number.
    ASSERT_TRUE(Wait([&] { return session.received.size() == before + 2; }));
    loop.RunFor(50);
    EXPECT_EQ(session.answers.size(), answers + 1) << "request " << request;
    const std::vector<SeenRequest> seen = server.Seen();
    ASSERT_EQ(seen.size(), before + 2);
    const std::string mn = std::to_string(request);
    EXPECT_EQ(seen[before].query, "CID=K9&CH=C&MN=" + mn + "&TRY=1");
    EXPECT_EQ(seen[before + 1].query, "CID=K9&CH=C&MN=" + mn + "&TRY=2");
    EXPECT_EQ(seen[before + 1].text, seen[before].text);
  }
  EXPECT_EQ(c.MsgNum(), 2);
  c.TransmitRequest();  // answered: nothing goes out
  loop.RunFor(50);
  // Two requests of two tries each make 4; the call after the answer added none.
  EXPECT_EQ(server.SeenCount(), 4u);
}

TEST_F(CommChannelTest, HeartbeatsIgnoreReadinessStayOnTheDefaultKeyAndMarkModuleLoading) {
  LogIn("K1");
  const std::optional<SharedKeyOffer> offer = CommCrypt::GenerateSharedKey();
  ASSERT_TRUE(offer);
  // The server opens the offer with its private key and so learns the login key it needs for
  // flagged frames.
  server.codec.login_key_hex = rt::Hex::Encode(*server_key.Open(offer->key_hex));
  // Puts the key in force directly, in place of a first flagged frame from the server.
  CommCrypt::StartEncryption();
  session.loading = true;

  ASSERT_TRUE(h.SendRequest("", R"(MLP="1")"));  // heartbeat 0 answered: the next two carry MN 1
  ASSERT_TRUE(WaitAnswers(1));
  // The counts below start from zero, while the server's list still holds heartbeat 0.
  session.received.clear();
  session.answers.clear();
  EXPECT_EQ(h.CreateHeader(R"(MLP="1")"), R"(<H CID="K1" MN="1" MLP="1" />)");
  ASSERT_TRUE(h.SendRequest("", R"(MLP="1")"));
  ASSERT_TRUE(h.SendRequest("", R"(MLP="1")")) << "the heartbeat does not wait";
  ASSERT_TRUE(l.SendRequest(R"(<LISTEN READY="1" />)"));
  ASSERT_TRUE(Wait([&] { return session.received.size() == 3; }));

  loop.RunFor(50);
  std::vector<SeenRequest> seen = server.Seen();
  ASSERT_EQ(seen.size(), 4u);
  // Drops heartbeat 0, which carried MN 0 and would fail the checks for MN 1.
  seen.erase(seen.begin());
  int heartbeats = 0;
  // The three requests may arrive in any order, so each is told apart by its channel.
  for (const SeenRequest& r : seen) {
    if (r.Param("CH") == "H") {
      ++heartbeats;
      // Flags stay 0 although a login key is in force: heartbeats keep to the default key.
      EXPECT_EQ(r.flags, 0);
      EXPECT_EQ(r.query, "CID=K1&CH=H&MN=1&TRY=1&MLP=1");
      // An empty body adds no second line; the text is the header alone.
      EXPECT_EQ(r.text, "<H CID=\"K1\" MN=\"1\" MLP=\"1\" />\r\n");
    } else {
      EXPECT_EQ(r.flags, Frame::FLAG_LOGIN_KEY) << "the listen goes under the per-login key";
      EXPECT_EQ(r.text, "<L CID=\"K1\" MN=\"0\"  />\r\n<LISTEN READY=\"1\" />\r\n");
    }
  }
  EXPECT_EQ(heartbeats, 2);
  // Both heartbeats carried MN 1: the second answer has an old number and is ignored.
  std::vector<std::string> sorted = session.answers;
  // Answers of the two channels can come in either order.
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"H:H/HTTP", "L:L/HTTP"}));
  // Heartbeat 0 and one of the two with MN 1 were accepted; the third answer still bore MN 1 and
  // changed nothing.
  EXPECT_EQ(h.MsgNum(), 2);
}

TEST_F(CommChannelTest, RepliesOfTheWrongLengthTooLargeOrForAStoppedSessionAreDropped) {
  LogIn("K2");
  for (int error : {-1, 1}) {
    server.http_length_error = error;
    // A dropped reply leaves C waiting for an answer, so without Reset the next SendRequest would
    // be refused.
    c.Reset();
    ASSERT_TRUE(c.SendRequest("<X  />"));
    // A dropped reply adds no answer to wait for; the end of the HTTP exchange is the sign that it
    // was handled.
    ASSERT_TRUE(Wait([&] { return c.OutstandingHttp() == 0; }));
    EXPECT_TRUE(session.received.empty()) << error;
    EXPECT_TRUE(session.debugs.back().starts_with("OnHTTPData(C/HTTP, length: ")) << session.debugs.back();
  }
  server.http_length_error = 0;
  server.http_padding = FrameReader::DEFAULT_MAX_FRAME_BYTES;  // larger than any frame may be
  session.commlog = CommLogLevel::Events;
  c.Reset();
  ASSERT_TRUE(c.SendRequest("<X  />"));
  ASSERT_TRUE(Wait([&] { return c.OutstandingHttp() == 0; }));
  EXPECT_TRUE(session.received.empty());
  EXPECT_TRUE(session.TraceHolds("HTTPError(C), event:"));
  server.http_padding = 0;
  c.Reset();
  ASSERT_TRUE(c.SendRequest("<X  />"));
  // The request is already out, so the reply comes back to a session that has stopped in the
  // meantime.
  session.state = LinkSession::STATE_STOPPED;
  ASSERT_TRUE(Wait([&] { return c.OutstandingHttp() == 0; }));
  EXPECT_TRUE(session.received.empty());
}

TEST_F(CommChannelTest, ARequestThatCannotStartLeavesNothingOutstanding) {
  LogIn("K5");
  session.commlog = CommLogLevel::Events;
  session.uri = "";
  // True means that the channel took the request, not that it left: the failed start is traced and
  // the request stays pending.
  ASSERT_TRUE(c.SendRequest("<X  />"));
  EXPECT_EQ(c.OutstandingHttp(), 0u);
  EXPECT_TRUE(session.TraceHolds("HTTPError(C), event:"));
  EXPECT_FALSE(c.Ready()) << "recovery is by the session's repeats";
}

TEST_F(CommChannelTest, ResetCancelsOutstandingRequestsAndNumbersStartAgain) {
  LogIn("K3");
  ASSERT_TRUE(c.SendRequest("<X  />"));
  ASSERT_TRUE(WaitAnswers(1));
  // MN is 1 by now, so the MN 0 seen after Reset shows that numbering began again.
  ASSERT_TRUE(c.SendRequest("<Y  />"));
  EXPECT_EQ(c.OutstandingHttp(), 1u);
  c.Reset();
  EXPECT_EQ(c.OutstandingHttp(), 0u);
  EXPECT_TRUE(c.Ready());
  EXPECT_EQ(c.CreateHeader(""), R"(<C CID="K3" MN="0"  />)");
  // Time enough for an answer to Y to turn up if the cancelled exchange were still alive.
  loop.RunFor(200);
  EXPECT_EQ(session.answers.size(), 1u) << "a cancelled request never answers";
}

TEST_F(CommChannelTest, TheEmulatorGetsThePlainTextAndTheNetworkNothing) {
  LogIn("E1");
  session.emulator = true;
  // With a real port set, zero accepted connections show that emulator mode, and not port 0, keeps
  // the socket closed.
  session.port = server.SocketPort();
  session.commlog = CommLogLevel::Messages;
  ASSERT_TRUE(c.SendRequest("<READY  />"));
  loop.RunFor(100);
  EXPECT_EQ(session.emulated, std::vector<std::string>{"C:<C CID=\"E1\" MN=\"0\"  />\r\n<READY  />\r\n"});
  EXPECT_EQ(server.SeenCount(), 0u);
  EXPECT_EQ(server.accepted, 0);
  EXPECT_TRUE(session.TraceHolds("SendXML(C/RUZA) at "));
}

TEST_F(CommChannelTest, TheCommunicationLogNamesTheLoginCommandOnly) {
  session.state = LinkSession::STATE_LOGIN_SENT;
  session.commlog = CommLogLevel::Events;
  ASSERT_TRUE(c.SendRequest(LOGIN_BODY));
  ASSERT_TRUE(WaitAnswers(1));
  LogIn("K4");
  ASSERT_TRUE(c.SendRequest("<SETDATA SNDVOL=\"12\" />"));
  ASSERT_TRUE(WaitAnswers(2));
  // The time is the fixed one that FakeSession returns.
  EXPECT_TRUE(session.TraceHolds("SendXML(C/HTTP) at 2026-06-01 12:00:00.000:\n"));
  // A login is logged as its bare command name, while SETDATA below appears with its attributes.
  EXPECT_TRUE(session.TraceHolds("\nLOGIN"));
  EXPECT_TRUE(session.TraceHolds("<SETDATA SNDVOL=\"12\" />\n"));
  for (const char* secret : {"UID", "Zoé", "KD", "abcd", "s3cr3t"}) {
    // Looks through every line traced so far, those of the second request included.
    EXPECT_FALSE(session.TraceHolds(secret)) << secret;
  }
}

}  // namespace
}  // namespace syscode
