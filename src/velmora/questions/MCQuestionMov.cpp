// NOT BUILT YET: empty bodies that let the game module link while its parts are written.
// Its owner replaces this file.
#include "velmora/questions/MCQuestionMov.h"

namespace velmora {

void MCQuestionMov::StartInput() {}
void MCQuestionMov::Hide() {}
void MCQuestionMov::AlignFunc() {}
void MCQuestionMov::Dispose() {}

}  // namespace velmora
