/*
 * Gives access to the match chat only while one is provided and its module is loaded.
 */
#include "syscode/api/InGameChatApi.h"

#include "syscode/modules/Modules.h"

namespace syscode {

InGameChatApi* InGameChatApi::Get() { return provided_ && Modules::Loaded("velmora") ? provided_ : nullptr; }

void InGameChatApi::Provide(InGameChatApi* chat) { provided_ = chat; }

}  // namespace syscode
