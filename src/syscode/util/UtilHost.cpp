/*
 * Builds the single host on first use and resets it in place, so references to it stay valid.
 */
#include "syscode/util/UtilHost.h"

namespace syscode {

UtilHost& UtilHost::Current() {
  static UtilHost host;
  return host;
}

void UtilHost::Reset() { Current() = UtilHost(); }

}  // namespace syscode
