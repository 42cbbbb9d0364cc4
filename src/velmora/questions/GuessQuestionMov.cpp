// NOT BUILT YET: empty bodies that let the game module link while its parts are written.
// Its owner replaces this file.
#include "velmora/questions/GuessQuestionMov.h"

namespace velmora {

void GuessQuestionMov::StartInput() {}
void GuessQuestionMov::Hide() {}
void GuessQuestionMov::AlignFunc() {}
void GuessQuestionMov::AnswerArrived() {}
void GuessQuestionMov::Dispose() {}

}  // namespace velmora
