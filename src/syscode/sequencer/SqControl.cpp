/*
 * Runs a queue of steps as a chain in which the end of one step begins the next. The appending
 * methods wrap their work in closures that run when the step's turn comes. Start arms the tick
 * timer and asks NextAnim for the first step; a step ends through Next or AnimFinished, which lead
 * back to NextAnim, and Advance then drops it and starts its successor, or lets EndRun close the
 * run. The current step stays at the front of anims until it ends, and Advance and the inserting
 * methods rely on that place.
 */
#include "syscode/sequencer/SqControl.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "runtime/display/Clip.h"
#include "runtime/display/Container.h"
#include "runtime/loop/Callback.h"
#include "syscode/sound/Sounds.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

constexpr double FADE_IN_DELAY_SECONDS = 0.1;
constexpr double MS_PER_SECOND = 1000;

// A number is passed on as it stands, 0 included; AddTimelineAnim turns a 0 from either path into
// its default frame.
int FrameNumber(const rt::Clip& clip, const SqControl::FrameRef& frame) {
  if (const int* number = std::get_if<int>(&frame)) return *number;
  return clip.FrameOfLabel(std::get<std::string>(frame));
}

/// Plays or stops every clip below `container`, at any depth.
void SetChildClipsPlaying(const rt::Container& container, bool play) {
  // The container itself is left as it is. The recursion also enters containers that are not
  // clips, so a clip nested in a plain group is still reached.
  for (const auto& child : container.Children()) {
    auto* inner = dynamic_cast<rt::Container*>(child.get());
    if (!inner) continue;
    if (auto* clip = dynamic_cast<rt::Clip*>(inner)) play ? clip->Play() : clip->Stop();
    SetChildClipsPlaying(*inner, play);
  }
}

}  // namespace

SqControl::SqControl(std::string name) : sqname(std::move(name)) { Trace("SqControl created"); }

// Leaving the steps expires their CurrentLife tokens even where other code still holds a StepRef.
// A current step that is also in the list is left twice, which is harmless because Leave returns
// early the second time.
SqControl::~SqControl() {
  for (auto& step : anims) step->Leave();
  if (curanim) curanim->Leave();
}

// ---- Running ----

void SqControl::Start(const std::string& label) {
  if (running) {
    Trace("CSqControl.Start(): already running !!!!");
    Trace("Current anim: " + (curanim ? curanim->animid : std::string()));
    return;
  }
  running = true;
  ticks_ = 0;
  // Must be set before ArmTick, which measures its tick grid from starttime.
  starttime = rt::Loop::Current().NowMs();
  runlabel = label;
  // Armed before the first step begins: when every step ends at once, the whole run ends inside
  // NextAnim, and EndRun has to find the timer already set to cancel it.
  ArmTick();
  NextAnim();
}

void SqControl::Stop(bool /*automatic*/) {
  if (running) {
    EndRun();
    return;
  }
  // An idle sequencer has no run to end, so the list is emptied without OnFinished.
  for (auto& step : anims) step->Leave();
  anims.clear();
  curanim.reset();  // a step that AnimFinished began while idle left with the list
}

void SqControl::Clear() {
  for (auto& step : anims) step->Leave();
  if (curanim) curanim->Leave();
  anims.clear();
  curanim.reset();
  running = false;
  // When a step's Start calls Clear, the NextAnim loop is still on the stack. Zero pending moves
  // make it stop after that step, and the loop itself resets advancing_, so that flag is not
  // touched here.
  pending_ = 0;
  timer_.Cancel();
}

void SqControl::NextAnim() {
  // Each request is counted, and only the outermost call carries them out. With three callback
  // steps in a row, each Next() made inside Start raises pending_ from 0 to 1 and returns, and the
  // loop goes round again, so the stack does not grow with the length of the chain.
  ++pending_;
  if (advancing_) return;  // the loop below carries it out once the running start returns
  advancing_ = true;
  while (pending_ > 0) {
    --pending_;
    Advance();
  }
  advancing_ = false;
}

void SqControl::Advance() {
  if (curanim) {
    curanim->Leave();
    // The step being left is expected at the front; it stayed in the list while it was current.
    if (!anims.empty()) anims.pop_front();
    curanim.reset();
  }
  // A delay never runs as the last step of a run: a lone one is dropped with the run's end.
  while (anims.size() > 1 || (anims.size() == 1 && anims.front()->animid != DELAY)) {
    // This reference keeps the step, and the Start closure being run, alive even if Start calls
    // Stop or Clear and empties the list.
    StepRef step = anims.front();
    if (!step->Start) {
      anims.pop_front();
      continue;
    }
    curanim = step;
    step->starttime = rt::Loop::Current().NowMs();
    // Enter comes before Start because Start may bind completions to CurrentLife(), which is empty
    // until then.
    step->Enter();
    step->Start();
    return;
  }
  EndRun();
}

