/*
 * Builds the host on first use; Reset assigns over it, so references stay valid.
 */
#include "syscode/diag/DiagHost.h"

namespace syscode {

DiagHost& DiagHost::Current() {
  static DiagHost host;
  return host;
}

void DiagHost::Reset() { Current() = DiagHost{}; }

}  // namespace syscode
