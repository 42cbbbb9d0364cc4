/*
 * Drives the step sequencer through its kinds of step: callbacks, delays, property sets, fades,
 * tweens, frame ranges and sounds. Steps wait in a queue, the current one at its front; when a
 * step ends, through its own Next, a matching AnimFinished, its time, its tweens or its sound, the
 * next one starts, and OnFinished is called when a run has used up the queue. Steps that need no
 * time run inside Start itself, the others need the loop. The fixture notes names and virtual
 * times in lists, so the tests compare both order and timing. A second fixture adds a sound that
 * can play on a silent device.
 */
#include "syscode/sequencer/SqControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SoundFixture.h"
#include "runtime/audio/AudioDevice.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Shape.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/Loader.h"
#include "syscode/sound/Sounds.h"
#include "syscode/sound/SoundsHost.h"
#include "syscode/util/Util.h"

namespace syscode {
namespace {

constexpr double FRAMES_PER_SECOND = 100;  // tweens move every 10 ms
constexpr int64_t TICK_SLACK_MS = 34;      // a waiting step ends within one tick of its time

class SqControlTest : public ::testing::Test {
 public:
  SqControlTest() {
    loop.SetFrameRate(FRAMES_PER_SECOND);
    // "end" in the log stands for a run that used up its steps. A run stopped by Clear does not
    // come here.
    sqc.OnFinished = [this] {
      ++finished;
      log.push_back("end");
    };
  }
  // The console hook points at this fixture and would outlive it.
  ~SqControlTest() override { Util::SetDebugConsole({}); }

  /// A step that notes its name and the time it ran.
  void Note(const std::string& name) {
    // The name is copied because the step runs long after Note has returned. Only these steps add
    // to `at`, so at[1] is the time of the second noted step; "end" has no entry there.
    sqc.AddCallBack2([this, name] {
      log.push_back(name);
      at.push_back(clock.NowMs());
    });
  }
  // Looks for any finished run, so after a first run it returns at once. A test with a second run
  // has to wait for its own count.
  bool RunUntilFinished(int64_t timeout_ms = 10000) {
    return loop.RunUntil([this] { return finished > 0; }, timeout_ms);
  }

  /// Takes the debug lines from before the sequencer is made.
  bool CaptureConsole() {
    // The return value exists only so that a member's initialiser can call this.
    Util::SetDebugConsole([this](const std::string& line) { console.push_back(line); });
    return true;
  }

  rt::VirtualClock clock;
  rt::Loop loop{clock};
  std::vector<std::string> console, log;
  // Members are set up in the order of their declaration: the lists first, then this capture, then
  // the sequencer. Moved below sqc, it would miss the line "SqControl created".
  bool capturing = CaptureConsole();
  SqControl sqc{"TEST"};
  std::vector<int64_t> at;
  int finished = 0;
};

TEST_F(SqControlTest, RunsThatEndAtOnceEndWithinStart) {
  struct Case {
    std::string what;
    std::function<void(SqControlTest&)> fill;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"empty", [](auto&) {}, {"end"}},
      {"a lone delay is dropped", [](auto& t) { t.sqc.AddDelay(2); }, {"end"}},
      {"a trailing delay is dropped",
       [](auto& t) {
         t.Note("a");
         t.sqc.AddDelay(2);
       },
       {"a", "end"}},
      {"a step without a start is skipped",
       [](auto& t) {
         t.sqc.AddObj("EMPTY");
         t.Note("b");
       },
       {"b", "end"}},
  };
  // All cases share one sequencer, so each also shows that the run before left it ready for use.
  // The loop never runs here: whatever is logged happened inside Start.
  for (const Case& c : cases) {
    log.clear();
    c.fill(*this);
    sqc.Start();
    EXPECT_EQ(log, c.log) << c.what;
    EXPECT_FALSE(sqc.running) << c.what;
    EXPECT_TRUE(sqc.anims.empty()) << c.what;
  }
  EXPECT_EQ(console.front(), "SqControl created");
}

TEST_F(SqControlTest, DelaysWaitOnTicksAndTheLastOneIsDropped) {
  Note("a");
  sqc.AddDelay(1);
  Note("b");
  sqc.AddDelay(1);
  // Of the two delays at the end only this last one is dropped. So "b" comes at 1000 ms and the
  // end at 2000 ms, not at 4000 ms.
  sqc.AddDelay(2);
  sqc.Start("label");
  EXPECT_TRUE(sqc.running);
  ASSERT_TRUE(RunUntilFinished());
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "end"}));
  EXPECT_GE(at[1], 1000);
  EXPECT_LE(at[1], 1000 + TICK_SLACK_MS);
  EXPECT_GE(clock.NowMs(), 2000);  // the 1 s delay ran, the 2 s one was dropped
  EXPECT_LE(clock.NowMs(), 2000 + TICK_SLACK_MS);
  EXPECT_EQ(sqc.runlabel, "label");
  // The run began at virtual time 0, so its length in seconds equals the clock.
  EXPECT_NEAR(sqc.runseconds, double(clock.NowMs()) / 1000, 0.005);
}

