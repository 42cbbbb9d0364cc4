/*
 * These tests send diagnostic reports to a fake web server and read back what was posted. A report
 * joins its kind and message with a snapshot of the client, which includes the recent trace log.
 * The sender also traces a shortened copy of each report, so one report influences the next;
 * several tests guard its size, its encoding and its secrets. The virtual clock decides whether a
 * report passes the flood limit, so tests that send more than one advance it in between.
 */
#include <optional>

#include "../web/WebFixture.h"
#include "support/LoopErrors.h"
#include "syscode/diag/DBG.h"

namespace syscode {
namespace {

class ReportTest : public WebFixture {
 protected:
  // Each request is stored before it is answered. The state is supplied through a function that
  // reads the member when called, so a test can change it at any time before sending.
  void SetUp() override {
    Serve([this](const rt::HttpRequest& r, const rt::LocalNetwork::Reply& reply) {
      posted.push_back(r);
      reply(Answer("ok"));
    });
    Config::loginuserid = "4711";
    DiagHost::Current().state = [this] { return state; };
  }

  /// The last report posted, parsed.
  rt::Value LastReport() {
    // Sending finishes only when the loop runs, so the tests that use this helper need not run it
    // themselves. Nothing posted, or a body that is not JSON, gives a null value.
    loop.RunFor(10);
    if (posted.empty()) return rt::Value();
    return rt::Value::ParseJson(rt::AsText(posted.back().body)).value_or(rt::Value());
  }

