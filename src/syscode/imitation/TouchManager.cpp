#include "syscode/imitation/TouchManager.h"

#include <algorithm>

#include "runtime/device/PointerCursor.h"
#include "runtime/display/Container.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "syscode/imitation/Imitation.h"

namespace syscode {

namespace {

/// The name of the stage event sent for a press that hit no entry.
constexpr const char* MISSCLICK = "missclick";
/// The stage's own listeners of the pointer run before every module's.
constexpr int FIRST = 1000000;

bool Interactive(const rt::DisplayObject& object) {
  return dynamic_cast<const rt::Container*>(&object) || dynamic_cast<const rt::TextField*>(&object);
}

bool Excludes(const TouchManager::Excluded& excluded, const rt::DisplayObject* object) {
  return std::find(excluded.begin(), excluded.end(), object) != excluded.end();
}

template <class T>
void Prune(std::vector<std::weak_ptr<T>>& list) {
  std::erase_if(list, [](const std::weak_ptr<T>& w) { return w.expired(); });
}

bool Holds(const std::vector<std::weak_ptr<rt::DisplayObject>>& list, const rt::DisplayObject* object) {
  return std::any_of(list.begin(), list.end(), [&](const auto& w) { return w.lock().get() == object; });
}

/// The last answer of the still pointer's check that the hovered entry still lies topmost. It
/// holds while the pointer and the tables are as they were; once the tree has changed, only the
/// entries that the changes reach are measured again (`TouchManager::StillTopmost`).
struct StillHover {
  rt::Point at;
  uint64_t tables = 0;
  /// The first change epoch after the answer: marks of this epoch or later came after it.
  uint64_t since = 0;
  bool valid = false;
};
StillHover still;
/// Counts the changes of the tables and of the hovered entry, which the kept answer depends on.
uint64_t tables_version = 0;
void TablesChanged() { ++tables_version; }

}  // namespace

void TouchManager::Init(rt::Container& root, rt::Stage& stage) {
  Reset();
  mainmc_ = &root;
  stage_ = &stage;
  const auto pointer = [](bool down) {
    return [down](rt::Event& e) {
      auto* me = dynamic_cast<rt::MouseEvent*>(&e);
      if (!me) return;
      const PointerEventData data{me->stageX, me->stageY, me->buttonDown};
      if (down) {
        PointerDown(data);
      } else {
        PointerUp(data);
      }
    };
  };
  listeners_.push_back(stage.AddListener(rt::events::MOUSE_DOWN, pointer(true), false, FIRST));
  listeners_.push_back(stage.AddListener(rt::events::MOUSE_UP, pointer(false), false, FIRST));
  listeners_.push_back(stage.AddListener(
      rt::events::ENTER_FRAME, [](rt::Event&) { Poll(); }, false, FIRST));
}

void TouchManager::Reset() {
  for (auto& c : listeners_) c.Disconnect();
  listeners_.clear();
  handlers.clear();
  masks_.clear();
  maskeds_.clear();
  frozens_.clear();
  aside_.clear();
  activeHandler.reset();
  passiveHandler.reset();
  stageX = stageY = std::nan("");
  still = {};
  TablesChanged();
  mainmc_ = nullptr;
  stage_ = nullptr;
  handcursor = false;
}

std::shared_ptr<TouchHandler> TouchManager::Find(const rt::DisplayObject* object) {
  for (const auto& h : handlers) {
    if (h->obj.get() == object) return h;
  }
  return nullptr;
}

size_t TouchManager::MaskCount() {
  Prune(masks_);
  return masks_.size();
}

size_t TouchManager::FrozenCount() {
  Prune(frozens_);
  return frozens_.size();
}

void TouchManager::AddEventHandler(rt::DisplayObject& object, const std::string& kind, TouchFunction fn,
                                   const rt::Value& params) {
  auto entry = Find(&object);
  if (!entry) {
    entry = std::make_shared<TouchHandler>(object.SharedAs<rt::DisplayObject>());
    handlers.push_back(entry);
    TablesChanged();
  }
  entry->SetHandler(kind, std::move(fn), params);
}

void TouchManager::AddButtonStop(rt::DisplayObject& object) {
  if (Find(&object)) return;
  handlers.push_back(std::make_shared<TouchHandler>(object.SharedAs<rt::DisplayObject>()));
  TablesChanged();
}

void TouchManager::RemoveHandler(const rt::DisplayObject* object) {
  if (!object) return;
  if (std::erase_if(handlers, [&](const auto& h) { return h->obj.get() == object; })) TablesChanged();
}

bool TouchManager::UnderRoot(const rt::DisplayObject& object, const rt::DisplayObject* group, bool& ingroup) {
  ingroup = false;
  for (const rt::DisplayObject* o = &object; o; o = o->Parent()) {
    if (o == group) ingroup = true;
    if (o == mainmc_) return true;
  }
  return false;
}

void TouchManager::KeepAside(rt::DisplayObject& object) {
  if (!Holds(aside_, &object)) aside_.push_back(object.SharedAs<rt::DisplayObject>());
}

void TouchManager::EndKeepAside(const rt::DisplayObject& object) {
  std::erase_if(aside_, [&](const auto& w) { return w.expired() || w.lock().get() == &object; });
}

bool TouchManager::KeptAside(const rt::DisplayObject& object, const std::vector<const rt::DisplayObject*>& kept) {
  if (kept.empty()) return false;
  for (const rt::DisplayObject* o = &object; o; o = o->Parent())
    if (std::find(kept.begin(), kept.end(), o) != kept.end()) return true;
  return false;
}

size_t TouchManager::HandlersInside(const rt::DisplayObject& group) {
  bool ingroup = false;
  return static_cast<size_t>(std::count_if(handlers.begin(), handlers.end(), [&](const auto& h) {
    if (!h || !h->obj) return false;
    UnderRoot(*h->obj, &group, ingroup);
    return ingroup;
  }));
}

void TouchManager::DeleteGroup(const rt::DisplayObject& group) {
  bool ingroup = false;
  TablesChanged();
  Prune(aside_);
  std::vector<const rt::DisplayObject*> kept;
  for (const auto& w : aside_)
    if (const auto object = w.lock()) kept.push_back(object.get());
  std::erase_if(handlers, [&](const auto& h) {
    const bool under = UnderRoot(*h->obj, &group, ingroup);
    return ingroup || (!under && !KeptAside(*h->obj, kept));
  });
  Prune(masks_);
  std::vector<std::shared_ptr<rt::DisplayObject>> gone;
  for (const auto& w : masks_) {
    auto mask = w.lock();
    if (!UnderRoot(*mask, &group, ingroup) || ingroup) gone.push_back(mask);
  }
  for (const auto& mask : gone) RemoveMask(*mask);
}

void TouchManager::AddMask(rt::DisplayObject& mask, rt::DisplayObject& masked) {
  if (MaskOf(&masked)) return;  // a masked object keeps its first mask
  TablesChanged();
  if (!Holds(masks_, &mask)) masks_.push_back(mask.SharedAs<rt::DisplayObject>());
  maskeds_.emplace_back(masked.SharedAs<rt::DisplayObject>(), mask.SharedAs<rt::DisplayObject>());
}

void TouchManager::RemoveMask(const rt::DisplayObject& mask) {
  TablesChanged();
  std::erase_if(masks_, [&](const auto& w) { return w.expired() || w.lock().get() == &mask; });
  std::erase_if(maskeds_, [&](const auto& pair) {
    auto m = pair.second.lock();
    return !m || m.get() == &mask || pair.first.expired();
  });
}

const rt::DisplayObject* TouchManager::MaskOf(const rt::DisplayObject* masked) {
  for (const auto& [object, mask] : maskeds_) {
    if (object.lock().get() == masked) return mask.lock().get();
  }
  return nullptr;
}

void TouchManager::Freeze(rt::DisplayObject& object) {
  Prune(frozens_);
  if (Holds(frozens_, &object)) return;
  frozens_.push_back(object.SharedAs<rt::DisplayObject>());
  TablesChanged();
}

void TouchManager::UnFreeze(const rt::DisplayObject& object) {
  TablesChanged();
  std::erase_if(frozens_, [&](const auto& w) { return w.expired() || w.lock().get() == &object; });
}

void TouchManager::UnFreezeAll() {
  frozens_.clear();
  TablesChanged();
}

bool TouchManager::Frozen(const rt::DisplayObject* object) { return Holds(frozens_, object); }

bool TouchManager::Hit(const TouchHandler& entry, double x, double y, const Excluded& excluded) {
  const rt::DisplayObject& o = *entry.obj;
  if (!o.Visible() || !mainmc_) return false;
  if (Interactive(o) && !o.MouseEnabled()) return false;
  if (Excludes(excluded, &o)) return false;
  const rt::DisplayObject* p = o.Parent();
  for (; p && p != mainmc_; p = p->Parent()) {
    if (!p->Visible() || (Interactive(*p) && !p->MouseEnabled()) || Frozen(p)) return false;
    if (const rt::DisplayObject* mask = MaskOf(p); mask && !mask->GetRect(mainmc_).Contains(x, y)) return false;
  }
  if (p != mainmc_) return false;  // outside the root clip
  return RectOf(entry).Contains(x, y);
}

rt::Rect TouchManager::RectOf(const TouchHandler& entry) {
  // Measuring walks the whole subtree, and the still pointer's look measures every entry that
  // lies above the hovered one at each frame that changes the tree. The rectangle in the
  // object's own space is kept while its subtree keeps its mark, and carried into the root's
  // space by the object's matrix there: for a matrix that neither turns nor skews, the bounds
  // of the union are the union of the bounds, so this is the rectangle that measuring gives.
  const rt::DisplayObject& o = *entry.obj;
  const rt::Matrix to_root = o.TransformTo(mainmc_);
  if (to_root.b != 0 || to_root.c != 0) return o.GetRect(mainmc_);
  const uint64_t mark = o.ChangedEpoch();
  if (!entry.measured || entry.measured_mark != mark) {
    entry.local = o.GetRect(&o);
    entry.measured_mark = mark;
    // A mask from outside the subtree changes its rectangle without marking it.
    entry.measured = mark < rt::DisplayObject::OpenChangeEpoch() && OwnMasks(entry);
  }
  return entry.local.Empty() ? rt::Rect{} : to_root.ApplyRect(entry.local);
}

bool TouchManager::MasksInside(const rt::DisplayObject& top, const rt::DisplayObject& object) {
  const auto* c = dynamic_cast<const rt::Container*>(&object);
  if (!c) return true;
  for (const auto& child : c->Children()) {
    if (const auto& mask = child->Mask()) {
      const rt::DisplayObject* up = mask.get();
      while (up && up != &top) up = up->Parent();
      if (!up) return false;
    }
    if (!MasksInside(top, *child)) return false;
  }
  return true;
}

std::vector<int> TouchManager::PathOf(const rt::DisplayObject& object) {
  std::vector<int> path;
  for (const rt::DisplayObject* o = &object; o && o != mainmc_; o = o->Parent()) {
    const rt::Container* parent = o->Parent();
    path.push_back(parent ? parent->ChildIndex(o) : 0);
  }
  std::reverse(path.begin(), path.end());
  return path;
}

bool TouchManager::Higher(const std::vector<int>& a, const std::vector<int>& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i] != b[i]) return a[i] > b[i];
  }
  return a.size() > b.size();
}

