// NOT BUILT YET: empty bodies that let the game module link while its parts are written.
// Its owner replaces this file.
#include "velmora/hall/Standings.h"

namespace velmora {

void Standings::UpdateChatButtons() {}

}  // namespace velmora
