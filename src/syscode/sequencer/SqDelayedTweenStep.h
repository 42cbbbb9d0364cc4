// A tween step whose tweens are declared in advance: when the step becomes current it runs
// Prepare(), then makes every declared tween at once, in the order of declaration, and ends when
// the last of them completes. Its tween functions only declare a tween; they hide the making
// ones of the plain tween step on purpose.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "syscode/sequencer/SqTweenStep.h"

namespace syscode {

class SqDelayedTweenStep : public SqTweenStep {
 public:
  /// A tween to be made when the step starts.
  struct Declared {
    rt::Tween::Mode mode;
    std::weak_ptr<rt::DisplayObject> object;
    double seconds;
    rt::TweenProps from, to;
    rt::TweenOptions options;
  };

  SqDelayedTweenStep(SqControl& owner, std::string id);

  /// The declared tweens.
  std::vector<Declared> delays;
  /// Runs before the tweens are made; empty unless the caller sets it.
  std::function<void()> Prepare;

  void AddTweenTo(const std::shared_ptr<rt::DisplayObject>& object, double seconds, rt::TweenProps to,
                  rt::TweenOptions options = {});
  void AddTweenFrom(const std::shared_ptr<rt::DisplayObject>& object, double seconds, rt::TweenProps from,
                    rt::TweenOptions options = {});
  void AddTweenFromTo(const std::shared_ptr<rt::DisplayObject>& object, double seconds, rt::TweenProps from,
                      rt::TweenProps to, rt::TweenOptions options = {});

 private:
  void MakeDeclared();
};

}  // namespace syscode
