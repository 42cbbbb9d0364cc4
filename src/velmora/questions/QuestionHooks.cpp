#include "velmora/questions/QuestionHooks.h"

#include <algorithm>
#include <cmath>

#include "syscode/comm/Comm.h"
#include "syscode/util/Util.h"
#include "syscode/windows/Aligner.h"
#include "velmora/hall/Standings.h"
#include "velmora/map/Map.h"

namespace velmora {

void QuestionHooks::Reset() {
  send_command = {};
  hide_info_bubble = {};
  setup_marker = {};
  free_area_soldier = {};
  shader = {};
}

void QuestionHooks::Send(const std::string& cmd, const rt::XmlAttributes& params, syscode::CommResult result) {
  if (send_command) {
    send_command(cmd, params, std::move(result));
    return;
  }
  syscode::Comm::SendCommand(cmd, params, std::move(result));
}

void QuestionHooks::UpdateChatButtons() {
  if (Standings::mc) Standings::UpdateChatButtons();
}

const MatchPlayer& QuestionHooks::Seat(int seat) {
  static const MatchPlayer NOBODY;
  return Game::ValidSeat(seat) ? Game::players[static_cast<size_t>(seat)] : NOBODY;
}

const MatchArea& QuestionHooks::Attacked() {
  static const MatchArea NONE;
  return Game::ValidArea(Game::attackedarea) ? Game::areas[static_cast<size_t>(Game::attackedarea)] : NONE;
}

double QuestionHooks::CleanTop() { return Map::cleanheight > 0 ? Map::cleany : 0; }

double QuestionHooks::CleanHeight() { return Map::cleanheight > 0 ? Map::cleanheight : syscode::Aligner::stageheight; }

}  // namespace velmora

namespace velmora {

int QuestionHooks::ClockSeconds(const rt::Value& cmd) {
  constexpr double HOUR = 3600;
  const double seconds = syscode::Util::NumberVal(cmd["TO"], DEFAULT_CLOCK_SECONDS);
  return std::isfinite(seconds) ? static_cast<int>(std::clamp(seconds, 0.0, HOUR)) : DEFAULT_CLOCK_SECONDS;
}

}  // namespace velmora
