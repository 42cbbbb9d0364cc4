// What the map needs of the rest of the match screen, as hooks that the screen fills in when it
// starts: the picking of an area (its pointer handler, its end and its arrow pulses, the select
// ring) and the screen's clips that the map places. An empty hook does nothing and an empty clip
// hook leaves that clip alone, so that the map stands on its own in tests and before the screen
// is up.
#pragma once

#include <functional>
#include <memory>

#include "syscode/imitation/TouchEvent.h"

namespace rt {
class Container;
class DisplayObject;
}  // namespace rt

namespace velmora {

struct MapHost {
  /// The pick's pointer-down handler, registered on the map layer and on the shields.
  syscode::TouchFunction onmapmousedown;
  /// Ends any pick that is running.
  std::function<void()> stopareaselection;
  /// Prepares the select ring again after a layout.
  std::function<void()> prepareselectring;
  /// Starts the arrow pulses of this client's pick.
  std::function<void()> areaselectionstep;

  /// The game screen, over which the overlay captions lie; the pick clock (`MAPCLOCK`); the
  /// select ring (`SELECTRING`); the round table; the moving soldier (`ATTACKANIM`), whose
  /// tweens time the arrow pulses; the subject panel (`MHSUBJECTS`).
  std::function<rt::Container*()> gamescreen;
  std::function<rt::DisplayObject*()> mapclock;
  std::function<rt::DisplayObject*()> selectring;
  std::function<rt::DisplayObject*()> phasedisplay;
  std::function<rt::DisplayObject*()> attackanim;
  std::function<rt::DisplayObject*()> mhsubjects;

  static MapHost& Current();
  /// Empties every hook.
  static void Reset();
};

}  // namespace velmora
