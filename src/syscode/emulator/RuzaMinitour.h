// The emulated mini tournament: 27 players, the client's own among them, in three rounds of
// three-player games (nine, then three, then the final), each game played out in coarse random
// steps whenever the tournament answer is prepared; and the four tournament rooms that open and
// close by themselves while they are listed. No game of the tournament is played by the client.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace syscode {

class RuzaMinitour {
 public:
  /// Uniform numbers in [0, 1).
  using Random = std::function<double()>;

  enum State : int { NONE = 0, WAITING = 1, RUNNING = 2, FINISHED = 3 };
  /// The states of a game, numbered as a match's.
  enum GameState : int {
    PREPARE = 11,
    BASES = 1,
    FREE_AREAS = 3,
    WAR = 4,
    GAME_OVER = 15,
    DONE = 16,
  };

  struct Room {
    int id = 0;
    std::string title;
    int64_t golds = 0;
    int playercount = 0;
    bool open = false;
    double remaining = 0;  ///< ms to the next opening or closing
  };
  struct Player {
    int64_t id = 0;
    std::string name;
  };
  struct Seat {
    int player = 0;  ///< index into `players`
    int64_t points = 0;
    int basestate = 0;  ///< hits on the castle
    int placing = 0;
  };
  struct Game {
    int state = PREPARE, gameround = 0, linplayer = 0, curplayer = 0, defender = 0, phase = 0;
    bool baseattack = false;
    std::array<Seat, 3> seats;  ///< seats 1 to 3
    int64_t nextchangetime = 0;
    Seat& seat(int n) { return seats[static_cast<size_t>(n - 1)]; }
    const Seat& seat(int n) const { return seats[static_cast<size_t>(n - 1)]; }
  };

  static constexpr int PLAYERS = 27;
  static constexpr int ROUNDS = 3;
  static constexpr int64_t FIRST_WAIT_MS = 5000;
  static constexpr int64_t NEXT_ROUND_WAIT_MS = 7000;
  static constexpr int64_t SKIPPED_WAIT_MS = 3000;

  RuzaMinitour();

  /// A new tournament, with the own player at a random place; `start_state` 3 or 4 begins each
  /// game in the free areas or the war, `start_round` above 1 plays the earlier rounds through.
  void Start(int64_t now, int start_state, int start_round, const Player& own, const Random& random);
  /// Draws the next round's games.
  void StartRound(const Random& random);
  /// The tournament's clock: the time since the last update passes, and every unfinished game
  /// of the running round takes one step.
  void Update(int64_t now, const Random& random);

  /// `MINITOUR` with its games, for the tournament's room.
  std::string Tags(const Room& room) const;
  /// The room list: each room's time passes and it may open or close. The rooms listed.
  std::string RoomTags(int64_t now, const Random& random);

  /// The tie bonuses and the places of a finished game.
  static void Placings(Game& game);

  const std::vector<Room>& rooms() const { return rooms_; }
  const Room* FindRoom(int id) const;
  int state() const { return state_; }
  int currentround() const { return currentround_; }
  int currentlyplaying() const { return currentlyplaying_; }
  int64_t remaining_ms() const { return static_cast<int64_t>(remaining_); }
  const std::vector<Player>& players() const { return players_; }
  const std::vector<Game>& games(int round) const { return rounds_[static_cast<size_t>(round - 1)]; }
  /// The room whose tournament is shown, 0 none.
  int current_room = 0;

 private:
  Game NewGame(int p1, int p2, int p3) const;
  void UpdateGames(int64_t now, const Random& random);
  void UpdateGame(Game& game, int64_t now, const Random& random);
  void StepWar(Game& game, const Random& random);
  static int RandomOpponent(int seat, const Random& random);
  void CountPlaying();
  void PlayThrough(int rounds, int64_t now, const Random& random);

  std::vector<Room> rooms_;
  int64_t rooms_lastsendtime_ = 0;
  int state_ = NONE;
  int64_t lastupdate_ = 0;
  double remaining_ = 0;
  int currentround_ = 0;
  int currentlyplaying_ = 0;
  int start_state_ = 1;
  int own_ = -1;  ///< the own player's index
  std::vector<Player> players_;
  std::array<std::vector<Game>, ROUNDS> rounds_;
};

}  // namespace syscode
