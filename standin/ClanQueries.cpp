// The clan family of the web back end, "client_clans.php": a POST of a JSON record naming its
// command in `cmd`, for the player whom the login token `stoc` of the query names; and the clan
// chat of the game server, `STARTCLANCHAT` (the lines of the channel "-3" come through the chat
// service's `CHATMSG`, which hands them to the clan store).
#include "standin/ClanQueries.h"

#include "standin/WebQueries.h"

namespace standin {

namespace {

constexpr int ERROR_BAD_TOKEN = 9;

}  // namespace

void AddClanQueries(WebQueries& queries, ClanStore& clans) {
  WebContext& c = queries.Context();
  queries.Add("client_clans.php", [&c, &clans](const WebRequest& request) {
    auto stoc = request.query.find("stoc");
    const auto uid = stoc == request.query.end() ? std::nullopt : c.PlayerOfToken(stoc->second);
    if (!uid) {
      c.log("web: client_clans.php with a missing or wrong login token");
      return JsonAnswer(ERROR_BAD_TOKEN, "Session expirée.");
    }
    const ClanStore::Answer answer = clans.Query(*uid, request.body);
    return JsonAnswer(answer.error, answer.errormsg, answer.data);
  });
  queries.WatchWrites([&clans] { return clans.FailedWrites(); });
}

void AddClanCommands(Commands& commands, ClanStore& clans) {
  // The lines follow on the listen channel, after the answer.
  commands.Add("STARTCLANCHAT", [&clans](GameSession& session, const Attributes&) {
    clans.SendChatLines(session.uid);
    return CommandAnswer{RESULT_OK, ""};
  });
}

}  // namespace standin
