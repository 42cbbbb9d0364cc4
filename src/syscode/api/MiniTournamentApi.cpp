/*
 * Keeps the bracket's pointer and answers null unless it is provided and its module is loaded,
 * checked on each call.
 */
#include "syscode/api/MiniTournamentApi.h"

#include "syscode/modules/Modules.h"

namespace syscode {

namespace {
constexpr const char* BRACKET_MODULE = "minitournament";
}  // namespace

MiniTournamentApi* MiniTournamentApi::Get() {
  return provided_ && Modules::Loaded(BRACKET_MODULE) ? provided_ : nullptr;
}

void MiniTournamentApi::Provide(MiniTournamentApi* bracket) { provided_ = bracket; }

}  // namespace syscode