void SqControl::EndRun() {
  for (auto& step : anims) step->Leave();
  anims.clear();
  // An idle sequencer stops here, so OnFinished is called once for each run.
  if (!running) return;
  running = false;
  curanim.reset();
  timer_.Cancel();
  // Pending moves are dropped before OnFinished, not after it, so that a Start made from that
  // callback keeps its own request. running is already false by then, so such a Start is accepted.
  pending_ = 0;
  const double seconds = double(rt::Loop::Current().NowMs() - starttime) / MS_PER_SECOND;
  // Rounds to hundredths: 1234 ms gives 1.234, then 123.4, then 123, and so 1.23.
  runseconds = std::round(seconds * 100) / 100;
  if (OnFinished) OnFinished();
}

// Only the id is compared, and ids can repeat, so a late report could match another step of the
// same id; SqTweenStep checks IsCurrent() before it calls. With no current step this begins the
// next one, even on an idle sequencer.
void SqControl::AnimFinished(const std::string& animid) {
  if (!curanim || curanim->animid == animid) {
    NextAnim();
    return;
  }
  Trace("anim finished with wrong id: \"" + animid + "\" expected: \"" + curanim->animid + "\"");
}

void SqControl::DoStep() {
  if (!curanim) {
    NextAnim();
    return;
  }
  StepRef step = curanim;  // the tick may end the step
  if (step->Step) step->Step();
}

void SqControl::ArmTick() {
  // Ticks fall on the run's own grid, so that they keep thirty a second on whole milliseconds;
  // after a stall the next tick is the next one due, not a burst of the missed ones.
  const int64_t now = rt::Loop::Current().NowMs();
  // The first ticks fall due at 33, 67 and 100 ms. At 33 ms the elapsed time is still just under
  // one tick, so the division alone would give tick 1 again; ticks_ + 1 moves on to 2. After a
  // stall until 150 ms the division gives 4, so tick 5 is next, due at 167 ms.
  ticks_ = std::max(ticks_ + 1, int64_t(double(now - starttime) / TICK_MS) + 1);
  const int64_t due = starttime + std::llround(double(ticks_) * TICK_MS);
  timer_ = rt::Loop::Current().After(due - now, rt::Bind(this, [this] {
                                       if (!running) return;
                                       // The next tick is armed before the step runs, so that a
                                       // step that ends the run also cancels that tick. In the
                                       // other order, a finished run would be left with a timer
                                       // set.
                                       ArmTick();
                                       DoStep();
                                     }));
}

void SqControl::Trace(const std::string& line) const { Util::DebugConsole(line); }

// ---- Appending steps ----

SqControl::StepRef SqControl::Append(StepRef step) {
  anims.push_back(step);
  return step;
}

SqControl::StepRef SqControl::AddObj(const std::string& animid) {
  return Append(std::make_shared<SqStep>(*this, animid));
}

SqControl::StepRef SqControl::AddDelay(double seconds) {
  StepRef step = AddObj(DELAY);
  step->delayms = seconds * MS_PER_SECOND;
  // The closures are stored in the step itself, so they hold it by plain pointer; a StepRef in
  // them would be a cycle that never frees the step.
  SqStep* self = step.get();
  step->Start = [] {};  // the clock was noted when the step became current
  // The wait is tested only on ticks, so it lasts until the first tick at or after its end: 0.05 s
  // begun with the run ends on the tick at 67 ms. delayms is read each time, which lets
  // InsertDelayForNext lengthen a wait already under way.
  step->Step = [self] {
    if (double(rt::Loop::Current().NowMs() - self->starttime) >= self->delayms) self->Next();
  };
  return step;
}

SqControl::StepRef SqControl::AddCallStep(const std::string& animid, std::function<void()> call) {
  StepRef step = AddObj(animid);
  SqStep* self = step.get();
  // The call is made while its step is still current, so a step it adds with InsertObjForNext is
  // the next to run.
  step->Start = [self, call = std::move(call)] {
    call();
    self->Next();
  };
  return step;
}

SqControl::StepRef SqControl::AddCallBack(std::function<void(const rt::Value&)> function, rt::Value arguments) {
  return AddCallStep("CALLBACK", [function = std::move(function), arguments = std::move(arguments)] {
    // An empty function makes a step that does nothing and still moves the sequence on.
    if (function) function(arguments);
  });
}

