// Other users' names and pictures, on both sides: the game command `GETEXTDATA` with its
// `IDLIST`, answered by `EXTDATA`, and the web query "client_extdata.php" for the ids the game
// server does not know. The stand-in knows the players of its store and the robots it seats
// beside them, and the players of its rankings.
#include <nlohmann/json.hpp>

#include <charconv>
#include <optional>
#include <sstream>

#include "runtime/codec/XmlAttributes.h"
#include "standin/ChatRegulars.h"
#include "standin/ClanStore.h"
#include "standin/Commands.h"
#include "standin/RankPlayers.h"
#include "standin/Robots.h"
#include "standin/SeededFace.h"
#include "standin/SocialPortraits.h"
#include "standin/WebQueries.h"
#include "standin/WholeNumber.h"
#include "syscode/link/CommMessage.h"

namespace standin {

namespace {

/// Ids beyond this in one request are not looked up.
constexpr size_t MAX_IDS = 500;

/// What the stand-in tells of one user: the name and its avatar definition (a player's own
/// while it uses it).
struct KnownUser {
  int64_t id = 0;
  std::string name;
  std::string custom;
  /// The social network's picture, for a player that shows it instead.
  std::string picture;
};

std::optional<KnownUser> Lookup(const Store& store, int64_t id) {
  if (const Player* player = store.FindById(id)) {
    const PlayerRecord& r = player->record;
    const bool custom = r.usecustomavatar && !r.customavatar.empty();
    return KnownUser{player->id, player->name, custom ? r.customavatar : "",
                     custom ? "" : SocialPortraits::Address(r.social)};
  }
  if (const RobotKind* robot = FindRobot(id)) return KnownUser{robot->id, robot->name, robot->avatar};
  if (const RankPlayer* ranked = FindRankPlayer(id)) return KnownUser{ranked->id, ranked->name, ranked->avatar};
  if (const ChatRegular* regular = FindChatRegular(id)) return KnownUser{regular->id, regular->name, regular->avatar};
  if (const char* folk = ClanStore::FolkName(id)) return KnownUser{id, folk, SeededFace::Of(id)};
  return std::nullopt;
}

std::string UseCustom(const KnownUser& user) { return user.custom.empty() ? "0" : "1"; }

CommandAnswer GetExtData(const Store& store, const Attributes& attributes) {
  auto list = attributes.find("IDLIST");
  std::string users;
  std::istringstream ids(list == attributes.end() ? "" : list->second);
  std::string token;
  for (size_t n = 0; std::getline(ids, token, ',') && n < MAX_IDS; ++n) {
    const auto id = WholeNumber(token);
    const auto user = id ? Lookup(store, *id) : std::nullopt;
    if (!user) continue;
    const rt::XmlAttributes tag{{"ID", user->id},
                                {"NAME", user->name},
                                {"USECUSTOM", UseCustom(*user)},
                                {"CUSTOM", user->custom},
                                {"IMGURL", user->picture}};
    users += "<USER " + tag.Text() + " />";
  }
  return CommandAnswer{RESULT_OK, "<EXTDATA>" + users + "</EXTDATA>\r\n"};
}

WebAnswer WebExtData(const Store& store, const WebRequest& request) {
  const auto body = nlohmann::json::parse(request.body, nullptr, false);
  if (!body.is_array()) return JsonAnswer(1, "Liste d'identifiants attendue.");
  nlohmann::json rows = nlohmann::json::array();
  for (size_t i = 0; i < body.size() && i < MAX_IDS; ++i) {
    const auto& entry = body[i];
    auto id = entry.is_string()           ? WholeNumber(entry.get<std::string>())
              : entry.is_number_integer() ? std::optional<int64_t>(entry.get<int64_t>())
                                          : std::nullopt;
    const auto user = id ? Lookup(store, *id) : std::nullopt;
    if (!user) continue;
    rows.push_back({{"USERID", std::to_string(user->id)},
                    {"NAME", user->name},
                    {"USECUSTOM", UseCustom(*user)},
                    {"CUSTOM", user->custom},
                    {"IMGURL", user->picture}});
  }
  return JsonAnswer(0, "", rows.dump());
}

}  // namespace

void AddExtDataCommands(Commands& commands, const Store& store) {
  commands.Add("GETEXTDATA",
               [&store](GameSession&, const Attributes& attributes) { return GetExtData(store, attributes); });
}

void AddExtDataQueries(WebQueries& queries) {
  const Store& store = queries.Context().store;
  queries.Add("client_extdata.php", [&store](const WebRequest& request) { return WebExtData(store, request); });
}

}  // namespace standin
