// The game server's tournament: one at a time, announced with every screen of the waiting hall
// to the players of its level. A player joins it for its entry fee and then plays six steps:
// when a step's countdown runs out, a player waiting in the hall or on the tournament's screen
// is seated in the step's match, whose placing the step takes; a player who is elsewhere counts
// a penalty. The sixth step or the third penalty ends the player's
// tournament, whose chest (level 1 to 7, grown by first and second places) becomes a reward to
// collect. The joined players chat on the channel "-4", where the roster's participants answer.
// Entries live for the stand-in's run.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/loop/Clock.h"
#include "standin/Commands.h"
#include "standin/GameSession.h"
#include "standin/Scheduler.h"
#include "standin/Store.h"
#include "standin/WaitHall.h"

namespace standin {

class Tournaments {
 public:
  using News = std::function<void(int64_t uid, std::string elements)>;
  /// Sends a chat line on the tournament's channel to these players.
  using Post = std::function<void(int64_t uid, const std::string& name, const std::string& text,
                                  const std::vector<int64_t>& to)>;
  using Log = std::function<void(const std::string&)>;
  /// The session of a logged-in player, or null.
  using FindSession = std::function<GameSession*(int64_t uid)>;
  /// Seats the player in a match of that room; its end comes back through `MatchFinished`.
  using MatchStart = std::function<void(GameSession& session, const GameRoom& room)>;

  static constexpr const char* CHANNEL = "-4";
  static constexpr const char* SCREEN = "TOURNAMENT";
  static constexpr int64_t ID = 7;
  static constexpr int64_t FEE = 2500;
  static constexpr int MIN_LEVEL = 11;
  static constexpr int MAX_PLAYERS = 40;
  static constexpr int MIN_PLAYERS = 12;
  /// Participants of the rankings' roster who have joined before anybody else.
  static constexpr int ROSTER_PLAYERS = 17;
  static constexpr int STEPS = 6;
  static constexpr int MAX_PENALTIES = 3;
  static constexpr int MAX_CHEST = 7;
  static constexpr int64_t STEP_MS = 2 * 60 * 1000;
  /// Joining closes this long after the stand-in's start; a new tournament follows.
  static constexpr int64_t OPEN_MS = 6 * 60 * 60 * 1000;
  /// A participant answers a line after this long.
  static constexpr int64_t ANSWER_MS = 4000;
  static constexpr int64_t GOLD_PER_CHEST = 1500;
  /// A step's match that has not ended this long after its start counts as missed.
  static constexpr int64_t MATCH_LIMIT_MS = 45 * 60 * 1000;
  /// The room of the steps' matches, as the match tags name it.
  static const GameRoom& Room();

  Tournaments(Store& store, const rt::Clock& clock, Scheduler& scheduler, News news, Post post, Log log);

  /// `ENTERTOURNAMENT` (`ID`) and `EXITTOURNAMENT` (`WH`, the screen to go to).
  void AddCommands(Commands& commands);
  /// Where the steps' matches are played; without it every step that runs out is a penalty.
  void SetMatches(FindSession find, MatchStart start) {
    find_ = std::move(find);
    start_ = std::move(start);
  }
  /// The `TOURNAMENT` element as this player sees it, empty below its level.
  std::string Element(int64_t uid) const;
  /// A line on the channel "-4": only a joined player's is carried.
  CommandAnswer Say(GameSession& session, const std::string& text);
  /// A match of the player ended on that place (1 to 3).
  void MatchFinished(int64_t uid, int place);
  /// Whether the player takes part in the tournament now.
  bool Joined(int64_t uid) const;

 private:
  struct Entry {
    std::array<int, STEPS> placings{};
    int step = 0;
    int penalty = 0;
    int chest = 1;
    bool ended = false;
    bool in_match = false;  ///< seated in the step's match
    int64_t step_started_ms = 0;
    uint64_t serial = 0;  ///< counts the steps begun, so that a late step end is dropped
  };

  CommandAnswer Enter(GameSession& session, const Attributes& a);
  CommandAnswer Exit(GameSession& session, const Attributes& a);
  void BeginStep(int64_t uid, Entry& entry);
  void StepRanOut(int64_t uid, uint64_t serial);
  void EndStep(int64_t uid, Entry& entry);
  void Finish(int64_t uid, Entry& entry);
  void Answer(int64_t uid);
  int64_t OpenSecondsLeft() const;
  std::vector<int64_t> Players() const;
  /// The points that rank the participants, and the player's place among them.
  int Points(const Entry& entry) const;
  int Place(int64_t uid) const;
  /// The points of the roster's participant i by now.
  int RosterPoints(int i) const;
  int RunningGames() const;

  Store& store_;
  const rt::Clock& clock_;
  Scheduler& scheduler_;
  News news_;
  Post post_;
  Log log_;
  FindSession find_;
  MatchStart start_;
  int64_t opened_ms_;
  std::map<int64_t, Entry> entries_;
  size_t next_answer_ = 0;
};

}  // namespace standin
