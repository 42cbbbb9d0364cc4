/*
 * Gives a marker clip two plain looks, filled only into hooks that are empty. Both looks work on
 * the same parts, and each hides what the other shows, so one clip can change from disc to soldier
 * without a reset. An invalid seat hides all the parts.
 */
#include "velmora/game/StandInMarker.h"

#include <string>

#include "runtime/display/Clip.h"
#include "runtime/text/TextField.h"
#include "syscode/util/Util.h"
#include "velmora/game/Game.h"
#include "velmora/game/GameHost.h"

namespace velmora {

namespace {
void ShowPart(rt::Clip& marker, const char* name, bool visible, int frame = 0) {
  auto part = marker.Child<rt::Clip>(name);
  if (!part) return;
  part->SetVisible(visible);
  // Frame 0 leaves the part on its present frame; a valid seat number serves as the frame.
  if (visible && frame > 0) part->GotoAndStop(frame);
}

void ShowValue(rt::Clip& marker, int value) {
  auto tag = marker.Child<rt::Clip>("CVALUE");
  if (!tag) return;
  tag->SetVisible(value > 0);
  // The text is written even while the tag is hidden.
  if (auto field = syscode::Util::FieldOf(tag->ChildByName("VALUE")))
    syscode::Util::SetText(*field, std::to_string(value));
}
}  // namespace

void StandInMarker::Install(MarkerHooks& hooks) {
  if (!hooks.disc) {
    hooks.disc = [](rt::Clip& marker, int player, int) {
      const bool seat = Game::ValidSeat(player);
      ShowPart(marker, "DISC", seat, player);
      ShowPart(marker, "SOLDIER", false);
      ShowValue(marker, 0);
    };
  }
  if (!hooks.setup) {
    hooks.setup = [](rt::Clip& marker, int player, int value, int) {
      const bool seat = Game::ValidSeat(player);
      ShowPart(marker, "SOLDIER", seat, player);
      ShowPart(marker, "DISC", false);
      ShowValue(marker, seat ? value : 0);
    };
  }
}

}  // namespace velmora
