/*
 * Stores the friendly-match window's pointer and hides it from callers whenever its module is not
 * loaded, even if still provided.
 */
#include "syscode/api/FriendlyGameApi.h"

#include "syscode/modules/Modules.h"

namespace syscode {

namespace {
constexpr const char* FRIENDLY_MODULE = "friendlygame";
}  // namespace

FriendlyGameApi* FriendlyGameApi::Get() { return provided_ && Modules::Loaded(FRIENDLY_MODULE) ? provided_ : nullptr; }

void FriendlyGameApi::Provide(FriendlyGameApi* window) { provided_ = window; }

}  // namespace syscode
