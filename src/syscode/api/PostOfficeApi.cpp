/*
 * Stores and returns the post office without checking module loading.
 */
#include "syscode/api/PostOfficeApi.h"

namespace syscode {

PostOfficeApi* PostOfficeApi::Get() { return provided_; }

void PostOfficeApi::Provide(PostOfficeApi* postoffice) { provided_ = postoffice; }

}  // namespace syscode
