// The client's error reports, posted to "client_errorlog.php". The stand-in keeps the last
// ones for tests and logs each by its kind and message, after checking that it carries none
// of the secrets it knows: login tokens and keys. A report that does is counted and withheld.
#include <nlohmann/json.hpp>

#include "runtime/codec/Hex.h"
#include "standin/WebQueries.h"

namespace standin {

namespace {

constexpr size_t KEPT_REPORTS = 100;
constexpr size_t LOGGED_MESSAGE_CHARS = 200;

bool HoldsSecret(const WebContext& c, const std::string& text) {
  if (text.find(rt::Hex::Encode(c.keys.DefaultKey())) != std::string::npos) return true;
  for (const Player& player : c.store.Players())
    if (text.find(c.TokenOf(player.id)) != std::string::npos) return true;
  return false;
}

}  // namespace

void AddErrorReportQueries(WebQueries& queries) {
  queries.Add("client_errorlog.php", [&queries](const WebRequest& request) {
    WebContext& c = queries.Context();
    ReceivedReports& reports = queries.Reports();
    const bool secret = HoldsSecret(c, request.body);
    ++reports.received;
    if (secret) ++reports.with_secret;
    reports.last.push_back(request.body);
    if (reports.last.size() > KEPT_REPORTS) reports.last.pop_front();
    const auto report = nlohmann::json::parse(request.body, nullptr, false);
    const std::string kind = report.is_object() ? report.value("cmd", "?") : "unreadable";
    std::string message = report.is_object() && report.contains("message") && report["message"].is_string()
                              ? report["message"].get<std::string>()
                              : "";
    if (message.size() > LOGGED_MESSAGE_CHARS) message.resize(LOGGED_MESSAGE_CHARS);
    c.log(secret ? "report: " + kind + " HOLDS A SECRET; withheld from the log" : "report: " + kind + " " + message);
    return WebAnswer{200, "text/plain", "OK"};
  });
}

}  // namespace standin
