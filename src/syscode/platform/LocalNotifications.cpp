/*
 * Turns two stage events into calls on the device's notification service. Init stores the service
 * pointer and connects static handlers, so the service must stay alive until a later Init replaces
 * it.
 */
#include "syscode/platform/LocalNotifications.h"

#include "runtime/display/Stage.h"
#include "runtime/loop/Loop.h"
#include "syscode/platform/CustomEvent.h"
#include "syscode/platform/NotificationService.h"
#include "syscode/util/Util.h"

namespace syscode {

void LocalNotifications::Init(rt::Stage& stage, const std::string& /*platform*/, NotificationService* service) {
  listeners_.clear();
  service_ = service;
  if (!service_) return;
  service_->Register();
  listeners_.emplace_back(stage.AddListener(CANCEL_ALL_LOCAL_NOTIFICATIONS, &LocalNotifications::OnCancelAll));
  listeners_.emplace_back(stage.AddListener(SHEDULE_LOCAL_NOTIFICATION, &LocalNotifications::OnSchedule));
  service_->SetBadge(0);
}

void LocalNotifications::OnCancelAll(rt::Event& /*event*/) {
  if (service_) service_->CancelAll();
}

void LocalNotifications::OnSchedule(rt::Event& event) {
  // An event of the same name but another class carries no params and is ignored.
  auto* custom = dynamic_cast<CustomEvent*>(&event);
  if (!service_ || !custom) return;
  const rt::Value& params = custom->params();
  const double days = Util::NumberVal(params["days"]);
  // A day count that is no whole number within a year schedules nothing rather than an alarm
  // at a nonsensical time.
  if (days < 0 || days > MAX_DAYS || days != static_cast<int>(days)) return;
  const rt::Value& captions = params["captions"];
  LocalNotification n;
  // Three days give id 6003 and a due time 259,200,000 ms from now; asking again for three days
  // replaces that notification.
  n.id = ID_BASE + static_cast<int>(days);
  n.due_epoch_ms = rt::Loop::Current().GetClock().EpochMs() + static_cast<int64_t>(days) * DAY_MS;
  n.title = Util::StringVal(captions["title"]);
  n.text = Util::StringVal(captions["info"]);
  n.action = Util::StringVal(captions["buttons"]);
  n.user = rt::Value::MakeRecord({{"data", params["data"].IsAbsent() ? rt::Value(nullptr) : params["data"]}});
  n.number = 1;
  n.sound = SOUND;
  n.picture = PICTURE;
  service_->Schedule(n);
}

}  // namespace syscode
