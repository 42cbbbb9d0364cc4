// The stand-in's matches: once the waiting hall has led a player into a match, a match of the
// rules under the room's rule set against two named robots, with questions from the bank, none
// twice. A friendly room seats all its people in one match, on one board, and robots fill the
// seats left over. Every answer and pick runs on a real clock and times out; picks outside the offered
// areas are refused; the robots think for a few seconds, tip near the right value and chat now
// and then. Boosters are paid from the stock or with gold; the question can be rated, marked as
// wrong and reported; the player may switch the chat off, leave (the robots stop), or log in
// again into the running match. The game over raises the player's experience and level in the
// record, and a broken win series can be saved.
//
// A match moves one step each time its clients report that they have shown the last message (a
// listen or `READY`), and at a move while they are ready, so it never runs ahead of any of them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "questions/QuestionBank.h"
#include "rules/MatchTypes.h"
#include "rules/RobotPolicy.h"
#include "runtime/loop/Clock.h"
#include "standin/Commands.h"
#include "standin/GameSession.h"
#include "standin/MatchTags.h"
#include "standin/Scheduler.h"
#include "standin/Store.h"
#include "standin/WaitHall.h"

namespace rules {
class Match;
}

namespace standin {

class StandinMatch {
 public:
  using News = std::function<void(int64_t uid, std::string elements)>;
  using Log = std::function<void(const std::string&)>;

  /// How a match begins: the rules' start state (11 the opening; 1, 2, 3, 4, 5, 15 with the
  /// map prepared for it), random seating, and the seed of its chance (0: the next of the
  /// stand-in's own). Tests set these; the waiting hall starts a match at the opening unless
  /// `SetNextStart` asked for another start.
  struct Start {
    int state = 0;
    int round = 1;
    bool random_order = false;
    uint64_t seed = 0;
  };

  /// A question that a player reported as wrong, with what the report said.
  struct Report {
    int64_t uid = 0;
    std::string question;
    int reason = 0;
    int mistakes = 0;
    std::string comment;
  };

  /// Seconds that the client is given for each kind of command, and how much later the
  /// stand-in takes silence as the time running out (the client's clock starts once its window
  /// has come up).
  static constexpr int64_t SELECT_SECONDS = 15;
  static constexpr int64_t ANSWER_SECONDS = 15;
  static constexpr int64_t TIP_SECONDS = 20;
  static constexpr int64_t GRACE_MS = 6000;
  /// Gold that saving a broken series costs at each saver level, and the longest chat line.
  static constexpr int64_t SERIES_SAVE_PRICE = 5000;
  static constexpr size_t MAX_CHAT_CHARS = 200;

  /// Keeps references to the store, the clock, the scheduler and the bank; they outlive it.
  StandinMatch(Store& store, const rt::Clock& clock, Scheduler& scheduler, const questions::QuestionBank& bank,
               News news, Log log, uint64_t seed);
  ~StandinMatch();

  /// The match commands: `SELECT`, `SELECTMH`, `ANSWER`, `TIP`, `HELP`, `READY`, `MESSAGE`,
  /// `SETCHATSTATE`, `RATEQUESTION`, `WRONGQMARK`, `WRQCONFIRM`, `CLOSEGAME`, `SERIESHELP`.
  void AddCommands(Commands& commands);

  /// The match of a player who entered `room`; the session's screen becomes the match's.
  void Begin(GameSession& session, const GameRoom& room, const Start& start);
  /// One match of these players together (the first is the one whose room it is), robots in
  /// the seats left over; at most three players, each taken out of any earlier match.
  void Begin(const std::vector<GameSession*>& people, const GameRoom& room, const Start& start);
  /// The waiting hall's start for players who play together.
  void Begin(const std::vector<GameSession*>& people, const GameRoom& room);
  /// The waiting hall's start: the one `SetNextStart` asked for, else the opening.
  void Begin(GameSession& session, const GameRoom& room);
  /// The next match that the waiting hall begins starts so, for whichever player; only that one.
  void SetNextStart(const Start& start) { next_start_ = start; }
  /// Tells a player's clan level, 0 outside a clan: a member earns CLAN_PERCENT_PER_LEVEL
  /// percent a level on top of a match's experience.
  void OnClanLevel(std::function<int(int64_t uid)> level) { clan_level_ = std::move(level); }
  static constexpr int CLAN_PERCENT_PER_LEVEL = 1;
  /// Told of every match that ends, with the player and the place.
  void OnFinished(std::function<void(int64_t uid, int place)> finished) { finished_ = std::move(finished); }
  /// What a room's own competition adds to a game over: the mini tournament's round and prize,
  /// and the tags that follow it.
  struct RoomOver {
    MiniResult mini;
    std::string tags;
  };
  /// The game over of a match of that room asks here, with each seat's place.
  void OnRoomOver(int room, std::function<RoomOver(int64_t uid, const std::array<int, 3>& placings)> over) {
    room_over_[room] = std::move(over);
  }
  /// After the result is closed: true when the room's competition has taken the player back.
  void OnBackFromResult(std::function<bool(GameSession&)> back) { back_ = std::move(back); }
  /// The entrants of the player's match by seat, null when none.
  const std::array<MatchEntrant, 3>* SeatsOf(int64_t uid) const;
  /// A listen came: `READY` "1" says the client has shown everything.
  void Listened(GameSession& session, const Attributes& listen);
  /// A player logged in again: a match still running takes it back, with its open question.
  void LoggedIn(GameSession& session);

