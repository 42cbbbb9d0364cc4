// The waiting hall of the game server: the screens a player moves between outside a match
// (the village and the hall with its game rooms), entering a room for its energy, leaving it,
// and, a few seconds after a room was entered, the start of a match under that room's rules.
// The match itself is played elsewhere: whoever plays it registers where a match begins.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/loop/Clock.h"
#include "standin/Commands.h"
#include "standin/GameSession.h"
#include "standin/Scheduler.h"
#include "standin/Store.h"

namespace standin {

/// The rules a match is played under.
enum class MatchRules { Normal, Long };

struct GameRoom {
  int id;
  const char* title;  ///< as the client's start window tells the rooms apart
  int type;
  int energy;  ///< what entering costs
  MatchRules rules;
  /// A friendly room's match: the subjects its questions come from (empty: all), and it counts
  /// for no ranking.
  std::vector<int> subjects = {};
  bool friendly = false;
  /// The tavern regulars seated in a friendly room, whom robots play under their own names.
  std::vector<int64_t> regulars = {};
};

class WaitHall {
 public:
  /// Queues elements for the player's next listen answer.
  using News = std::function<void(int64_t uid, std::string elements)>;
  /// The session of a connection id, or null once it has ended.
  using FindSession = std::function<GameSession*(const std::string& cid)>;
  /// Where a match begins: the player's session and the room it was entered from. The match
  /// takes the session's screen from here on.
  using MatchStart = std::function<void(GameSession& session, const GameRoom& room)>;
  using Log = std::function<void(const std::string&)>;

  static constexpr const char* VILLAGE = "VILLAGE";
  static constexpr const char* WAIT = "WAIT";
  /// From entering a room to the start of the match.
  static constexpr int64_t MATCH_DELAY_MS = 4000;

  /// Keeps references to the store, the clock and the scheduler; they outlive the hall.
  WaitHall(Store& store, const rt::Clock& clock, Scheduler& scheduler, News news, FindSession find, Log log);

  /// `CHANGEWAITHALL`, `ENTERROOM`, `EXITROOM`.
  void AddCommands(Commands& commands);
  /// Sets where matches begin; without one, a player who entered a room goes on waiting.
  void OnMatchStart(MatchStart start) { match_start_ = std::move(start); }
  /// The tournament: the screen "TOURNAMENT" that a joined player may ask for, and the element
  /// that the news of the hall's screens carry for a player (empty for none).
  void SetTournament(std::function<bool(const GameSession&)> may_enter,
                     std::function<std::string(const GameSession&)> element) {
    may_enter_tournament_ = std::move(may_enter);
    tournament_element_ = std::move(element);
  }

  /// The mini tournament: its room's element for the hall, entering it, and leaving it.
  struct MiniRoom {
    int id = 0;
    int energy = 0;  ///< what entering costs; it goes back when the player leaves before the start
    std::function<std::string()> element;
    std::function<CommandAnswer(GameSession&)> enter;
    std::function<void(const GameSession&)> leave;
  };
  void SetMiniTournament(MiniRoom room) { mini_ = std::move(room); }

  /// A session ends (the player logged in again): a room it waits in is left.
  void SessionEnded(GameSession& session) { LeaveRoom(session); }

  static const std::vector<GameRoom>& Rooms();
  static const GameRoom* Room(int id);
  /// The state tag of a screen.
  static std::string StateElement(const std::string& screen);
  /// The rooms and the room the player is in, for the hall's screen.
  static std::string HallElements(const GameSession& session);

 private:
  CommandAnswer ChangeWaitHall(GameSession& session, const Attributes& attributes);
  CommandAnswer EnterRoom(GameSession& session, const Attributes& attributes);
  CommandAnswer ExitRoom(GameSession& session);
  CommandAnswer EnterMiniRoom(GameSession& session, Player& player);
  /// Leaves the entered room, if any, before its match began: its energy goes back.
  void LeaveRoom(GameSession& session);
  /// The listen news of the session's screen, with the player's record.
  void SendScreen(const GameSession& session);
  void StartMatch(const std::string& cid, uint64_t entry);

  Store& store_;
  const rt::Clock& clock_;
  Scheduler& scheduler_;
  News news_;
  FindSession find_;
  Log log_;
  MatchStart match_start_;
  std::function<bool(const GameSession&)> may_enter_tournament_;
  std::function<std::string(const GameSession&)> tournament_element_;
  MiniRoom mini_;
};

}  // namespace standin