void SqControl::AddWaitingSoundStep(const std::string& animid, std::function<void(std::function<void()>)> play) {
  StepRef step = AddObj(animid);
  SqStep* self = step.get();
  // The completion is bound to the life of this turn as the current step, so a sound that ends
  // after Stop or Clear does not move a later run on.
  step->Start = [self, play = std::move(play)] {
    // The sound manager calls back at the sound's end, or at once when it cannot play it.
    play(rt::Bind(self->CurrentLife(), [self] { self->Next(); }));
  };
}

// The step ends as soon as the sound has been asked for; the sequence does not wait for it to play
// out.
void SqControl::PlayEffect(const std::string& name, double start) {
  AddCallStep("gsqc.PlayEffect:" + name, [name, start] { Sounds::PlayEffect(name, start); });
}

void SqControl::PlayVoice(const std::string& name, double start) {
  AddCallStep("gsqc.PlayVoice:" + name, [name, start] { Sounds::PlayVoice(name, start); });
}

void SqControl::PlayMusic(const std::string& name) {
  AddCallStep("gsqc.PlayMusic:" + name, [name] { Sounds::PlayMusic(name); });
}

void SqControl::PlayEffectWaitForEnd(const std::string& name, double start) {
  AddWaitingSoundStep("gsqc.PlayEffectWaitForEnd:" + name, [name, start](std::function<void()> ended) {
    Sounds::PlayEffect(name, start, std::move(ended));
  });
}

void SqControl::PlayVoiceWaitForEnd(const std::string& name, double start) {
  AddWaitingSoundStep("gsqc.PlayVoiceWaitForEnd:" + name,
                      [name, start](std::function<void()> ended) { Sounds::PlayVoice(name, start, std::move(ended)); });
}

void SqControl::StopSound(const std::string& name) {
  AddCallStep("STOPSOUND", [name] { Sounds::StopAll(name); });
}

void SqControl::SetProps(const std::shared_ptr<rt::DisplayObject>& object, rt::TweenProps values,
                         const std::string& animid) {
  std::weak_ptr<rt::DisplayObject> weak = object;
  AddCallStep(animid, [weak, values = std::move(values)] {
    auto target = weak.lock();
    // The step still ends when the object has gone, because AddCallStep calls Next() after this
    // closure.
    if (!target) return;
    auto* clip = dynamic_cast<rt::Clip*>(target.get());
    for (const rt::TweenProp& prop : values) {
      // A label is used only for the "frame" property of a clip. Any other labelled property is
      // skipped, and its numeric value is not set.
      if (!prop.label.empty()) {
        if (clip && prop.name == "frame") clip->GotoAndStop(prop.label);
        continue;
      }
      target->SetProperty(prop.name, prop.value);
    }
  });
}

// ---- Tween steps ----

std::shared_ptr<SqTweenStep> SqControl::AddTweenObj(const std::string& animid) {
  auto step = std::make_shared<SqTweenStep>(*this, animid);
  Append(step);
  return step;
}

std::shared_ptr<SqDelayedTweenStep> SqControl::AddDelayedTweenObj(const std::string& animid) {
  auto step = std::make_shared<SqDelayedTweenStep>(*this, animid);
  Append(step);
  return step;
}

void SqControl::AddOneTween(const std::string& animid, std::function<void(SqTweenStep&)> make) {
  auto step = AddTweenObj(animid);
  SqTweenStep* self = step.get();
  // The tween is made at the step's turn and not when it is appended, so it works from the state
  // that earlier steps left the object in.
  step->Start = [self, make = std::move(make)] { make(*self); };
}

void SqControl::AddTweenTo(const std::shared_ptr<rt::DisplayObject>& object, double seconds,
                           const rt::TweenProps& values, const rt::TweenOptions& options, const std::string& animid) {
  std::weak_ptr<rt::DisplayObject> weak = object;
  // The closure copies the values and options, since the caller's records may be gone by the time
  // the step starts, and holds the object only weakly.
  AddOneTween(animid, [=](SqTweenStep& step) { step.AddTweenTo(weak.lock(), seconds, values, options); });
}

void SqControl::AddTweenFrom(const std::shared_ptr<rt::DisplayObject>& object, double seconds,
                             const rt::TweenProps& values, const rt::TweenOptions& options, const std::string& animid) {
  std::weak_ptr<rt::DisplayObject> weak = object;
  AddOneTween(animid, [=](SqTweenStep& step) { step.AddTweenFrom(weak.lock(), seconds, values, options); });
}

