// What the question windows know of the match: the seats, the duel, the question flags, the
// answer and tip records of the current message and the free rectangle of the map, with the few
// calls they make into the rest of the match screen. The match fills it in before each window
// shows and reads back the answer sent; the windows never reach the match's own classes.
//
// Static, like the match model it mirrors: one match screen for the run.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/value/Value.h"
#include "syscode/comm/CommCommand.h"

namespace rt {
class Clip;
class DisplayObject;
}  // namespace rt

namespace velmora {

/// Match states in which a question window shows.
enum class MatchState { Spreading = 2, FreeAreas = 3, War = 4, TieBreak = 5 };

struct QuestionSeat {
  std::string name;
  int64_t points = 0;
  int64_t id = -1;
};

/// The attacked area of a war question, as its marker shows it.
struct AttackedArea {
  int owner = 0;
  int value = 0;
  int towers = 0;
  bool fortress = false;
};

class QuestionMatch {
 public:
  QuestionMatch() = delete;

  static constexpr int SEATS = 3;
  /// The clock of a question whose command gave no time, in seconds.
  static constexpr double DEFAULT_CLOCK_SECONDS = 15;

  static inline int state = 0;
  /// The local seat and its two opponents in seat order; 0 while unknown.
  static inline int iam = 0, myopp1 = 0, myopp2 = 0;
  /// The duel of a war question; `attackedarea` is 0 when none is attacked.
  static inline int offender = 0, defender = 0, attackedarea = 0;
  static inline AttackedArea attacked;
  /// 0: the long rules, 1: the normal rules.
  static inline int rules = 0;
  static inline int gameround = 0;
  /// Seats 1 to 3; index 0 carries nothing.
  static inline std::array<QuestionSeat, SEATS + 1> players;
  static inline std::string roomtype;
  static inline bool warobserver = false;
  static inline bool showcastleattack = false;
  /// The pending command has already been handled by the match.
  static inline bool commandprocessed = false;
  /// Seconds of the command being answered.
  static inline double clocktimeout = DEFAULT_CLOCK_SECONDS;
  /// The records of the current message; null when it brought none.
  static inline rt::Value tag_answerresult, tag_tipinfo, tag_tipresult;
  /// Written by the multiple-choice window: the answer it sent for this question, 0 for none.
  static inline int mylastanswer = 0;
  static inline bool questionmarkable = false, questionverified = false;
  /// The map's clean rectangle, top and height in stage units, and its area count.
  static inline double cleany = 0, cleanheight = 480;
  static inline int areanum = 20;

  // ---- Calls into the rest of the match screen; each may be empty ----

  /// Sends a command to the server; the client's link unless a test or the emulator sets it.
  static inline std::function<void(const std::string& cmd, const std::string& params, syscode::CommResult result)>
      send_command;
  /// Rebuilds the chat status bar.
  static inline std::function<void()> update_chat_buttons;
  /// Fades out the info bubble of the round table.
  static inline std::function<void()> hide_info_bubble;
  /// Shows an area marker clip for a player with a value and towers, its value caption hidden.
  static inline std::function<void(rt::Clip& marker, int owner, int value, int towers)> setup_marker;
  /// The free-area soldier n (1 to 3) of the game screen; null without one.
  static inline std::function<std::shared_ptr<rt::Clip>(int n)> free_area_soldier;
  /// The question shade of the game screen, with its pieces; null without one.
  static inline std::function<std::shared_ptr<rt::Clip>()> shader;

  /// Back to an empty match with no calls set.
  static void Reset();
  /// Through `send_command`, else the client's link.
  static void Send(const std::string& cmd, const std::string& params, syscode::CommResult result = {});
  /// Whether the number names a seat.
  static bool IsSeat(int seat) { return seat >= 1 && seat <= SEATS; }
  /// The seat's record; an empty one for a number that names none.
  static const QuestionSeat& Seat(int seat);
};

}  // namespace velmora
