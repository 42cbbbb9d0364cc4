// NOT BUILT YET: empty bodies that let the game module link while its parts are written.
// Its owner replaces this file.
#include "velmora/hall/WaitingGameMov.h"

namespace velmora {

void WaitingGameMov::Hide() {}

}  // namespace velmora