class Target : public rt::Owner {
 public:
  // Takes whatever the step was given as a single value, which is absent when the step was added
  // without arguments.
  void Take(const rt::Value& arguments) { got.push_back(arguments); }
  void Pair(int a, const std::string& b) { pairs.push_back(std::to_string(a) + b); }
  std::vector<rt::Value> got;
  std::vector<std::string> pairs;
};

TEST_F(SqControlTest, CallbacksGetTheirArgumentsAsEachFormSays) {
  Target target;
  auto gone = std::make_unique<Target>();
  std::vector<int> sums;
  sqc.AddCallBack(&target, &Target::Take, rt::Value::MakeList({1, 2}));
  sqc.AddCallBack(&target, &Target::Take);
  sqc.AddCallBack(gone.get(), &Target::Take, 3);  // its object has gone by then: skipped
  // Unlike AddCallBack, this form and AddCallBack3 pass their arguments one by one, so 1 and 2
  // arrive as two ints.
  sqc.AddCallBack2([&](int a, int b) { sums.push_back(a + b); }, 1, 2);
  sqc.AddCallBack2([&] { sums.push_back(0); });
  auto step = sqc.AddCallBack3("pair", &target, &Target::Pair, 7, std::string("x"));
  EXPECT_EQ(step->animid, "CALLBACK3:pair");
  EXPECT_EQ(sqc.anims[0]->animid, "CALLBACK");
  EXPECT_EQ(sqc.anims[3]->animid, "CALLBACK2");
  gone.reset();
  sqc.Start();
  ASSERT_EQ(target.got.size(), 2u);
  EXPECT_EQ(target.got[0], rt::Value::MakeList({1, 2}));  // the list itself, as one argument
  EXPECT_TRUE(target.got[1].IsAbsent());
  EXPECT_EQ(sums, (std::vector<int>{3, 0}));
  EXPECT_EQ(target.pairs, std::vector<std::string>{"7x"});
  // The callback whose object is gone is passed over without holding up the steps behind it.
  EXPECT_EQ(finished, 1);
}

TEST_F(SqControlTest, PropertySetsAndFadesChangeTheObject) {
  auto box = rt::Make<rt::Shape>();
  box->SetVisible(false);
  auto initialised = std::make_shared<bool>(false);
  sqc.SetProps(box, {{"x", 12}, {"alpha", 0.5}});
  Note("set");
  // Init runs when the step starts, not when it is queued, so it already sees the x of 12 set by
  // the step before it.
  sqc.AddFadeIn(box, 0.2)->Init = [box, initialised] {
    *initialised = true;
    EXPECT_EQ(box->X(), 12);
  };
  Note("in");
  sqc.AddFadeIn(box, 0.1, false);
  sqc.Start();
  EXPECT_TRUE(*initialised);
  // The alpha of 0.5 set just before does not carry over: a fade in begins from 0.
  EXPECT_EQ(box->Alpha(), 0);
  loop.RunFor(50);
  EXPECT_EQ(box->Alpha(), 0);  // a fade in waits 0.1 s, then shows the object
  EXPECT_FALSE(box->Visible());
  loop.RunFor(100);
  EXPECT_TRUE(box->Visible());
  EXPECT_GT(box->Alpha(), 0);
  ASSERT_TRUE(RunUntilFinished());
  EXPECT_EQ(log, (std::vector<std::string>{"set", "in", "end"}));
  // 100 ms hidden plus a fade of 200 ms make 300; the fade out of 100 ms then ends at 400.
  EXPECT_NEAR(double(at[1]), 300, 20);
  EXPECT_EQ(box->Alpha(), 0);
  EXPECT_NEAR(double(clock.NowMs()), 400, 20);
}

