// Util's traffic with the program's surroundings: the one road for event listeners, calls into
// the hosting page, fire-and-forget requests and the funnel statistics, the filtered debug
// line, share-post ids, the runtime's version and the check-box handler.
#include <chrono>
#include <cmath>

#include "runtime/display/Container.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/HttpRequest.h"
#include "runtime/net/HttpResponse.h"
#include "runtime/net/Transfer.h"
#include "runtime/text/TextField.h"
#include "syscode/config/Config.h"
#include "syscode/diag/DBG.h"
#include "syscode/diag/SecretFilter.h"
#include "syscode/displayutil/DisplayUtilHost.h"
#include "syscode/displayutil/ListenerRegistry.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"
#include "syscode/web/WebHost.h"

namespace syscode {

namespace {

constexpr size_t POST_ID_LENGTH = 16;
// Each of the two parts of a post id gives at most this many digits.
constexpr size_t POST_ID_PART = 8;
constexpr const char* CHECK_MARK = "CHECK";

// Writes the lowest digit first, so the cut drops the highest digits and keeps those that change
// fastest. 300 is 12c in hexadecimal and gives "c21". The sign is dropped and fractions are
// rounded.
std::string ReversedHex(double number, size_t cut) {
  if (!std::isfinite(number)) return "NaN";
  static constexpr char DIGITS[] = "0123456789abcdef";
  auto n = static_cast<uint64_t>(std::llround(std::fabs(number)));
  std::string reversed;
  // The body runs once even for zero, which gives "0" rather than an empty text.
  do {
    reversed += DIGITS[n % 16];
    n /= 16;
  } while (n > 0);
  return reversed.substr(0, cut);
}

/// The text read as a number, NaN when it is none.
double NumberOrNaN(const std::string& text) {
  // Blank text counts as 0, not as NaN.
  const std::string trimmed = Util::StrTrim(text);
  if (trimmed.empty()) return 0;
  char* end = nullptr;
  const double n = std::strtod(trimmed.c_str(), &end);
  // The whole text must have been read: "12" gives 12, while "12a" gives NaN.
  return end == trimmed.c_str() + trimmed.size() ? n : std::nan("");
}

// Null and absent values get words of their own; whatever is left, such as a list, is written as
// JSON.
std::string TextForm(const rt::Value& value) {
  if (value.IsText()) return value.Text();
  if (value.IsNumber()) return Util::NumberToText(value.Number());
  if (value.IsBool()) return value.Bool() ? "true" : "false";
  if (value.IsNull()) return "null";
  if (value.IsAbsent()) return "undefined";
  return value.ToJson();
}

}  // namespace

void Util::AddEventListener(rt::EventDispatcher& target, const std::string& type, const EventHandler& handler,
                            bool capture, int32_t priority, bool weak) {
  ListenerRegistry::Add(target, type, handler, capture, priority, weak);
}

rt::Connection Util::Subscribe(rt::EventDispatcher& target, const std::string& type, std::function<void(rt::Event&)> fn,
                               bool capture, int32_t priority) {
  return ListenerRegistry::Subscribe(target, type, std::move(fn), capture, priority);
}

void Util::RemoveEventListener(rt::EventDispatcher& target, const std::string& type, const EventHandler& handler,
                               bool capture) {
  ListenerRegistry::Remove(target, type, handler, capture);
}

// The trace flag works once: setting it makes the next count write out its entries, and the count
// then clears it.
int Util::CountEventListeners() {
  const int count = ListenerRegistry::Count(trace_event_listeners);
  trace_event_listeners = false;
  return count;
}

// Both paths return null, so callers get no answer from a page. Arguments that are not a list are
// logged as an empty list.
rt::Value Util::ExternalCall(const std::string& name, const rt::Value& args) {
  if (!Config::inbrowser) {
    const rt::Value list = args.IsList() ? args : rt::Value::MakeList();
    // The arguments pass through SecretFilter before they become text for the debug line.
    DebugConsole("ExternalCall: " + name + " " + SecretFilter::Record(list).ToJson());
    return nullptr;
  }
  // The browser's path asks for a hosting page, and this program runs in none.
  DBG::Trace("ExternalCall unavailable: " + name);
  return nullptr;
}

// An address without "://" is taken as relative and gets JsQuery::baseuri in front. With no HTTP
// client the request is dropped silently, and neither a response nor a failure is reported to the
// caller.
void Util::ExtraRequest(const std::string& url) {
  rt::HttpClient* http = WebHost::Current().http;
  if (!http) return;
  const bool absolute = url.find("://") != std::string::npos;
  const std::string address = absolute ? url : JsQuery::baseuri + url;
  // Nobody waits for the answer: the request runs on without its handle.
  http->Send(rt::HttpRequest::Get(address), [](const rt::HttpResponse&) {}).Release();
}

void Util::SendProstatData(const std::string& command) {
  const double psid = NumberVal(Config::pageparams["prostatid"]);
  // NaN fails this comparison too, so an id that is not a number sends nothing, just like zero or
  // a negative one.
  if (psid > 0) ExtraRequest("prostat_v11.php?cmd=" + command + "&psid=" + NumberToText(psid));
}

// Joins the values with spaces. When traceFilter has entries, the line passes only if the text of
// its first value starts with one of them; an empty filter lets everything through.
void Util::Trace(std::initializer_list<rt::Value> values) {
  std::string line;
  for (const rt::Value& v : values) line += (line.empty() ? "" : " ") + TextForm(v);
  if (!traceFilter.empty()) {
    const std::string first = values.size() > 0 ? TextForm(*values.begin()) : "";
    const bool passes = std::any_of(traceFilter.begin(), traceFilter.end(),
                                    [&](const std::string& prefix) { return first.starts_with(prefix); });
    if (!passes) return;
  }
  // The output field is held weakly; once it has gone, lines still reach the debug console.
  if (auto field = traceOutput.lock()) field->SetText(field->Text() + "\r" + line);
  DebugConsole(line);
}

// Joins the reversed digits of the user id and of the clock's seconds, then fills up at the end
// with capital F. User "300" at second 1700000000 gives "c21" and "001f3556", and five F bring the
// 11 characters to 16.
std::string Util::NewPostId(const std::string& userid) {
  const double seconds = std::round(rt::Loop::Current().GetClock().EpochMs() / 1000.0);
  std::string id = ReversedHex(NumberOrNaN(userid), POST_ID_PART) + ReversedHex(seconds, POST_ID_PART);
  while (id.size() < POST_ID_LENGTH) id += 'F';
  return id.substr(0, POST_ID_LENGTH);
}

double Util::GetPlayerVersion() { return DBG::GetVersion(); }

void Util::OnCheckBoxClicked(rt::Event& event) {
  // The current target is the object the listener sits on, so a click on something inside the box
  // still finds the box.
  auto* box = dynamic_cast<rt::Container*>(event.CurrentTarget());
  if (!box) return;
  // The mark's visibility is itself the box's state; a box without such a child is left unchanged.
  if (auto check = box->ChildByName(CHECK_MARK)) check->SetVisible(!check->Visible());
}

}  // namespace syscode
