/*
 * Gives the question windows guarded access to the match screen and model: lookups by seat, area
 * or clip name fall back to null or an empty record, so callers can read without checking the
 * number first.
 */
#include "velmora/questions/QuestionHooks.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/Clip.h"
#include "syscode/util/Util.h"
#include "syscode/windows/Aligner.h"
#include "velmora/game/MatchParts.h"
#include "velmora/hall/Standings.h"
#include "velmora/map/AreaMarkerMov.h"
#include "velmora/map/Map.h"

namespace velmora {

namespace {
// Needs a current match screen, as it is used unchecked; a part the screen lacks gives null.
std::shared_ptr<rt::Clip> ScreenClip(const std::string& name) {
  rt::DisplayObject* part = MatchParts::Current().screen->Part(name.c_str());
  return part ? part->SharedAs<rt::Clip>() : nullptr;
}
}  // namespace

std::shared_ptr<rt::Clip> QuestionHooks::FreeAreaSoldier(int n) {
  return Game::ValidSeat(n) ? ScreenClip("FASOLDIER" + std::to_string(n)) : nullptr;
}

std::shared_ptr<rt::Clip> QuestionHooks::Shader() { return ScreenClip("QSHADER"); }

void QuestionHooks::SetupMarker(rt::Clip& marker, int owner, int value, int towers) {
  if (auto* area = AreaMarkerMov::Of(&marker)) area->Setup(owner, value, towers);
}

void QuestionHooks::UpdateChatButtons() {
  if (Standings::mc) Standings::UpdateChatButtons();
}

const MatchPlayer& QuestionHooks::Seat(int seat) {
  // Static, so the returned reference stays valid after the call.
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
  // A missing time gives 15, -5 gives 0, 7200 is held at 3600 and 12.9 is cut to 12. The finite
  // test comes before the cast, which is undefined for NaN or infinity.
  const double seconds = syscode::Util::NumberVal(cmd["TO"], DEFAULT_CLOCK_SECONDS);
  return std::isfinite(seconds) ? static_cast<int>(std::clamp(seconds, 0.0, HOUR)) : DEFAULT_CLOCK_SECONDS;
}

}  // namespace velmora