TEST_F(SqControlTest, ATweenStepEndsWhenItsLastTweenCompletes) {
  auto a = rt::Make<rt::Shape>();
  auto b = rt::Make<rt::Shape>();
  sqc.AddTweenTo(a, 0.2, {{"x", 100}});
  Note("to");
  sqc.AddTweenFrom(a, 0.1, {{"y", 50}});
  Note("from");
  auto group = sqc.AddTweenObj("GROUP");
  // The step is captured as a plain pointer. Holding its shared pointer inside its own Start would
  // make the step own itself and never be freed.
  group->Start = [&, raw = group.get()] {
    raw->AddTweenTo(b, 0.3, {{"x", 10}});
    raw->AddTweenFromTo(a, 0.1, {{"x", 0}}, {{"x", 5}});
    raw->AddTweenTo(b, 0.2, {{"y", 10}});
  };
  Note("group");
  sqc.Start();
  ASSERT_TRUE(RunUntilFinished());
  EXPECT_EQ(log, (std::vector<std::string>{"to", "from", "group", "end"}));
  EXPECT_NEAR(double(at[0]), 200, 20);
  EXPECT_NEAR(double(at[1]), 300, 20);
  // The group starts at 300 ms and its longest tween takes 300, so the end is at 600. Had the
  // first or last to be added decided it, two of the three lengths would give 400 or 500.
  EXPECT_NEAR(double(at[2]), 600, 20);  // after the longest of the three
  EXPECT_EQ(a->X(), 5);
  // A tween from 50 ends at the value the object had before, here 0.
  EXPECT_EQ(a->Y(), 0);
  EXPECT_EQ(b->X(), 10);
}

TEST_F(SqControlTest, AStepAboutAnObjectFindsItAtItsStartOrGoesStraightOn) {
  auto soldier = rt::Make<rt::Shape>();
  std::shared_ptr<rt::Shape> found;  // what the target finds, only once the step starts
  int started = 0;
  // Counts its calls, to show that it is not called when the step finds no object.
  auto march = [&](const std::shared_ptr<SqTweenStep>& step, const std::shared_ptr<rt::Shape>& object) {
    ++started;
    step->AddTweenTo(object, 0.2, {{"x", 100}});
  };
  sqc.AddTweenOn(
      "GONE", [&] { return std::shared_ptr<rt::Shape>(); }, march);
  Note("gone");
  sqc.AddTweenOn(
      "MARCH", [&] { return found; }, march);
  Note("march");
  // Set only after the step was queued. Had the target been looked up while queueing, "MARCH"
  // would have found nothing either.
  found = soldier;
  sqc.Start();
  ASSERT_TRUE(RunUntilFinished());
  EXPECT_EQ(log, (std::vector<std::string>{"gone", "march", "end"}));
  EXPECT_EQ(started, 1);
  EXPECT_LT(double(at[0]), TICK_SLACK_MS);  // no object: no wait
  EXPECT_NEAR(double(at[1]), 200, 20);      // the tween on the object found
  EXPECT_EQ(soldier->X(), 100);
}

TEST_F(SqControlTest, AKilledTweenCountsAsFinishedForItsStep) {
  // A resize stops the tweens of the objects it lays out again; the steps that waited for them
  // must go on rather than hold the sequencer for ever.
  auto marker = rt::Make<rt::Shape>();
  auto other = rt::Make<rt::Shape>();
  auto gone = rt::Make<rt::Shape>();
  sqc.AddTweenTo(marker, 5, {{"x", 100}});
  Note("plain");
  auto group = sqc.AddTweenObj("GROUP");
  group->Start = [&, raw = group.get()] {
    raw->AddTweenTo(marker, 5, {{"y", 10}});
    raw->AddTweenTo(other, 0.5, {{"y", 10}});
  };
  Note("group");
  auto declared = sqc.AddDelayedTweenObj("DECLARED");
  declared->AddTweenTo(gone, 5, {{"alpha", 0}});
  Note("declared");
  sqc.Start();
  loop.RunFor(100);
  // This ends the first step about 100 ms into a tween of 5 s. The group then starts and makes a
  // new tween on the same marker.
  rt::Tween::KillTweensOf(marker.get());
  loop.RunFor(100);
  ASSERT_EQ(log, (std::vector<std::string>{"plain"}));
  EXPECT_NEAR(double(at[0]), 100, 2 * TICK_SLACK_MS);
  loop.RunFor(100);
  rt::Tween::KillTweensOf(marker.get());  // the group still waits for the other tween
  loop.RunFor(200);
  EXPECT_EQ(log.size(), 1u);
  loop.RunFor(300);
  // The group began near 100 ms and its other tween takes 500, so it ends near 600. Killing the
  // marker's tween at 300 ms neither ended the group early nor held it up.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NEAR(double(at[1]), 600, 2 * TICK_SLACK_MS);
  gone.reset();  // an object that goes ends its tweens silently
  ASSERT_TRUE(RunUntilFinished(1000));
  EXPECT_EQ(log, (std::vector<std::string>{"plain", "group", "declared", "end"}));
  EXPECT_LT(marker->X(), 100);  // the killed tween did not jump to its end
}

