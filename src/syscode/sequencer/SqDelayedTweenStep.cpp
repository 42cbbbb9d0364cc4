/*
 * Stores tween requests as records and turns them into watched tweens when the step starts. The
 * three declaring functions fill delays, and MakeDeclared, set as Start by the constructor, reads
 * it; from there the base class's AddTween and tick handling decide when the step ends.
 */
#include "syscode/sequencer/SqDelayedTweenStep.h"

namespace syscode {

SqDelayedTweenStep::SqDelayedTweenStep(SqControl& owner, std::string id) : SqTweenStep(owner, std::move(id)) {
  Start = [this] { MakeDeclared(); };
}

void SqDelayedTweenStep::AddTweenTo(const std::shared_ptr<rt::DisplayObject>& object, double seconds, rt::TweenProps to,
                                    rt::TweenOptions options) {
  // The object is stored as a weak reference, so declaring a tween does not keep it alive while
  // the step waits its turn.
  delays.push_back({rt::Tween::Mode::To, object, seconds, {}, std::move(to), std::move(options)});
}

void SqDelayedTweenStep::AddTweenFrom(const std::shared_ptr<rt::DisplayObject>& object, double seconds,
                                      rt::TweenProps from, rt::TweenOptions options) {
  delays.push_back({rt::Tween::Mode::From, object, seconds, std::move(from), {}, std::move(options)});
}

void SqDelayedTweenStep::AddTweenFromTo(const std::shared_ptr<rt::DisplayObject>& object, double seconds,
                                        rt::TweenProps from, rt::TweenProps to, rt::TweenOptions options) {
  delays.push_back({rt::Tween::Mode::FromTo, object, seconds, std::move(from), std::move(to), std::move(options)});
}

void SqDelayedTweenStep::MakeDeclared() {
  // Runs before delays is read, so tweens that Prepare declares on this step are made too.
  if (Prepare) Prepare();
  // Every tween is made before any is watched to its end, so that none can end the step early.
  std::vector<rt::Tween::Ref> made;
  for (const Declared& d : delays) {
    auto object = d.object.lock();
    if (!object) continue;  // an object that has gone gets no tween
    switch (d.mode) {
      // The records are passed from a const reference and so stay in delays unchanged.
      case rt::Tween::Mode::To: made.push_back(rt::Tween::To(object, d.seconds, d.to, d.options)); break;
      case rt::Tween::Mode::From: made.push_back(rt::Tween::From(object, d.seconds, d.from, d.options)); break;
      case rt::Tween::Mode::FromTo:
        made.push_back(rt::Tween::FromTo(object, d.seconds, d.from, d.to, d.options));
        break;
    }
  }
  for (auto& tween : made) AddTween(tween);
}

}  // namespace syscode
