// The queries behind the notification bar, sent after the player record arrives: the advent
// calendar (the clan summary is the clans' own, the weekly challenge the rankings',
// RankQueries.cpp, the mail the mail queries', the mini quiz its own, MiniQuizQueries.cpp). The
// stand-in's one person has nothing due, so it answers with nothing to notify; the login token is
// checked.
#include <nlohmann/json.hpp>

#include <functional>

#include "standin/WebQueries.h"

namespace standin {

namespace {

constexpr int ERROR_BAD_TOKEN = 9;
constexpr int64_t DAY_SECONDS = 24 * 3600;
constexpr int64_t WEEK_SECONDS = 7 * DAY_SECONDS;
/// The calendar's day 0 (1 January 1970) was a Thursday: three days after a Monday.
constexpr int64_t EPOCH_DAYS_AFTER_MONDAY = 3;
constexpr int64_t MS_PER_SECOND = 1000;

/// Answers the data that `data` gives at the moment of a request that carries a valid login token.
WebQueries::Handler WithToken(WebContext& c, std::string path, std::function<nlohmann::json()> data) {
  return [&c, path = std::move(path), data = std::move(data)](const WebRequest& request) {
    auto stoc = request.query.find("stoc");
    if (stoc == request.query.end() || !c.PlayerOfToken(stoc->second)) {
      c.log("web: " + path + " with a missing or wrong login token");
      return JsonAnswer(ERROR_BAD_TOKEN, "Session expirée.");
    }
    return JsonAnswer(0, "", data().dump());
  };
}

}  // namespace

void AddNotificationQueries(WebQueries& queries) {
  WebContext& c = queries.Context();
  const std::pair<const char*, nlohmann::json> answers[] = {
      {"client_advent.php", {{"notification", 0}, {"advent", 0}}},
  };
  for (const auto& [path, data] : answers) queries.Add(path, WithToken(c, path, [data = data] { return data; }));
}

int64_t SecondsToWeeklyClose(int64_t epoch_ms) {
  const int64_t seconds = epoch_ms >= 0 ? epoch_ms / MS_PER_SECOND : -((-epoch_ms + MS_PER_SECOND - 1) / MS_PER_SECOND);
  const int64_t since_monday =
      ((seconds + EPOCH_DAYS_AFTER_MONDAY * DAY_SECONDS) % WEEK_SECONDS + WEEK_SECONDS) % WEEK_SECONDS;
  return WEEK_SECONDS - since_monday;
}

}  // namespace standin
