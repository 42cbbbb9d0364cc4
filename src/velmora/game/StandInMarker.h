// The look of the game screen's own soldier and disc clips (the moving soldier, the free-area
// soldiers) while the map's area marker clip has not installed its own: a player's soldier with
// its value, or a player's disc alone, in the player's colour.
#pragma once

namespace velmora {

struct MarkerHooks;

class StandInMarker {
 public:
  StandInMarker() = delete;

  /// Fills the marker hooks that are empty; those already installed stay.
  static void Install(MarkerHooks& hooks);
};

}  // namespace velmora
