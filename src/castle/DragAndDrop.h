// Carries one clip, the hand, after the pointer with a smoothed follow, lets it hop onto one of
// a set of targets when the pointer comes within 50 units of one, and ends each drag in a drop
// on a target or a cancel, both reported to the owner. The castle window's badge in the hand is
// such a clip, its six statues the targets.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "runtime/display/Geometry.h"
#include "runtime/loop/Signal.h"
#include "runtime/tween/Tween.h"
#include "syscode/util/Util.h"

namespace rt {
class DisplayObject;
}

namespace castle {

class DragAndDrop : public std::enable_shared_from_this<DragAndDrop> {
 public:
  static constexpr double NEAR = 50;
  static constexpr double DRAG_SCALE = 1.5;
  static constexpr double PHASE_SECONDS = 0.2;
  static constexpr double START_PHASE = 0.01;
  static constexpr double ARC_HEIGHT = 30;

  using Callback = std::function<void()>;

  /// Hides the hand; the callbacks are optional. The hand and the targets share a parent.
  DragAndDrop(std::shared_ptr<rt::DisplayObject> hand, Callback ondrop, Callback oncancel, Callback onupdate = {});
  ~DragAndDrop();
  DragAndDrop(const DragAndDrop&) = delete;
  DragAndDrop& operator=(const DragAndDrop&) = delete;

  void AddTarget(std::shared_ptr<rt::DisplayObject> target);
  /// Starts a drag from the pointer, cancelling one in progress.
  void Drag();
  /// Starts a drag whose current target is `source`, a hundredth of the way towards it.
  void DragBack(const std::shared_ptr<rt::DisplayObject>& source);
  void Drop();
  void Cancel();
  /// Cancels a drag in progress and forgets the targets; the object is not used afterwards.
  void Remove();

  /// The steps that the pointer and the frames drive; public for the owner's tests.
  void FrameStep();
  void PointerMove(rt::Point position);
  void PointerRelease();

  const std::shared_ptr<rt::DisplayObject>& mc() const { return mc_; }
  std::shared_ptr<rt::DisplayObject> target() const { return target_; }
  bool dragging() const { return dragging_; }
  bool active() const { return active_; }
  double phase() const { return phase_; }
  rt::Point hand() const { return {mx_, my_}; }

  /// Where the pointer is, in the coordinates of the hand's parent; the owner's tests replace it.
  std::function<rt::Point()> pointer;

 private:
  void TweenPhase(double from, double to);
  bool PhaseTweenRunning() const { return phasetween_ && phasetween_->Active(); }
  void StopPhaseTween();
  void Listen(bool on);

  std::shared_ptr<rt::DisplayObject> mc_;
  std::vector<std::shared_ptr<rt::DisplayObject>> targets_;
  std::shared_ptr<rt::DisplayObject> target_;
  double phase_ = 0;
  bool hot_ = false;
  bool dragging_ = false;
  bool active_ = false;
  rt::Point mouse_;
  double mx_ = 0, my_ = 0;
  Callback ondrop_, oncancel_, onupdate_;
  rt::Tween::Ref phasetween_;
  rt::Connection frames_;
  syscode::Util::EventHandler onmove_, onrelease_;
};

}  // namespace castle
