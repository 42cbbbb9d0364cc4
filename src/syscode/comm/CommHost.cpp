/*
 * Keeps one lazily built host, reset by assignment so references stay valid.
 */
#include "syscode/comm/CommHost.h"

namespace syscode {

CommHost& CommHost::Current() {
  static CommHost host;
  return host;
}

void CommHost::Reset() { Current() = CommHost{}; }

}  // namespace syscode
