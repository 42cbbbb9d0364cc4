// What the map keeps beside each area's shield, caption and roads while a pick shows them: the
// shield-mission picture and mark laid under and over the shield, and the player colour each
// shield, caption and road was last tinted with, so that a tint is applied only when it changes.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>

namespace rt {
class Clip;
class DisplayObject;
}  // namespace rt

namespace velmora {

class MapShields {
 public:
  MapShields() = delete;

  struct State {
    /// The area's shield in the shields layer now.
    std::shared_ptr<rt::DisplayObject> shield;
    /// The shield-mission picture (under the shield) and mark (over it); made once.
    std::shared_ptr<rt::Clip> sm, sm2;
    /// The colour last tinted onto the shield, 0 for none.
    uint32_t c = 0;
    /// The player whose caption effects the area's caption carries, 0 for none.
    int captionplayer = 0;
  };

  /// The state of area n (1 to 20); a spare record for any other number.
  static State& Of(int n);
  /// The player a road was last tinted for, 0 for none.
  static int& RoadPlayer(const rt::DisplayObject* road);
  /// Forgets everything: for a map's movie made anew, whose shields and roads are new, and for
  /// tests.
  static void Reset();
};

}  // namespace velmora
