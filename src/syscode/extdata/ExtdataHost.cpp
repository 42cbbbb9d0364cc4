/*
 * Keeps one host for the program, created on first use; Reset assigns fresh defaults to it, so
 * references stay valid.
 */
#include "syscode/extdata/ExtdataHost.h"

namespace syscode {

ExtdataHost& ExtdataHost::Current() {
  static ExtdataHost host;
  return host;
}

void ExtdataHost::Reset() { Current() = ExtdataHost(); }

}  // namespace syscode
