// The device's local notifications as the platform layer sees them: registration, the badge
// number, scheduling and cancelling.
#pragma once

#include <string>

#include "runtime/value/Value.h"

namespace syscode {

/// One scheduled notification.
struct LocalNotification {
  int id = 0;
  /// When it is due, on the loop's calendar clock (milliseconds since 1970).
  int64_t due_epoch_ms = 0;
  std::string title;
  std::string text;
  std::string action;
  rt::Value user;
  int number = 0;
  std::string sound;
  std::string picture;
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;

  virtual void Register() = 0;
  virtual void SetBadge(int number) = 0;
  /// Schedules the notification, replacing one with the same id.
  virtual void Schedule(const LocalNotification& notification) = 0;
  virtual void CancelAll() = 0;
};

}  // namespace syscode
