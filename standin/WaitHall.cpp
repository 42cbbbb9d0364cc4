/*
 * Moves players between the screens and rooms of the waiting hall and keeps their energy in step
 * with it. EnterRoom takes the room's energy and sets a timer for StartMatch; LeaveRoom, which the
 * other moves go through, gives the energy back as long as no match has begun. The session holds
 * the state that they share: room is 0 outside a room, and room_entry changes with each entry and
 * leave, so that an old timer finds itself out of date. SendScreen then pushes the new screen with
 * the player's record, while the mini tournament and the tournament join in through callbacks that
 * may be unset.
 */
#include "standin/WaitHall.h"

#include <algorithm>
#include <charconv>

#include "matchtags/Element.h"
#include "standin/PlayerTags.h"

namespace standin {

namespace {

constexpr int ROOM_TYPE_GAME = 2;
constexpr int PLAYERS_ONLINE = 1;
constexpr const char* CRLF = "\r\n";
/// The screens a player can ask to move to, and what the friendly-game path calls the hall.
constexpr const char* SCREENS[] = {WaitHall::VILLAGE, WaitHall::WAIT, "LOBBY"};
constexpr const char* HALL_BY_GAME = "GAME";
constexpr const char* TOURNAMENT = "TOURNAMENT";
constexpr const char* MINI_SCREEN = "MINITOUR";

const std::vector<GameRoom> ROOMS = {
    {1, "DEFAULT", ROOM_TYPE_GAME, PlayerTags::ROOM_ENERGY, MatchRules::Normal},
    {2, "LONG", ROOM_TYPE_GAME, PlayerTags::ROOM_ENERGY, MatchRules::Long},
};

std::string Get(const Attributes& a, const char* name) {
  auto it = a.find(name);
  return it == a.end() ? std::string() : it->second;
}

// The whole text must be a number: "2" gives 2, while "", "2x" or a number too large for int gives
// 0, which stands for no room.
int RoomNumber(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

WaitHall::WaitHall(Store& store, const rt::Clock& clock, Scheduler& scheduler, News news, FindSession find, Log log)
    : store_(store),
      clock_(clock),
      scheduler_(scheduler),
      news_(std::move(news)),
      find_(std::move(find)),
      log_(std::move(log)) {}

const std::vector<GameRoom>& WaitHall::Rooms() { return ROOMS; }

// Knows only the fixed rooms, so 0 gives null. The list is constant and the pointer stays valid.
const GameRoom* WaitHall::Room(int id) {
  auto it = std::find_if(ROOMS.begin(), ROOMS.end(), [id](const GameRoom& r) { return r.id == id; });
  return it == ROOMS.end() ? nullptr : &*it;
}

std::string WaitHall::StateElement(const std::string& screen) {
  return matchtags::Element("STATE").Attr("SCR", screen).Attr("PO", PLAYERS_ONLINE).Text() + CRLF;
}

std::string WaitHall::HallElements(const GameSession& session) {
  std::string elements;
  for (const GameRoom& room : ROOMS)
    elements +=
        matchtags::Element("GAMEROOM").Attr("ID", room.id).Attr("TITLE", room.title).Attr("TYPE", room.type).Text() +
        CRLF;
  return elements + matchtags::Element("WAITSTATE").Attr("ROOMSEL", session.room).Attr("SEPROOMSEL", 0).Text() + CRLF;
}

void WaitHall::AddCommands(Commands& commands) {
  commands.Add("CHANGEWAITHALL", [this](GameSession& s, const Attributes& a) { return ChangeWaitHall(s, a); });
  commands.Add("ENTERROOM", [this](GameSession& s, const Attributes& a) { return EnterRoom(s, a); });
  commands.Add("EXITROOM", [this](GameSession& s, const Attributes&) { return ExitRoom(s); });
}

void WaitHall::SendScreen(const GameSession& session) {
  Player* player = store_.Edit(session.uid);
  if (!player) return;
  const int64_t now = clock_.EpochMs();
  player->record.Settle(now);
  std::string elements = StateElement(session.screen);
  if (session.screen == WAIT) elements += HallElements(session) + (mini_.element ? mini_.element() : "");
  if ((session.screen == WAIT || session.screen == TOURNAMENT) && tournament_element_)
    elements += tournament_element_(session);
  news_(session.uid, elements + PlayerTags::Both(*player, now));
}

CommandAnswer WaitHall::ChangeWaitHall(GameSession& session, const Attributes& attributes) {
  std::string screen = Get(attributes, "WH");
  if (screen == HALL_BY_GAME) screen = WAIT;
  // The tournament's screen is not in SCREENS: it is open only when the callback is set and
  // agrees. Otherwise the request is refused below, before LeaveRoom, so a refused move costs the
  // player neither room nor place.
  const bool tournament = screen == TOURNAMENT && may_enter_tournament_ && may_enter_tournament_(session);
  if (!tournament && std::find(std::begin(SCREENS), std::end(SCREENS), screen) == std::end(SCREENS))
    return {RESULT_BAD_REQUEST, ""};
  // Must come before the screen changes, because LeaveRoom reads the old screen to see whether a
  // running mini tournament is being left.
  LeaveRoom(session);
  session.screen = screen;
  SendScreen(session);
  return {};
}

CommandAnswer WaitHall::EnterRoom(GameSession& session, const Attributes& attributes) {
  const int number = RoomNumber(Get(attributes, "ROOM"));
  const GameRoom* room = Room(number);
  Player* player = store_.Edit(session.uid);
  if (!player) return {RESULT_NO_SESSION, ""};
  // Tested ahead of the null room, as Room does not look at mini_. Excluding 0 keeps an unreadable
  // number from matching an id of 0.
  if (mini_.enter && number == mini_.id && number != 0) return EnterMiniRoom(session, *player);
  if (!room) return {RESULT_BAD_REQUEST, ""};
  if (player->name.empty()) return {RESULT_NO_NAME, ""};
  // The old room's energy is refunded first and so counts towards the new price. The old room
  // stays left even if the new one is then refused.
  if (session.room != room->id) LeaveRoom(session);
  const int64_t now = clock_.EpochMs();
  PlayerRecord& r = player->record;
  r.Settle(now);
  // LeaveRoom has set room to 0 for a newcomer, so this still holds; asking again for the room one
  // is in skips the charge and the timer and only sends the screen again.
  if (session.room != room->id) {
    if (r.energy < room->energy) {
      if (r.flags & PlayerRecord::UF_SEENOUTOFENERGY) return {RESULT_NOT_ENOUGH_ENERGY, PlayerTags::Both(*player, now)};
      // The first time the energy runs out, the player is told so and given a full refill.
      r.flags |= PlayerRecord::UF_SEENOUTOFENERGY;
      // The refill does not enter the room: the player has to ask again. The flag set above makes
      // this happen once, and later shortages are plain refusals.
      r.energy = PlayerRecord::ENERGY_MAX;
      r.energy_since_ms = now;
      store_.Save();
      return {RESULT_OUT_OF_ENERGY_NOTICE, PlayerTags::Both(*player, now)};
    }
    r.energy -= room->energy;
    store_.Save();
    session.room = room->id;
    const uint64_t entry = ++session.room_entry;
    // The timer keeps the cid and the entry number, not the session, which may be gone by then.
    scheduler_.After(MATCH_DELAY_MS, [this, cid = session.cid, entry] { StartMatch(cid, entry); });
    log_("game: user " + std::to_string(session.uid) + " entered room " + std::to_string(room->id));
  }
  session.screen = WAIT;
  SendScreen(session);
  return {RESULT_OK, PlayerTags::Both(*player, now)};
}

CommandAnswer WaitHall::EnterMiniRoom(GameSession& session, Player& player) {
  if (player.name.empty()) return {RESULT_NO_NAME, ""};
  if (session.room == mini_.id) {
    SendScreen(session);
    return {RESULT_OK, PlayerTags::Both(player, clock_.EpochMs())};
  }
  LeaveRoom(session);
  const int64_t now = clock_.EpochMs();
  PlayerRecord& r = player.record;
  r.Settle(now);
  if (r.energy < mini_.energy) return {RESULT_NOT_ENOUGH_ENERGY, PlayerTags::Both(player, now)};
  // Asked before any energy is taken, so a refusal here costs nothing, though the room held before
  // has already been left.
  const CommandAnswer answer = mini_.enter(session);
  if (answer.result != RESULT_OK) return answer;
  r.energy -= mini_.energy;
  store_.Save();
  session.room = mini_.id;
  session.screen = WAIT;
  SendScreen(session);
  return {RESULT_OK, PlayerTags::Both(player, clock_.EpochMs())};
}

CommandAnswer WaitHall::ExitRoom(GameSession& session) {
  // A player who has gone on to the village or the lobby has no room to leave there: a late
  // EXITROOM must not pull them back into the hall.
  if (session.room == 0 && (session.screen == VILLAGE || session.screen == "LOBBY")) return {};
  LeaveRoom(session);
  // Also when the room has just led to a match that the player has not been shown: the player
  // stays in the hall, and the match is left.
  session.screen = WAIT;
  SendScreen(session);
  return {};
}

void WaitHall::LeaveRoom(GameSession& session) {
  // The mini tournament is left with its room or, once it runs, with its screen.
  if (mini_.leave && (session.room == mini_.id || session.screen == MINI_SCREEN)) mini_.leave(session);
  // Runs while session.room still names the room, as it is cleared further down. A player on the
  // mini tournament's screen but no longer in its room gets nothing back.
  if (Player* player = session.room == mini_.id && mini_.id != 0 ? store_.Edit(session.uid) : nullptr) {
    // Still waiting for the start: the energy goes back.
    player->record.Settle(clock_.EpochMs());
    player->record.energy = std::min(PlayerRecord::ENERGY_MAX, player->record.energy + mini_.energy);
    store_.Save();
  }
  const GameRoom* room = Room(session.room);
  session.room = 0;
  // Voids the pending StartMatch. If entry 5 set a timer, leaving makes 6 and coming back 7, so
  // the first timer finds 7 and stops, and only the second can start a match.
  ++session.room_entry;
  if (Player* player = room ? store_.Edit(session.uid) : nullptr) {
    // The match has not begun: the energy goes back.
    PlayerRecord& r = player->record;
    r.Settle(clock_.EpochMs());
    // The cap means that a player who is nearly full gets back only what fits.
    r.energy = std::min(PlayerRecord::ENERGY_MAX, r.energy + room->energy);
    store_.Save();
  }
}

void WaitHall::StartMatch(const std::string& cid, uint64_t entry) {
  GameSession* session = find_(cid);
  if (!session || session->room_entry != entry || session->room == 0) return;
  // Not null here: the entry number still matches, so the room is the one that EnterRoom took from
  // the list.
  const GameRoom* room = Room(session->room);
  // Without a match to start, the room is kept, so leaving it later still refunds the energy.
  if (!match_start_) {
    log_("game: no match is played here; user " + std::to_string(session->uid) + " goes on waiting");
    return;
  }
  // Cleared before the match starts, so that a later LeaveRoom finds no room and the energy stays
  // spent.
  session->room = 0;  // the room has led to its match
  log_("game: a match begins for user " + std::to_string(session->uid) + " from room " + std::to_string(room->id));
  match_start_(*session, *room);
}

}  // namespace standin