std::shared_ptr<TouchHandler> TouchManager::FindHandlerAt(double x, double y, const Excluded& excluded) {
  std::shared_ptr<TouchHandler> best;
  std::vector<int> bestpath;
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
    if (!Hit(**it, x, y, excluded)) continue;
    if (!best) {
      best = *it;
      continue;
    }
    if (bestpath.empty()) bestpath = PathOf(*best->obj);
    std::vector<int> path = PathOf(*(*it)->obj);
    if (Higher(path, bestpath)) {
      best = *it;
      bestpath = std::move(path);
    }
  }
  return best;
}

bool TouchManager::AncestorsSteady(const rt::DisplayObject& object, uint64_t since) {
  // An object taken off leaves its old parent marked, not itself: only a way up that still
  // reaches the root clip tells that it stands where it stood.
  bool under_root = &object == mainmc_;
  for (const rt::DisplayObject* p = object.Parent(); p; p = p->Parent()) {
    if (p->OwnChangedEpoch() >= since) return false;
    under_root = under_root || p == mainmc_;
  }
  return under_root;
}

bool TouchManager::Steady(const rt::DisplayObject& object, uint64_t since) {
  return object.ChangedEpoch() < since && AncestorsSteady(object, since);
}

bool TouchManager::StillFound(const std::shared_ptr<TouchHandler>& active, double x, double y) {
  // The pointer finds the highest handler it hits, the last registered among handlers of one
  // object. Measuring a handler is what costs, so only the active one and those that would win
  // over it are measured.
  if (!Hit(*active, x, y, {})) return false;
  const std::vector<int> activepath = PathOf(*active->obj);
  bool registered_after = true;
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
    if (*it == active) {
      registered_after = false;
      continue;
    }
    const std::vector<int> path = PathOf(*(*it)->obj);
    const bool wins = Higher(path, activepath) || (registered_after && path == activepath);
    if (wins && Hit(**it, x, y, {})) return false;
  }
  return true;
}

