/*
 * Keeps shield states by area number, slot 0 unused, and road tints by object address, each
 * starting at 0.
 */
#include "velmora/map/MapShields.h"

#include "velmora/map/Map.h"

namespace velmora {

namespace {
std::array<MapShields::State, Map::MAX_AREAS + 1> states;
MapShields::State spare;
std::map<const rt::DisplayObject*, int> roadplayers;
}  // namespace

MapShields::State& MapShields::Of(int n) {
  if (n < 1 || n > Map::MAX_AREAS) {
    // Cleared at each call, so writes for a bad number do not linger.
    spare = {};
    return spare;
  }
  return states[size_t(n)];
}

int& MapShields::RoadPlayer(const rt::DisplayObject* road) { return roadplayers[road]; }

void MapShields::Reset() {
  states.fill({});
  roadplayers.clear();
}

}  // namespace velmora