TEST_F(SqControlTest, DeclaredTweensAreMadeWhenTheStepStarts) {
  auto box = rt::Make<rt::Shape>();
  auto step = sqc.AddDelayedTweenObj("DECLARED");
  // Prepare runs at the start of the step, before the declared tweens are made, so the first of
  // them takes 40 as its starting point.
  step->Prepare = [&] { box->SetX(40); };
  step->AddTweenTo(box, 0.2, {{"x", 80}});
  step->AddTweenFrom(box, 0.1, {{"alpha", 0}});
  Note("after");
  EXPECT_EQ(step->delays.size(), 2u);
  EXPECT_EQ(rt::Tween::Count(), 0u);  // nothing moves before the step starts
  sqc.Start();
  loop.RunFor(100);
  // Halfway through its 200 ms the tween has covered three quarters of the way, 1 - 0.5 * 0.5, and
  // 40 + 0.75 * 40 is 70. An even motion would stand at 60.
  EXPECT_NEAR(box->X(), 70, 1);  // from the prepared 40, on the default ease
  ASSERT_TRUE(RunUntilFinished());
  EXPECT_NEAR(double(at[0]), 200, 20);
  EXPECT_EQ(box->X(), 80);
}

TEST_F(SqControlTest, AStepWithNoTweenWaitsUntilCleared) {
  // A step with a Start that makes no tween has nothing to end it. This differs from a step with
  // no Start at all, which is skipped.
  sqc.AddTweenObj("NOTHING")->Start = [] {};
  Note("never");
  sqc.Start();
  loop.RunFor(5000);
  EXPECT_TRUE(sqc.running);
  EXPECT_EQ(sqc.curanim->animid, "NOTHING");
  sqc.Clear();
  EXPECT_FALSE(sqc.running);
  EXPECT_EQ(sqc.curanim, nullptr);
  loop.RunFor(1000);
  EXPECT_TRUE(log.empty());
  // Clear drops the steps and the run without calling OnFinished, so code that waits for the end
  // of a run hears nothing.
  EXPECT_EQ(finished, 0);
}

TEST_F(SqControlTest, OnlyTheCurrentIdEndsAWaitingStep) {
  auto step = sqc.AddObj("WAIT");
  step->Start = [] {};
  Note("after");
  sqc.Start();
  // An id other than the current step's is reported on the console and changes nothing, so a late
  // completion cannot cut another step short.
  sqc.AnimFinished(SqControl::TWEEN);
  EXPECT_EQ(console.back(), "anim finished with wrong id: \"TWEEN\" expected: \"WAIT\"");
  EXPECT_EQ(sqc.curanim, step);
  sqc.AnimFinished("WAIT");
  EXPECT_EQ(log, (std::vector<std::string>{"after", "end"}));

  // With no current step, a completion starts the next step.
  log.clear();
  Note("idle");
  sqc.AnimFinished("ANY");
  // The step ran without a call to Start, and its end was not reported: the log holds no "end".
  EXPECT_EQ(log, std::vector<std::string>{"idle"});
}

TEST_F(SqControlTest, StartWhileRunningLeavesTheRunAlone) {
  sqc.AddDelay(0.5);
  Note("a");
  sqc.Start();
  const auto current = sqc.curanim;
  sqc.Start("again");
  EXPECT_EQ(sqc.curanim, current);
  // The current delay stays at the front of the queue while it runs, so the count is 2 and not 1.
  EXPECT_EQ(sqc.anims.size(), 2u);
  EXPECT_EQ(console[console.size() - 2], "CSqControl.Start(): already running !!!!");
  EXPECT_EQ(console.back(), "Current anim: DELAY");
  Note("appended");  // extends the current run
  ASSERT_TRUE(RunUntilFinished());
  EXPECT_EQ(log, (std::vector<std::string>{"a", "appended", "end"}));
  // The refused call must not change the label of the run in progress either.
  EXPECT_EQ(sqc.runlabel, "");
}

