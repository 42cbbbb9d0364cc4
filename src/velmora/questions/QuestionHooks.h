// The calls that the question windows make into the rest of the match screen and out to the
// server, each behind a hook that the game screen (or a test) sets, so that a window works while
// a part it calls is absent; and small readers of the match model that every window shares.
// Static, like the match model: one match screen for the run.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/codec/XmlAttributes.h"
#include "syscode/comm/CommCommand.h"
#include "velmora/game/Game.h"

namespace rt {
class Clip;
}

namespace velmora {

class QuestionHooks {
 public:
  QuestionHooks() = delete;

  /// The clock of a question whose command gave no time, in seconds.
  static constexpr int DEFAULT_CLOCK_SECONDS = 15;

  /// Sends a command to the server; the client's link unless a test sets it.
  static inline std::function<void(const std::string& cmd, const rt::XmlAttributes& params, syscode::CommResult result)>
      send_command;
  /// Fades out the info bubble of the round table.
  static inline std::function<void()> hide_info_bubble;
  /// Shows an area marker clip for a player with a value and towers, its value caption hidden.
  static inline std::function<void(rt::Clip& marker, int owner, int value, int towers)> setup_marker;
  /// The free-area soldier n (1 to 3) of the game screen; null without one.
  static inline std::function<std::shared_ptr<rt::Clip>(int n)> free_area_soldier;
  /// The question shade of the game screen, with its pieces; null without one.
  static inline std::function<std::shared_ptr<rt::Clip>()> shader;

  /// Every hook empty.
  static void Reset();
  /// Through `send_command`, else the client's link.
  static void Send(const std::string& cmd, const rt::XmlAttributes& params = {}, syscode::CommResult result = {});
  /// Rebuilds the chat status bar.
  static void UpdateChatButtons();

  /// The seat's record; an empty one for a number that names none.
  static const MatchPlayer& Seat(int seat);
  /// The attacked area's record; an empty one while none is attacked.
  static const MatchArea& Attacked();
  /// The seconds of a command tag's `TO`, 15 without one, held within 0 to an hour.
  static int ClockSeconds(const rt::Value& cmd);
  /// The map's free rectangle, top and height in stage units; the stage while no map is laid out.
  static double CleanTop();
  static double CleanHeight();
};

}  // namespace velmora
