/*
 * Moves the hand on each frame of a drag and decides how the drag ends. Pointer moves choose a
 * target and start a tween of phase_, which runs from 0, where the hand follows the pointer, to 1,
 * where it rests on the target; FrameStep turns pointer, target and phase into a position and a
 * scale. A release ends the drag at once at phase 0 or 1, and otherwise when the tween completes.
 * Each ending passes through Drop, which stops listening before it calls the owner.
 */
#include "castle/DragAndDrop.h"

#include <cmath>
#include <numbers>

#include "runtime/display/Container.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/InputEvents.h"
#include "runtime/loop/Callback.h"
#include "runtime/loop/Loop.h"
#include "syscode/imitation/Imitation.h"

namespace castle {

namespace {

double Distance(rt::Point a, rt::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

DragAndDrop::DragAndDrop(std::shared_ptr<rt::DisplayObject> hand, Callback ondrop, Callback oncancel, Callback onupdate)
    : mc_(std::move(hand)), ondrop_(std::move(ondrop)), oncancel_(std::move(oncancel)), onupdate_(std::move(onupdate)) {
  if (mc_) mc_->SetVisible(false);
  pointer = [this] {
    const rt::DisplayObject* parent = mc_ ? mc_->Parent() : nullptr;
    return syscode::Imitation::GetMousePos(parent);
  };
}

DragAndDrop::~DragAndDrop() {
  Listen(false);
  StopPhaseTween();
}

void DragAndDrop::AddTarget(std::shared_ptr<rt::DisplayObject> target) { targets_.push_back(std::move(target)); }

// The handlers stay in members because a stage listener is removed with the same shared handler it
// was added with.
void DragAndDrop::Listen(bool on) {
  if (on) {
    onmove_ = std::make_shared<std::function<void(rt::Event&)>>(rt::Bind(this, [this] { PointerMove(pointer()); }));
    // The mirror learns the pointer's place at its next frame, after the stage's event: each
    // frame also takes a new place as a move.
    frames_ = rt::Loop::Current().AddFrameListener(rt::Bind(this, [this] {
      if (const rt::Point p = pointer(); p.x != mouse_.x || p.y != mouse_.y) PointerMove(p);
      FrameStep();
    }));
    onrelease_ = std::make_shared<std::function<void(rt::Event&)>>(rt::Bind(this, &DragAndDrop::PointerRelease));
    syscode::Imitation::AddStageEventListener(rt::events::MOUSE_MOVE, onmove_);
    // A drag that a click starts must not end with the release of that very click: the release
    // is listened to from the next turn on.
    rt::Loop::Current().Post(rt::Bind(this, [this, handler = onrelease_] {
      // By the next turn this drag may have ended or another begun; comparing the handler keeps an
      // old post from adding a stale listener.
      if (active_ && onrelease_ == handler) syscode::Imitation::AddStageEventListener(rt::events::MOUSE_UP, handler);
    }));
    return;
  }
  frames_.Disconnect();
  if (onmove_) syscode::Imitation::RemoveStageEventListener(rt::events::MOUSE_MOVE, onmove_);
  if (onrelease_) syscode::Imitation::RemoveStageEventListener(rt::events::MOUSE_UP, onrelease_);
  onmove_.reset();
  onrelease_.reset();
}

void DragAndDrop::Drag() {
  // A drag in progress reports its cancel to the owner before the new one starts.
  Cancel();
  if (!mc_) return;
  mc_->SetVisible(true);
  Listen(true);
  dragging_ = true;
  active_ = true;
  mouse_ = pointer();
  mx_ = mouse_.x;
  my_ = mouse_.y;
  FrameStep();
}

void DragAndDrop::DragBack(const std::shared_ptr<rt::DisplayObject>& source) {
  Drag();
  StopPhaseTween();
  target_ = source;
  phase_ = START_PHASE;
  // Being hot keeps FrameStep from sending the phase back to 0 before the pointer moves, so a
  // release without a move returns the hand to its source.
  hot_ = true;
  FrameStep();
}

void DragAndDrop::FrameStep() {
  if (!mc_ || !active_) return;
  // The hand covers a third of the distance per frame and jumps the rest once it is nearer than
  // NEAR: from 0 towards 90 it goes to 30, 50 and then 90.
  if (Distance({mx_, my_}, mouse_) < NEAR) {
    mx_ = mouse_.x;
    my_ = mouse_.y;
  } else {
    mx_ = (2 * mx_ + mouse_.x) / 3;
    my_ = (2 * my_ + mouse_.y) / 3;
  }
  double scale = DRAG_SCALE;
  if (phase_ > 0 && !hot_ && !PhaseTweenRunning()) TweenPhase(phase_, 0);
  if (target_) {
    // At phase 0 a target left from before has no effect; at phase 0.5 the hand is midway and
    // lifted by the full ARC_HEIGHT.
    mx_ = target_->X() * phase_ + mx_ * (1 - phase_);
    my_ = target_->Y() * phase_ + my_ * (1 - phase_) - std::sin(phase_ * std::numbers::pi) * ARC_HEIGHT;
    scale = target_->ScaleX() * phase_ + DRAG_SCALE * (1 - phase_);
  }
  mc_->SetX(mx_);
  mc_->SetY(my_);
  mc_->SetScale(scale);
  if (onupdate_) onupdate_();
}

void DragAndDrop::PointerMove(rt::Point position) {
  mouse_ = position;
  hot_ = false;
  for (const auto& candidate : targets_) {
    if (Distance({candidate->X(), candidate->Y()}, mouse_) >= NEAR) continue;
    // Further moves near the same target do not restart the hop, because START_PHASE already makes
    // the phase differ from 0.
    if (candidate != target_ || phase_ == 0) {
      StopPhaseTween();
      phase_ = START_PHASE;
      target_ = candidate;
      TweenPhase(START_PHASE, 1);
    }
    hot_ = true;
  }
}

void DragAndDrop::PointerRelease() {
  // This is the drag back to a source that was never left: no tween runs yet, so one starts here
  // and its completion drops.
  if (target_ && phase_ > 0 && phase_ < 1 && !PhaseTweenRunning()) TweenPhase(START_PHASE, 1);
  dragging_ = false;
  if (phase_ == 0) {
    FrameStep();
    Cancel();
  } else if (phase_ == 1) {
    Drop();
  }
}

void DragAndDrop::TweenPhase(double from, double to) {
  StopPhaseTween();
  phase_ = from;
  phasetween_ = rt::Tween::Progression(
      PHASE_SECONDS, {.ease = rt::Ease::Linear,
                      .onUpdate = rt::Bind(this, [this, from, to](double p) { phase_ = from + (to - from) * p; }),
                      .onComplete = rt::Bind(this, [this, to] {
                        // The exact end value matters, since PointerMove and PointerRelease
                        // compare the phase with 0 and 1 by equality.
                        phase_ = to;
                        if (!dragging_) Drop();
                      })});
}

void DragAndDrop::StopPhaseTween() {
  if (phasetween_) phasetween_->Kill();
  phasetween_.reset();
}

void DragAndDrop::Drop() {
  if (!mc_ || !active_) return;
  Listen(false);
  StopPhaseTween();
  mc_->SetVisible(false);
  if (phase_ > 0) {
    // The target is cleared only after the callback, so the owner can still read target() in it.
    if (ondrop_) ondrop_();
  } else if (oncancel_) {
    oncancel_();
  }
  target_.reset();
  phase_ = 0;
  active_ = false;
}

void DragAndDrop::Cancel() {
  phase_ = 0;
  hot_ = false;
  Drop();
}

void DragAndDrop::Remove() {
  Cancel();
  targets_.clear();
}

}  // namespace castle