bool TouchManager::OwnMasks(const TouchHandler& entry) {
  const rt::DisplayObject& o = *entry.obj;
  const uint64_t mark = o.ChangedEpoch();
  if (entry.masks_known && entry.masks_mark == mark) return entry.masks_inside;
  entry.masks_inside = MasksInside(o, o);
  entry.masks_mark = mark;
  // A mark of the open epoch may still be touched again without changing.
  entry.masks_known = mark < rt::DisplayObject::OpenChangeEpoch();
  return entry.masks_inside;
}

bool TouchManager::SteadyEntry(const TouchHandler& entry, uint64_t since) {
  return Steady(*entry.obj, since) && OwnMasks(entry);
}

bool TouchManager::StillTopmost(const std::shared_ptr<TouchHandler>& active, double x, double y, uint64_t since) {
  // Whether an entry is hit follows from its subtree, from its ancestors themselves (their place,
  // looks, pointer flag and child list) and from the masks over it; where it stacks, from its
  // ancestors alone. An entry unchanged in these answers as it did: the active one is still hit,
  // and every other one either cannot win over it or is still not hit. Only the others are
  // measured again.
  for (const auto& w : masks_) {
    if (auto mask = w.lock(); mask && !Steady(*mask, since)) return StillFound(active, x, y);
  }
  if (mainmc_ && Steady(*mainmc_, since)) return true;  // nothing under the root clip changed
  if (!AncestorsSteady(*active->obj, since)) return StillFound(active, x, y);
  if (!SteadyEntry(*active, since) && !Hit(*active, x, y, {})) return false;
  std::vector<int> activepath;
  bool registered_after = true;
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
    if (*it == active) {
      registered_after = false;
      continue;
    }
    if (SteadyEntry(**it, since)) continue;
    if (activepath.empty()) activepath = PathOf(*active->obj);
    const std::vector<int> path = PathOf(*(*it)->obj);
    const bool wins = Higher(path, activepath) || (registered_after && path == activepath);
    if (wins && Hit(**it, x, y, {})) return false;
  }
  return true;
}

