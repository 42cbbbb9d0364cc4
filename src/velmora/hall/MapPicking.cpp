// NOT BUILT YET: empty bodies that let the game module link while its parts are written.
// Its owner replaces this file.
#include "velmora/map/Map.h"

namespace velmora {

void Map::StartAreaSelection() {}
void Map::StopAreaSelection() {}

}  // namespace velmora
