// The map's pick of an area, carried out by the pick of the hall's folder: the map clip takes
// the pointer while a pick runs.
#include "runtime/display/Clip.h"
#include "syscode/imitation/Imitation.h"
#include "velmora/hall/MapPick.h"
#include "velmora/map/Map.h"

namespace velmora {

void Map::StartAreaSelection() {
  if (mc)
    syscode::Imitation::AddEventMouseDown(*mc,
                                          [](syscode::TouchEvent& e) { MapPick::OnMapMouseDown(e.stageX, e.stageY); });
  MapPick::StartAreaSelection();
}

void Map::StopAreaSelection() { MapPick::StopAreaSelection(); }

}  // namespace velmora
