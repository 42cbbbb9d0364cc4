// NOT BUILT YET: empty bodies that let the game module link while its parts are written.
// Its owner replaces this file.
#include "velmora/chat/IngameChat.h"

namespace velmora {

void IngameChat::tagproc_MESSAGE(const rt::Value& /*tag*/) {}
void IngameChat::Hide() {}
void IngameChat::SendBufferedMessages() {}

}  // namespace velmora
