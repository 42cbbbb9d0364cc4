/*
 * Keeps a step current while its group of tweens runs. The three tween makers pass through
 * AddTween, which lists the tween and listens for its completion; onMotionFinished then takes it
 * off the list, while DropEndedTweens does so on ticks for tweens no longer active. Whichever of
 * them empties the list ends the step through InternalFinish.
 */
#include "syscode/sequencer/SqTweenStep.h"

#include <algorithm>

#include "runtime/loop/Callback.h"
#include "syscode/sequencer/SqControl.h"

namespace syscode {

SqTweenStep::SqTweenStep(SqControl& owner, std::string id) : SqStep(owner, std::move(id)) {
  Step = [this] { DropEndedTweens(); };
}

rt::Tween::Ref SqTweenStep::AddTween(rt::Tween::Ref tween) {
  // A null tween is handed back without being listed, so the step does not wait for it.
  if (!tween) return tween;
  tweens.push_back(tween);
  // The tween holds this listener, so a strong reference to the tween inside it would be a cycle.
  std::weak_ptr<rt::Tween> weak = tween;
  watchers_.emplace_back(tween->AddCompleteListener(rt::Bind(CurrentLife(), [this, weak] {
    auto pin = shared_from_this();  // ending the step may drop the sequencer's hold on it
    if (auto done = weak.lock()) onMotionFinished(done);
  })));
  return tween;
}

void SqTweenStep::onMotionFinished(const rt::Tween::Ref& tween) {
  std::erase(tweens, tween);
  if (tweens.empty()) InternalFinish();
}

void SqTweenStep::DropEndedTweens() {
  if (tweens.empty()) return;  // a step that made no tween waits, as it always has
  const auto ended = std::erase_if(tweens, [](const rt::Tween::Ref& tween) { return !tween->Active(); });
  if (ended > 0 && tweens.empty()) InternalFinish();
}

void SqTweenStep::InternalFinish() {
  // AnimFinished compares only ids, which tween steps often share, so a step that has been left
  // must not report, or it could end a later "TWEEN" step.
  if (IsCurrent()) sqc->AnimFinished(animid);
}

rt::Tween::Ref SqTweenStep::AddTweenTo(const std::shared_ptr<rt::DisplayObject>& object, double seconds,
                                       rt::TweenProps to, rt::TweenOptions options) {
  return AddTween(rt::Tween::To(object, seconds, std::move(to), std::move(options)));
}

rt::Tween::Ref SqTweenStep::AddTweenFrom(const std::shared_ptr<rt::DisplayObject>& object, double seconds,
                                         rt::TweenProps from, rt::TweenOptions options) {
  return AddTween(rt::Tween::From(object, seconds, std::move(from), std::move(options)));
}

rt::Tween::Ref SqTweenStep::AddTweenFromTo(const std::shared_ptr<rt::DisplayObject>& object, double seconds,
                                           rt::TweenProps from, rt::TweenProps to, rt::TweenOptions options) {
  return AddTween(rt::Tween::FromTo(object, seconds, std::move(from), std::move(to), std::move(options)));
}

void SqTweenStep::Left() {
  // Disconnects the listeners first, so that no completion reaches the step while its tweens are
  // being let go.
  watchers_.clear();
  tweens.clear();
}

}  // namespace syscode
