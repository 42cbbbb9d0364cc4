// The waiting hall's hand-over of tags to windows that are not built yet: the mini-tournament
// bracket and the friendly matches. Until a window fills its hook, the hook does nothing.
#pragma once

#include <functional>
#include <string>

#include "runtime/value/Value.h"

namespace velmora {

/// The tags of the waiting hall that windows still to come take.
struct HallHooks {
  /// Hands a friendly room's tag to the friendly-match window, and empties its room list.
  /// Optional until that window comes.
  std::function<void(const rt::Value& tag)> seproom;
  std::function<void()> clear_rooms;
};

struct GameHost {
  HallHooks hall;

  static GameHost& Current();
};

/// Calls a hook when it is installed; otherwise does nothing.
template <class... P, class... A>
void Call(const std::function<void(P...)>& hook, A&&... args) {
  if (hook) hook(std::forward<A>(args)...);
}

}  // namespace velmora