TEST_F(SqControlTest, AClearedStepsLateTweenEndsNothing) {
  auto box = rt::Make<rt::Shape>();
  sqc.AddTweenTo(box, 0.5, {{"x", 10}});
  sqc.Start();
  loop.RunFor(100);
  // Clear forgets the step but leaves its tween running: the box still reaches 10. The step's
  // completion must not start "appended", even though a completion reported while idle otherwise
  // starts the next step.
  sqc.Clear();
  Note("appended");
  loop.RunFor(1000);  // the tween completes meanwhile
  EXPECT_EQ(box->X(), 10);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(sqc.running);
  sqc.Start();
  EXPECT_EQ(log, (std::vector<std::string>{"appended", "end"}));
}

TEST_F(SqControlTest, InsertedStepsComeRightAfterTheCurrentOne) {
  auto wait = sqc.AddObj("WAIT");
  wait->Start = [] {};
  Note("b");
  auto front = sqc.InsertObjForNext("FRONT");
  EXPECT_EQ(front, sqc.anims.front());  // idle: at the front
  // Taken out again so that the run begins with "WAIT".
  sqc.anims.pop_front();
  sqc.Start();
  // With a step running, its entry is at the front of the queue and the new one goes directly
  // behind it, ahead of "b".
  auto inserted = sqc.InsertObjForNext("NEXT");
  inserted->Start = [this, raw = inserted.get()] {
    log.push_back("inserted");
    // A step with a Start of its own has to call Next, or the run would stop here.
    raw->Next();
  };
  wait->Next();
  EXPECT_EQ(log, (std::vector<std::string>{"inserted", "b", "end"}));
}

TEST_F(SqControlTest, InsertedDelaysLengthenAPendingDelayOnlyBelowItsLimit) {
  EXPECT_EQ(sqc.InsertDelayForNext(0), nullptr);
  EXPECT_TRUE(sqc.anims.empty());
  auto delay = sqc.InsertDelayForNext(2.8);
  ASSERT_NE(delay, nullptr);
  EXPECT_EQ(delay->animid, "DELAY");
  EXPECT_EQ(delay->delayms, 2800);
  // The pending delay stands at 2800 ms, still below the limit, so the whole 500 is added and the
  // sum may pass the limit. At 3300 the next call adds nothing but still returns the same step.
  EXPECT_EQ(sqc.InsertDelayForNext(0.5), delay);
  EXPECT_EQ(delay->delayms, 3300);
  EXPECT_EQ(sqc.InsertDelayForNext(0.5), delay);
  EXPECT_EQ(delay->delayms, 3300);
  sqc.Start();  // a lone delay: the run ends at once
  EXPECT_EQ(finished, 1);

  // While a step runs, a new delay goes right after it.
  log.clear();
  auto wait = sqc.AddObj("WAIT");
  wait->Start = [] {};
  Note("a");
  sqc.AddDelay(0.5);
  Note("b");
  sqc.Start();
  auto inserted = sqc.InsertDelayForNext(0.25);
  // The step behind "WAIT" is "a" and not a delay, so there is nothing to lengthen and a new delay
  // of 250 ms is put in between.
  ASSERT_EQ(sqc.anims[1], inserted);
  EXPECT_EQ(inserted->delayms, 250);
  wait->Next();
  EXPECT_TRUE(log.empty());
  // "a" runs at about 250 ms, which leaves the delay of 500 ms as the current step when the loop
  // stops.
  loop.RunFor(500);
  ASSERT_EQ(log, std::vector<std::string>{"a"});
  EXPECT_GE(at[0], 250);
  EXPECT_LE(at[0], 250 + TICK_SLACK_MS);
  // A current delay is lengthened.
  EXPECT_EQ(sqc.InsertDelayForNext(0.25), sqc.curanim);
  // The lone delay above already finished one run, so this waits for the second. The lengthened
  // delay puts 500 + 250 = 750 ms between "a" and "b".
  ASSERT_TRUE(loop.RunUntil([this] { return finished == 2; }, 5000));
  EXPECT_GE(at[1] - at[0], 750);
  EXPECT_LE(at[1] - at[0], 750 + TICK_SLACK_MS);
}

