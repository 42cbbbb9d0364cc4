// The friend commands under "client_friends.php". The stand-in has one person and no
// friendships yet, so the list it gives is the empty one; the login token is checked first.
#include <nlohmann/json.hpp>

#include "standin/WebQueries.h"

namespace standin {

namespace {

constexpr int ERROR_BAD_TOKEN = 9;
constexpr int ERROR_NOT_OFFERED = 4;

}  // namespace

void AddFriendQueries(WebQueries& queries) {
  WebContext& c = queries.Context();
  queries.Add("client_friends.php", [&c](const WebRequest& request) {
    auto stoc = request.query.find("stoc");
    if (stoc == request.query.end() || !c.PlayerOfToken(stoc->second)) {
      c.log("web: client_friends.php with a missing or wrong login token");
      return JsonAnswer(ERROR_BAD_TOKEN, "Session expirée.");
    }
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    const std::string cmd = body.is_object() ? body.value("cmd", "") : "";
    if (cmd != "list") return JsonAnswer(ERROR_NOT_OFFERED, "Ce service n'est pas disponible.");
    return JsonAnswer(0, "", nlohmann::json{{"allitems", nlohmann::json::array()}}.dump());
  });
}

}  // namespace standin
