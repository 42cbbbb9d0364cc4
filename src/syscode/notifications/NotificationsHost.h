// What the notification collection needs beyond the shared state's own host: the bar of the
// base UI, the stage events of the video broker, the tutorial mission and the village's redraw.
// The window manager, the broker and the village install their answers when they start; until
// then nothing is shown, no event travels and nothing is redrawn.
#pragma once

#include <functional>
#include <string>

#include "runtime/value/Value.h"
#include "syscode/notifications/Notification.h"

namespace syscode {

struct NotificationsHost {
  /// Adds an item to the bar, replacing one of the same name.
  std::function<void(const Notification& item)> add = [](const Notification&) {};
  std::function<void(const std::string& name)> remove = [](const std::string&) {};
  /// Cancels the bar's pending delayed state changes and slides it open.
  std::function<void()> slide_in = [] {};
  /// Listens for a stage event; called once for each name while the listener stays.
  std::function<void(const std::string& name, std::function<void()> handler)> listen_stage =
      [](const std::string&, const std::function<void()>&) {};
  std::function<void(const std::string& name)> unlisten_stage = [](const std::string&) {};
  /// Dispatches a stage event: a plain one for null `params`, else a custom event carrying them.
  std::function<void(const std::string& name, const rt::Value& params)> dispatch_stage = [](const std::string&,
                                                                                            const rt::Value&) {};
  /// Opens the player's tutorial mission.
  std::function<void()> tutorial_mission_check = [] {};
  /// Redraws the village's header and buildings from the player record.
  std::function<void()> village_redraw = [] {};

  /// The one host of the program, changed in place.
  static NotificationsHost& Current();
  /// Back to the defaults above.
  static void Reset();
};

}  // namespace syscode
