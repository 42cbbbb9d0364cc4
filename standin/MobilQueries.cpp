// The web login family under "mobil.php": ping, e-mail login, guest accounts and the
// password reminder.
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

#include "runtime/codec/Hex.h"
#include "runtime/codec/SecureRandom.h"
#include "standin/SocialPortraits.h"
#include "standin/WebQueries.h"

namespace standin {

namespace {

constexpr int ERROR_BAD_REQUEST = 1;
constexpr int ERROR_LOGIN_REFUSED = 2;
constexpr int ERROR_NOT_OFFERED = 4;
constexpr int ERROR_STORE = 5;
constexpr int REMINDER_SENT = 3;
constexpr size_t MAX_LOGINNAME = 254;
constexpr size_t GUID_BYTES = 16;
constexpr size_t GUEST_PASSWORD_BYTES = 12;
/// The characters that names and chat lines may hold (the chat adds its punctuation): the
/// Latin letters with those of French, the digits and the blank.
constexpr const char* ALLOWED_CHARS =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 "
    "àâäçéèêëîïôöùûüÿœæÀÂÄÇÉÈÊËÎÏÔÖÙÛÜŸŒÆ";

/// The server's settings for the client: the advent calendar (its id) is open all year, each
/// player's running 24 days from the first door opened; the characters that names and chat lines
/// may hold.
const nlohmann::json SYSCONF = {{"ADVENT", 1}, {"ALLOWCHARS", ALLOWED_CHARS}};

nlohmann::json LoginData(const WebContext& c, const Player& player) {
  const std::string time = std::to_string(c.clock.EpochMs() / 1000);
  const nlohmann::json server = {{"serveraddress", "127.0.0.1"},
                                 {"httpport", c.endpoints.https_port},
                                 {"xsocketaddress", "127.0.0.1"},
                                 {"xsocketport", c.endpoints.socket_port}};
  return {{"userid", player.id}, {"username", player.name},
          {"userlastname", ""},  {"useremail", player.email},
          {"guid", player.guid}, {"sign", c.SignOf(player.id, time, player.guid)},
          {"time", time},        {"stoc", c.TokenOf(player.id)},
          {"currency", "EUR"},   {"extid", ""},
          {"server", server},    {"sysconf", SYSCONF}};
}

WebAnswer Refused(const WebContext& c) {
  c.log("web: mobil.php login refused");
  return JsonAnswer(ERROR_LOGIN_REFUSED, "Adresse e-mail ou mot de passe incorrect.");
}

WebAnswer Login(const WebContext& c, const Player* player, std::string password) {
  if (!player || player->password_hash.empty()) return Refused(c);
  std::string salt = player->password_salt;
  // The player is looked for again once the password is hashed: it may have changed meanwhile.
  return AfterDigest(std::move(password), salt, [&c, id = player->id, salt](const std::string& digest) {
    const Player* now = c.store.FindById(id);
    if (!now || !Store::DigestMatches(*now, salt, digest)) return Refused(c);
    c.log("web: mobil.php login of user " + std::to_string(id));
    return JsonAnswer(0, "", LoginData(c, *now).dump());
  });
}

WebAnswer RegisterGuest(WebContext& c) {
  // A new guest chooses a display name before the first match.
  std::string guid = rt::Hex::Encode(rt::SecureRandom::Draw(GUID_BYTES));
  std::string pass = rt::Hex::Encode(rt::SecureRandom::Draw(GUEST_PASSWORD_BYTES));
  std::string salt = Store::NewSalt();
  return AfterDigest(pass, salt, [&c, guid, pass, salt](const std::string& digest) {
    Player guest;
    guest.guid = guid;
    const int64_t id = c.store.AddPlayer(guest);
    if (!c.store.SetPasswordDigest(id, salt, digest))
      return JsonAnswer(ERROR_STORE, "Le compte n'a pas pu être enregistré.");
    if (c.social_guests) {
      // Guests take the network's portraits in turn, so that two of them seldom look alike.
      c.store.Edit(id)->record.social = static_cast<int>(1 + (id - 1) % SocialPortraits::COUNT);
      c.store.Save();
    }
    c.log("web: mobil.php made the guest account " + std::to_string(id));
    return JsonAnswer(0, "", nlohmann::json{{"guid", guid}, {"pass", pass}}.dump());
  });
}

// The answer does not tell whether an account has that address, so that nobody learns from it
// who plays: every well-formed address is told that the mail is on its way. The stand-in sends
// no mail.
WebAnswer Reminder(const WebContext& c, const std::string& loginname) {
  if (loginname.empty() || loginname.size() > MAX_LOGINNAME)
    return JsonAnswer(ERROR_BAD_REQUEST, "Indique l’adresse e-mail de ton compte.");
  c.log(std::string("web: mobil.php reminder2 for ") + (c.store.FindByEmail(loginname) ? "a known" : "an unknown") +
        " address");
  return JsonAnswer(REMINDER_SENT, "");
}

WebAnswer Mobil(WebContext& c, const WebRequest& request) {
  const auto body = nlohmann::json::parse(request.body, nullptr, false);
  if (!body.is_object() || !body.contains("cmd") || !body["cmd"].is_string())
    return JsonAnswer(ERROR_BAD_REQUEST, "Requête incomplète.");
  const std::string cmd = body["cmd"];
  auto text = [&body](const char* key) {
    auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  if (cmd == "ping") return JsonAnswer(0, "pong");
  if (cmd == "login") return Login(c, c.store.FindByEmail(text("loginname")), text("password"));
  if (cmd == "login_guid") return Login(c, c.store.FindByGuid(text("guid")), text("password"));
  if (cmd == "register_guid") return RegisterGuest(c);
  if (cmd == "reminder2") return Reminder(c, text("loginname"));
  if (auto answer = AccountCommand(c, cmd, body)) return *answer;
  c.log("web: mobil.php " + cmd + " is not offered here");
  return JsonAnswer(ERROR_NOT_OFFERED, "Ce service n'est pas disponible.");
}

}  // namespace

void AddMobilQueries(WebQueries& queries) {
  WebContext& c = queries.Context();
  queries.Add("mobil.php", [&c](const WebRequest& request) { return Mobil(c, request); });
}

}  // namespace standin
