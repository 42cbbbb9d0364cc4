// The facade's pointer operations, served by the touch manager, and the relays of stage and
// global events.
#include <cmath>

#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/imitation/ImitationState.h"
#include "syscode/imitation/TouchManager.h"

namespace syscode {

namespace {

ImitationState& S() { return ImitationState::Get(); }

PointerEventData DataOf(const Imitation::PointerData& e) { return {e.stageX, e.stageY, e.buttonDown}; }

}  // namespace

// The five functions that add handlers differ in the event kind they register; the function is
// moved into the touch manager, and the parameters are handed over with it.
void Imitation::AddEventClick(rt::DisplayObject& o, TouchFunction fn, const rt::Value& params) {
  TouchManager::AddEventHandler(o, TouchHandler::CLICK, std::move(fn), params);
}

void Imitation::AddEventMouseDown(rt::DisplayObject& o, TouchFunction fn, const rt::Value& params) {
  TouchManager::AddEventHandler(o, TouchHandler::MOUSEDOWN, std::move(fn), params);
}

void Imitation::AddEventMouseUp(rt::DisplayObject& o, TouchFunction fn, const rt::Value& params) {
  TouchManager::AddEventHandler(o, TouchHandler::MOUSEUP, std::move(fn), params);
}

void Imitation::AddEventMouseOver(rt::DisplayObject& o, TouchFunction fn, const rt::Value& params) {
  TouchManager::AddEventHandler(o, TouchHandler::MOUSEOVER, std::move(fn), params);
}

void Imitation::AddEventMouseOut(rt::DisplayObject& o, TouchFunction fn, const rt::Value& params) {
  TouchManager::AddEventHandler(o, TouchHandler::MOUSEOUT, std::move(fn), params);
}

void Imitation::AddButtonStop(rt::DisplayObject& object) { TouchManager::AddButtonStop(object); }

void Imitation::RemoveEvents(rt::DisplayObject* object) { TouchManager::RemoveHandler(object); }

void Imitation::DeleteEventGroup(rt::DisplayObject& group) { TouchManager::DeleteGroup(group); }

void Imitation::AddEventGroup(rt::DisplayObject&) {}

void Imitation::FreezeEvents(rt::DisplayObject& object) { TouchManager::Freeze(object); }

void Imitation::UnFreezeEvents(rt::DisplayObject& object) { TouchManager::UnFreeze(object); }

void Imitation::KeepEventsAside(rt::DisplayObject& object) { TouchManager::KeepAside(object); }

void Imitation::EndKeepEventsAside(const rt::DisplayObject& object) { TouchManager::EndKeepAside(object); }

void Imitation::UnFreezeAllEvents() { TouchManager::UnFreezeAll(); }

void Imitation::AddEventMask(rt::DisplayObject& mask, rt::DisplayObject& masked) {
  TouchManager::AddMask(mask, masked);
}

void Imitation::RemoveEventMask(rt::DisplayObject& mask) { TouchManager::RemoveMask(mask); }

rt::Point Imitation::GetMousePos(const rt::DisplayObject* object) {
  // The touch manager's last position comes first. If either coordinate is not a number, the
  // pointer position known from the stage replaces both.
  rt::Point p{TouchManager::stageX, TouchManager::stageY};
  if (std::isnan(p.x) || std::isnan(p.y)) p = StagePointer();
  // Without an object the point stays in the root clip's space.
  return object ? GlobalToLocal(p, *object) : p;
}

void Imitation::StartDrag(rt::DisplayObject& object, const rt::Rect& bounds) {
  // The pointer is taken in the parent's space, the one in which the object's own X and Y are
  // measured, so that the two can be subtracted. With the pointer at x 120 and the object at x
  // 100, the grab offset is 20, and keeping it stops the object from jumping to the pointer.
  const rt::Point p = GetMousePos(object.Parent());
  // Held weakly: a drag does not keep a removed object alive.
  S().dragged = object.SharedAs<rt::DisplayObject>();
  S().grab = {p.x - object.X(), p.y - object.Y()};
  S().dragbounds = bounds;
}

// Clearing the object is enough to end the drag; the offset and the bounds are overwritten by the
// next start.
void Imitation::StopDrag() { S().dragged.reset(); }

rt::Point Imitation::GlobalToLocal(rt::Point p, const rt::DisplayObject& object) {
  // The object's transform to the root is inverted to lead from the root to the object. For an
  // unscaled object at (100, 50) directly under the root, the point (130, 60) becomes (30, 10).
  return object.TransformTo(rootmc.get()).Inverted().Apply(p);
}

void Imitation::HandleMouseDown(const PointerData& e, const std::vector<const rt::DisplayObject*>& excluded) {
  TouchManager::PointerDown(DataOf(e), excluded);
}

void Imitation::HandleMouseUp(const PointerData& e, const std::vector<const rt::DisplayObject*>& excluded) {
  TouchManager::PointerUp(DataOf(e), excluded);
}

void Imitation::HandleMouseMove(const PointerData& e, const std::vector<const rt::DisplayObject*>& excluded) {
  TouchManager::PointerMove(DataOf(e), excluded);
}

// Hands back the handler it registered, for the caller to keep and pass to the removal; null says
// that nothing was registered.
Imitation::EventHandler Imitation::AddStageEventListener(const std::string& name, EventHandler handler) {
  if (!stage || !handler) return nullptr;
  Util::AddEventListener(*stage, name, handler);
  return handler;
}

void Imitation::RemoveStageEventListener(const std::string& name, const EventHandler& handler) {
  if (stage && handler) Util::RemoveEventListener(*stage, name, handler);
}

rt::ScopedConnection Imitation::ListenStage(const std::string& name, std::function<void(rt::Event&)> fn) {
  // An empty connection tells the caller that nothing was subscribed, for want of a stage or a
  // function.
  if (!stage || !fn) return {};
  return Util::Subscribe(*stage, name, std::move(fn));
}

void Imitation::DispatchStageEvent(const std::string& name, rt::Event* event) {
  if (!stage) return;
  // A given event is sent as it is and the name is then not used; the name alone serves when there
  // is no event.
  if (event) {
    stage->Dispatch(*event);
  } else {
    stage->Dispatch(name);
  }
}

rt::ScopedConnection Imitation::AddGlobalListener(const std::string& name, std::function<void(rt::Event&)> fn) {
  // The root clip is the meeting point of global events, so a listener added before the root clip
  // exists is not registered.
  if (!rootmc || !fn) return {};
  return Util::Subscribe(*rootmc, name, std::move(fn));
}

void Imitation::DispatchGlobalEvent(const std::string& name, rt::Event* event) {
  // Without a root clip the event is dropped, not kept for later.
  if (!rootmc) return;
  if (event) {
    rootmc->Dispatch(*event);
  } else {
    rootmc->Dispatch(name);
  }
}

}  // namespace syscode
