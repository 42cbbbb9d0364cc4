/*
 * Sends a query to the web back end and turns whatever becomes of it into one result value at the
 * front of the caller's arguments. Load creates a shared Query, which the request's callback keeps
 * alive while the timer holds only a weak reference. Answer, transport error and time-out all meet
 * in Query::Finish, whose `finished` flag lets the first one through. Answer texts pass through
 * ParseAnswer, which also unpacks column-packed rows; failures become records with one of this
 * class's own codes.
 */
#include "syscode/web/JsQuery.h"

#include <memory>

#include "runtime/loop/Loop.h"
#include "runtime/net/HttpClient.h"
#include "syscode/diag/MyTrace.h"
#include "syscode/web/MyLoader.h"
#include "syscode/web/WebHost.h"

namespace syscode {
namespace {

constexpr const char* MESSAGE_IO = "JsQuery.AsyncQuery: IO error";
constexpr const char* MESSAGE_START = "JsQuery.AsyncQuery: load exception.";
constexpr const char* MESSAGE_TIMEOUT = "JsQuery.AsyncQuery: timeout reached.";
constexpr const char* MESSAGE_JSON = "JsQuery.AsyncQuery: JSON error:";
constexpr const char* MESSAGE_SECURITY = "JsQuery.AsyncQuery: Security Error";

/// One query in flight. The request's callback holds it; the timer only looks at it.
struct Query {
  JsQuery::Callback callback;
  rt::Value args;
  std::string path;
  // Filled only after Send has returned with the query still open; a query that ends earlier
  // leaves it in its default state.
  rt::Transfer transfer;
  rt::Timer timer;
  int status = 0;  // recorded, never examined
  bool finished = false;

  /// The first of completion, error and time-out ends the query; later ones find it finished.
  void Finish(rt::Value result) {
    if (finished) return;
    // Set before the callback runs, so that anything the callback or the cancelling below sets off
    // finds the query closed.
    finished = true;
    timer.Cancel();
    MyLoader::PutFirst(args, std::move(result));
    // Moved out of the query, so that what the callback captured is released on return from here
    // even if the query itself lives longer.
    const JsQuery::Callback call = std::move(callback);
    call(args);
    // After a time-out this is what stops the request that is still running.
    transfer.Cancel();
  }

  void Answered(const rt::HttpResponse& response) {
    status = response.status;
    switch (response.error) {
      case rt::HttpError::None: Finish(JsQuery::ParseAnswer(response.Text())); break;
      case rt::HttpError::Start: Finish(JsQuery::ErrorRecord(JsQuery::ERROR_START, MESSAGE_START)); break;
      case rt::HttpError::Security: Finish(JsQuery::ErrorRecord(JsQuery::ERROR_SECURITY, MESSAGE_SECURITY)); break;
      case rt::HttpError::Timeout: Finish(JsQuery::ErrorRecord(JsQuery::ERROR_TIMEOUT, MESSAGE_TIMEOUT)); break;
      case rt::HttpError::Io:
      case rt::HttpError::TooLarge:
        // The address alone: its query carries the login token and the caller's keys.
        MyTrace::DebugOutput("IOError: " + path.substr(0, path.find('?')));
        Finish(JsQuery::ErrorRecord(JsQuery::ERROR_IO, MESSAGE_IO));
        break;
    }
  }
};

// Only an absent or null `post` makes a GET; an empty record is still posted.
rt::HttpRequest MakeRequest(const std::string& url, const rt::Value& post) {
  if (post.IsAbsent() || post.IsNull()) return rt::HttpRequest::Get(url);
  return rt::HttpRequest::PostJson(url, post);
}

}  // namespace

void JsQuery::Load(Callback callback, rt::Value args, const std::string& path, const rt::Value& post) {
  if (!callback) return;
  auto query = std::make_shared<Query>();
  query->callback = std::move(callback);
  query->args = std::move(args);
  query->path = path;
  rt::HttpClient* http = WebHost::Current().http;
  // Without a client the query ends like a request that could not start, with the callback called
  // before Load returns.
  if (!http) {
    query->Finish(ErrorRecord(ERROR_START, MESSAGE_START));
    return;
  }
  // The lambda's copy of `query` is what keeps the query alive once Load has returned.
  rt::Transfer transfer =
      http->Send(MakeRequest(baseuri + path, post), [query](const rt::HttpResponse& r) { query->Answered(r); });
  if (query->finished) return;  // it could not start, and has called back already
  query->transfer = std::move(transfer);
  // The timer belongs to the query, so a strong reference in its function would make the query own
  // itself until the timer fired.
  std::weak_ptr<Query> weak = query;
  query->timer = rt::Loop::Current().After(TIMEOUT_MS, [weak] {
    // The lock keeps the query alive throughout Finish, where cancelling the transfer may drop the
    // request's own reference.
    if (auto pinned = weak.lock()) pinned->Finish(ErrorRecord(ERROR_TIMEOUT, MESSAGE_TIMEOUT));
  });
}

// Valid JSON is not enough: a bare number, text or true also gives the 700 record, with the
// received text added to its message.
rt::Value JsQuery::ParseAnswer(const std::string& text) {
  std::optional<rt::Value> parsed = rt::Value::ParseJson(text);
  if (!parsed || (!parsed->IsRecord() && !parsed->IsList())) {
    return ErrorRecord(ERROR_JSON, MESSAGE_JSON + text);
  }
  if (parsed->IsList()) return *parsed;  // a list has no members, so it carries no `plain`
  ExpandRows(*parsed);
  // Set after the expansion and from the raw text, so `plain` still shows the rows in their packed
  // form.
  parsed->Set("plain", text);
  return *parsed;
}

// With fieldnames ["id","name"], the data [[7,"x"]] becomes [{"id":7,"name":"x"}]. An answer
// lacking either list, or with no rows, stays as it is.
void JsQuery::ExpandRows(rt::Value& answer) {
  const rt::Value& names = answer["fieldnames"];
  if (!names.IsList() || !answer["data"].IsList() || answer["data"].Size() == 0) return;
  rt::Value rows = rt::Value::MakeList();
  for (const rt::Value& packed : answer["data"].Items()) {
    rt::Value row = rt::Value::MakeRecord();
    // Stops at the shorter of names and values, so surplus values are dropped and missing ones
    // leave their name out. A row that is not a list becomes an empty record.
    for (size_t i = 0; i < names.Size() && i < packed.Size() && packed.IsList(); ++i) {
      row.Set(names[i].IsText() ? names[i].Text() : rt::Value::FormatNumber(names[i].Number()), packed[i]);
    }
    rows.Push(std::move(row));
  }
  // Replaced only after the loop, which reads both the old rows and `names` from inside the
  // answer.
  answer.Set("data", std::move(rows));
}

rt::Value JsQuery::ErrorRecord(int error, const std::string& message) {
  return rt::Value::MakeRecord({{"error", error}, {"errormsg", message}});
}

// Compares numbers only, so the text "600" gives false, as does any other code, such as one the
// server chose itself.
bool JsQuery::NoAnswer(const rt::Value& error) {
  if (!error.IsNumber()) return false;
  const double code = error.Number();
  return code == ERROR_IO || code == ERROR_START || code == ERROR_TIMEOUT || code == ERROR_JSON ||
         code == ERROR_SECURITY;
}

}  // namespace syscode
