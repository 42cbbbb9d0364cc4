/*
 * Creates the shared hook holder on the first call for it.
 */
#include "velmora/game/GameHost.h"

namespace velmora {

GameHost& GameHost::Current() {
  static GameHost host;
  return host;
}

}  // namespace velmora
