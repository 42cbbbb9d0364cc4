/*
 * Keeps the private rooms in which a player gathers two opponents for a match. Add seats the
 * creator in seat 0 and fills seats 1 and 2 by choice; Enter and Confirm turn open or invited
 * seats READY, and Start hands the room to match_start_ once all three are, then removes it. A
 * room lives in rooms_ until it starts, its creator leaves or, for a regular's room, its time runs
 * out. The commands change seats first and call Broadcast afterwards, which also reaches the
 * players that Leave put into waiters_. Timers hold room ids, never pointers, because the room may
 * be gone when they fire.
 */
#include "standin/FriendlyRooms.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "matchtags/Element.h"
#include "standin/ChatRegulars.h"
#include "standin/PlayerTags.h"
#include "standin/WholeNumber.h"

namespace standin {

namespace {

constexpr const char* CRLF = "\r\n";
constexpr const char* MAIN_ROOM = "0";
// These stand in a seat's uid where no player sits, so a test for uid > 0 finds the real players
// and regulars.
constexpr int64_t ANYBODY = 0, ROBOT = -1, CODE_PLACE = -2;
// A seat's state is separate from its uid: ANYBODY or CODE_PLACE with NOT_THERE is an open place,
// while a robot's seat is READY from the start.
constexpr int NOT_THERE = 0, READY = 1, INVITED = 4;
// Codes run from 1000 to 9999, so a drawn code has four digits without padding.
constexpr int CODE_SPAN = 9000, CODE_BASE = 1000;
/// How long after the first room a regular opens one of its own, and how long it stays open.
constexpr int64_t REGULAR_ROOM_MS = 5000;
constexpr int64_t REGULAR_ROOM_OPEN_MS = 600000;
// Room 7 plays its match as room 1007.
constexpr int ROOM_ID_OFFSET = 1000;

std::string Get(const Attributes& a, const std::string& name) {
  auto it = a.find(name);
  return it == a.end() ? std::string() : it->second;
}

bool HasStateTag(const std::string& elements) { return elements.find("<STATE ") != std::string::npos; }

}  // namespace

FriendlyRooms::FriendlyRooms(Store& store, const rt::Clock& clock, Scheduler& scheduler, News news, FindSession find,
                             Post post, LobbyPlayers lobby, Everyone everyone, Log log, uint64_t seed)
    : store_(store),
      clock_(clock),
      scheduler_(scheduler),
      news_(std::move(news)),
      find_(std::move(find)),
      post_(std::move(post)),
      lobby_(std::move(lobby)),
      everyone_(std::move(everyone)),
      log_(std::move(log)),
      random_(seed) {}

void FriendlyRooms::AddCommands(Commands& commands) {
  commands.Add("ADDSEPROOM", [this](GameSession& s, const Attributes& a) { return Add(s, a); });
  commands.Add("ENTERSEPROOM", [this](GameSession& s, const Attributes& a) { return Enter(s, a); });
  commands.Add("CONFIRMSEPROOM", [this](GameSession& s, const Attributes&) { return Confirm(s); });
  commands.Add("STARTSEPROOM", [this](GameSession& s, const Attributes&) { return Start(s); });
  // The hall's handler is copied before this one goes in under the same name, so the hall must add
  // its commands first. Without it, leaving a hall room gives an empty answer.
  const Commands::Handler* hall = commands.Find("EXITROOM");
  Commands::Handler exit = hall ? *hall : Commands::Handler();
  commands.Add("EXITROOM", [this, exit](GameSession& s, const Attributes& a) {
    // Asked before Leave, which takes the player out of the seat.
    const bool had = Find(s.uid) != nullptr;
    Leave(s.uid);
    // The player has no seat any more, so Broadcast would miss it without this entry.
    if (had) waiters_.push_back(s.uid);
    // A player who leaves a friendly room stays where it is; the hall's own leaving is for its rooms.
    if (had && s.room == 0) {
      Broadcast();
      return CommandAnswer{};
    }
    return exit ? exit(s, a) : CommandAnswer{};
  });
}

// ---- What the players hear ----

std::string FriendlyRooms::RoomElement(const char* tag, const Room& room, int64_t uid) {
  // Seats are numbered from 1 here: a creator 12 who is ready becomes P1="12,1", with the name in
  // PN1.
  matchtags::Element e(tag);
  e.Attr("ID", room.id);
  for (size_t i = 0; i < room.seats.size(); ++i) {
    const Seat& s = room.seats[i];
    const std::string n = std::to_string(i + 1);
    e.Attr("P" + n, std::to_string(s.uid) + "," + std::to_string(s.state)).Attr("PN" + n, s.name);
  }
  e.Attr("RULES", room.rules).Attr("QCATS", room.qcats);
  if (!room.code.empty()) e.Attr("CODE", room.code);
  // The creator's seat is never open, so the search starts at 1. An invited friend who has not
  // confirmed does not count as an open place either, so STARTDELAY can appear before everyone is
  // ready.
  bool free = false, emptycode = false;
  for (size_t i = 1; i < room.seats.size(); ++i) {
    free = free || (room.seats[i].uid == ANYBODY && room.seats[i].state == NOT_THERE);
    emptycode = emptycode || (room.seats[i].uid == CODE_PLACE && room.seats[i].state == NOT_THERE);
  }
  bool invited = false;
  for (const Seat& s : room.seats) invited = invited || (s.uid == uid && s.state == INVITED);
  if (!free && !emptycode) e.Attr("STARTDELAY", 0);
  if (invited) e.Attr("UNCONFIRMED", 1);
  return e.Text() + CRLF;
}

void FriendlyRooms::Decorate(int64_t uid, std::string& elements) const {
  // Only news that carries a state element gets the rooms added; other elements pass unchanged.
  if (!HasStateTag(elements)) return;
  if (const Room* room = RoomOf(uid)) elements += RoomElement("ACTIVESEPROOM", *room, uid);
  const GameSession* session = find_(uid);
  if (session && session->screen == WaitHall::WAIT) elements += OpenRooms(uid);
}

std::string FriendlyRooms::OpenRooms(int64_t uid) const {
  std::string elements;
  for (const auto& [id, room] : rooms_) {
    bool open = false;
    // A room shows when anybody may still join it or when uid already has a guest seat in it. A
    // room whose open places all wait for a code stays off the list for others.
    for (size_t i = 1; i < room.seats.size(); ++i)
      open = open || (room.seats[i].uid == ANYBODY && room.seats[i].state == NOT_THERE) || room.seats[i].uid == uid;
    if (open && !room.started) elements += RoomElement("SEPROOM", room, uid);
  }
  return elements;
}

// Sends the room list to those on the waiting screen whom Broadcast has not already told.
void FriendlyRooms::ListToHall(const std::vector<int64_t>& told) {
  for (int64_t uid : everyone_()) {
    if (std::find(told.begin(), told.end(), uid) != told.end()) continue;
    const GameSession* session = find_(uid);
    if (!session || session->screen != WaitHall::WAIT) continue;
    news_(uid, OpenRooms(uid));
  }
}

std::vector<int64_t> FriendlyRooms::Members(const Room& room) const {
  std::vector<int64_t> members;
  for (const Seat& s : room.seats)
    if (s.uid > 0 && (s.state == READY || s.state == INVITED)) members.push_back(s.uid);
  return members;
}

// Sends each player concerned its state once, however many seats name it: first those seated in
// rooms, then those waiting in waiters_, and last the room list to the rest of the hall.
void FriendlyRooms::Broadcast() {
  std::vector<int64_t> told;
  auto tell = [this, &told](int64_t uid) {
    if (uid <= 0 || FindChatRegular(uid) || std::find(told.begin(), told.end(), uid) != told.end()) return;
    // Noted before the session is looked at, so a player skipped below is not tried again.
    told.push_back(uid);
    GameSession* session = find_(uid);
    // Players on a screen whose name begins with "MAP" are left undisturbed.
    if (!session || session->screen.rfind("MAP", 0) == 0) return;
    news_(uid, WaitHall::StateElement(session->screen));
  };
  for (const auto& [id, room] : rooms_)
    for (const Seat& s : room.seats) tell(s.uid);
  for (int64_t uid : waiters_) tell(uid);
  waiters_.clear();
  ListToHall(told);
}

CommandAnswer FriendlyRooms::Say(GameSession& session, const std::string& text) {
  const Room* room = RoomOf(session.uid);
  if (!room) return {RESULT_NOT_NOW, ""};
  // The speaker is among the members, and so are friends who have not confirmed yet.
  std::vector<int64_t> to = Members(*room);
  post_(CHANNEL, session.uid, session.name, text, to);
  return {};
}

// ---- The commands ----

FriendlyRooms::Room* FriendlyRooms::Find(int64_t uid) {
  // An invited player counts as being in the room before confirming, which is why Add refuses it
  // as an opponent elsewhere. The pointer is into rooms_ and ends when that room is erased.
  for (auto& [id, room] : rooms_)
    if (!room.started)
      for (const Seat& s : room.seats)
        if (s.uid == uid) return &room;
  return nullptr;
}

const FriendlyRooms::Room* FriendlyRooms::RoomOf(int64_t uid) const {
  // The cast is sound because Find changes nothing; it is only not const so that it can return a
  // room to edit.
  return const_cast<FriendlyRooms*>(this)->Find(uid);
}

bool FriendlyRooms::SetNextCode(const std::string& code) {
  const auto number = WholeNumber(code);
  if (code.size() != 4 || !number || *number < 0) return false;
  next_code_ = code;
  return true;
}

std::string FriendlyRooms::NewCode() {
  // A code set by SetNextCode serves one room; the exchange empties it, so the next room draws
  // again.
  if (!next_code_.empty()) return std::exchange(next_code_, "");
  std::uniform_int_distribution<int> digits(0, CODE_SPAN - 1);
  while (true) {
    const std::string code = std::to_string(CODE_BASE + digits(random_));
    bool taken = false;
    for (const auto& [id, room] : rooms_) taken = taken || room.code == code;
    if (!taken) return code;
  }
}

// Builds the room in a local copy and puts it into rooms_ only after the choices and the energy
// have passed, so a refusal leaves no half-made room behind.
CommandAnswer FriendlyRooms::Add(GameSession& session, const Attributes& a) {
  Player* player = store_.Edit(session.uid);
  if (!player) return {RESULT_NO_SESSION, ""};
  if (player->name.empty()) return {RESULT_NO_NAME, ""};
  // Opening a room gives up the caller's seat in another, or closes the room it had created.
  Leave(session.uid);
  Room room;
  room.id = next_id_++;
  room.seats[0] = {session.uid, READY, player->name, session.uid};
  int cost = 0;
  for (int k = 1; k <= 2; ++k) {
    const std::string n = std::to_string(k);
    const auto uid = WholeNumber(Get(a, "OPP" + n));
    if (!uid) return {RESULT_BAD_REQUEST, ""};
    Seat& seat = room.seats[static_cast<size_t>(k)];
    seat.uid = *uid;
    // The first choice is remembered apart from uid, which changes as players come and go; Leave
    // uses it to restore the place.
    seat.chosen = *uid;
    if (*uid > 0) {
      const Player* friendp = store_.FindById(*uid);
      const ChatRegular* regular = FindChatRegular(*uid);
      if ((!friendp && !regular) || *uid == session.uid || RoomOf(*uid))
        return {k == 1 ? RESULT_OPPONENT1_UNAVAILABLE : RESULT_OPPONENT2_UNAVAILABLE, ""};
      seat.state = INVITED;
      seat.name = friendp ? friendp->name : regular->name;
      // A friend, a robot and an open place each cost SEAT_ENERGY, and a code place costs nothing:
      // OPP1 = -1 with OPP2 = -2 costs one seat.
      cost += SEAT_ENERGY;
    } else if (*uid == ROBOT) {
      seat.state = READY;
      cost += SEAT_ENERGY;
    } else if (*uid == ANYBODY) {
      cost += SEAT_ENERGY;
    } else if (*uid == CODE_PLACE) {
      // Two code places share one code, so both guests enter with the same one.
      if (room.code.empty()) room.code = NewCode();
    } else {
      return {RESULT_BAD_REQUEST, ""};
    }
  }
  const auto rules = WholeNumber(Get(a, "RULES")).value_or(2);
  // Only 1 chooses the long rules; any other value counts as 2.
  room.rules = rules == 1 ? 1 : 2;
  room.qcats = Get(a, "QCATS");
  const int64_t now = clock_.EpochMs();
  PlayerRecord& r = player->record;
  // Settled to the present moment before the energy is compared and taken.
  r.Settle(now);
  if (r.energy < cost) return {RESULT_NOT_ENOUGH_ENERGY, PlayerTags::Both(*player, now)};
  r.energy -= cost;
  store_.Save();
  const std::string announcement = Get(a, "CHATMSG");
  if (!announcement.empty()) post_(MAIN_ROOM, session.uid, player->name, announcement, lobby_());
  log_("game: user " + std::to_string(session.uid) + " opened friendly room " + std::to_string(room.id) +
       (room.code.empty() ? "" : " with code " + room.code));
  const int id = room.id;
  rooms_[id] = room;
  PlanRegulars(id);
  // One regular's room at a time: the flag stays set until that room's time is over, so further
  // rooms opened meanwhile plan no second one.
  if (!regular_room_planned_) {
    regular_room_planned_ = true;
    scheduler_.After(REGULAR_ROOM_MS, [this] { RegularOpensRoom(); });
  }
  Broadcast();
  return {RESULT_OK, PlayerTags::Both(*player, now)};
}

CommandAnswer FriendlyRooms::Enter(GameSession& session, const Attributes& a) {
  Player* player = store_.Edit(session.uid);
  if (!player) return {RESULT_NO_SESSION, ""};
  if (player->name.empty()) return {RESULT_NO_NAME, ""};
  const std::string code = Get(a, "CODE");
  const auto id = WholeNumber(Get(a, "ROOM"));
  Room* room = nullptr;
  int64_t wanted = ANYBODY;
  // A code wins over a room id when both are given, and it decides which kind of place is looked
  // for: a code opens only code places, an id only places for anybody.
  if (!code.empty()) {
    for (auto& [rid, r] : rooms_)
      if (!r.started && r.code == code) room = &r;
    wanted = CODE_PLACE;
  } else if (id) {
    auto it = rooms_.find(static_cast<int>(*id));
    if (it != rooms_.end() && !it->second.started) room = &it->second;
  }
  if (!room) return {RESULT_BAD_REQUEST, ""};
  Seat* place = nullptr;
  for (size_t i = 1; i < room->seats.size() && !place; ++i)
    if (room->seats[i].uid == wanted && room->seats[i].state == NOT_THERE) place = &room->seats[i];
  if (!place || room->seats[0].uid == session.uid) return {RESULT_NOT_NOW, ""};
  // Left only once a place is found, so a failed attempt costs nothing. The room being entered is
  // excepted, because leaving it could erase the room that place points into.
  if (Room* own = Find(session.uid); own && own != room) Leave(session.uid);
  // The seat's chosen value is left alone, so that the place can open again later.
  place->uid = session.uid;
  place->state = READY;
  place->name = player->name;
  // Set before Broadcast, which tells the player the state of this screen.
  session.screen = WaitHall::WAIT;
  log_("game: user " + std::to_string(session.uid) + " joined friendly room " + std::to_string(room->id));
  Broadcast();
  return {};
}

CommandAnswer FriendlyRooms::Confirm(GameSession& session) {
  Room* room = Find(session.uid);
  if (!room) return {RESULT_NOT_NOW, ""};
  for (Seat& s : room->seats)
    if (s.uid == session.uid) s.state = READY;
  Broadcast();
  return {};
}

bool FriendlyRooms::Ready(const Room& room) const {
  for (const Seat& s : room.seats)
    if (s.state != READY) return false;
  return true;
}

CommandAnswer FriendlyRooms::Start(GameSession& session) {
  Room* room = Find(session.uid);
  if (!room || room->seats[0].uid != session.uid) return {RESULT_NOT_NOW, ""};
  // With one opponent ready and a free place chosen for anybody, a robot takes the place.
  int ready = 0;
  // Counted before any seat is filled. With a friend ready and a place still open for anybody,
  // ready is 1 and a robot sits down; with two open places it is 0 and the room cannot start. An
  // open code place is never filled this way.
  for (size_t i = 1; i < room->seats.size(); ++i) ready += room->seats[i].state == READY ? 1 : 0;
  for (size_t i = 1; i < room->seats.size(); ++i)
    if (ready == 1 && room->seats[i].uid == ANYBODY && room->seats[i].state == NOT_THERE)
      room->seats[i] = {ROBOT, READY, "", ANYBODY};
  if (!Ready(*room)) return {RESULT_NOT_NOW, ""};
  room->started = true;
  GameRoom match{ROOM_ID_OFFSET + room->id, "FRIENDLY", 0, 0, room->rules == 1 ? MatchRules::Long : MatchRules::Normal};
  match.friendly = true;
  for (const std::string& part : [&] {
         std::vector<std::string> parts;
         size_t start = 0;
         // Splits the list at its commas: "3,4,8" gives the subjects 3, 4 and 8, and an empty list
         // gives none. Parts that are no whole number are dropped.
         while (start <= room->qcats.size() && !room->qcats.empty()) {
           const size_t comma = room->qcats.find(',', start);
           parts.push_back(room->qcats.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
           if (comma == std::string::npos) break;
           start = comma + 1;
         }
         return parts;
       }())
    if (const auto subject = WholeNumber(part)) match.subjects.push_back(static_cast<int>(*subject));
  log_("game: friendly room " + std::to_string(room->id) + " starts its match");
  // Copied because the erase ends the room that the pointer leads to, while its seats are still
  // needed below.
  const Room started = *room;
  rooms_.erase(room->id);
  std::vector<GameSession*> people;
  for (const Seat& s : started.seats) {
    // Regulars have no session to start; they go into the match by id. A player without a session
    // is left out of people.
    if (s.uid > 0 && FindChatRegular(s.uid)) match.regulars.push_back(s.uid);
    if (s.uid <= 0 || FindChatRegular(s.uid)) continue;
    if (GameSession* member = find_(s.uid)) people.push_back(member);
  }
  if (!people.empty() && match_start_) match_start_(people, match);
  Broadcast();
  return {};
}

// Frees the player's seat or, for the creator, closes the room. It sends nothing itself; the
// caller's Broadcast does that.
void FriendlyRooms::Leave(int64_t uid) {
  Room* room = Find(uid);
  if (!room) return;
  if (room->seats[0].uid == uid) {
    // The creator closes the room: its members lose it with the next news.
    std::vector<int64_t> members = Members(*room);
    rooms_.erase(room->id);
    // Once the room is gone no seat names these members, so they are queued for the next
    // Broadcast.
    for (int64_t m : members)
      if (m != uid) waiters_.push_back(m);
    return;
  }
  for (size_t i = 1; i < room->seats.size(); ++i) {
    Seat& s = room->seats[i];
    if (s.uid != uid) continue;
    // A chosen friend who declines frees the place for anybody; a code place waits for its code again.
    const int64_t back = s.chosen > 0 ? ANYBODY : s.chosen;
    s = {back, back == ROBOT ? READY : NOT_THERE, "", s.chosen};
  }
}

// ---- The regulars ----

void FriendlyRooms::PlanRegulars(int room_id) {
  scheduler_.After(REGULAR_DELAY_MS, [this, room_id] {
    // Looked up again by id, since the room may have closed or started during the delay.
    auto it = rooms_.find(room_id);
    if (it == rooms_.end() || it->second.started) return;
    Room& room = it->second;
    bool changed = false;
    for (size_t i = 1; i < room.seats.size(); ++i) {
      Seat& s = room.seats[i];
      // Only regulars confirm by themselves; invited players keep their state until they send
      // CONFIRMSEPROOM.
      if (FindChatRegular(s.uid) && s.state == INVITED) {
        s.state = READY;
        changed = true;
      }
    }
    if (changed) Broadcast();
  });
}

void FriendlyRooms::RegularOpensRoom() {
  // Margaux opens a room for anybody: the room list has someone else's room in it.
  const ChatRegular& regular = CHAT_REGULARS[4];
  // A seat or an invitation in a player's room keeps the regular from opening its own.
  if (RoomOf(regular.id)) return;
  Room room;
  room.id = next_id_++;
  room.seats[0] = {regular.id, READY, regular.name, regular.id};
  room.seats[1] = {ANYBODY, NOT_THERE, "", ANYBODY};
  // With a robot already seated, the room has just one place left to join.
  room.seats[2] = {ROBOT, READY, "", ROBOT};
  room.rules = 2;
  room.qcats = "3,4,8";
  const int id = room.id;
  rooms_[id] = room;
  log_("game: the regular " + std::string(regular.name) + " opened friendly room " + std::to_string(id));
  scheduler_.After(REGULAR_ROOM_OPEN_MS, [this, id] {
    // Erasing by id does nothing when the room has already gone. Clearing the flag lets the next
    // room a player opens plan another.
    rooms_.erase(id);
    regular_room_planned_ = false;
  });
  Broadcast();
}

}  // namespace standin
