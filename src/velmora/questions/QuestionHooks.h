// What the question windows share: the clips of the game screen they use, the markers they set
// up, and small readers of the match model. Static, like the match model: one match screen for
// the run.
#pragma once

#include <memory>
#include <string>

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

  /// The free-area soldier n (1 to 3) of the game screen; null without one.
  static std::shared_ptr<rt::Clip> FreeAreaSoldier(int n);
  /// The question shade of the game screen, with its pieces; null without one.
  static std::shared_ptr<rt::Clip> Shader();
  /// Shows an area marker clip for a player with a value and towers; another clip stays as it is.
  static void SetupMarker(rt::Clip& marker, int owner, int value, int towers);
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
