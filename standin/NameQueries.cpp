// Who the player is: the suggestions of display names, the choice of one ("uname_set" of
// "stal_data.php"), and the registration of an e-mail address for an account that has none
// ("register2" and "upgrade_guid" of "mobil.php"). Names are unique without regard to case; a few
// are taken from the start by the kingdom's own, and a few are refused whoever asks.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string_view>

#include "runtime/codec/Hex.h"
#include "runtime/codec/SecureRandom.h"
#include "runtime/codec/Utf8.h"
#include "runtime/codec/XmlAttributes.h"
#include "standin/Robots.h"
#include "standin/WebQueries.h"

namespace standin {

namespace {

constexpr int ERROR_BAD_REQUEST = 1;
constexpr int ERROR_NO_LOGIN = 2;
constexpr int ERROR_ADDRESS = 6;
constexpr int ERROR_STORE = 5;
constexpr size_t MAX_NAME = 12;
constexpr size_t MAX_ADDRESS = 254;
constexpr size_t MAX_SUGGESTIONS = 5;
constexpr int SUGGESTION_SECONDS = 30;
constexpr size_t PASSWORD_BYTES = 12;
/// What each robot counts for its country in the ranking.
constexpr int64_t ROBOT_XP = 12000;

/// Taken by the kingdom's own people before anyone plays.
constexpr std::array<std::string_view, 4> SEEDED_TAKEN = {"Camille", "Yanis", "Gaspard", "Joueur"};
/// No player may carry these, whole or inside a name.
constexpr std::array<std::string_view, 4> REFUSED_WORDS = {"admin", "moderat", "modérat", "velmora"};
/// What a suggestion adds to a name that is taken.
constexpr std::array<std::string_view, 6> TITLES = {" le Brave", " du Val", " de Lys", " le Sage", " d'Or", " Preux"};
constexpr std::array<std::string_view, 6> FIRST_NAMES_M = {"Anselme", "Baudouin", "Clovis",
                                                           "Eudes",   "Gauvain",  "Tristan"};
constexpr std::array<std::string_view, 6> FIRST_NAMES_F = {"Adèle",  "Bertrade", "Clotilde",
                                                           "Ysolde", "Mahaut",   "Iseult"};

/// The characters a name may hold: the Latin letters with those of French, digits and the blank.
constexpr std::string_view NAME_CHARS =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 "
    "àâäçéèêëîïôöùûüÿœæÀÂÄÇÉÈÊËÎÏÔÖÙÛÜŸŒÆ'";

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool AllowedChars(std::string_view name) {
  if (!rt::Utf8::IsValid(name)) return false;
  const std::u32string allowed = rt::Utf8::Decode(NAME_CHARS);
  for (char32_t c : rt::Utf8::Decode(name))
    if (allowed.find(c) == std::u32string::npos) return false;
  return true;
}

bool Refused(std::string_view name) {
  const std::string lower = Lower(name);
  return std::any_of(REFUSED_WORDS.begin(), REFUSED_WORDS.end(),
                     [&lower](std::string_view word) { return lower.find(word) != std::string::npos; });
}

bool Taken(const Store& store, std::string_view name, int64_t asker) {
  const std::string lower = Lower(name);
  for (std::string_view seeded : SEEDED_TAKEN)
    if (Lower(seeded) == lower) return true;
  for (const RobotKind& robot : ROBOTS)
    if (Lower(robot.name) == lower) return true;
  return std::any_of(store.Players().begin(), store.Players().end(),
                     [&](const Player& p) { return p.id != asker && Lower(p.name) == lower; });
}

bool Fits(std::string_view name) {
  const size_t length = rt::Utf8::Length(name);
  return length >= 4 && length <= MAX_NAME;
}

bool Free(const Store& store, std::string_view name, int64_t asker) {
  return Fits(name) && AllowedChars(name) && !Refused(name) && !Taken(store, name, asker);
}

std::string Text(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

/// Free names near the tried one: the name with a title or a number, then names of the
/// avatar's sex, in a fixed order so that the same question gets the same answer.
std::vector<std::string> Suggest(const Store& store, const std::string& tried, int sex, int64_t asker) {
  std::vector<std::string> names;
  auto offer = [&](const std::string& name) {
    if (names.size() < MAX_SUGGESTIONS && Free(store, name, asker) &&
        std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(name);
  };
  if (!tried.empty()) {
    for (std::string_view title : TITLES) offer(tried + std::string(title));
    for (int n = 7; n < 100 && names.size() < 3; n += 11) offer(tried + std::to_string(n));
  }
  for (std::string_view first : sex == 2 ? FIRST_NAMES_F : FIRST_NAMES_M) offer(std::string(first));
  return names;
}

std::optional<int64_t> Asker(const WebContext& c, const WebRequest& request) {
  const auto stoc = request.query.find("stoc");
  return stoc == request.query.end() ? std::nullopt : c.PlayerOfToken(stoc->second);
}

WebAnswer NameSuggestions(const WebContext& c, const WebRequest& request) {
  const auto asker = Asker(c, request);
  if (!asker) return JsonAnswer(ERROR_NO_LOGIN, "Connexion expirée.");
  const auto body = nlohmann::json::parse(request.body, nullptr, false);
  if (!body.is_object()) return JsonAnswer(ERROR_BAD_REQUEST, "Requête incomplète.");
  std::string tried;
  if (const auto sugg = body.find("newsugg"); sugg != body.end() && sugg->is_object()) {
    tried = Text(*sugg, "tried_name");
    if (tried.empty()) tried = Text(*sugg, "triedname");
  }
  const auto sex = body.find("sex");
  const int avatar_sex = sex != body.end() && sex->is_number_integer() && sex->get<int>() == 2 ? 2 : 1;
  if (rt::Utf8::Length(tried) > MAX_NAME * 4) tried.clear();
  nlohmann::json answer = {{"error", 0}, {"errormsg", ""}, {"timeout", SUGGESTION_SECONDS}};
  // The suggestions judge only whether a name is free; what it may hold is judged when it is set.
  if (!tried.empty() && Fits(tried) && !Taken(c.store, tried, *asker)) {
    answer["tried_name"] = "free";
    answer["data"] = nlohmann::json::array({tried});
  } else {
    if (!tried.empty()) answer["tried_name"] = "busy";
    answer["data"] = Suggest(c.store, tried, avatar_sex, *asker);
  }
  c.log("web: client_namesugg.php answered " + std::to_string(answer["data"].size()) + " names");
  return WebAnswer{200, "application/json", answer.dump()};
}

WebAnswer SetName(WebContext& c, int64_t asker, const std::string& name) {
  std::string result = "OK";
  if (name.empty() || !AllowedChars(name))
    result = "CHAR";
  else if (Refused(name))
    result = "DENY";
  else if (!Fits(name) || Taken(c.store, name, asker))
    result = "TAKEN";
  if (result == "OK") {
    Player* player = c.store.Edit(asker);
    if (!player) return JsonAnswer(ERROR_NO_LOGIN, "Connexion expirée.");
    player->name = name;
    if (!c.store.Save()) return JsonAnswer(ERROR_STORE, "Le nom n'a pas pu être enregistré.");
  }
  c.log("web: stal_data.php uname_set for user " + std::to_string(asker) + ": " + result);
  return JsonAnswer(0, "", nlohmann::json{{"result", result}, {"uname", result == "OK" ? name : ""}}.dump());
}

WebAnswer StalData(WebContext& c, const WebRequest& request) {
  const auto asker = Asker(c, request);
  if (!asker) return JsonAnswer(ERROR_NO_LOGIN, "Connexion expirée.");
  const auto body = nlohmann::json::parse(request.body, nullptr, false);
  if (!body.is_object()) return JsonAnswer(ERROR_BAD_REQUEST, "Requête incomplète.");
  const std::string cmd = Text(body, "cmd");
  if (cmd == "uname_set") return SetName(c, *asker, Text(body, "uname"));
  // The account's password, address and deletion are the profile's.
  return ProfileAccountQuery(c, request);
}

bool PlausibleAddress(const std::string& address) {
  const size_t at = address.find('@');
  return !address.empty() && address.size() <= MAX_ADDRESS && at != std::string::npos && at > 0 &&
         address.find('.', at) != std::string::npos && address.find(' ') == std::string::npos;
}

}  // namespace

std::optional<WebAnswer> AccountCommand(WebContext& c, const std::string& cmd, const nlohmann::json& body) {
  if (cmd != "register2" && cmd != "upgrade_guid") return std::nullopt;
  const std::string email = Text(body, "email");
  // The address and the password never reach the log: only what became of the request.
  if (!PlausibleAddress(email)) return JsonAnswer(ERROR_ADDRESS, "Cette adresse e-mail n’est pas valable.");
  if (c.store.FindByEmail(email)) return JsonAnswer(ERROR_ADDRESS, "Un compte utilise déjà cette adresse e-mail.");
  // The password is hashed aside, and the store looked at again once it is done: another request
  // may have taken the address or changed the account meanwhile.
  auto taken = [&c, email] { return c.store.FindByEmail(email) != nullptr; };
  if (cmd == "upgrade_guid") {
    const std::string guid = Text(body, "guid");
    const Player* guest = c.store.FindByGuid(guid);
    auto refused = [&c] {
      c.log("web: mobil.php upgrade_guid refused");
      return JsonAnswer(ERROR_NO_LOGIN, "Ce compte invité est inconnu.");
    };
    if (!guest || guest->password_hash.empty()) return refused();
    const std::string salt = guest->password_salt;
    return AfterDigest(Text(body, "password"), salt,
                       [&c, guid, salt, email, taken, refused](const std::string& digest) {
                         const Player* now = c.store.FindByGuid(guid);
                         if (!now || !Store::DigestMatches(*now, salt, digest)) return refused();
                         if (taken()) return JsonAnswer(ERROR_ADDRESS, "Un compte utilise déjà cette adresse e-mail.");
                         c.store.Edit(now->id)->email = email;
                         if (!c.store.Save()) return JsonAnswer(ERROR_STORE, "Le compte n'a pas pu être enregistré.");
                         c.log("web: mobil.php upgrade_guid gave user " + std::to_string(now->id) + " an address");
                         return JsonAnswer(0, "");
                       });
  }
  // The new account's password goes out by mail in the real service; the stand-in sends none.
  std::string salt = Store::NewSalt();
  return AfterDigest(rt::Hex::Encode(rt::SecureRandom::Draw(PASSWORD_BYTES)), salt,
                     [&c, salt, email, taken](const std::string& digest) {
                       if (taken()) return JsonAnswer(ERROR_ADDRESS, "Un compte utilise déjà cette adresse e-mail.");
                       Player player;
                       player.email = email;
                       const int64_t id = c.store.AddPlayer(player);
                       if (!c.store.SetPasswordDigest(id, salt, digest))
                         return JsonAnswer(ERROR_STORE, "Le compte n'a pas pu être enregistré.");
                       c.log("web: mobil.php register2 made the account " + std::to_string(id));
                       return JsonAnswer(0, "");
                     });
}

/// The experience won by the players of each country.
WebAnswer CountryRanking(const WebContext& c) {
  std::map<std::string, int64_t> xp;
  for (const Player& player : c.store.Players()) xp[player.record.profile.country] += player.record.xp;
  for (const RobotKind& robot : ROBOTS) xp[robot.country] += ROBOT_XP;
  std::vector<std::pair<std::string, int64_t>> ranked(xp.begin(), xp.end());
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string lines;
  int n = 0;
  for (const auto& [country, points] : ranked) {
    const rt::XmlAttributes line{{"N", ++n}, {"C", country}, {"XP", points}};
    lines += "<LINE " + line.Text() + " />";
  }
  return WebAnswer{200, "text/xml", lines};
}

void AddNameQueries(WebQueries& queries) {
  WebContext& c = queries.Context();
  queries.Add("client_namesugg.php", [&c](const WebRequest& request) { return NameSuggestions(c, request); });
  queries.Add("stal_data.php", [&c](const WebRequest& request) { return StalData(c, request); });
}

}  // namespace standin
