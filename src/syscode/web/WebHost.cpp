/*
 * Builds the shared host on first use and resets it by assignment, so references to it stay valid.
 */
#include "syscode/web/WebHost.h"

namespace syscode {

WebHost& WebHost::Current() {
  static WebHost host;
  return host;
}

void WebHost::Reset() { Current() = WebHost{}; }

}  // namespace syscode
