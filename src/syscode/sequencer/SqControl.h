// A step sequencer: runs a list of steps one after another (waits, sounds, callbacks, property
// sets, fades, groups of tweens, frame ranges of a clip) and calls its end callback when the
// list runs out. Steps that end at once run within the call that started them; steps that wait
// end on a later tick of the sequencer's timer or on the event they wait for.
//
// The sequencer owns its steps. Callbacks given to it should be owner-bound (rt::Bind) where
// their objects may go before the step runs; the AddCallBack forms that take an object bind to
// it themselves.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "runtime/loop/Callback.h"
#include "runtime/loop/Loop.h"
#include "runtime/tween/Tween.h"
#include "runtime/value/Value.h"
#include "syscode/sequencer/SqDelayedTweenStep.h"
#include "syscode/sequencer/SqStep.h"
#include "syscode/sequencer/SqTweenStep.h"

namespace rt {
class Clip;
class DisplayObject;
}  // namespace rt

namespace syscode {

class SqControl : public rt::Owner {
 public:
  using StepRef = std::shared_ptr<SqStep>;
  /// A frame of a clip by number or by label.
  using FrameRef = std::variant<int, std::string>;

  static constexpr const char* TWEEN = "TWEEN";
  static constexpr const char* DELAY = "DELAY";
  /// The timer's tick: thirty a second.
  static constexpr double TICK_MS = 1000.0 / 30;
  /// A pending delay is lengthened only while it is shorter than this.
  static constexpr double DELAY_LENGTHEN_LIMIT_MS = 3000;

  explicit SqControl(std::string name);
  ~SqControl();
  SqControl(const SqControl&) = delete;
  SqControl& operator=(const SqControl&) = delete;

  std::string sqname;
  /// The steps still to run; while running, the first is the current step.
  std::deque<StepRef> anims;
  /// The current step; null while idle.
  StepRef curanim;
  bool running = false;
  /// Called without arguments when a run ends (not on Clear).
  std::function<void()> OnFinished;
  /// The loop's milliseconds at the last Start.
  int64_t starttime = 0;
  /// The label and length in seconds (to 0.01) of the last run, for diagnostics.
  std::string runlabel;
  double runseconds = 0;

  // ---- Running ----
  void Start(const std::string& label = "");
  /// Empties the list and, on a running sequencer, ends the run with the end callback.
  void Stop(bool automatic = false);
  /// Back to idle from any state, without the end callback.
  void Clear();
  /// Ends the current step and starts the next.
  void NextAnim();
  /// Ends the current step when it has this id (or when there is none); otherwise ignored.
  void AnimFinished(const std::string& animid);
  /// The timer's tick.
  void DoStep();

