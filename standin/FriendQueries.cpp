// The friend commands under "client_friends.php": the list, an invitation sent or accepted
// ("add"), a friendship ended or an invitation withdrawn ("cancel_friendship"), an invitation
// refused ("deny"), a block and its end. Each answers with the caller's whole list; the other
// player, when a player of the store, sees the change on both sides and is told with
// `FRIENDSUPDATE`. A new player's list starts with the robots in every state and a friend from
// outside the game, so that every screen of friends has something to show.
#include <nlohmann/json.hpp>

#include <charconv>

#include "standin/Robots.h"
#include "standin/WebQueries.h"
#include "standin/WholeNumber.h"

namespace standin {

namespace {

constexpr int ERROR_BAD_TOKEN = 9;
constexpr int ERROR_NOT_OFFERED = 4;
constexpr int ERROR_UNKNOWN_USER = 6;
constexpr int ERROR_FULL = 7;

/// A player of another site who is on the friend lists but never plays here.
struct Outsider {
  int64_t id;
  const char* name;
  const char* avatar;
};
constexpr Outsider OUTSIDER = {800001, "Éloïse", "2.02030303020101.0603020201"};

using Flag = FriendLink::Flag;

void Seed(ProfileState& p) {
  if (p.friends_seeded) return;
  p.friends_seeded = true;
  p.friends.insert(p.friends.end(), {{ROBOTS[0].id, Flag::FRIEND},
                                     {ROBOTS[1].id, Flag::INVITED},
                                     {ROBOTS[2].id, Flag::INVITATION},
                                     {ROBOTS[3].id, Flag::BLOCKED},
                                     {ROBOTS[4].id, Flag::INVITATION},
                                     {ROBOTS[4].id, Flag::BLOCKED},
                                     {OUTSIDER.id, Flag::FRIEND},
                                     // Fulbert's mailbox is full: a friend to whom no mail goes.
                                     {ROBOTS[5].id, Flag::FRIEND}});
}

struct Known {
  std::string name;
  std::string avatar;
  int league = 1;
  int level = 1;
};

std::optional<Known> Lookup(const Store& store, int64_t id) {
  if (const Player* player = store.FindById(id))
    return Known{player->name, "", player->record.league, player->record.Level()};
  if (const RobotKind* robot = FindRobot(id)) return Known{robot->name, robot->avatar, 2, 12};
  if (id == OUTSIDER.id) return Known{OUTSIDER.name, OUTSIDER.avatar, 3, 20};
  return std::nullopt;
}

/// Players whose addresses begin with "ami." are friends of each other from the start, so that
/// two people trying the game together can write to each other at once.
constexpr std::string_view FRIENDS_PREFIX = "ami.";

void SeedFriendsByAddress(Store& store, int64_t uid) {
  const Player* me = store.FindById(uid);
  if (!me || !me->email.starts_with(FRIENDS_PREFIX)) return;
  for (const Player& other : store.Players()) {
    if (other.id == uid || !other.email.starts_with(FRIENDS_PREFIX)) continue;
    Player* mine = store.Edit(uid);
    if (!mine->record.profile.Has(other.id, Flag::FRIEND))
      mine->record.profile.friends.push_back({other.id, Flag::FRIEND});
    Player* theirs = store.Edit(other.id);
    if (!theirs->record.profile.Has(uid, Flag::FRIEND)) theirs->record.profile.friends.push_back({uid, Flag::FRIEND});
  }
}

WebAnswer ListOf(const Store& store, const ProfileState& p) {
  nlohmann::json items = nlohmann::json::array();
  for (const FriendLink& link : p.friends) {
    const auto known = Lookup(store, link.id);
    if (!known) continue;
    items.push_back({{"id", link.id},
                     {"name", known->name},
                     {"int_avatar", known->avatar},
                     {"ext_avatar", ""},
                     {"flag", link.flag},
                     {"actleague", known->league},
                     {"xplevel", known->level}});
  }
  return JsonAnswer(0, "", nlohmann::json{{"allitems", items}}.dump());
}

/// Applies `cmd` between `me` and the user `other`; `theirs` is the other's side when the other
/// is a player of the store. An error answer when it cannot be done.
std::optional<WebAnswer> Apply(const std::string& cmd, int64_t me, ProfileState& mine, int64_t other,
                               ProfileState* theirs) {
  auto unlink = [&](ProfileState* side, int64_t id, std::initializer_list<int> flags) {
    if (side)
      for (int flag : flags) side->Unlink(id, flag);
  };
  auto link = [](ProfileState* side, int64_t id, int flag) {
    if (side && !side->Has(id, flag)) side->friends.push_back({id, flag});
  };
  if (cmd == "add") {
    if (mine.Has(other, Flag::INVITATION)) {
      unlink(&mine, other, {Flag::INVITATION, Flag::INVITED});
      link(&mine, other, Flag::FRIEND);
      unlink(theirs, me, {Flag::INVITED, Flag::INVITATION});
      link(theirs, me, Flag::FRIEND);
    } else if (!mine.Has(other, Flag::FRIEND) && !mine.Has(other, Flag::INVITED)) {
      if (mine.Counted() >= ProfileState::FRIEND_LIMIT) return JsonAnswer(ERROR_FULL, "Ta liste d’amis est pleine.");
      unlink(&mine, other, {Flag::BLOCKED});
      link(&mine, other, Flag::INVITED);
      if (theirs && !theirs->Has(me, Flag::BLOCKED)) link(theirs, me, Flag::INVITATION);
    }
  } else if (cmd == "cancel_friendship") {
    unlink(&mine, other, {Flag::FRIEND, Flag::INVITED});
    unlink(theirs, me, {Flag::FRIEND, Flag::INVITATION});
  } else if (cmd == "deny") {
    unlink(&mine, other, {Flag::INVITATION});
    unlink(theirs, me, {Flag::INVITED});
  } else if (cmd == "block") {
    unlink(&mine, other, {Flag::FRIEND, Flag::INVITED});
    link(&mine, other, Flag::BLOCKED);
    unlink(theirs, me, {Flag::FRIEND, Flag::INVITATION});
  } else if (cmd == "cancel_block") {
    unlink(&mine, other, {Flag::BLOCKED});
  } else {
    return JsonAnswer(ERROR_NOT_OFFERED, "Ce service n’est pas disponible.");
  }
  return std::nullopt;
}

}  // namespace

void AddFriendQueries(WebQueries& queries) {
  WebContext& c = queries.Context();
  queries.Add("client_friends.php", [&c](const WebRequest& request) {
    auto stoc = request.query.find("stoc");
    const auto uid = stoc == request.query.end() ? std::nullopt : c.PlayerOfToken(stoc->second);
    Player* player = uid ? c.store.Edit(*uid) : nullptr;
    if (!player) {
      c.log("web: client_friends.php with a missing or wrong login token");
      return JsonAnswer(ERROR_BAD_TOKEN, "Ta session a expiré. Reconnecte-toi.");
    }
    ProfileState& mine = player->record.profile;
    if (!mine.friends_seeded) {
      Seed(mine);
      SeedFriendsByAddress(c.store, *uid);
      player = c.store.Edit(*uid);
      c.store.Save();
    }
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    const std::string cmd = body.is_object() ? body.value("cmd", "") : "";
    if (cmd == "list") return ListOf(c.store, player->record.profile);
    const auto other = body.is_object() ? IdOf(body.value("partnerid", nlohmann::json())) : std::nullopt;
    if (!other || *other == player->id || !Lookup(c.store, *other))
      return JsonAnswer(ERROR_UNKNOWN_USER, "Ce joueur n’existe pas.");
    Player* partner = c.store.Edit(*other);
    ProfileState* theirs = partner ? &partner->record.profile : nullptr;
    if (theirs) Seed(*theirs);
    player = c.store.Edit(*uid);  // the seeding above may not move players, but stay sure
    if (auto refused = Apply(cmd, *uid, player->record.profile, *other, theirs)) return *refused;
    c.store.Save();
    c.log("web: client_friends.php " + cmd);
    if (partner && c.news) c.news(partner->id, "<NOTIFICATIONS DATA=\"FRIENDSUPDATE\" />\r\n");
    return ListOf(c.store, player->record.profile);
  });
}

}  // namespace standin
