// The record that every pointer handler of the game receives: which registered object the
// pointer reached, with what, and where, in stage and in the object's own coordinates.
#pragma once

#include <functional>
#include <memory>

#include "runtime/value/Value.h"

namespace rt {
class DisplayObject;
}

namespace syscode {

struct TouchEvent {
  /// The object of the entry that receives the event; the entry keeps it alive.
  std::shared_ptr<rt::DisplayObject> target;
  /// The entry's params record for this kind of event: a copy made once at registration of the
  /// record given then, shared by every event of that kind, so a handler may keep state in it.
  rt::Value& params;
  /// The pointer in stage pixels, as carried by the event that caused the delivery.
  double stageX = 0;
  double stageY = 0;
  /// The button state of the platform's pointer event; false for polled moves.
  bool buttonDown = false;
  /// The same point in the target's own coordinates.
  double localX = 0;
  double localY = 0;
};

/// A pointer handler: called with the record; what it does is its own business.
using TouchFunction = std::function<void(TouchEvent&)>;

}  // namespace syscode