  // ---- Appending steps ----
  /// A step whose Start (and Step) the caller sets.
  StepRef AddObj(const std::string& animid);
  StepRef AddDelay(double seconds);
  void PlayEffect(const std::string& name, double start = 0);
  void PlayVoice(const std::string& name, double start = 0);
  void PlayMusic(const std::string& name);
  void PlayEffectWaitForEnd(const std::string& name, double start = 0);
  void PlayVoiceWaitForEnd(const std::string& name, double start = 0);
  void StopSound(const std::string& name);
  /// Calls `function` with the argument list itself as its one argument.
  StepRef AddCallBack(std::function<void(const rt::Value&)> function, rt::Value arguments = {});
  /// The same, on a member function of `object`; nothing happens once the object has gone.
  template <class T>
  StepRef AddCallBack(T* object, void (T::*function)(const rt::Value&), rt::Value arguments = {}) {
    return AddCallBack(rt::Bind(object, function), std::move(arguments));
  }
  /// Calls `function` with the given arguments.
  template <class F, class... A>
  StepRef AddCallBack2(F function, A... arguments) {
    return AddCallStep(
        "CALLBACK2", [function = std::move(function), arguments...]() mutable { std::invoke(function, arguments...); });
  }
  /// Calls `function` (a member function of `self`, or any callable) with the arguments, while
  /// `self` lives; the step's id is "CALLBACK3:" and the name.
  template <class T, class F, class... A>
  StepRef AddCallBack3(const std::string& name, T* self, F function, A... arguments) {
    return AddCallStep("CALLBACK3:" + name, rt::Bind(self, [self, function = std::move(function), arguments...]() {
                         if constexpr (std::is_member_function_pointer_v<F>)
                           std::invoke(function, self, arguments...);
                         else
                           std::invoke(function, arguments...);
                       }));
  }
  /// Sets every property of the record on the object.
  void SetProps(const std::shared_ptr<rt::DisplayObject>& object, rt::TweenProps values,
                const std::string& animid = "SETPROPS");
  std::shared_ptr<SqTweenStep> AddFadeIn(const std::shared_ptr<rt::DisplayObject>& object, double seconds,
                                         bool fadein = true);
  void AddTweenTo(const std::shared_ptr<rt::DisplayObject>& object, double seconds, const rt::TweenProps& values,
                  const rt::TweenOptions& options = {}, const std::string& animid = TWEEN);
  void AddTweenFrom(const std::shared_ptr<rt::DisplayObject>& object, double seconds, const rt::TweenProps& values,
                    const rt::TweenOptions& options = {}, const std::string& animid = TWEEN);
  void AddTweenFromTo(const std::shared_ptr<rt::DisplayObject>& object, double seconds, const rt::TweenProps& from,
                      const rt::TweenProps& to, const rt::TweenOptions& options = {},
                      const std::string& animid = TWEEN);
  /// A tween step whose Start the caller sets; it makes its tweens through the step.
  std::shared_ptr<SqTweenStep> AddTweenObj(const std::string& animid);
  /// A tween step about one object: when the step starts, `target()` finds the object and
  /// `start(step, object)` makes the tweens on it through the step; a step whose object is gone
  /// by then goes straight on to the next.
  template <class Target, class Start>
  std::shared_ptr<SqTweenStep> AddTweenOn(const std::string& animid, Target target, Start start) {
    auto step = AddTweenObj(animid);
    step->Start = [weak = std::weak_ptr<SqTweenStep>(step), target = std::move(target), start = std::move(start)] {
      auto self = weak.lock();  // keeps the step while it starts, even if it ends at once
      if (!self) return;
      auto object = target();
      if (!object) return self->Next();
      start(self, object);
    };
    return step;
  }
  std::shared_ptr<SqDelayedTweenStep> AddDelayedTweenObj(const std::string& animid);
  /// Plays a frame range of the clip; ends when the clip reaches the end frame. A start frame
  /// that names none is 1, an end frame that names none is the clip's last.
  StepRef AddTimelineAnim(const std::shared_ptr<rt::Clip>& clip, FrameRef from, FrameRef to, bool withchildren = true,
                          const std::string& animid = "TIMELINE");

  // ---- Inserting steps ----
  /// A step inserted right after the current one (at the front when there is none).
  StepRef InsertObjForNext(const std::string& animid);
  /// Makes the sequencer wait before its next step; returns the delay step, or null for a wait
  /// of no time when no delay is pending.
  StepRef InsertDelayForNext(double seconds);

 private:
  StepRef Append(StepRef step);
  StepRef AddCallStep(const std::string& animid, std::function<void()> call);
  void AddWaitingSoundStep(const std::string& animid, std::function<void(std::function<void()>)> play);
  void AddOneTween(const std::string& animid, std::function<void(SqTweenStep&)> make);
  /// One move of NextAnim: leaves the current step and starts the next, or ends the run.
  void Advance();
  void EndRun();
  void ArmTick();
  void Trace(const std::string& line) const;

  rt::Timer timer_;
  int64_t ticks_ = 0;
  /// NextAnim calls not yet carried out: a chain of steps that end at once runs as a loop.
  int pending_ = 0;
  bool advancing_ = false;
};

}  // namespace syscode