void TouchManager::PointerDown(const PointerEventData& event, const Excluded& excluded) {
  auto entry = FindHandlerAt(event.stageX, event.stageY, excluded);
  if (entry) {
    passiveHandler = entry;
    entry->HandleEvent(TouchHandler::MOUSEDOWN, event);
    return;
  }
  if (!stage_) return;
  rt::MouseEvent miss(MISSCLICK, event.stageX, event.stageY, event.buttonDown, false);
  miss.localX = event.stageX;
  miss.localY = event.stageY;
  stage_->Dispatch(miss);
}

void TouchManager::PointerUp(const PointerEventData& event, const Excluded& excluded) {
  auto pressed = std::exchange(passiveHandler, nullptr);
  if (!pressed) return;
  pressed->HandleEvent(TouchHandler::MOUSEUP, event);
  if (FindHandlerAt(event.stageX, event.stageY, excluded) == pressed) pressed->HandleEvent(TouchHandler::CLICK, event);
}

void TouchManager::PointerMove(const PointerEventData& event, const Excluded& excluded) {
  const rt::Point now = Imitation::StagePointer();
  stageX = now.x;
  stageY = now.y;
  auto found = FindHandlerAt(event.stageX, event.stageY, excluded);
  if (activeHandler && activeHandler != found && !Excludes(excluded, activeHandler->obj.get())) {
    activeHandler->HandleEvent(TouchHandler::MOUSEOUT, event);
  }
  if (found) {
    if (found != activeHandler) found->HandleEvent(TouchHandler::MOUSEOVER, event);
    found->HandleEvent(TouchHandler::MOUSEMOVE, event);
  }
  if (found != activeHandler) TablesChanged();
  activeHandler = found;
  ShowCursor(found && found->usehandcursor);
}

bool TouchManager::CheckMouseOut() {
  if (!activeHandler) return false;
  const rt::Point now = Imitation::StagePointer();
  const bool kept = still.valid && still.at == now && still.tables == tables_version;
  if (kept ? StillTopmost(activeHandler, now.x, now.y, still.since) : StillFound(activeHandler, now.x, now.y)) {
    // The epoch is closed so that every later change, the hover's own handlers' among them,
    // carries a newer mark than those the answer saw.
    rt::DisplayObject::CloseChangeEpoch();
    still = {now, tables_version, rt::DisplayObject::OpenChangeEpoch(), true};
    return false;
  }
  still = {};
  PointerMove({now.x, now.y, false});
  return true;
}

void TouchManager::Poll() {
  const rt::Point now = Imitation::StagePointer();
  if (now.x == stageX && now.y == stageY) return;
  PointerMove({now.x, now.y, false});
}

void TouchManager::ShowCursor(bool hand) {
  if (hand == handcursor) return;
  handcursor = hand;
  rt::ShowPointerCursor(hand ? rt::PointerCursor::HAND : rt::PointerCursor::ARROW);
}

}  // namespace syscode
