// The game server's mini tournament: 27 seats in three rounds of three-player games (nine
// qualifying games, three semi-finals, the final), where only each game's winner goes on. The
// players who entered its room before the start take seats, robots fill the rest. A player's
// own game is a real match against two robots; the robots' games are played out here in coarse
// steps. The players on its screen get the bracket with every step; a player's game over
// carries the round, and the final's places earn the prizes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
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

class MiniTournaments {
 public:
  enum State : int { OPEN = 0, WAITING = 1, RUNNING = 2, FINISHED = 3 };
  /// The states of a game, numbered as a match's.
  enum GameState : int { PREPARE = 11, BASES = 1, SPREADING = 2, FREE_AREAS = 3, WAR = 4, GAME_OVER = 15, DONE = 16 };

  struct Seat {
    int64_t id = 0;
    std::string name;
    int64_t points = 0;
    int basestate = 0;
    int placing = 0;
  };
  struct Game {
    int state = PREPARE, gameround = 0, linplayer = 0, curplayer = 0, defender = 0;
    bool baseattack = false;
    std::array<Seat, 3> seats;
    int64_t player = 0;    ///< the player who plays it as a match, 0 for robots only
    int own_seat = 0;      ///< that player's seat, 1 to 3
    bool started = false;  ///< that player's match has begun
  };
  /// What a player's game over says of the tournament.
  struct Over {
    int round = 0;
    bool finished = false;  ///< out, or the final played
    int64_t prize_xp = 0;
  };

  using News = std::function<void(int64_t uid, std::string elements)>;
  using Log = std::function<void(const std::string&)>;
  using FindSession = std::function<GameSession*(int64_t uid)>;
  /// Seats the player in a match of the room; its end comes back through `MatchOver`.
  using MatchStart = std::function<void(GameSession& session, const GameRoom& room)>;
  /// Copies the state, seats and points of the player's running match into the game; false
  /// when the player has no match.
  using Follow = std::function<bool(int64_t uid, Game& game)>;

  static constexpr const char* SCREEN = "MINITOUR";
  static constexpr int ROOM_ID = 9;
  static constexpr int ROOM_TYPE = 10;
  /// What entering the room costs, as the hall shows it.
  static constexpr int ENERGY = 30;
  static constexpr int PLAYERS = 27;
  static constexpr int ROUNDS = 3;
  static constexpr int64_t START_MS = 20000;
  static constexpr int64_t NEXT_ROUND_MS = 15000;
  /// How long an ended tournament stays for its players to read before a new one opens, even
  /// while a player who went away without leaving still counts as in it.
  static constexpr int64_t ENDED_KEPT_MS = 120000;
  /// From a round's start to its players' matches, so that the bracket is seen first.
  static constexpr int64_t MATCH_DELAY_MS = 4000;
  static constexpr int64_t STEP_MS = 2000;
  /// The prizes in experience, by round and place.
  static constexpr int64_t PRIZES[ROUNDS + 1][4] = {
      {0, 0, 0, 0}, {0, 0, 300, 100}, {0, 0, 1000, 600}, {0, 8000, 4000, 2000}};

  MiniTournaments(Store& store, const rt::Clock& clock, Scheduler& scheduler, News news, Log log, uint64_t seed);

  void SetMatches(FindSession find, MatchStart start, Follow follow) {
    find_ = std::move(find);
    start_ = std::move(start);
    follow_ = std::move(follow);
  }
  static const GameRoom& Room();

  /// The room as the hall lists it.
  std::string RoomElement() const;
  /// Entering the room: the player takes a seat for the next start.
  CommandAnswer Enter(GameSession& session);
  /// The player leaves the room or the tournament's screen.
  void Leave(const GameSession& session);
  /// `MINITOUR` and the games, as this player sees them.
  std::string Tags(int64_t uid) const;
  /// The player's match ended: `placings` holds each seat's place. Pays the prize.
  Over MatchOver(int64_t uid, const std::array<int, 3>& placings);
  /// After the result: a player still taking part goes back to the bracket (true).
  bool BackFromResult(GameSession& session);

  int state() const { return state_; }
  int currentround() const { return round_; }
  const std::vector<Game>& games(int round) const { return rounds_[size_t(round - 1)]; }
  bool Out(int64_t uid) const;

 private:
  struct Entrant {
    int64_t uid = 0;
    bool out = false;
    bool left = false;
  };
  void Begin();
  void StartRound();
  void StartMatches(uint64_t serial);
  void Step(uint64_t serial);
  void StepGame(Game& game);
  void StepWar(Game& game);
  void EndRound();
  static void Placings(Game& game);
  int RandomInt(int count);
  int Playing() const;
  Entrant* Find(int64_t uid);
  const Entrant* Find(int64_t uid) const;
  void SendBracket();
  void ResetWhenEmpty();

  Store& store_;
  const rt::Clock& clock_;
  Scheduler& scheduler_;
  News news_;
  Log log_;
  FindSession find_;
  MatchStart start_;
  Follow follow_;
  std::mt19937_64 random_;
  int state_ = OPEN;
  int round_ = 0;
  int64_t due_ms_ = 0;   ///< when the start or the next round is due
  uint64_t serial_ = 0;  ///< counts tournaments, so that a late step of an earlier one is dropped
  std::vector<Entrant> entrants_;
  std::array<std::vector<Game>, ROUNDS> rounds_;
};

}  // namespace standin
