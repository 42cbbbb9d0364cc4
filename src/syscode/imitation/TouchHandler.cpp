/*
 * Stores one function per event kind for a registered object and calls it with a fresh event
 * record. Registration lower-cases the kind, while delivery looks it up as given, so "Click"
 * registers as "click" but must be delivered as "click".
 */
#include "syscode/imitation/TouchHandler.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "runtime/display/DisplayObject.h"
#include "syscode/imitation/Imitation.h"

namespace syscode {

namespace {

bool ValidKind(const std::string& kind) {
  for (const char* k : {TouchHandler::CLICK, TouchHandler::MOUSEMOVE, TouchHandler::MOUSEDOWN, TouchHandler::MOUSEUP,
                        TouchHandler::MOUSEOVER, TouchHandler::MOUSEOUT}) {
    if (kind == k) return true;
  }
  return false;
}

/// A record holding every member of `params`, or an empty one.
rt::Value CopyParams(const rt::Value& params) {
  if (params.IsRecord()) return params;
  return rt::Value::MakeRecord();
}

}  // namespace

void TouchHandler::SetHandler(const std::string& given, TouchFunction fn, const rt::Value& params) {
  std::string kind = given;
  std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  // Thrown before the table is touched, so an unknown kind leaves the entry as it was, even with a
  // null function.
  if (!ValidKind(kind)) throw std::invalid_argument("Invalid touch event type: " + kind);
  if (!fn) {
    handlers.erase(kind);
    if (kind == CLICK) usehandcursor = false;
    return;
  }
  handlers[kind] = Slot{std::move(fn), std::make_shared<rt::Value>(CopyParams(params))};
  if (kind == CLICK) usehandcursor = true;
}

bool TouchHandler::HandleEvent(const std::string& kind, const PointerEventData& event) {
  auto found = handlers.find(kind);
  if (found == handlers.end()) return false;
  // The copied slot also shares ownership of the params record, which keeps the reference in the
  // event valid if the handler removes its own kind.
  Slot slot = found->second;  // the function may replace itself while it runs
  const rt::Point local = Imitation::GlobalToLocal({event.stageX, event.stageY}, *obj);
  TouchEvent record{obj, *slot.params, event.stageX, event.stageY, event.buttonDown, local.x, local.y};
  slot.fn(record);
  return true;
}

}  // namespace syscode
