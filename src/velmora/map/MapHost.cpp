/*
 * Holds one process-wide set of hooks; assigning a fresh MapHost empties them.
 */
#include "velmora/map/MapHost.h"

namespace velmora {

namespace {
MapHost current;
}

MapHost& MapHost::Current() { return current; }

void MapHost::Reset() { current = MapHost{}; }

}  // namespace velmora
