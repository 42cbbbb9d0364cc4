/*
 * Keeps one unowned pointer and hands it out only while its module is loaded; callers must test
 * for null.
 */
#include "syscode/api/StartWindowApi.h"

#include "syscode/modules/Modules.h"

namespace syscode {

namespace {
constexpr const char* GAME_MODULE = "velmora";
}  // namespace

StartWindowApi* StartWindowApi::Get() { return provided_ && Modules::Loaded(GAME_MODULE) ? provided_ : nullptr; }

void StartWindowApi::Provide(StartWindowApi* window) { provided_ = window; }

}  // namespace syscode