void SqControl::AddTweenFromTo(const std::shared_ptr<rt::DisplayObject>& object, double seconds,
                               const rt::TweenProps& from, const rt::TweenProps& to, const rt::TweenOptions& options,
                               const std::string& animid) {
  std::weak_ptr<rt::DisplayObject> weak = object;
  AddOneTween(animid, [=](SqTweenStep& step) { step.AddTweenFromTo(weak.lock(), seconds, from, to, options); });
}

std::shared_ptr<SqTweenStep> SqControl::AddFadeIn(const std::shared_ptr<rt::DisplayObject>& object, double seconds,
                                                  bool fadein) {
  auto step = AddTweenObj("FADEIN");
  SqTweenStep* self = step.get();
  std::weak_ptr<rt::DisplayObject> weak = object;
  step->Start = [self, weak, seconds, fadein] {
    // Read when the step starts, so the caller can still set Init on the returned step after
    // appending it.
    if (self->Init) self->Init();
    auto target = weak.lock();
    if (!target) return;
    if (!fadein) {
      // Fading out leaves the object's visibility alone: it ends at alpha 0 but is not hidden.
      target->SetAlpha(1);
      self->AddTweenTo(target, seconds, {{"alpha", 0}}, {.ease = rt::Ease::Linear});
      return;
    }
    // Alpha is set to 0 at once, while SetVisible(true) is left to the tween's onStart, so a
    // hidden object is already transparent when it is shown.
    target->SetAlpha(0);
    self->AddTweenTo(target, seconds, {{"alpha", 1}},
                     {.ease = rt::Ease::Linear,
                      .delay = FADE_IN_DELAY_SECONDS,
                      .onStart = rt::Bind(target.get(), &rt::DisplayObject::SetVisible, true)});
  };
  return step;
}

// ---- Frame ranges ----

SqControl::StepRef SqControl::AddTimelineAnim(const std::shared_ptr<rt::Clip>& clip, FrameRef from, FrameRef to,
                                              bool withchildren, const std::string& animid) {
  StepRef step = AddObj(animid);
  SqStep* self = step.get();
  std::weak_ptr<rt::Clip> weak = clip;
  step->Start = [self, weak, from = std::move(from), to = std::move(to), withchildren] {
    auto target = weak.lock();
    if (!target) return self->Next();
    int first = FrameNumber(*target, from);
    int last = FrameNumber(*target, to);
    // With 0 for both ends, a clip of 40 frames plays from 1 to 40.
    if (first == 0) first = 1;
    if (last == 0) last = target->TotalFrames();
    target->GotoAndStop(first);
    // Set before Play, so that the end frame cannot be passed unnoticed. Once the step has been
    // left, the expired life token keeps this action from stopping the clip or ending another
    // step.
    target->SetFrameAction(last, rt::Bind(self->CurrentLife(), [self, weak, last, withchildren] {
                             auto reached = weak.lock();
                             if (!reached) return;
                             reached->Stop();
                             if (withchildren) SetChildClipsPlaying(*reached, false);
                             // Removed so that a later play through this frame is not stopped by a
                             // range that is over.
                             reached->SetFrameAction(last, nullptr);
                             self->Next();
                           }));
    target->Play();
    if (withchildren) SetChildClipsPlaying(*target, true);
  };
  return step;
}

// ---- Inserting steps ----

SqControl::StepRef SqControl::InsertObjForNext(const std::string& animid) {
  auto step = std::make_shared<SqStep>(*this, animid);
  // With A current and B waiting, inserting X gives A, X, B; inserting Y after that gives A, Y, X,
  // B, so the last one inserted runs first. The caller must set Start before the step's turn, or
  // Advance drops it.
  if (curanim && !anims.empty())
    anims.insert(anims.begin() + 1, step);
  else
    anims.push_front(step);
  return step;
}

SqControl::StepRef SqControl::InsertDelayForNext(double seconds) {
  // The front delay may be the current one, which then waits longer from its original start. A
  // delay of 2900 ms lengthened by 1 s becomes 3900 ms, and further calls leave it there because
  // it is past the limit. A delay queued behind another current step is not looked at.
  if (!anims.empty() && anims.front()->animid == DELAY) {
    StepRef delay = anims.front();
    if (delay->delayms < DELAY_LENGTHEN_LIMIT_MS) delay->delayms += seconds * MS_PER_SECOND;
    return delay;
  }
  if (seconds == 0) return nullptr;
  // Made like AddDelay's step, then moved to its place after the current step.
  StepRef delay = AddDelay(seconds);
  // Takes back the entry that AddDelay has just appended; the local reference keeps the step alive
  // until it is inserted again.
  anims.pop_back();
  if (curanim && !anims.empty())
    anims.insert(anims.begin() + 1, delay);
  else
    anims.push_front(delay);
  return delay;
}

}  // namespace syscode
