// What the notification collection needs beyond the shared state's own host: the stage events
// through which it asks the video broker for a video. The broker installs its answers when it
// starts; until then no event travels. The bar, the village and the tutorial mission it reaches
// through their interfaces in `syscode/api/`.
#pragma once

#include <functional>
#include <string>

#include "runtime/value/Value.h"

namespace syscode {

struct NotificationsHost {
  /// Listens for a stage event; called once for each name while the listener stays.
  std::function<void(const std::string& name, std::function<void()> handler)> listen_stage =
      [](const std::string&, const std::function<void()>&) {};
  std::function<void(const std::string& name)> unlisten_stage = [](const std::string&) {};
  /// Dispatches a stage event: a plain one for null `params`, else a custom event carrying them.
  std::function<void(const std::string& name, const rt::Value& params)> dispatch_stage = [](const std::string&,
                                                                                            const rt::Value&) {};

  /// The one host of the program, changed in place.
  static NotificationsHost& Current();
  /// Back to the defaults above.
  static void Reset();
};

}  // namespace syscode
