// The web queries of the profile window: the user record of any player the stand-in knows
// ("client_userdata.php"), the account's password, address and deletion ("stal_data.php"), and
// the newsletter ("client_newsletter.php"). Each is authorised by the login token alone; a
// player is never named by an id that the client posts, except as the one to be shown.
#include <nlohmann/json.hpp>

#include <charconv>
#include <ctime>

#include "rules/Experience.h"
#include "standin/ClanStore.h"
#include "standin/Robots.h"
#include "standin/WebQueries.h"
#include "standin/WholeNumber.h"

namespace standin {

namespace {

constexpr int ERROR_BAD_TOKEN = 9;
constexpr int ERROR_NOT_OFFERED = 4;
constexpr int ERROR_UNKNOWN_USER = 6;
constexpr int ERROR_REFUSED = 3;
constexpr size_t MIN_PASSWORD = 6;
constexpr size_t MAX_FIELD = 200;
/// The scripted clan members play from France.
constexpr const char* FOLK_COUNTRY = "fr";

std::string Date(int64_t epoch_ms) {
  const std::time_t seconds = std::time_t(epoch_ms / 1000);
  std::tm day{};
  gmtime_r(&seconds, &day);
  char text[16];
  std::strftime(text, sizeof text, "%d/%m/%Y", &day);
  return text;
}

/// The clan part of a user record, as the asking player sees it.
void PutClan(nlohmann::json& record, const ClanFacts& clan) {
  record["clan_id"] = clan.clan_id;
  record["clan_invited"] = clan.invited ? 1 : 0;
  if (clan.clan_id != 0) {
    record["clan_name"] = clan.name;
    record["clan_level"] = clan.level;
    record["clan_xppoints"] = clan.xp;
    record["clan_days"] = clan.days;
    record["clan_adminright"] = clan.rank;
    record["clan_shield"] = clan.shield;
  }
  if (clan.signup_uts != 0) record["signup_time"] = std::to_string(clan.signup_uts);
}

/// The statistics of a robot or of a scripted clan member, the same at every ask: drawn from its id.
nlohmann::json RobotRecord(int64_t id, const char* name, const char* country) {
  const int64_t seed = (id % 97 + 97) % 97;
  const int64_t xp = 2000 + seed * 523;
  const int level = rules::Experience::LevelOf(xp);
  return {{"id", id},
          {"name", name},
          {"xplevel", level},
          {"actleague", 1 + seed % 5},
          {"xppoints", xp},
          {"xpmin", rules::Experience::LevelStart(level)},
          {"xpmax", rules::Experience::LevelStart(level + 1)},
          {"jep", 1200 + seed * 37},
          {"jeplevel", 1 + seed % 5},
          {"firstlogin", "14/02/2025"},
          {"lastgame", "30/12/2026"},
          {"gamecount", 120 + seed * 7},
          {"gamecountsr", 12 + seed},
          {"map50pcnt", 9 + seed % 11},
          {"map100pcnt", 2 + seed % 4},
          {"place1cnt", 40 + seed},
          {"place2cnt", 38 + seed % 13},
          {"place3cnt", 30 + seed % 17},
          {"rl_gamecount", 20 + seed % 9},
          {"rl_towers", 2 + seed % 3},
          {"clan_id", 0},
          {"clan_invited", 0},
          {"castlelevel", seed % 10},
          {"soldier", 1 + seed % 9},
          {"country", country}};
}

nlohmann::json PlayerUserRecord(const Player& player, bool own) {
  const PlayerRecord& r = player.record;
  const int level = r.Level();
  nlohmann::json record = {{"id", player.id},
                           {"name", player.name},
                           {"xplevel", level},
                           {"actleague", r.league},
                           {"xppoints", r.xp},
                           {"xpmin", rules::Experience::LevelStart(level)},
                           {"xpmax", rules::Experience::LevelStart(level + 1)},
                           {"jep", 1000 + r.gamecount * 10},
                           {"jeplevel", std::min<int64_t>(5, 1 + r.gamecount / 20)},
                           {"firstlogin", r.profile.first_login_ms ? Date(r.profile.first_login_ms) : "-"},
                           {"lastgame", r.gamecount && r.profile.first_login_ms ? Date(r.profile.first_login_ms) : "-"},
                           {"gamecount", r.gamecount},
                           {"gamecountsr", 0},
                           {"map50pcnt", 0},
                           {"map100pcnt", 0},
                           {"place1cnt", std::count(r.last_places.begin(), r.last_places.end(), '1')},
                           {"place2cnt", std::count(r.last_places.begin(), r.last_places.end(), '2')},
                           {"place3cnt", std::count(r.last_places.begin(), r.last_places.end(), '3')},
                           {"rl_gamecount", r.gamecount},
                           {"rl_towers", 0},
                           {"clan_id", 0},
                           {"clan_invited", 0},
                           {"castlelevel", std::clamp(r.castle_level, 0, 9)},
                           {"soldier", r.profile.soldier},
                           {"country", r.profile.country}};
  if (own) record["newsletter"] = r.profile.newsletter ? 1 : 0;
  return record;
}

/// The player whose token the query carries, or the refusal to answer.
struct Caller {
  Player* player = nullptr;
  WebAnswer refusal;
};

Caller Authorise(WebContext& c, const WebRequest& request, const char* path) {
  auto stoc = request.query.find("stoc");
  const auto uid = stoc == request.query.end() ? std::nullopt : c.PlayerOfToken(stoc->second);
  if (!uid) {
    c.log(std::string("web: ") + path + " with a missing or wrong login token");
    return {nullptr, JsonAnswer(ERROR_BAD_TOKEN, "Ta session a expiré. Reconnecte-toi.")};
  }
  return {c.store.Edit(*uid), {}};
}

nlohmann::json Body(const WebRequest& request) {
  nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
  return body.is_object() ? body : nlohmann::json::object();
}

std::string Text(const nlohmann::json& body, const char* key) {
  auto it = body.find(key);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Each command checks the account's password first. The hashing is done aside, and the answer
// judged on the account as it stands once it is done: it may have changed meanwhile.
WebAnswer Account(WebContext& c, const Player& player, const nlohmann::json& body) {
  const std::string cmd = Text(body, "cmd");
  const int64_t id = player.id;
  const std::string salt = player.password_salt;
  auto checked = [&c, id, salt](const std::string& digest) -> Player* {
    Player* now = c.store.Edit(id);
    return now && !now->password_hash.empty() && Store::DigestMatches(*now, salt, digest) ? now : nullptr;
  };
  if (cmd == "changepass") {
    const std::string newpass = Text(body, "newpass");
    const bool fits = newpass.size() >= MIN_PASSWORD && newpass.size() <= MAX_FIELD;
    std::string newsalt = Store::NewSalt();
    return AfterDigests({{Text(body, "oldpass"), salt}, {fits ? newpass : std::string(), newsalt}},
                        [&c, checked, id, fits, newsalt](const std::vector<std::string>& digests) {
                          if (!checked(digests[0]))
                            return JsonAnswer(ERROR_REFUSED, "Ton mot de passe actuel n’est pas le bon.");
                          if (!fits)
                            return JsonAnswer(ERROR_REFUSED,
                                              "Ton nouveau mot de passe doit compter au moins six caractères.");
                          c.store.SetPasswordDigest(id, newsalt, digests[1]);
                          c.log("web: a player changed the password");
                          return JsonAnswer(0, "");
                        });
  }
  if (cmd == "changemail") {
    return AfterDigest(Text(body, "pass"), salt, [&c, checked, email = Text(body, "email")](const std::string& digest) {
      Player* now = checked(digest);
      if (!now) return JsonAnswer(ERROR_REFUSED, "Ton mot de passe n’est pas le bon.");
      if (email.size() > MAX_FIELD || email.find('@') == std::string::npos || email.find(' ') != std::string::npos)
        return JsonAnswer(ERROR_REFUSED, "Cette adresse e-mail n’est pas valable.");
      if (const Player* other = c.store.FindByEmail(email); other && other->id != now->id)
        return JsonAnswer(ERROR_REFUSED, "Cette adresse e-mail est déjà prise.");
      now->email = email;
      c.store.Save();
      return JsonAnswer(0, "");
    });
  }
  if (cmd == "deleteme") {
    return AfterDigest(Text(body, "pass"), salt, [&c, checked](const std::string& digest) {
      if (!checked(digest)) return JsonAnswer(ERROR_REFUSED, "Ton mot de passe n’est pas le bon.");
      // The stand-in keeps its one account: it answers as the back end does and changes nothing.
      c.log("web: a player asked for the deletion of the account");
      return JsonAnswer(0, "");
    });
  }
  return JsonAnswer(ERROR_NOT_OFFERED, "Ce service n’est pas disponible.");
}

}  // namespace

void AddProfileQueries(WebQueries& queries) {
  WebContext& c = queries.Context();
  queries.Add("client_userdata.php", [&c](const WebRequest& request) {
    const Caller caller = Authorise(c, request, "client_userdata.php");
    if (!caller.player) return caller.refusal;
    if (caller.player->record.profile.first_login_ms == 0) {
      caller.player->record.profile.first_login_ms = c.clock.EpochMs();
      c.store.Save();
    }
    const auto asked = IdOf(Body(request)["userid"]);
    const int64_t id = asked && *asked != 0 ? *asked : caller.player->id;
    nlohmann::json record;
    if (const Player* player = c.store.FindById(id))
      record = PlayerUserRecord(*player, player->id == caller.player->id);
    else if (const RobotKind* robot = FindRobot(id))
      record = RobotRecord(robot->id, robot->name, robot->country);
    else if (const char* folk = ClanStore::FolkName(id))
      record = RobotRecord(id, folk, FOLK_COUNTRY);
    else
      return JsonAnswer(ERROR_UNKNOWN_USER, "Ce joueur n’existe pas.");
    if (c.clan_of) PutClan(record, c.clan_of(caller.player->id, id));
    return JsonAnswer(0, "", record.dump());
  });
  queries.Add("client_newsletter.php", [&c](const WebRequest& request) {
    const Caller caller = Authorise(c, request, "client_newsletter.php");
    if (!caller.player) return caller.refusal;
    const nlohmann::json body = Body(request);
    const auto value = body.find("newsletter");
    if (Text(body, "cmd") != "newsletter" || value == body.end() || !value->is_number_integer())
      return JsonAnswer(ERROR_NOT_OFFERED, "Ce service n’est pas disponible.");
    caller.player->record.profile.newsletter = value->get<int>() == 1;
    c.store.Save();
    return JsonAnswer(0, "");
  });
}

WebAnswer ProfileAccountQuery(WebContext& c, const WebRequest& request) {
  const Caller caller = Authorise(c, request, "stal_data.php");
  if (!caller.player) return caller.refusal;
  return Account(c, *caller.player, Body(request));
}

}  // namespace standin
