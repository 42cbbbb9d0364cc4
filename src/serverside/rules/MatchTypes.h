// The records a match keeps and hands out: seats, areas, pending commands, questions, results
// and the messages that the owner turns into the server's tags.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/Experience.h"
#include "rules/MatchMap.h"

namespace rules {

/// The numbers are those of the protocol.
enum class MatchState : int {
  NONE = 0,
  SELECTBASE = 1,
  SPREADING = 2,
  FREEAREAS = 3,
  WAR = 4,
  WAROVER = 5,
  PREPAREGAME = 11,
  GAMEOVER = 15,
  AFTERGAME = 16,
};

/// 0: the long rules, with chosen castles, spreading rounds and six war rounds; 1: the short
/// rules, with castles placed at random and four war rounds, the last in order of points.
enum class RuleSet : int { LONG = 0, SHORT = 1 };

enum class Command { NONE, SELECT, ANSWER, TIP };

/// Boosters, valued as their bits in a seat's set of used boosters.
enum class Booster : int {
  HALF = 1,     ///< two wrong answers removed
  ANSWERS = 2,  ///< the answers' percentages
  AVERAGE = 4,  ///< the right tip value
  RANGE = 8,    ///< five values around the right one
  AIRBORNE = 16,
  SUBJECT = 32,
  FORTRESS = 64,
};

/// The kinds of boosters that may go with a pick, numbered as on the wire.
enum class MapBooster : int { NONE = 0, AIRBORNE = 1, SUBJECT = 2, FORTRESS = 3 };

constexpr int SEATS = 3;

/// A command that a seat is to answer.
struct PendingCommand {
  Command command = Command::NONE;
  uint32_t serial = 0;        ///< new with every command the match gives, so a late robot can tell
  AreaMask available = 0;     ///< SELECT: the areas offered
  bool map_boosters = false;  ///< SELECT: the map boosters are on offer (not in the castle choice)
  int opponent = 0;           ///< ANSWER in a war duel: the other side's seat
  bool all_three = false;     ///< TIP: a round in which all three seats tip
};

struct Seat {
  int number = 0;
  int64_t points = 0;
  int base = 0;       ///< area of the castle, 0 none
  int basestate = 0;  ///< hits on the castle, 0 to 3; towers left = 3 − hits
  int selection = 0;  ///< area picked in the current turn, 0 none
  int answer = -1;    ///< multiple-choice answer, −1 none
  int tip = -1;       ///< −1 none
  int64_t tip_time = 0;
  int tip_accuracy = -1;
  bool tip_missed = false;  ///< the time ran out before a tip came
  bool passive = false;     ///< defeated
  int64_t deadtime = 0;
  int used_boosters = 0;  ///< a set of `Booster` bits
  PendingCommand pending;
};

struct Area {
  int number = 0;
  int value = 0;  ///< 0, 200, 400 or 1000
  int owner = 0;  ///< 0 free
  bool base = false;
  bool fortress = false;
};

/// A question as it is shown.
struct ShownQuestion {
  bool tip = false;
  std::string text;
  int subject = 0;
  std::array<std::string, 4> options;      ///< multiple choice, in shown order
  bool icon = false;                       ///< multiple choice shown with the subject icon and colour
  std::array<int, SEATS> used_boosters{};  ///< each seat's used boosters when it was asked
};

struct AnswerResult {
  std::array<int, SEATS> answers{-1, -1, -1};
  int good = 0;  ///< position 1 to 4 of the right answer
};

struct TipInfo {
  std::vector<int> order;           ///< seats in the order their tips came
  std::array<int64_t, SEATS> ms{};  ///< per seat, ms from the question to the tip
  bool with_values = false;
  std::array<int, SEATS> values{-1, -1, -1};
  std::array<int, SEATS> accuracy{-1, -1, -1};
};

struct TipResult {
  int winner = 0;
  int second = 0;
  int good = 0;
};

struct GameOverResult {
  std::array<int, SEATS> placings{};  ///< seats from first place to third
  int seat = 0;                       ///< the seat whose experience this is
  int place = 0;
  ExperienceGain gain;
  int64_t old_xp = 0;
  int64_t new_xp = 0;
  int old_level = 0;
  int new_level = 0;
  bool level_changed = false;
  int64_t level_start = 0;    ///< where the new level began
  int64_t next_level_xp = 0;  ///< where the next level begins
};

/// The results that every message repeats until a step replaces or clears them.
struct Results {
  std::optional<AnswerResult> answer;
  std::optional<TipInfo> tip_info;
  std::optional<TipResult> tip_result;
  std::optional<GameOverResult> game_over;
  bool empty() const { return !answer && !tip_info && !tip_result && !game_over; }
};

/// Why a score changed; the scoring table of the game.
enum class ScoreReason {
  CASTLE_PLACED,     ///< +1000
  AREA_TAKEN,        ///< a free area: +200
  AREA_CONQUERED,    ///< in war: + the area's new value (400, or its own value from 1000)
  AREA_LOST,         ///< − the area's value, to the seat that took it
  OWN_AREA_TAKEN,    ///< +100
  DEFENDED,          ///< +100
  DEFEAT_GAINED,     ///< + the defeated seat's points
  DEFEAT_LOST,       ///< − all points
  TIE_BREAK_FIRST,   ///< +20 among three tied, else +10
  TIE_BREAK_SECOND,  ///< +10 among three tied
  PREPARED,          ///< a start state that begins with set scores
};

struct ScoreEntry {
  int seat = 0;
  ScoreReason reason = ScoreReason::AREA_TAKEN;
  int64_t delta = 0;
  int area = 0;   ///< the area concerned, 0 none
  int other = 0;  ///< the other seat of a transfer, 0 none
};

/// One answer for the owner to send: the match as it stood when the step composed it.
struct MatchMessage {
  enum class Kind {
    FULL,  ///< the whole match message
    HALF,  ///< the results only: a tip has come in
  };
  Kind kind = Kind::FULL;
  MatchState state = MatchState::NONE;
  int round = 0;
  int phase = 0;
  int lpnum = 0;
  int nextplayer = 0;
  int offender = 0;
  int defender = 0;
  RuleSet rules = RuleSet::LONG;
  std::string warorder;
  std::string freeareas_win_order;
  AreaMask available = 0;
  std::array<Seat, SEATS> seats;          ///< seats 1 to 3
  std::vector<Area> areas;                ///< areas 1 to the area count
  bool with_players = false;              ///< the first message of a match, which names the players
  std::optional<ShownQuestion> question;  ///< a question asked with this message
  Results results;
  bool with_player_record = false;  ///< the match is over: the player record changed
};

}  // namespace rules
