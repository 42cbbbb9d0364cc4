// The stand-in's web back end: the queries the client sends over HTTPS, by path. Each family of
// queries registers its paths from its own file. Handlers get the request and give the answer;
// they run on the same thread as the game server and share its store.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "runtime/loop/Clock.h"
#include "standin/ClientParams.h"
#include "standin/FaultPlan.h"
#include "standin/ServerKeys.h"
#include "standin/Store.h"

namespace standin {

struct WebRequest {
  std::string method;
  std::string path;  ///< without the leading "/" and the query text
  std::map<std::string, std::string> query;
  std::string body;
};

struct WebAnswer {
  int status = 200;
  std::string content_type = "application/json";
  std::string body;
};

/// What every handler may use.
struct WebContext {
  const ServerKeys& keys;
  Store& store;
  const rt::Clock& clock;
  std::function<void(const std::string&)> log;
  ClientParams endpoints;

  /// The login token of a player, and the player a presented token belongs to.
  std::string TokenOf(int64_t uid) const;
  std::optional<int64_t> PlayerOfToken(const std::string& stoc) const;
  /// The signature that the game server's `LOGIN` checks.
  std::string SignOf(int64_t uid, const std::string& time, const std::string& guid) const;
};

/// The error reports the client has sent.
struct ReceivedReports {
  int received = 0;
  int with_secret = 0;  ///< reports that carried a login token or a key
  std::deque<std::string> last;
};

class WebQueries {
 public:
  using Handler = std::function<WebAnswer(const WebRequest&)>;

  explicit WebQueries(WebContext context);

  void Add(std::string path, Handler handler) { handlers_[std::move(path)] = std::move(handler); }
  /// The answer of the handler of the path, or 404; the error 500 while the fault plan asks for it.
  WebAnswer Answer(const WebRequest& request, FaultPlan& faults) const;
  /// Sees every answer of a handler and may change it: tests record the answers and feed the
  /// client damaged versions of them.
  void FilterAnswers(std::function<void(const WebRequest&, WebAnswer&)> filter) { filter_ = std::move(filter); }
  WebContext& Context() { return context_; }
  ReceivedReports& Reports() { return reports_; }

 private:
  WebContext context_;
  ReceivedReports reports_;
  std::map<std::string, Handler> handlers_;
  std::function<void(const WebRequest&, WebAnswer&)> filter_;
};

/// A JSON answer with `error`, `errormsg` and, when given, `data` (a JSON text).
WebAnswer JsonAnswer(int error, const std::string& errormsg, const std::string& data_json = "");

void AddMobilQueries(WebQueries& queries);
void AddLanguageQueries(WebQueries& queries);
void AddCountryQueries(WebQueries& queries);
void AddFriendQueries(WebQueries& queries);
void AddExtDataQueries(WebQueries& queries);
void AddErrorReportQueries(WebQueries& queries);
void AddPaymentQueries(WebQueries& queries);
void AddNotificationQueries(WebQueries& queries);
/// The seconds from the calendar moment `epoch_ms` to the close of the weekly ranking, which
/// closes every Monday at 00:00 UTC: 1 to a whole week.
int64_t SecondsToWeeklyClose(int64_t epoch_ms);
/// The castle, the advent calendar, gift codes and watched videos; after the notifications.
void AddProgressQueries(WebQueries& queries);

}  // namespace standin
