// The glue between the stage and the device's local notifications: it registers the program
// for them at start, clears the badge number, and schedules or cancels notifications when the
// core asks for it with a stage event.
#pragma once

#include <string>
#include <vector>

#include "runtime/loop/Signal.h"
#include "runtime/value/Value.h"

namespace rt {
class Event;
class Stage;
}  // namespace rt

namespace syscode {

class NotificationService;

class LocalNotifications {
 public:
  LocalNotifications() = delete;

  /// The event that schedules one, with params `days`, `captions` {`title`, `info`,
  /// `buttons`} and `data` (its first word is written so by the core).
  static constexpr const char* SHEDULE_LOCAL_NOTIFICATION = "SHEDULE_LOCAL_NOTIFICATION";
  static constexpr const char* CANCEL_ALL_LOCAL_NOTIFICATIONS = "CANCEL_ALL_LOCAL_NOTIFICATIONS";
  /// A notification's id is this plus its number of days, so one per day count stands.
  static constexpr int ID_BASE = 6000;
  static constexpr int64_t DAY_MS = 24 * 60 * 60 * 1000;
  static constexpr const char* SOUND = "gold.wav";
  static constexpr const char* PICTURE = "mobile_notif_gold.jpg";
  /// Longest wait a schedule accepts, in days.
  static constexpr int MAX_DAYS = 365;

  /// With a service (not owned; null for none): registers, clears the badge and listens on the
  /// stage. Without one nothing listens. A later call replaces the earlier one.
  static void Init(rt::Stage& stage, const std::string& platform, NotificationService* service);

 private:
  static void OnCancelAll(rt::Event& event);
  static void OnSchedule(rt::Event& event);

  static inline NotificationService* service_ = nullptr;
  static inline std::vector<rt::ScopedConnection> listeners_;
};

}  // namespace syscode
