// A step that runs a group of tweens and ends when the last of them completes. Its start makes
// the tweens through the step's tween functions, which watch each one; a step whose start makes
// no tween waits until its sequencer is cleared or stopped. A watched tween that is killed, or
// whose object goes, counts as finished at the sequencer's next tick, so that code stopping an
// object's tweens (a resize that puts the markers back) never leaves its step waiting for ever.
#pragma once

#include <memory>
#include <vector>

#include "runtime/loop/Signal.h"
#include "runtime/tween/Tween.h"
#include "syscode/sequencer/SqStep.h"

namespace rt {
class DisplayObject;
}

namespace syscode {

class SqTweenStep : public SqStep {
 public:
  SqTweenStep(SqControl& owner, std::string id);

  /// The tweens still running.
  std::vector<rt::Tween::Ref> tweens;
  /// Runs first, when set, before a fade step makes its tween.
  std::function<void()> Init;

  /// Watches the tween's completion; returns it. Called while the step is current.
  rt::Tween::Ref AddTween(rt::Tween::Ref tween);
  /// Takes a completed tween off `tweens`; the step ends when none is left.
  void onMotionFinished(const rt::Tween::Ref& tween);
  /// Ends the step as a waiting step does: through the sequencer's check of its id.
  void InternalFinish();
  /// Takes the watched tweens that ended without completing off `tweens`, and ends the step
  /// when that leaves none. Runs on each tick of the sequencer while the step is current.
  void DropEndedTweens();

  /// A watched tween from the object's present values to `to`.
  rt::Tween::Ref AddTweenTo(const std::shared_ptr<rt::DisplayObject>& object, double seconds, rt::TweenProps to,
                            rt::TweenOptions options = {});
  /// A watched tween from `from` to the object's present values.
  rt::Tween::Ref AddTweenFrom(const std::shared_ptr<rt::DisplayObject>& object, double seconds, rt::TweenProps from,
                              rt::TweenOptions options = {});
  /// A watched tween between two records.
  rt::Tween::Ref AddTweenFromTo(const std::shared_ptr<rt::DisplayObject>& object, double seconds, rt::TweenProps from,
                                rt::TweenProps to, rt::TweenOptions options = {});

 protected:
  void Left() override;

 private:
  std::vector<rt::ScopedConnection> watchers_;
};

}  // namespace syscode
