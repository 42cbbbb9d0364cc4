// The mirroring's own pointer handling. The screens live under the root clip, which is never on
// the stage, so the platform's hit-testing cannot serve: objects are registered with functions,
// the stage's pointer-down and pointer-up events and a once-a-frame poll of the pointer position
// are tested against the registered objects' bounding rectangles, and the topmost hit receives
// the event. Mouse and touch are one pointer.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/loop/Signal.h"
#include "syscode/imitation/TouchHandler.h"

namespace rt {
class Container;
class DisplayObject;
class Stage;
}  // namespace rt

namespace syscode {

class TouchManager {
 public:
  TouchManager() = delete;
  using Excluded = std::vector<const rt::DisplayObject*>;

  /// Empties the tables, remembers the root clip and the stage and starts listening to the
  /// stage's pointer-down, pointer-up and frame events.
  static void Init(rt::Container& root, rt::Stage& stage);
  /// Forgets everything and stops listening.
  static void Reset();

  /// The topmost entry hit at a stage point, never one of the excluded objects; null for none.
  static std::shared_ptr<TouchHandler> FindHandlerAt(double x, double y, const Excluded& excluded = {});
  /// At the end of each whole-mirror update: the hovered entry gets its out when something
  /// else now lies topmost under the still pointer. True when it delivered that move, whose
  /// handlers may have changed looks since the update.
  static bool CheckMouseOut();

  static void AddEventHandler(rt::DisplayObject& object, const std::string& kind, TouchFunction fn,
                              const rt::Value& params);
  static void AddButtonStop(rt::DisplayObject& object);
  static void RemoveHandler(const rt::DisplayObject* object);
  static void DeleteGroup(const rt::DisplayObject& group);
  static void AddMask(rt::DisplayObject& mask, rt::DisplayObject& masked);
  static void RemoveMask(const rt::DisplayObject& mask);
  static void Freeze(rt::DisplayObject& object);
  static void UnFreeze(const rt::DisplayObject& object);
  /// An object out of the tree for a while, on its way in (a window made a frame before it is
  /// shown): the entries inside it stay when a group's deletion drops those outside the root,
  /// until `EndKeepAside` or its end.
  static void KeepAside(rt::DisplayObject& object);
  static void EndKeepAside(const rt::DisplayObject& object);
  static void UnFreezeAll();

  /// A press, a release and a move, as the platform delivers them.
  static void PointerDown(const PointerEventData& event, const Excluded& excluded = {});
  static void PointerUp(const PointerEventData& event, const Excluded& excluded = {});
  static void PointerMove(const PointerEventData& event, const Excluded& excluded = {});

  /// The entry of an object, or null.
  static std::shared_ptr<TouchHandler> Find(const rt::DisplayObject* object);
  static size_t HandlerCount() { return handlers.size(); }
  static size_t MaskCount();
  static size_t FrozenCount();
  /// How many entries belong to objects inside `group` (the group itself among them).
  static size_t HandlersInside(const rt::DisplayObject& group);
  /// The pointer position as last tracked by a move; not a number before the first.
  static inline double stageX = std::nan("");
  static inline double stageY = std::nan("");
  /// Whether the pointer shows the hand, over an entry with a click function.
  static inline bool handcursor = false;

  /// The table, oldest registration first.
  static inline std::vector<std::shared_ptr<TouchHandler>> handlers;
  static inline std::shared_ptr<TouchHandler> activeHandler;
  static inline std::shared_ptr<TouchHandler> passiveHandler;

 private:
  static bool Hit(const TouchHandler& entry, double x, double y, const Excluded& excluded);
  /// The entry's rectangle in the root clip's space, as `GetRect` measures it.
  static rt::Rect RectOf(const TouchHandler& entry);
  /// Whether every mask of an object below `object` lies inside `top`.
  static bool MasksInside(const rt::DisplayObject& top, const rt::DisplayObject& object);
  /// `MasksInside` of the entry's object, kept while its subtree keeps its change mark.
  static bool OwnMasks(const TouchHandler& entry);
  /// Whether the entry answers as it did before the change epoch `since`: its subtree and its
  /// ancestors unchanged, and no mask from outside reaching into it.
  static bool SteadyEntry(const TouchHandler& entry, uint64_t since);
  static bool Higher(const std::vector<int>& a, const std::vector<int>& b);
  static std::vector<int> PathOf(const rt::DisplayObject& object);
  /// Whether `FindHandlerAt(x, y)` still finds `active`, measuring only the handlers that
  /// could win over it.
  static bool StillFound(const std::shared_ptr<TouchHandler>& active, double x, double y);
  /// Whether `active` is still found, as `StillFound` would say, given that it was found at this
  /// point with the tables as they are and that marks of the epoch `since` or later are newer:
  /// only the entries that changed since are measured.
  static bool StillTopmost(const std::shared_ptr<TouchHandler>& active, double x, double y, uint64_t since);
  /// Whether `object` lies under the root clip and no ancestor of it has itself changed in the
  /// epoch `since` or later.
  static bool AncestorsSteady(const rt::DisplayObject& object, uint64_t since);
  /// The same, and nothing in `object`'s subtree either.
  static bool Steady(const rt::DisplayObject& object, uint64_t since);
  static bool UnderRoot(const rt::DisplayObject& object, const rt::DisplayObject* group, bool& ingroup);
  static bool Frozen(const rt::DisplayObject* object);
  /// Whether the object or one of its parents is among `kept`.
  static bool KeptAside(const rt::DisplayObject& object, const std::vector<const rt::DisplayObject*>& kept);
  static const rt::DisplayObject* MaskOf(const rt::DisplayObject* masked);
  static void Poll();
  static void ShowCursor(bool hand);

  static inline std::vector<std::weak_ptr<rt::DisplayObject>> masks_;
  static inline std::vector<std::pair<std::weak_ptr<rt::DisplayObject>, std::weak_ptr<rt::DisplayObject>>> maskeds_;
  static inline std::vector<std::weak_ptr<rt::DisplayObject>> frozens_;
  static inline std::vector<std::weak_ptr<rt::DisplayObject>> aside_;
  static inline rt::Container* mainmc_ = nullptr;
  static inline rt::Stage* stage_ = nullptr;
  static inline std::vector<rt::Connection> listeners_;
};

}  // namespace syscode