  /// The seed that the next matches' chance is drawn from (the stand-in's own by default); a
  /// run that must repeat exactly sets it.
  void SetSeed(uint64_t seed) { seed_ = seed; }

  /// How the robots answer and tip from now on, in the running matches and the next ones
  /// (chance by default); tests and scenarios steer a match with it.
  void SetRobotPlay(rules::RobotPolicy::Play play);

  /// The running match of a player, null when none.
  const rules::Match* MatchOf(int64_t uid) const;
  /// The player's seat in its match, 0 when none.
  int SeatOf(int64_t uid) const;
  const std::vector<Report>& Reports() const { return reports_; }

 private:
  struct Game;
  struct Person;
  struct SeriesOffer {
    int64_t game_id = 0;
    int64_t price = 0;
    int64_t saved_xp = 0;  ///< what saving adds to the experience
  };

  Game* Find(int64_t uid);
  /// The player's place in its match, null when none.
  Person* Me(int64_t uid);
  /// Runs a move or a trigger on the player's match and sends what it composed.
  template <typename Move>
  CommandAnswer Run(GameSession& session, Move&& move);
  /// Steps the match once every client has shown the last message.
  void StepWhenReady(Game& game);
  void Flush(Game& game);
  std::string FullMessage(Game& game, Person& person);
  /// Counts the player's answers and tips of a question once its result is in.
  void Count(const Game& game, Person& person, const rules::Results& results);
  void Schedule(Game& game);
  void Robot(const std::weak_ptr<Game>& game, int seat, uint32_t serial);
  void TimeOut(const std::weak_ptr<Game>& game, int seat, uint32_t serial);
  void Chat(Game& game, int seat, const std::string& line);
  void MaybeChat(Game& game, int seat);
  /// A player leaves a match that others play on: a robot takes the seat.
  void HandOver(Game& game, int64_t uid);
  /// The game over as the match worked it out for its first player, seen from another's seat.
  rules::GameOverResult StandingOf(const Game& game, const Person& person, const rules::GameOverResult& over) const;
  /// Takes the game over into the player's record; the tags that carry it.
  std::string GameOverTags(Game& game, Person& person, const rules::GameOverResult& over);
  /// The offer to save the win series that the match broke.
  std::string BrokenSeries(const Game& game, const Person& person, const rules::GameOverResult& over,
                           const PlayerRecord& record);
  std::array<int, 2> Offers(const Game& game, const Person& person, const rules::ShownQuestion& q) const;
  std::string MapBoosterPrices(int64_t uid) const;
  /// Pays booster `booster` (1 to 12) for the player from stock or gold; a result code.
  int Pay(int64_t uid, int booster, bool dry_run);

  CommandAnswer Select(GameSession& s, const Attributes& a);
  CommandAnswer SelectMapHelp(GameSession& s, const Attributes& a);
  CommandAnswer Help(GameSession& s, const Attributes& a);
  CommandAnswer Message(GameSession& s, const Attributes& a);
  CommandAnswer ChatState(GameSession& s, const Attributes& a);
  CommandAnswer Rate(GameSession& s, const Attributes& a);
  CommandAnswer Mark(GameSession& s);
  CommandAnswer ConfirmReport(GameSession& s, const Attributes& a);
  /// `CLOSEGAME`: leaves the match, or its result, for the screen `where` names (the village),
  /// else for the hall.
  CommandAnswer Close(GameSession& s, const std::string& where);
  /// The hall as the player finds it on coming back: its state, its rooms, and the oldest
  /// question marked as wrong that waits for its report.
  std::string HallNews(const GameSession& s) const;
  CommandAnswer SeriesHelp(GameSession& s, const Attributes& a);

  Store& store_;
  const rt::Clock& clock_;
  Scheduler& scheduler_;
  const questions::QuestionBank& bank_;
  News news_;
  Log log_;
  uint64_t seed_;
  uint64_t next_game_ = 0;
  rules::RobotPolicy::Play robot_play_ = rules::RobotPolicy::Play::CHANCE;
  /// Each player's match; the players of one match share it.
  std::map<int64_t, std::shared_ptr<Game>> games_;
  std::map<int64_t, SeriesOffer> offers_;
  std::map<int, std::function<RoomOver(int64_t, const std::array<int, 3>&)>> room_over_;
  std::function<bool(GameSession&)> back_;
  /// Questions marked as wrong and not yet reported on, per player, oldest first.
  std::map<int64_t, std::vector<const questions::Question*>> marked_;
  std::vector<Report> reports_;
  std::optional<Start> next_start_;
  std::function<void(int64_t uid, int place)> finished_;
  std::function<int(int64_t uid)> clan_level_;
  void AddClanBonus(int64_t uid, rules::ExperienceGain& gain) const;
};

}  // namespace standin
