// NOT BUILT YET: empty bodies that let the game module link while its parts are written.
// Its owner replaces this file.
#include "velmora/hall/Standings.h"

namespace velmora {

void Standings::Init(const std::shared_ptr<rt::Clip>& standings) { mc = standings; }
void Standings::SetVisible(bool /*visible*/) {}
void Standings::Update() {}
void Standings::UpdateLayout() {}
void Standings::HiliteCurrentPlayer() {}

}  // namespace velmora
