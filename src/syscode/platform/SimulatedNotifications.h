// Local notifications that stand in for the device's where the setting SIMNOTIFY asks for it:
// they are kept and listed, since the desktop shows none while the game is closed.
#pragma once

#include <vector>

#include "syscode/platform/NotificationService.h"

namespace syscode {

class SimulatedNotifications final : public NotificationService {
 public:
  void Register() override { registered_ = true; }
  void SetBadge(int number) override { badge_ = number; }
  void Schedule(const LocalNotification& notification) override;
  void CancelAll() override { scheduled_.clear(); }

  bool Registered() const { return registered_; }
  int Badge() const { return badge_; }
  const std::vector<LocalNotification>& Scheduled() const { return scheduled_; }

 private:
  bool registered_ = false;
  int badge_ = -1;
  std::vector<LocalNotification> scheduled_;
};

}  // namespace syscode
