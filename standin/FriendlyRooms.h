// The friendly rooms of the game server: a player opens a room with two chosen opponent seats (a
// friend, who is invited and confirms; anybody, whom the room list offers; a code place, which
// whoever types the room's four-digit code takes; or a robot), picks the subjects and the rules,
// and starts the match once every seat is taken. Each member hears of the room with every state
// tag (`ACTIVESEPROOM`), the players on the hall's screen see the open rooms (`SEPROOM`), and the
// room has its own chat on channel "-2". The tavern's regulars take part: an invited regular
// confirms, a regular takes a free place now and then, and a regular opens a room of its own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "runtime/loop/Clock.h"
#include "standin/Commands.h"
#include "standin/GameSession.h"
#include "standin/Scheduler.h"
#include "standin/Store.h"
#include "standin/WaitHall.h"

namespace standin {

class FriendlyRooms {
 public:
  using News = std::function<void(int64_t uid, std::string elements)>;
  using FindSession = std::function<GameSession*(int64_t uid)>;
  /// Sends a line of the friendly channel, or the lobby's announcement ("0"), to those users.
  using Post = std::function<void(const std::string& channel, int64_t uid, const std::string& name,
                                  const std::string& text, const std::vector<int64_t>& to)>;
  using LobbyPlayers = std::function<std::vector<int64_t>()>;
  /// The players logged in now.
  using Everyone = std::function<std::vector<int64_t>()>;
  /// Seats the room's players, its creator first, together in one match of the room.
  using MatchStart = std::function<void(const std::vector<GameSession*>& people, const GameRoom& room)>;
  using Log = std::function<void(const std::string&)>;

  static constexpr const char* CHANNEL = "-2";
  /// What each taken opponent seat costs the creator in energy.
  static constexpr int SEAT_ENERGY = 3;
  static constexpr int64_t REGULAR_DELAY_MS = 3000;
  static constexpr int FIRST_ROOM_ID = 5001;

  struct Seat {
    int64_t uid = 0;  ///< a player, 0 anybody, -1 robot, -2 a code place
    int state = 0;    ///< 0 not there, 1 ready, 3 in another game, 4 invited
    std::string name;
    /// What the seat was chosen as, so that a player who leaves gives the place back.
    int64_t chosen = 0;
  };
  struct Room {
    int id = 0;
    std::array<Seat, 3> seats;
    int rules = 2;  ///< 2 normal, 1 long
    std::string qcats;
    std::string code;
    bool started = false;
  };

  FriendlyRooms(Store& store, const rt::Clock& clock, Scheduler& scheduler, News news, FindSession find, Post post,
                LobbyPlayers lobby, Everyone everyone, Log log, uint64_t seed);

  /// `ADDSEPROOM`, `ENTERSEPROOM`, `CONFIRMSEPROOM`, `STARTSEPROOM`, and the rooms' side of
  /// `EXITROOM` (wrapping the hall's handler, which must be registered first).
  void AddCommands(Commands& commands);
  void OnMatchStart(MatchStart start) { match_start_ = std::move(start); }
  /// A line of the friendly channel from a member of a room.
  CommandAnswer Say(GameSession& session, const std::string& text);
  /// Adds to news that carry a state tag the player's room and, on the hall's screen, the open rooms.
  void Decorate(int64_t uid, std::string& elements) const;

  const Room* RoomOf(int64_t uid) const;
  /// The next room with a code place gets this code, for a scenario that types it; false for
  /// a text that is no four-digit code.
  bool SetNextCode(const std::string& code);
  const std::map<int, Room>& Rooms() const { return rooms_; }

  /// The room element of a tag name for the player `uid` sees it.
  static std::string RoomElement(const char* tag, const Room& room, int64_t uid);

 private:
  CommandAnswer Add(GameSession& session, const Attributes& a);
  CommandAnswer Enter(GameSession& session, const Attributes& a);
  CommandAnswer Confirm(GameSession& session);
  CommandAnswer Start(GameSession& session);
  void Leave(int64_t uid);
  Room* Find(int64_t uid);
  std::string NewCode();
  bool Ready(const Room& room) const;
  /// Tells every member, and those who have just lost their room, what changed.
  void Broadcast();
  /// The open rooms for the other players on the hall's screen, after a change.
  void ListToHall(const std::vector<int64_t>& told);
  std::string OpenRooms(int64_t uid) const;
  std::vector<int64_t> Members(const Room& room) const;
  void PlanRegulars(int room_id);
  void RegularOpensRoom();

  Store& store_;
  const rt::Clock& clock_;
  Scheduler& scheduler_;
  News news_;
  FindSession find_;
  Post post_;
  LobbyPlayers lobby_;
  Everyone everyone_;
  Log log_;
  std::mt19937_64 random_;
  MatchStart match_start_;
  std::map<int, Room> rooms_;
  int next_id_ = FIRST_ROOM_ID;
  bool regular_room_planned_ = false;
  std::vector<int64_t> waiters_;
  std::string next_code_;
};

}  // namespace standin
