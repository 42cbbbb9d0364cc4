// One entry of the pointer handler table: a registered object and its functions, one per kind
// of event, each with the params record that its events carry.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "runtime/display/Geometry.h"
#include "runtime/value/Value.h"
#include "syscode/imitation/TouchEvent.h"

namespace rt {
class DisplayObject;
}

namespace syscode {

/// What the platform's pointer event carried.
struct PointerEventData {
  double stageX = 0;
  double stageY = 0;
  bool buttonDown = false;
};

class TouchHandler {
 public:
  /// The six kinds of event, the complete list.
  static constexpr const char* CLICK = "click";
  static constexpr const char* MOUSEMOVE = "mousemove";
  static constexpr const char* MOUSEDOWN = "mousedown";
  static constexpr const char* MOUSEUP = "mouseup";
  static constexpr const char* MOUSEOVER = "mouseover";
  static constexpr const char* MOUSEOUT = "mouseout";

  explicit TouchHandler(std::shared_ptr<rt::DisplayObject> object) : obj(std::move(object)) {}

  /// Stores the function with a copy of `params` (an empty record for none) under the kind, or,
  /// for a null function, removes the kind. Throws std::invalid_argument for an unknown kind.
  void SetHandler(const std::string& kind, TouchFunction fn, const rt::Value& params);
  /// Calls the kind's function with a new touch event record; false when there is none.
  bool HandleEvent(const std::string& kind, const PointerEventData& event);
  bool Has(const std::string& kind) const { return handlers.count(kind) != 0; }

  /// The registered object; the entry keeps it alive.
  std::shared_ptr<rt::DisplayObject> obj;
  /// True while the entry has a click function.
  bool usehandcursor = false;
  struct Slot {
    TouchFunction fn;
    std::shared_ptr<rt::Value> params;
  };
  std::map<std::string, Slot> handlers;

  /// The object's rectangle in its own space, as the pointer last measured it, and the change
  /// mark of its subtree then; `measured` while that mark's epoch had closed, so that the same
  /// mark means the same subtree (`TouchManager::RectOf`).
  mutable rt::Rect local;
  mutable uint64_t measured_mark = 0;
  mutable bool measured = false;
  /// Whether every mask inside the object's subtree is itself inside it, as found at the change
  /// mark `masks_mark` (`TouchManager::OwnMasks`): a mask from outside moves without marking it.
  mutable uint64_t masks_mark = 0;
  mutable bool masks_known = false;
  mutable bool masks_inside = true;
};

}  // namespace syscode
