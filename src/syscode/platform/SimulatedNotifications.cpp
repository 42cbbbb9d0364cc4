/*
 * Holds one notification per id: scheduling an id again drops the earlier entry and appends the
 * new one.
 */
#include "syscode/platform/SimulatedNotifications.h"

#include <algorithm>

namespace syscode {

void SimulatedNotifications::Schedule(const LocalNotification& notification) {
  std::erase_if(scheduled_, [&](const LocalNotification& n) { return n.id == notification.id; });
  scheduled_.push_back(notification);
}

}  // namespace syscode
