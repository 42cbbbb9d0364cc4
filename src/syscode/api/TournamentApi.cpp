/*
 * The module is checked at each request, so a window still registered after its module's unloading
 * is not handed out.
 */
#include "syscode/api/TournamentApi.h"

#include "syscode/modules/Modules.h"

namespace syscode {

namespace {
constexpr const char* TOURNAMENT_MODULE = "tournament";
}  // namespace

TournamentApi* TournamentApi::Get() { return provided_ && Modules::Loaded(TOURNAMENT_MODULE) ? provided_ : nullptr; }

void TournamentApi::Provide(TournamentApi* window) { provided_ = window; }

}  // namespace syscode
