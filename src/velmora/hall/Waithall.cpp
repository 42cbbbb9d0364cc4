// NOT BUILT YET: empty bodies that let the game module link while its parts are written.
// Its owner replaces this file.
#include "velmora/hall/Waithall.h"

namespace velmora {

void Waithall::Init() {}
void Waithall::Hide() {}
void Waithall::DrawScreen() {}
void Waithall::ResetRooms() { fixgamerooms.clear(); }
void Waithall::AddFixRoomTag(const rt::Value& tag) { fixgamerooms.push_back(tag); }
void Waithall::tagproc_SMALLUL(const rt::Value& /*tag*/) {}

}  // namespace velmora
