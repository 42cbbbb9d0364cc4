/*
 * The reporting entry points all end in SendErrorLog, which drops reports that come too soon,
 * builds the rest with MakeReport, traces a shortened copy and posts the full text. MakeReport
 * takes its snapshot from CollectClientState, which combines the state given by DiagHost with the
 * log of MyTrace. Trace lines pass through Line into that same log, so whatever is traced here
 * shows up in later reports. The time of the last report is the only state kept between calls.
 */
#include "syscode/diag/DBG.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "runtime/loop/Loop.h"
#include "runtime/net/HttpClient.h"
#include "syscode/config/Config.h"
#include "syscode/diag/DiagHost.h"
#include "syscode/diag/MyTrace.h"
#include "syscode/diag/SecretFilter.h"
#include "syscode/util/MirrorApi.h"
#include "syscode/util/Util.h"

namespace syscode {
namespace {

constexpr const char* ERRORLOG_PATH = "client_errorlog.php?cmd=errorlog&time=";
constexpr const char* MATCH_SCREEN_PREFIX = "MAP";

// An index past the end gives an empty text, so a match state with fewer than three parts still
// fills all its members.
std::string Piece(const std::vector<std::string>& pieces, size_t index) {
  return index < pieces.size() ? pieces[index] : std::string();
}

/// The text's first `bytes` bytes, or fewer so that no character is cut in two: the trace log
/// goes into later reports, whose JSON must stay valid UTF-8.
std::string WholeCharacters(const std::string& text, size_t bytes) {
  // This also guarantees that text[bytes] below lies inside the text.
  if (text.size() <= bytes) return text;
  // UTF-8 continuation bytes have the top bits 10. If a two-byte character occupies bytes 599 and
  // 600 and the limit is 600, the loop steps back to 599 and leaves the whole character out.
  constexpr unsigned char CONTINUATION_MASK = 0xC0, CONTINUATION = 0x80;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & CONTINUATION_MASK) == CONTINUATION) --bytes;
  return text.substr(0, bytes);
}

// Empty pieces are kept and there is always at least one: "a,,b" gives three pieces, an empty text
// gives one.
std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (c == ',') {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  return pieces;
}

/// The loop's wall-clock time; the system's before a loop exists.
int64_t EpochNow() {
  if (rt::Loop::HasCurrent()) return rt::Loop::Current().GetClock().EpochMs();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void AddMatchState(rt::Value& state, const ClientState& client) {
  // On other screens the three match members are left out of the snapshot, not set to empty.
  if (!client.screen.starts_with(MATCH_SCREEN_PREFIX)) return;
  const std::vector<std::string> pieces = SplitAtCommas(client.match_state);
  state.Set("gamestate", Piece(pieces, 0));
  state.Set("gameround", Piece(pieces, 1));
  state.Set("gamephase", Piece(pieces, 2));
}

// The player record's level wins once the record has an id; before that the page parameter is
// used, and 0 when there is none.
double XpLevel(const ClientState& client) {
  if (client.mydata_id > 0) return client.mydata_xplevel;
  if (client.page_xplevel) return Util::NumberVal(client.page_xplevel);
  return 0;
}

}  // namespace

// Records and lists are masked while their keys can still be told apart; after formatting, MyTrace
// sees only flat text.
void DBG::Trace(const std::string& info, const rt::Value& value) {
  Line({info});
  if (value.IsText())
    Line({value.Text()});
  else if (!value.IsAbsent() && !value.IsNull())
    Line({Util::FormatTrace(SecretFilter::Record(value))});
}

void DBG::Line(const std::vector<std::string>& values) { MyTrace::myTrace(values); }

std::string DBG::TextOf(const rt::Value& value) {
  switch (value.Type()) {
    case rt::ValueType::Absent: return "undefined";
    case rt::ValueType::Null: return "null";
    case rt::ValueType::Bool: return value.Bool() ? "true" : "false";
    case rt::ValueType::Number: return Util::NumberToText(value.Number());
    case rt::ValueType::Text: return value.Text();
    default: return SecretFilter::Record(value).ToJson();
  }
}

void DBG::AddErrorLogger(rt::Loop& loop) {
  // The default version text gives 11.8, which passes the minimum of 11.5.
  if (GetVersion() < MIN_LOGGER_RUNTIME) {
    Trace("global error logger failed: invalid player version");
    return;
  }
  loop.SetErrorHandler([](const std::string& message) {
    // This output bypasses MyTrace, so the message has to be masked here.
    std::fprintf(stderr, "%s\n", SecretFilter::Text(message).c_str());
    OnErrorLogger(message);
  });
  // MyTrace hides this very text by default, so changing the wording would make the line appear in
  // the log.
  Trace("global error logger ready");
}

