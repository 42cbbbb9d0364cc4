/*
 * Hands out the provided result object only while the module "gameover" is loaded.
 */
#include "syscode/api/ResultApi.h"

#include "syscode/modules/Modules.h"

namespace syscode {

ResultApi* ResultApi::Get() { return provided_ && Modules::Loaded("gameover") ? provided_ : nullptr; }

void ResultApi::Provide(ResultApi* result) { provided_ = result; }

}  // namespace syscode
