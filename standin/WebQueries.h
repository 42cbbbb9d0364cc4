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
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "runtime/loop/Clock.h"
#include "standin/ClanFacts.h"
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
  /// The fault plan in force while the request is answered; null outside `Answer`.
  const FaultPlan* faults = nullptr;
};

struct WebAnswer {
  int status = 200;
  std::string content_type = "application/json";
  std::string body;
  /// An answer that needs costly work first (a password hashed) holds that work in `aside`,
  /// which reads and writes nothing but what it captured, so that it may run on another thread,
  /// and in `finish` what makes the answer once it is done, on the handlers' thread; both are
  /// empty for an answer made at once (`WebQueries::Begin`).
  std::function<void()> aside;
  std::function<WebAnswer()> finish;
};

/// What every handler may use.
struct WebContext {
  const ServerKeys& keys;
  Store& store;
  const rt::Clock& clock;
  std::function<void(const std::string&)> log;
  ClientParams endpoints;
  /// Hands elements to the listen of a player's game session; empty where nothing listens.
  std::function<void(int64_t uid, std::string elements)> news;
  /// The clan of a player as the asking player sees it; no clan while the clans are not plugged in.
  std::function<ClanFacts(int64_t asker, int64_t uid)> clan_of;
  /// New guest accounts belong to the simulated social network, each with a portrait there.
  bool social_guests = false;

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
  /// Counts the failed writes of a store that handlers change: a request in whose answering a
  /// write failed is answered with the error 500 rather than the handler's answer, since what it
  /// changed is not on the disk. The context's store is watched from the start.
  void WatchWrites(std::function<uint64_t()> failed_writes) { watched_.push_back(std::move(failed_writes)); }
  /// The answer of the handler of the path, or 404; the error 500 while the fault plan asks for it.
  /// Costly work that the answer needs is done here, on the calling thread.
  WebAnswer Answer(const WebRequest& request, FaultPlan& faults) const;
  /// The same, except that an answer that needs costly work first comes back with that work
  /// still to do in its `aside`: the caller runs it where it likes, then has `Finish` make the
  /// answer on the handlers' thread, as a server that answers such a request at a later moment.
  WebAnswer Begin(const WebRequest& request, FaultPlan& faults) const;
  /// The answer of a request begun with `Begin`, once its `aside` has run.
  WebAnswer Finish(const WebRequest& request, WebAnswer begun) const;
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
  std::vector<std::function<uint64_t()>> watched_;

  uint64_t FailedWrites() const;
  /// The error 500 in place of a successful `answer` when a write failed since `failed_before`
  /// was counted.
  void RefuseUnwritten(const WebRequest& request, uint64_t failed_before, WebAnswer& answer) const;
};

/// A JSON answer with `error`, `errormsg` and, when given, `data` (a JSON text).
WebAnswer JsonAnswer(int error, const std::string& errormsg, const std::string& data_json = "");
/// An answer whose password hashing, costly by design, is done aside (`WebAnswer::aside`): each
/// password hashed under its salt, and `then` given the digests, in the same order, once made.
WebAnswer AfterDigests(std::vector<std::pair<std::string, std::string>> passwords_and_salts,
                       std::function<WebAnswer(const std::vector<std::string>&)> then);
/// The same for one password.
WebAnswer AfterDigest(std::string password, std::string salt, std::function<WebAnswer(const std::string&)> then);

void AddMobilQueries(WebQueries& queries);
/// The display-name suggestions and choice; after the web login.
void AddNameQueries(WebQueries& queries);
/// The short country ranking of the name wizard (bare `LINE` rows), which shares the ranking
/// query's path: the wizard asks it with `type=countries`.
WebAnswer CountryRanking(const WebContext& c);
/// The registration of an e-mail address ("register2", "upgrade_guid" of "mobil.php"), or
/// nothing for another command.
std::optional<WebAnswer> AccountCommand(WebContext& c, const std::string& cmd, const nlohmann::json& body);
void AddLanguageQueries(WebQueries& queries);
void AddCountryQueries(WebQueries& queries);
/// The French name of a country of the table, empty for any other id.
std::string CountryNameOf(std::string_view id);
/// The account commands of "stal_data.php" (password, address, deletion) for the player of the
/// request's login token; the display name's command is the name queries' own.
WebAnswer ProfileAccountQuery(WebContext& c, const WebRequest& request);
void AddFriendQueries(WebQueries& queries);
/// The user records, the account's changes and the newsletter of the profile window.
void AddProfileQueries(WebQueries& queries);
void AddExtDataQueries(WebQueries& queries);
void AddErrorReportQueries(WebQueries& queries);
void AddPaymentQueries(WebQueries& queries);
void AddNotificationQueries(WebQueries& queries);
/// The mini quiz: its offer, its questions of other players, answers, ratings, abort and close.
void AddMiniQuizQueries(WebQueries& queries);
/// The seconds from the calendar moment `epoch_ms` to the close of the weekly ranking, which
/// closes every Monday at 00:00 UTC: 1 to a whole week.
int64_t SecondsToWeeklyClose(int64_t epoch_ms);
/// The castle, the advent calendar, gift codes and watched videos; after the notifications.
void AddProgressQueries(WebQueries& queries);
/// The rankings that the game server answers on its web port, and the weekly challenge.
void AddRankQueries(WebQueries& queries);
/// The question library's queries, "client_myquestions.php": each player's own questions and the
/// subjects' statistics, kept for the run.
void AddQuestionQueries(WebQueries& queries);
/// The path of the game server's ranking query, below its web port.
inline constexpr std::string_view RANK_QUERY_PATH = "game/rlquery";

}  // namespace standin
