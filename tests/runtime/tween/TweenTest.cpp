/*
 * Drives tweens with a virtual clock and checks the values, callbacks and lifetimes they produce
 * at chosen moments. A test starts tweens through the static Tween functions, moves time with
 * RunTo(), and reads the object's properties. Running tweens are tracked outside the test, so most
 * handles are dropped at once and the tweens still advance with the loop's frames. Later tests
 * cover stopping by object or by handle, changing targets midway, filters, clip frames, and what
 * happens when a target, a callback's owner or the loop goes away.
 */
#include "runtime/tween/Tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/display/Clip.h"
#include "runtime/display/Container.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/loop/Loop.h"
#include "support/LoopErrors.h"

namespace rt {
namespace {

constexpr double FRAMES_PER_SECOND = 100;  // a frame every 10 ms, so that times fall on frames

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() { loop.SetFrameRate(FRAMES_PER_SECOND); }
  /// Runs the loop until `ms` after the start of the test.
  void RunTo(int64_t ms) { loop.RunFor(ms - clock.NowMs()); }

  // Declared before the loop, which is built on it, so that it is also destroyed after the loop.
  VirtualClock clock;
  Loop loop{clock};
  std::shared_ptr<Shape> box = Make<Shape>();
};

TEST_F(TweenTest, ValuesAtTheMiddleFollowTheEase) {
  struct Case {
    Ease ease;
    double expected;
  };
  // Values at half time on the way from 0 to 100: QuadOut gives 1 - 0.5² = 0.75 and CubicOut 1 -
  // 0.5³ = 0.875.
  const Case cases[] = {{Ease::Linear, 50}, {Ease::QuadOut, 75}, {Ease::QuadIn, 25}, {Ease::CubicOut, 87.5}};
  std::vector<std::shared_ptr<Shape>> boxes;
  for (const Case& c : cases) {
    boxes.push_back(Make<Shape>());
    Tween::To(boxes.back(), 0.2, {{"x", 100}}, {.ease = c.ease});
  }
  auto plain = Make<Shape>();
  Tween::To(plain, 0.2, {{"x", 100}});  // the default ease is quadratic out
  RunTo(100);
  for (size_t i = 0; i < boxes.size(); ++i) EXPECT_NEAR(boxes[i]->X(), cases[i].expected, 1e-9) << i;
  EXPECT_NEAR(plain->X(), 75, 1e-9);
  RunTo(200);
  for (const auto& b : boxes) EXPECT_DOUBLE_EQ(b->X(), 100);
}

TEST_F(TweenTest, SeveralPropertiesMoveTogetherAndTheCompletionComesOnce) {
  box->SetPosition(10, 20);
  int completed = 0;
  Tween::To(box, 0.1, {{"x", 30}, {"y", 0}, {"alpha", 0}, {"scale", 2}, {"rotation", 90}},
            {.ease = Ease::Linear, .onComplete = [&] { ++completed; }});
  RunTo(50);
  EXPECT_NEAR(box->X(), 20, 1e-9);
  EXPECT_NEAR(box->Y(), 10, 1e-9);
  EXPECT_NEAR(box->Alpha(), 0.5, 1e-9);
  EXPECT_NEAR(box->ScaleY(), 1.5, 1e-9);
  EXPECT_NEAR(box->Rotation(), 45, 1e-9);
  // Runs far past the end at 100 ms so that a second completion would be counted.
  RunTo(500);
  EXPECT_EQ(completed, 1);
  EXPECT_DOUBLE_EQ(box->ScaleX(), 2);
  EXPECT_FALSE(Tween::IsTweening(box.get()));
  EXPECT_EQ(Tween::Count(), 0u);
}

TEST_F(TweenTest, FromShowsItsStartValuesAtOnceAndFromToFillsMissingEnds) {
  box->SetPosition(50, 60);
  // From() takes the given values as the start and the present ones as the end, so x runs from 0
  // to 50 and alpha from 0 to 1.
  Tween::From(box, 0.1, {{"x", 0}, {"alpha", 0}}, {.ease = Ease::Linear});
  EXPECT_DOUBLE_EQ(box->X(), 0);  // before any frame
  EXPECT_DOUBLE_EQ(box->Alpha(), 0);
  RunTo(50);
  EXPECT_NEAR(box->X(), 25, 1e-9);
  RunTo(100);
  EXPECT_DOUBLE_EQ(box->X(), 50);
  EXPECT_DOUBLE_EQ(box->Alpha(), 1);

  auto other = Make<Shape>();
  other->SetPosition(5, 7);
  // A property named on one side only gets its present value for the other: y runs from 0 to 7 and
  // alpha from 1 to 0. The tween starts at 100 ms, so 150 is its middle.
  Tween::FromTo(other, 0.1, {{"x", 100}, {"y", 0}}, {{"x", 200}, {"alpha", 0}}, {.ease = Ease::Linear});
  RunTo(150);
  EXPECT_NEAR(other->X(), 150, 1e-9);
  EXPECT_NEAR(other->Y(), 3.5, 1e-9);  // from 0 back to where it stood
  EXPECT_NEAR(other->Alpha(), 0.5, 1e-9);
}

TEST_F(TweenTest, ADelayedTweenTakesItsStartValuesWhenTheDelayEnds) {
  int started = 0;
  Tween::From(box, 0.1, {{"x", -100}}, {.ease = Ease::Linear, .delay = 0.2, .onStart = [&] { ++started; }});
  Tween::To(box, 0.1, {{"y", 100}}, {.ease = Ease::Linear, .delay = 0.2});
  EXPECT_TRUE(Tween::IsTweening(box.get()));
  RunTo(190);
  // With a delay, From() does not show its start value at once; the object stays as it is until
  // the delay has passed.
  EXPECT_DOUBLE_EQ(box->X(), 0);
  EXPECT_EQ(started, 0);
  box->SetY(50);  // moved during the delay: the tween starts from here
  RunTo(250);
  EXPECT_EQ(started, 1);
  // The run goes from 200 to 300 ms, so this is its middle: x is half way from -100 to 0, and y
  // half way from 50 to 100.
  EXPECT_NEAR(box->X(), -50, 1e-9);
  EXPECT_NEAR(box->Y(), 75, 1e-9);
  RunTo(300);
  EXPECT_DOUBLE_EQ(box->X(), 0);
  EXPECT_DOUBLE_EQ(box->Y(), 100);
}

TEST_F(TweenTest, RepeatWithYoyoGoesBackAndForthAndCountsItsRepeats) {
  int repeats = 0, completed = 0;
  // Two repeats make three runs: forward until 100 ms, back until 200 and forward until 300. At
  // 130 the value is therefore 100 - 30 = 70, and the last run ends at the target.
  Tween::To(box, 0.1, {{"x", 100}},
            {.ease = Ease::Linear,
             .repeat = 2,
             .yoyo = true,
             .onRepeat = [&] { ++repeats; },
             .onComplete = [&] { ++completed; }});
  RunTo(30);
  EXPECT_NEAR(box->X(), 30, 1e-9);
  RunTo(130);
  EXPECT_NEAR(box->X(), 70, 1e-9);  // on the way back
  EXPECT_EQ(repeats, 1);
  RunTo(230);
  EXPECT_NEAR(box->X(), 30, 1e-9);  // forward again
  RunTo(400);
  // The end of the last run is a completion and not a repeat, so three runs count two repeats.
  EXPECT_EQ(repeats, 2);
  EXPECT_EQ(completed, 1);
  EXPECT_DOUBLE_EQ(box->X(), 100);

  // For ever: still going after a long while, until killed.
  auto pulse = Make<Shape>();
  // A repeat of -1 has no last run, so only Kill() or the loss of its object or loop ends such a
  // tween.
  auto forever = Tween::To(pulse, 0.5, {{"scale", 1.1}}, {.repeat = -1, .yoyo = true});
  RunTo(60'000);
  EXPECT_TRUE(forever->Active());
  forever->Kill();
  RunTo(60'100);
  EXPECT_FALSE(Tween::IsTweening(pulse.get()));
}

TEST_F(TweenTest, ARepeatDelayPausesAtTheEndOfEachRun) {
  // The first run ends at 100 ms, the pause lasts until 200 with the end value showing, and the
  // second run is half done at 250.
  Tween::To(box, 0.1, {{"x", 100}}, {.ease = Ease::Linear, .repeat = 1, .repeatDelay = 0.1});
  RunTo(150);
  EXPECT_DOUBLE_EQ(box->X(), 100);
  RunTo(250);
  EXPECT_NEAR(box->X(), 50, 1e-9);  // the second run restarts from the start values
}

TEST_F(TweenTest, AStepMovesInWholeStepsFromTheStartAndEndsExactly) {
  box->SetX(10);
  // Values snap to 10 + 0.3 * n, counted from the start value and not from zero. At 40 ms, 0.4 /
  // 0.3 is about 1.33, so n is 1 and x is 10.3.
  Tween::To(box, 0.1, {{"x", 11}}, {.ease = Ease::Linear, .step = 0.3});
  RunTo(40);  // 10.4 lies nearest to one step on
  EXPECT_NEAR(box->X(), 10.3, 1e-9);
  RunTo(60);  // 10.6, two steps
  EXPECT_NEAR(box->X(), 10.6, 1e-9);
  RunTo(100);  // the end is no whole number of steps away, and is reached all the same
  EXPECT_DOUBLE_EQ(box->X(), 11);
}

TEST_F(TweenTest, BezierPathsBendTowardsControlsAndPassThroughPoints) {
  auto pulled = Make<Shape>();
  auto through = Make<Shape>();
  // The control pulls without being reached: y starts and ends at 0, and at half time a quadratic
  // curve gives half of the control's 100.
  Tween::To(pulled, 0.2, {{"x", 100}, {"y", 0}}, {.ease = Ease::Linear, .bezier = {{{"y", 100}}}});
  Tween::To(through, 0.2, {{"x", 100}, {"y", 0}},
            {.ease = Ease::Linear, .bezierThrough = {{{"x", 20}, {"y", 80}, {"scale", 3}}}});
  RunTo(100);
  EXPECT_NEAR(pulled->X(), 50, 1e-9);  // x has no path: straight
  EXPECT_NEAR(pulled->Y(), 50, 1e-9);
  EXPECT_NEAR(through->X(), 20, 1e-9);
  EXPECT_NEAR(through->Y(), 80, 1e-9);
  EXPECT_NEAR(through->ScaleX(), 3, 1e-9);
  RunTo(200);
  EXPECT_DOUBLE_EQ(through->ScaleY(), 1);
  EXPECT_DOUBLE_EQ(through->X(), 100);
  EXPECT_DOUBLE_EQ(through->Y(), 0);
}

// A chain of root, child and grandchild, with one object left unattached to show that a kill does
// not spread beyond the tree.
struct Tree {
  std::shared_ptr<Sprite> root = Make<Sprite>();
  std::shared_ptr<Sprite> child = Make<Sprite>();
  std::shared_ptr<Shape> grandchild = Make<Shape>();
  std::shared_ptr<Shape> outside = Make<Shape>();
  Tree() {
    root->AddChild(child);
    child->AddChild(grandchild);
  }
};

TEST_F(TweenTest, KillingBySubtreeReachesEverythingBelowAndNothingElse) {
  Tree tree;
  int completed = 0;
  auto count = [&] { ++completed; };
  for (const std::shared_ptr<DisplayObject>& o :
       std::vector<std::shared_ptr<DisplayObject>>{tree.root, tree.child, tree.grandchild, tree.outside})
    Tween::To(o, 1, {{"x", 100}}, {.onComplete = count});
  RunTo(100);
  // Descendants leaves out the object itself, so the root's own tween goes on.
  Tween::KillTweensOf(tree.root.get(), Tween::Scope::Descendants);
  EXPECT_TRUE(Tween::IsTweening(tree.root.get()));
  EXPECT_FALSE(Tween::IsTweening(tree.child.get()));
  EXPECT_FALSE(Tween::IsTweening(tree.grandchild.get()));
  const double stopped = tree.grandchild->X();
  RunTo(2000);
  EXPECT_DOUBLE_EQ(tree.grandchild->X(), stopped);  // stopped where it stood
  EXPECT_EQ(completed, 2);                          // root and outside only
  EXPECT_DOUBLE_EQ(tree.outside->X(), 100);
}

TEST_F(TweenTest, CompletingBySubtreeJumpsToTheEndAndCallsBack) {
  Tree tree;
  std::vector<int> order;
  Tween::To(tree.child, 1, {{"alpha", 0}}, {.onComplete = [&] {
              order.push_back(1);
              // Started while the kill below is still at work, on an object inside the killed
              // subtree. If that call also finished this new tween, alpha would end at 1 and not
              // at the 0 checked below.
              Tween::To(tree.child, 1, {{"alpha", 1}});  // the next move
            }});
  // At 100 ms this tween is still waiting, so completing it has to jump over both the rest of the
  // delay and the run.
  Tween::To(tree.grandchild, 1, {{"y", 40}}, {.delay = 5, .onComplete = [&] { order.push_back(2); }});
  Tween::To(tree.outside, 1, {{"y", 40}}, {.onComplete = [&] { order.push_back(3); }});
  RunTo(100);
  Tween::KillTweensOf(tree.root.get(), Tween::Scope::Subtree, Tween::Finish::Complete);
  // Completions run inside the kill call itself, so the order can be checked without another
  // frame.
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_DOUBLE_EQ(tree.child->Alpha(), 0);
  EXPECT_DOUBLE_EQ(tree.grandchild->Y(), 40);  // even one still in its delay
  EXPECT_LT(tree.outside->Y(), 40);
  EXPECT_TRUE(Tween::IsTweening(tree.outside.get()));
  EXPECT_TRUE(Tween::IsTweening(tree.child.get()));  // started by a completion: left running
}

TEST_F(TweenTest, ATweenMadeHandleOnlyOutlivesEveryKillByObjectButNotItsHandle) {
  Tree tree;
  int completed = 0;
  Tween::To(tree.child, 1, {{"x", 100}},
            {.ease = Ease::Linear, .handleOnly = true, .onComplete = [&] { ++completed; }});
  Tween::To(tree.child, 1, {{"y", 100}});
  RunTo(100);
  Tween::KillTweensOf(tree.child.get());
  Tween::KillTweensOf(tree.root.get(), Tween::Scope::Subtree);
  Tween::KillTweensOf(tree.root.get(), Tween::Scope::Descendants, Tween::Finish::Complete);
  EXPECT_EQ(completed, 0);  // not completed early either
  const double stopped = tree.child->Y();
  RunTo(1000);
  EXPECT_DOUBLE_EQ(tree.child->X(), 100);
  EXPECT_EQ(completed, 1);
  EXPECT_DOUBLE_EQ(tree.child->Y(), stopped);
  auto again = Tween::To(tree.child, 1, {{"x", 0}}, {.handleOnly = true});
  RunTo(1100);
  // Through its handle the tween can still be killed, after which its object no longer counts as
  // tweening.
  again->Kill();
  EXPECT_FALSE(Tween::IsTweening(tree.child.get()));
}

TEST_F(TweenTest, PauseAllHaltsTweensAndDelayedCallsUntilResumed) {
  int called = 0;
  Tween::To(box, 0.2, {{"x", 100}}, {.ease = Ease::Linear});
  Tween::DelayedCall(0.15, [&] { ++called; });
  RunTo(100);
  Tween::PauseAll();
  EXPECT_TRUE(Tween::AllPaused());
  // Time spent paused does not count. After 100 ms of running and 4900 ms of pause, the state at
  // 5050 is that of 150 ms: x at 75 and the call due at 0.15 s just made.
  RunTo(5000);
  EXPECT_NEAR(box->X(), 50, 1e-9);
  EXPECT_EQ(called, 0);
  Tween::ResumeAll();
  RunTo(5050);
  EXPECT_NEAR(box->X(), 75, 1e-9);
  EXPECT_EQ(called, 1);
  RunTo(5100);
  EXPECT_DOUBLE_EQ(box->X(), 100);
}

TEST_F(TweenTest, ADelayedCallOfNoTimeWaitsForTheNextFrame) {
  int called = 0;
  // Even without a delay the function does not run inside DelayedCall(), so the caller can finish
  // its own work first.
  Tween::DelayedCall(0, [&] { ++called; });
  EXPECT_EQ(called, 0);
  const uint64_t frame = loop.FrameCount();
  ASSERT_TRUE(loop.RunUntil([&] { return loop.FrameCount() > frame; }, 1000));
  EXPECT_EQ(called, 1);
}

TEST_F(TweenTest, ADelayedCallIsNotReachedByKillingAnObjectsTweens) {
  int called = 0;
  Tween::To(box, 1, {{"x", 100}});
  Tween::DelayedCall(0.3, [&] { ++called; });
  // A delayed call belongs to no object, so ending the tweens of an object does not cancel it.
  Tween::KillTweensOf(box.get());
  RunTo(290);
  EXPECT_EQ(called, 0);
  RunTo(300);
  EXPECT_EQ(called, 1);
  RunTo(1000);
  EXPECT_EQ(called, 1);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensSilently) {
  int calls = 0;
  std::weak_ptr<Shape> watch = box;
  auto tween =
      Tween::To(box, 0.2, {{"x", 100}}, {.onUpdate = [&](double) { ++calls; }, .onComplete = [&] { calls += 100; }});
  RunTo(50);
  const int before = calls;
  // This was the only owning pointer. If the tween held another, the weak pointer below would not
  // be expired.
  box.reset();
  EXPECT_TRUE(watch.expired());  // the tween does not keep its object alive
  RunTo(500);
  EXPECT_EQ(calls, before);
  EXPECT_FALSE(tween->Active());
  EXPECT_EQ(tween->Target(), nullptr);
  // A tween whose object is gone must also leave the list of running tweens, not just stay silent
  // in it.
  EXPECT_EQ(Tween::Count(), 0u);
}

// A panel that counts the ends of the tweens it started, through owner-bound callbacks.
class Panel : public Sprite {
 public:
  explicit Panel(int* ends) : ends_(ends) {}
  void Slide(const std::shared_ptr<DisplayObject>& target) {
    Tween::To(target, 0.3, {{"alpha", 0}, {"y", 40}},
              {.ease = Ease::BackOut, .delay = 0.1, .onComplete = Bind(this, &Panel::Done)});
  }

 private:
  void Done() { ++*ends_; }
  // Points to a counter owned by the test, which must outlive the panel, so that calls can still
  // be counted after a panel is gone.
  int* ends_;
};

TEST_F(TweenTest, ACallbackBoundToAnOwnerThatIsGoneDoesNothing) {
  int ends = 0;
  auto kept = Make<Panel>(&ends);
  auto gone = Make<Panel>(&ends);
  std::weak_ptr<Panel> watch = gone;
  kept->Slide(box);
  // The shape exists only for this statement, so this tween loses its target before the first
  // frame, while the next one keeps its target and only loses the owner of its callback.
  gone->Slide(Make<Shape>());
  auto other = Make<Shape>();
  gone->Slide(other);
  gone.reset();
  EXPECT_TRUE(watch.expired());  // a pending tween does not keep the owner of its callbacks
  RunTo(1000);
  EXPECT_EQ(ends, 1);
  EXPECT_DOUBLE_EQ(other->Y(), 40);  // the tween itself ran to its end
}

TEST_F(TweenTest, ACallbackHoldingItsOwnTweenDoesNotKeepItForEver) {
  std::weak_ptr<Tween> watch_done, watch_killed;
  {
    auto done = Tween::To(box, 0.1, {{"x", 1}});
    // The listener holds the tween that holds the listener, a cycle that reference counting alone
    // does not free. Ending or killing the tween has to drop its listeners to break it.
    done->AddCompleteListener([done] { EXPECT_FALSE(done->Active()); });
    auto killed = Tween::To(box, 0.1, {{"y", 1}});
    killed->AddCompleteListener([killed] {});
    killed->Kill();
    watch_done = done;
    // The local handles end with this block, so afterwards only the cycle could keep the tweens
    // alive.
    watch_killed = killed;
  }
  RunTo(200);
  EXPECT_TRUE(watch_done.expired());
  EXPECT_TRUE(watch_killed.expired());
}

TEST_F(TweenTest, ACompletionMayStartTheNextTweenOfItsObject) {
  int second = 0;
  Tween::To(box, 0.1, {{"x", 100}},
            {.ease = Ease::Linear, .onComplete = [&] {
               // A tween is no longer listed when its completion runs. Otherwise a check made
               // here, before starting the next move, would find the finished one.
               EXPECT_FALSE(Tween::IsTweening(box.get()));
               Tween::To(box, 0.1, {{"x", 0}}, {.ease = Ease::Linear, .onComplete = [&] { ++second; }});
             }});
  RunTo(100);
  // The follow-up starts at 100 ms from where the object stands, so x is still 100 now and 50
  // after half of its run.
  EXPECT_DOUBLE_EQ(box->X(), 100);
  EXPECT_TRUE(Tween::IsTweening(box.get()));
  RunTo(150);
  EXPECT_NEAR(box->X(), 50, 1e-9);
  RunTo(300);
  EXPECT_EQ(second, 1);
  EXPECT_DOUBLE_EQ(box->X(), 0);
}

TEST_F(TweenTest, ACallbackMayKillItsOwnTweenAndOthers) {
  auto other = Make<Shape>();
  Tween::To(other, 1, {{"x", 100}});
  // Declared ahead of the tween because the callback reads it by reference; it has been assigned
  // by the time the loop delivers frames.
  Tween::Ref self;
  int updates = 0;
  bool done = false;
  self = Tween::To(box, 1, {{"x", 100}},
                   {.onUpdate =
                        [&](double p) {
                          ++updates;
                          if (p > 0.1) {
                            self->Kill();
                            // Kills a second tween while the frame is still being worked through,
                            // so the loop over running tweens has to bear entries ending under it.
                            Tween::KillTweensOf(other.get());
                          }
                        },
                    .onComplete = [&] { done = true; }});
  RunTo(2000);
  EXPECT_FALSE(done);
  EXPECT_FALSE(Tween::IsTweening(other.get()));
  EXPECT_LT(box->X(), 100);
  // No further update may come after the kill, so the count has to stay the same over another
  // second.
  const int seen = updates;
  RunTo(3000);
  EXPECT_EQ(updates, seen);
}

TEST_F(TweenTest, FramesOfAClipAreTweenedByNumberOrLabel) {
  auto timeline = std::make_shared<Timeline>();
  timeline->frames.resize(21);
  timeline->labels = {{"OPEN", 11}, {"END", 21}};
  auto clip = Make<Clip>();
  clip->SetTimeline(timeline);
  // Frames count from 1, so the clip goes from 1 to the label's 11 and shows 1 + 10 / 2 = 6 at
  // half time.
  Tween::To(clip, 0.1, {{"frame", "OPEN"}}, {.ease = Ease::Linear});
  RunTo(50);
  EXPECT_EQ(clip->CurrentFrame(), 6);
  RunTo(100);
  EXPECT_EQ(clip->CurrentFrame(), 11);
  // The start frame shows at once. This run lasts from 100 to 300 ms, so at 200 the clip is at (1
  // + 21) / 2 = 11.
  Tween::FromTo(clip, 0.2, {{"frame", 1}}, {{"frame", "END"}}, {.ease = Ease::Linear});
  EXPECT_EQ(clip->CurrentFrame(), 1);
  RunTo(200);
  EXPECT_EQ(clip->CurrentFrame(), 11);
  RunTo(300);
  EXPECT_EQ(clip->CurrentFrame(), 21);
  // A label the clip lacks leaves the frame alone.
  Tween::To(clip, 0.1, {{"frame", "NOWHERE"}});
  RunTo(400);
  EXPECT_EQ(clip->CurrentFrame(), 21);
}

TEST_F(TweenTest, AutoHideTurnsVisibilityWithAlpha) {
  box->SetAlpha(0);
  box->SetVisible(false);
  Tween::To(box, 0.1, {{"alpha", 1}}, {.autoHide = true});
  RunTo(10);
  // Visibility comes on with the first frame that lifts alpha above 0, so the fade can be seen
  // from its start.
  EXPECT_TRUE(box->Visible());
  RunTo(200);
  Tween::To(box, 0.1, {{"alpha", 0}}, {.autoHide = true});
  // At 90 of 100 ms some alpha is left, so hiding has to wait for the very end.
  RunTo(290);
  EXPECT_TRUE(box->Visible());
  RunTo(300);
  EXPECT_FALSE(box->Visible());
  // Without the switch only alpha moves; a visibility target is reached at the end of the run,
  // even on an ease that overshoots before it.
  auto other = Make<Shape>();
  other->SetVisible(false);
  // BackOut passes its target before the end. A visibility that switched once the eased value
  // reached 1 would show the object too early.
  Tween::To(other, 0.1, {{"visible", 1}, {"alpha", 0}}, {.ease = Ease::BackOut});
  RunTo(390);
  EXPECT_FALSE(other->Visible());
  RunTo(400);
  EXPECT_TRUE(other->Visible());
  EXPECT_DOUBLE_EQ(other->Alpha(), 0);
  Tween::To(other, 0.1, {{"visible", false}});
  RunTo(490);
  EXPECT_TRUE(other->Visible());
  RunTo(500);
  EXPECT_FALSE(other->Visible());
}

TEST_F(TweenTest, FiltersAreAddedWhenMissingTweenedAndRemovedWhenAsked) {
  box->SetFilters({Filter::DropShadow(4, 45, 0x000000, 0.8, 4, 4)});
  // Each entry works on a filter already on the object when there is a fitting one, here the
  // shadow. The missing glow is appended at once with alpha 0, which leaves two filters and not
  // three.
  Tween::To(box, 0.1, {},
            {.ease = Ease::Linear,
             .filters = {{.to = Filter::Glow(0xFF0000, 1, 10, 10)},
                         {.to = Filter::DropShadow(4, 45, 0x000000, 0, 4, 4), .remove = true}}});
  ASSERT_EQ(box->Filters().size(), 2u);
  EXPECT_EQ(box->Filters()[1].kind, Filter::Kind::Glow);
  EXPECT_DOUBLE_EQ(box->Filters()[1].alpha, 0);
  RunTo(50);
  // The shadow is half way from 0.8 to 0. The glow grows from 0 to its alpha of 1 and blur of 10,
  // while its colour has the final value from the start.
  EXPECT_NEAR(box->Filters()[0].alpha, 0.4, 1e-9);
  EXPECT_NEAR(box->Filters()[1].alpha, 0.5, 1e-9);
  EXPECT_NEAR(box->Filters()[1].blurX, 5, 1e-9);
  EXPECT_EQ(box->Filters()[1].color, 0xFF0000u);
  EXPECT_NEAR(box->Filters()[0].distance, 4, 1e-9);  // a field that does not change stays
  RunTo(100);
  // Removal happens at the end of the run, so the glow moves from index 1 to index 0.
  ASSERT_EQ(box->Filters().size(), 1u);  // the shadow is gone, the glow stays
  EXPECT_EQ(box->Filters()[0].kind, Filter::Kind::Glow);
  EXPECT_DOUBLE_EQ(box->Filters()[0].blurY, 10);
}

TEST_F(TweenTest, AnAddedShadowGrowsOutOfItsObject) {
  Tween::To(box, 0.1, {}, {.ease = Ease::Linear, .filters = {{.to = Filter::DropShadow(10, 45, 0x202020, 1, 10, 10)}}});
  RunTo(50);
  ASSERT_EQ(box->Filters().size(), 1u);
  // The added shadow starts with distance, blur and alpha at 0, so at half time it stands at half
  // of each, with its colour already final.
  const Filter& shadow = box->Filters()[0];
  EXPECT_EQ(shadow.kind, Filter::Kind::DropShadow);
  EXPECT_NEAR(shadow.distance, 5, 1e-9);
  EXPECT_NEAR(shadow.blurX, 5, 1e-9);
  EXPECT_NEAR(shadow.alpha, 0.5, 1e-9);
  EXPECT_EQ(shadow.color, 0x202020u);
}

TEST_F(TweenTest, RetargetKeepsThePresentValueAndEndsAtTheNewTarget) {
  auto tween = Tween::To(box, 0.2, {{"x", 100}}, {.ease = Ease::Linear});
  RunTo(100);
  ASSERT_NEAR(box->X(), 50, 1e-9);
  // The value may not jump: x goes on from 50 towards 200 in the time left and still arrives at
  // 200 ms. A property that was not part of the tween, here y, may join it.
  tween->Retarget({{"x", 200}, {"y", 30}});
  EXPECT_NEAR(box->X(), 50, 1e-9);
  RunTo(110);
  EXPECT_GT(box->X(), 50);
  RunTo(200);
  EXPECT_DOUBLE_EQ(box->X(), 200);
  EXPECT_DOUBLE_EQ(box->Y(), 30);
  ASSERT_EQ(Tween::TweensOf(box.get()).size(), 0u);
}

TEST_F(TweenTest, RetargetDuringTheDelayChangesWhereTheTweenWillGo) {
  auto tween = Tween::From(box, 0.1, {{"x", -100}}, {.ease = Ease::Linear, .delay = 0.1});
  RunTo(50);
  // The run has not begun, so only its end changes. From -100 to 50, the middle at 150 ms is -25.
  tween->Retarget({{"x", 50}});
  RunTo(150);
  EXPECT_NEAR(box->X(), -25, 1e-9);  // from its own start to the new end
  RunTo(200);
  EXPECT_DOUBLE_EQ(box->X(), 50);
}

TEST_F(TweenTest, TweensOfListsEveryLiveTweenOfAnObject) {
  auto a = Tween::To(box, 1, {{"x", 1}});
  auto b = Tween::To(box, 1, {{"y", 1}}, {.delay = 1});
  Tween::To(Make<Shape>(), 1, {{"y", 1}});
  // The list follows the order of starting and includes the tween still in its delay.
  EXPECT_EQ(Tween::TweensOf(box.get()), (std::vector<Tween::Ref>{a, b}));
  // Complete() takes effect at once: without a frame in between, x is at its end value and the
  // tween is off the list.
  a->Complete();
  EXPECT_EQ(Tween::TweensOf(box.get()), (std::vector<Tween::Ref>{b}));
  EXPECT_DOUBLE_EQ(box->X(), 1);
}

TEST_F(TweenTest, CompletionListenersHearTheEndButNotAKill) {
  int heard = 0;
  auto ends = Tween::To(box, 0.1, {{"x", 1}});
  auto killed = Tween::To(Make<Shape>(), 0.1, {{"x", 1}});
  Connection a = ends->AddCompleteListener([&] { heard += 1; });
  Connection b = killed->AddCompleteListener([&] { heard += 10; });
  killed->Kill();
  RunTo(200);
  EXPECT_EQ(heard, 1);
}

TEST_F(TweenTest, AProgressionDrivesItsCallbacksWithoutAnObject) {
  std::vector<double> seen;
  bool done = false;
  // There is no object to keep it going or to end it; it runs for its time like any other tween
  // and hands its progress to onUpdate, up to exactly 1.
  auto phase = Tween::Progression(
      0.1,
      {.ease = Ease::Linear, .onUpdate = [&](double p) { seen.push_back(p); }, .onComplete = [&] { done = true; }});
  RunTo(50);
  ASSERT_FALSE(seen.empty());
  EXPECT_NEAR(seen.back(), 0.5, 1e-9);
  RunTo(100);
  EXPECT_TRUE(done);
  EXPECT_DOUBLE_EQ(seen.back(), 1);
  EXPECT_EQ(phase->Target(), nullptr);
}

// Builds its own clock and loop instead of using the fixture, because the loop has to be destroyed
// in the middle of the test.
TEST(TweenLoopTest, TweensEndWithTheirLoop) {
  auto box = Make<Shape>();
  std::weak_ptr<Shape> watch = box;
  {
    VirtualClock clock;
    Loop loop{clock};
    // The callback holds the object: it must be let go when the loop ends, not at exit.
    Tween::To(box, 1, {{"x", 1}}, {.onComplete = [box] { box->SetX(2); }});
    Tween::DelayedCall(1, [box] { box->SetX(3); });
    // From here on only the two callbacks own the shape, so its lifetime shows whether they have
    // been released.
    box.reset();
    EXPECT_FALSE(watch.expired());
  }
  EXPECT_TRUE(watch.expired());
  VirtualClock clock;
  // A loop made after the first one has ended must not inherit its tweens.
  Loop loop{clock};
  EXPECT_EQ(Tween::Count(), 0u);
}

TEST_F(TweenTest, ACallbackThatThrowsIsReportedAndTheOthersGoOn) {
  const testsupport::ExpectLoopErrors expected;  // the errors are the point
  std::vector<std::string> errors;
  loop.SetErrorHandler([&](const std::string& e) { errors.push_back(e); });
  auto other = Make<Shape>();
  // Throws on each update. The loop has to catch this, pass the message to the error handler and
  // still advance the tween started after it in the same frame.
  Tween::To(box, 0.1, {{"x", 100}}, {.onUpdate = [](double) { throw std::runtime_error("broken handler"); }});
  Tween::To(other, 0.1, {{"x", 100}}, {.ease = Ease::Linear});
  RunTo(50);
  EXPECT_NEAR(other->X(), 50, 1e-9);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("broken handler"), std::string::npos);
  RunTo(100);
  EXPECT_DOUBLE_EQ(other->X(), 100);
}

}  // namespace
}  // namespace rt
