// The queries behind the notification bar, sent after the player record arrives: clan summary,
// mail, mini quiz, advent calendar and weekly challenge. The stand-in's one person has no clan,
// no mail and nothing due, so each answers with nothing to notify; the login token is checked.
#include <nlohmann/json.hpp>

#include "standin/WebQueries.h"

namespace standin {

namespace {

constexpr int ERROR_BAD_TOKEN = 9;
/// Seconds until the weekly ranking closes: a week, as the stand-in keeps no calendar of its own.
constexpr int WEEK_SECONDS = 7 * 24 * 3600;

/// Answers `data` to a request that carries a valid login token.
WebQueries::Handler WithToken(WebContext& c, std::string path, nlohmann::json data) {
  return [&c, path = std::move(path), data = std::move(data)](const WebRequest& request) {
    auto stoc = request.query.find("stoc");
    if (stoc == request.query.end() || !c.PlayerOfToken(stoc->second)) {
      c.log("web: " + path + " with a missing or wrong login token");
      return JsonAnswer(ERROR_BAD_TOKEN, "Session expirée.");
    }
    return JsonAnswer(0, "", data.dump());
  };
}

}  // namespace

void AddNotificationQueries(WebQueries& queries) {
  WebContext& c = queries.Context();
  const std::pair<const char*, nlohmann::json> answers[] = {
      {"client_clans.php", {{"id", 0}, {"invites", 0}, {"adminright", 0}, {"week_close", 0}}},
      {"client_messages.php", nlohmann::json::array()},
      {"client_qprgame.php", {{"status", 0}}},
      {"client_advent.php", {{"notification", 0}, {"advent", 0}}},
      {"client_weekly.php", {{"closetime", WEEK_SECONDS}, {"users", nlohmann::json::array()}}},
  };
  for (const auto& [path, data] : answers) queries.Add(path, WithToken(c, path, data));
}

}  // namespace standin