TEST_F(SqControlTest, AFrameRangePlaysTheClipAndItsChildrenToTheEndFrame) {
  auto timeline = std::make_shared<rt::Timeline>();
  timeline->frames.resize(20);
  timeline->labels = {{"GO", 5}, {"STOP", 12}};
  auto clip = rt::Make<rt::Clip>();
  clip->SetTimeline(timeline);
  auto child = rt::Make<rt::Clip>();
  child->SetTimeline(timeline);
  clip->AddChild(child);
  int ended_at = 0;
  sqc.AddTimelineAnim(clip, "GO", "STOP");
  // Reads the frame between the two ranges, because the second range moves the clip on.
  sqc.AddCallBack2([&] { ended_at = clip->CurrentFrame(); });
  sqc.AddTimelineAnim(clip, "NOWHERE", 0, false);  // frame 1 to the last
  sqc.Start();
  EXPECT_EQ(clip->CurrentFrame(), 5);
  EXPECT_TRUE(child->IsPlaying());
  ASSERT_TRUE(RunUntilFinished());
  EXPECT_EQ(ended_at, 12);
  EXPECT_EQ(clip->CurrentFrame(), 20);
  EXPECT_FALSE(clip->IsPlaying());
  EXPECT_FALSE(child->IsPlaying());  // stopped with the first range
}

TEST_F(SqControlTest, ThousandsOfStepsThatEndAtOnceRunInOrder) {
  // None of these steps needs the loop, so all run inside one Start. If each step started the next
  // by a nested call, the stack would grow with every step; this many would be apt to exhaust it.
  constexpr int STEPS = 20000;
  std::vector<int> order;
  for (int i = 0; i < STEPS; ++i) sqc.AddCallBack2([&order, i] { order.push_back(i); });
  sqc.Start();
  ASSERT_EQ(order.size(), size_t(STEPS));
  for (int i = 0; i < STEPS; ++i) ASSERT_EQ(order[size_t(i)], i);
  EXPECT_EQ(finished, 1);
}

/// The sound steps, against the sound manager on a silent device.
class SqSoundTest : public SqControlTest {
 protected:
  SqSoundTest() {
    Sounds::Reset();
    // The hook answers within the call, so the sound is loaded when LoadSounds returns and its
    // length can be read straight away.
    SoundsHost::Current().load = [this](const std::string& address, const SoundsHost::LoadDone& done) {
      done(rt::LoadResult{.address = address, .ok = true, .data = beep});
    };
    Sounds::SetSound("beep", "beep.mp3", "test");
    Sounds::LoadSounds("test");
    length = Sounds::Find("beep")->snd->LengthMs();
  }
  ~SqSoundTest() override {
    // Sounds and its host are static, and the load hook points at this fixture; both are reset
    // before the device and the sound's bytes go.
    Sounds::Reset();
    SoundsHost::Reset();
  }
  rt::AudioDevice device{loop, {.open_output = false}};
  rt::Bytes beep = rt::ReadFixture("beep.mp3");
  double length = 0;
};

TEST_F(SqSoundTest, WaitingSoundStepsEndWithTheSoundOrAtOnceWhenItCannotPlay) {
  sqc.PlayEffectWaitForEnd("missing");
  Note("missing");
  sqc.PlayEffect("beep");
  // Names match without regard to case, so "BEEP" finds the effect already playing. The effect
  // step below does wait, although the same sound is still playing.
  sqc.PlayVoiceWaitForEnd("BEEP");  // a sound of that name plays: at once
  Note("voice");
  sqc.PlayEffectWaitForEnd("beep");
  Note("waited");
  sqc.Start();
  EXPECT_EQ(log, (std::vector<std::string>{"missing", "voice"}));
  ASSERT_TRUE(RunUntilFinished());
  // The steps before it took no time, so the third noted time is the length of one playing of the
  // sound.
  EXPECT_NEAR(double(at[2]), length, TICK_SLACK_MS);
  EXPECT_EQ(sqc.anims.size(), 0u);
}

TEST_F(SqSoundTest, AStopStepStopsTheSoundAndAWaitingStepWhoseSoundIsStoppedWaits) {
  sqc.PlayMusic("beep");
  sqc.StopSound("Beep");
  Note("stopped");
  sqc.Start();
  EXPECT_EQ(sqc.anims.size(), 0u);
  EXPECT_FALSE(Sounds::IsPlaying("beep"));

  sqc.PlayEffectWaitForEnd("beep");
  Note("never");
  sqc.Start();
  Sounds::StopEffect("beep");
  loop.RunFor(2000);
  // A stopped sound does not count as ended, unlike a killed tween. The step keeps waiting until
  // Clear, and the log holds only the first run's entries.
  EXPECT_EQ(sqc.curanim->animid, "gsqc.PlayEffectWaitForEnd:beep");
  sqc.Clear();
  EXPECT_EQ(log, (std::vector<std::string>{"stopped", "end"}));
}

}  // namespace
}  // namespace syscode
