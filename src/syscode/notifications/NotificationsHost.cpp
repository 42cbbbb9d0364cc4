/*
 * Holds the single host, built on first use; a reset assigns defaults in place, so earlier
 * references stay valid.
 */
#include "syscode/notifications/NotificationsHost.h"

namespace syscode {

NotificationsHost& NotificationsHost::Current() {
  static NotificationsHost host;
  return host;
}

void NotificationsHost::Reset() { Current() = NotificationsHost(); }

}  // namespace syscode