void DBG::OnErrorLogger(const std::string& message, const rt::Value& stacktrace) {
  if (!message.empty()) SendErrorLog(message, stacktrace, "errorlog");
}

void DBG::SendWarning(const std::string& message) { SendErrorLog(message, "", "warninglog"); }

void DBG::SendCustomLog(const std::string& message, const std::string& info, const std::string& kind) {
  SendErrorLog(message, info, kind);
}

// "LNX 11,8,0,0" is cut after the blank into four numbers, and the first two are joined as "11.8".
// A missing blank, another count of numbers or a piece that is not all digits gives 0.
double DBG::GetVersion(const std::string& version_text) {
  const size_t blank = version_text.find(' ');
  if (blank == std::string::npos) return 0;
  const std::vector<std::string> numbers = SplitAtCommas(version_text.substr(blank + 1));
  if (numbers.size() != 4) return 0;
  for (const std::string& n : numbers) {
    if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos) return 0;
  }
  return Util::NumberVal(rt::Value(numbers[0] + "." + numbers[1]));
}

rt::Value DBG::CollectClientState() {
  const ClientState client = DiagHost::Current().state();
  rt::Value state = rt::Value::MakeRecord({
      {"connstate", client.connstate},
      {"listen", client.listen ? 1 : 0},
      {"ready", client.ready ? 1 : 0},
      {"connid", client.connid},
      {"preconnid", client.preconnid},
      {"mlp", client.module_loading ? 1 : 0},
      {"mainmodule", client.mainmodule},
      {"screen", client.screen},
      {"prevscreen", client.prevscreen},
      {"version", VERSION},
      {"currentwindow", client.currentwindow},
      {"closingwindow", client.closingwindow},
      {"loadingwindow", client.loadingwindow},
  });
  AddMatchState(state, client);
  state.Set("xplevel", XpLevel(client));
  rt::Value tracelog = rt::Value::MakeList();
  // The lines are copied, so traces made later do not change a report already built.
  for (const std::string& line : MyTrace::tracelog()) tracelog.Push(line);
  state.Set("tracelog", std::move(tracelog));
  return state;
}

rt::Value DBG::MakeReport(const std::string& message, const rt::Value& stacktrace, const std::string& kind,
                          int64_t time) {
  // Without a mirroring the report says "0" for the GPU and gives an empty driver text.
  const MirrorApi* mirror = MirrorApi::Get();
  rt::Value report = rt::Value::MakeRecord({
      {"cmd", kind},
      {"time", time},
      {"userid", Config::loginuserid},
      {"client", Config::clienttype},
      {"message", message},
      {"stacktrace", stacktrace.IsAbsent() ? rt::Value(nullptr) : stacktrace},
      {"version", VERSION},
      {"usegpu", mirror && mirror->UsesGpu() ? "1" : "0"},
      {"driver", mirror ? mirror->DriverInfo() : std::string()},
      {"runtime", GetVersion()},
      {"state", CollectClientState()},
  });
  // Masking the finished record covers the message, the stack trace and the nested state in one
  // pass.
  return SecretFilter::Record(report);
}

void DBG::SendErrorLog(const std::string& message, const rt::Value& stacktrace, const std::string& kind) {
  const int64_t now = EpochNow();
  // With a last report at 5000, one at 5999 is dropped and one at 6000 goes through. A dropped
  // report does not move the time, so a steady stream still gets one through per interval.
  if (lastreport_ > now - FLOOD_INTERVAL_MS) {
    Trace("DBG.SendError: flood blocked");
    return;
  }
  const DiagHost& host = DiagHost::Current();
  const std::string url = Config::extdatauribase + ERRORLOG_PATH + std::to_string(now);
  // Built before the trace below, so a report never contains its own trace line. The address and
  // the body carry the same time.
  const std::string body = MakeReport(message, stacktrace, kind, now).ToJson();
  Trace("DBG.SendErrorLog", url + "\n" + WholeCharacters(body, TRACED_REPORT_CHARS));
  // Designer runs trace the report but send nothing, and leave the flood time untouched.
  if (Config::indesigner) return;
  // Set before the client is checked, so the flood limit also holds while no HTTP client is
  // installed.
  lastreport_ = now;
  if (!host.http) return;
  // Failures are only traced; reporting them from here could make each failed report cause
  // another.
  rt::Transfer sending = host.http->Send(rt::HttpRequest::PostText(url, body), [](const rt::HttpResponse& answer) {
    if (answer.error == rt::HttpError::Security) {
      Trace("security error sending error report...");
    } else if (!answer.Answered()) {
      Trace("io error sending error report...");
    }
  });
  sending.Release();
}

}  // namespace syscode