  std::vector<rt::HttpRequest> posted;
  ClientState state;
};

TEST_F(ReportTest, AReportCarriesTheKindTheClientAndItsState) {
  state.screen = "VILLAGE";
  state.connid = "C9";
  state.mydata_id = 12;
  state.mydata_xplevel = 7;
  DBG::Trace("before the fault");
  // The virtual clock stands still between this line and the sending, so the report must carry
  // exactly this time in both URL and body.
  const int64_t now = clock.EpochMs();
  DBG::SendWarning("window missing");
  const rt::Value report = LastReport();
  ASSERT_EQ(posted.size(), 1u);
  // The address names errorlog even for a warning; the real kind travels in the body's cmd.
  EXPECT_EQ(posted[0].url, std::string(WEB) + "client_errorlog.php?cmd=errorlog&time=" + std::to_string(now));
  EXPECT_EQ(posted[0].content_type, "text/plain");
  EXPECT_EQ(report["cmd"].Text(), "warninglog");
  EXPECT_EQ(report["stacktrace"].Text(), "");
  EXPECT_EQ(report["time"].Integer(), now);
  EXPECT_EQ(report["userid"].Text(), "4711");
  EXPECT_EQ(report["client"].Text(), "ANDR");
  EXPECT_EQ(report["message"].Text(), "window missing");
  EXPECT_EQ(report["version"].Number(), DBG::VERSION);
  EXPECT_EQ(report["usegpu"].Text(), "0");
  EXPECT_DOUBLE_EQ(report["runtime"].Number(), DBG::GetVersion());
  const rt::Value& snapshot = report["state"];
  EXPECT_EQ(snapshot["connid"].Text(), "C9");
  EXPECT_EQ(snapshot["xplevel"].Number(), 7);
  EXPECT_FALSE(snapshot.Has("gamestate"));
  EXPECT_EQ(snapshot["tracelog"][0].Text(), "\u2022before the fault");
}

TEST_F(ReportTest, TheMatchStateShowsOnlyOnMatchScreens) {
  struct Case {
    const char* screen;
    const char* st;
    const char* expected;  // state, round, phase; null when absent
  };
  // The match text is split at commas into state, round and phase. "5" alone leaves the other two
  // empty and joins to "5||", while the village screen must lack all three keys.
  const Case cases[] = {{"VILLAGE", "5,2,1", nullptr}, {"MAPFR", "5", "5||"}, {"MAP", "3,4,9", "3|4|9"}};
  for (const Case& c : cases) {
    state.screen = c.screen;
    state.match_state = c.st;
    const rt::Value snapshot = DBG::CollectClientState();
    if (!c.expected) {
      EXPECT_FALSE(snapshot.Has("gamestate") || snapshot.Has("gameround") || snapshot.Has("gamephase"));
      continue;
    }
    EXPECT_EQ(snapshot["gamestate"].Text() + "|" + snapshot["gameround"].Text() + "|" + snapshot["gamephase"].Text(),
              c.expected);
  }
  state.page_xplevel = "12";
  EXPECT_EQ(DBG::CollectClientState()["xplevel"].Number(), 12) << "without a player record the page's level counts";
}

// The limit counts from the last report that was sent. The second comes after 999 ms and is
// dropped; the third comes 1 ms later, exactly 1000 ms after the first, and passes. The dropped
// one therefore does not start the wait again.
TEST_F(ReportTest, ReportsCloserThanOneSecondAreDropped) {
  DBG::OnErrorLogger("first");
  clock.Advance(999);
  DBG::OnErrorLogger("too soon");
  EXPECT_EQ(MyTrace::tracelog().back(), "\u2022DBG.SendError: flood blocked");
  clock.Advance(1);
  DBG::SendCustomLog("LOGOUT reason", "details", "LOGOUT");
  const rt::Value report = LastReport();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(report["cmd"].Text(), "LOGOUT");
  EXPECT_EQ(report["stacktrace"].Text(), "details");
  EXPECT_NE(posted[1].url.find("cmd=errorlog"), std::string::npos);
}

// All three reports fall on the same instant, which the flood limit would otherwise block. A
// designer run traces them in full instead.
TEST_F(ReportTest, ADesignerRunTracesEveryReportAndSendsNone) {
  Config::indesigner = true;
  for (int i = 0; i < 3; ++i) DBG::SendWarning("w" + std::to_string(i));
  loop.RunFor(10);
  EXPECT_TRUE(posted.empty());
  EXPECT_EQ(TraceLog().find("flood blocked"), std::string::npos);
  EXPECT_NE(TraceLog().find("\"message\":\"w2\""), std::string::npos);
}

TEST_F(ReportTest, AnErrorThatReachesTheLoopIsReportedAndAnEmptyOneIsNot) {
  const testsupport::ExpectLoopErrors expected;  // the errors are the point
  DBG::AddErrorLogger(loop);
  EXPECT_EQ(TraceLog().find("logger ready"), std::string::npos) << "the readiness line is hidden";
  // The exception is thrown only when the loop runs the task, which happens inside LastReport.
  loop.Post([] { throw std::runtime_error("broken handler"); });
  const rt::Value report = LastReport();
  EXPECT_EQ(report["cmd"].Text(), "errorlog");
  EXPECT_NE(report["message"].Text().find("broken handler"), std::string::npos);
  EXPECT_TRUE(report["stacktrace"].IsNull());

  // Moves well past the flood limit, so the missing second report can only be due to the empty
  // message.
  clock.Advance(5000);
  DBG::OnErrorLogger("");
  loop.RunFor(10);
  EXPECT_EQ(posted.size(), 1u);
}

TEST_F(ReportTest, ARunOfReportsStaysTheSameSize) {
  std::vector<size_t> sizes;
  for (int i = 0; i < 12; ++i) {
    DBG::SendWarning("again");
    // Waits out the flood limit so that every round really posts.
    loop.RunFor(DBG::FLOOD_INTERVAL_MS);
    sizes.push_back(posted.back().body.size());
  }
  EXPECT_EQ(posted.size(), 12u);
  // The traced copy of a report is part of the next one, so without a cut each would contain all
  // earlier ones and keep growing. The later rounds are compared because the trace log first has
  // to fill.
  EXPECT_EQ(sizes[11], sizes[8]) << "each report holds only a cut of the one before";
}

/// True when the text is well-formed UTF-8: no character cut, no stray continuation byte.
bool WholeUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The high bits of the first byte give the length: 0xE2, the start of the bullet character,
    // has the upper half 0xE and so begins three bytes. A continuation byte in this place gives 0
    // and fails.
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    // Tested before the following bytes are read, so a character cut off at the end fails without
    // reading past the text.
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

TEST_F(ReportTest, TheTracedCopyOfAReportCutsNoCharacterInTwo) {
  // The cut falls at each byte of a three-byte character in turn; the trace log with the cut copy
  // travels in the next report, whose JSON must stay readable.
  for (size_t shift = 0; shift < 3; ++shift) {
    // Zero, one or two leading bytes shift the 900 bytes of three-byte characters, so a cut at a
    // fixed byte position meets each place within a character once.
    std::string message(shift, 'x');
    for (int i = 0; i < 300; ++i) message += "\u2022";
    DBG::SendWarning(message);
    loop.RunFor(DBG::FLOOD_INTERVAL_MS);
    for (const std::string& line : MyTrace::tracelog()) EXPECT_TRUE(WholeUtf8(line)) << shift;
    DBG::SendWarning("next");
    const rt::Value report = LastReport();
    EXPECT_EQ(report["message"].Text(), "next") << "the next report reads as JSON, shift " << shift;
    loop.RunFor(DBG::FLOOD_INTERVAL_MS);
  }
}

// Sends a secret by each route into a report: the connection id in the state, a URL query, record
// keys, JSON text and a name=value pair. The key payment_stoc shows that a longer name around a
// secret one is covered too.
TEST_F(ReportTest, NoReportOrTraceHoldsASecret) {
  state.connid = "stoc=CONNSECRET";
  DBG::Trace("Friends.Load", "client_friends.php?stoc=S3CRET&rnd=1");
  DBG::trace("payment", rt::Value::MakeRecord({{"payment_stoc", "PAY"}, {"sign", "SIG"}}));
  DBG::SendCustomLog("LOGOUT", "{\"password\":\"pw1\"} access_token=AT1", "LOGOUT");
  loop.RunFor(10);
  // Passes the flood limit so that a second report goes out; it carries the trace log holding the
  // earlier lines and the copy of the first report.
  clock.Advance(2000);
  DBG::SendWarning("again");
  loop.RunFor(10);
  ASSERT_EQ(posted.size(), 2u);
  // Gathers debug output, trace log, addresses and bodies, so a secret left in a single place is
  // found.
  std::string everything = Debug() + TraceLog();
  for (const rt::HttpRequest& r : posted) everything += r.url + rt::AsText(r.body);
  for (const char* secret : {"S3CRET", "PAY", "SIG", "pw1", "AT1", "CONNSECRET"}) {
    EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
  }
}

}  // namespace
}  // namespace syscode
