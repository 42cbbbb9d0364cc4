/*
 * Checks how a clip turns a timeline's frames into children. One small timeline serves the tests,
 * with a counter of the children it has made, which tells a kept child from a rebuilt one. Frames
 * are reached by jumping to a number or label, by ticking the shared FrameTicker by hand, or by
 * running a loop that drives it.
 */
#include <gtest/gtest.h>

#include "runtime/display/Clip.h"
#include "runtime/display/FrameTicker.h"
#include "runtime/display/Shape.h"
#include "runtime/loop/Loop.h"

namespace rt {
namespace {

// Three frames: BODY on frames 1 and 2 (moving), HAT on 1 and 3 only.
std::shared_ptr<Timeline> ThreeFrames(int* made) {
  auto t = std::make_shared<Timeline>();
  auto make = [made] {
    ++*made;
    return Make<Shape>();
  };
  t->placements = {{.name = "BODY", .make = make}, {.name = "HAT", .make = make}};
  // The first value is the index into placements: 0 is BODY, 1 is HAT.
  PlacedState body{0, Matrix::Translation(0, 0)};
  PlacedState body2{0, Matrix::Translation(5, 0)};
  PlacedState hat{1, Matrix::Translation(0, -10)};
  t->frames = {FrameDef{{body, hat}}, FrameDef{{body2}}, FrameDef{{hat}}};
  // Labels and jumps count frames from 1, while the frames vector counts from 0, so "walk" is
  // frames[1].
  t->labels = {{"walk", 2}, {"end", 3}};
  return t;
}

TEST(ClipTest, AChildOnConsecutiveFramesKeepsItsIdentityAndOneThatReturnsIsNew) {
  int made = 0;
  auto clip = Make<Clip>();
  clip->SetTimeline(ThreeFrames(&made));
  // Both pointers are held to the end. The old hat's address therefore cannot be reused by the new
  // one, which makes the comparison below reliable.
  auto body = clip->ChildByName("BODY");
  auto hat = clip->ChildByName("HAT");
  ASSERT_TRUE(body && hat);
  EXPECT_EQ(clip->ChildIndex(body.get()), 0);
  clip->GotoAndStop("walk");
  EXPECT_EQ(clip->ChildByName("BODY"), body);
  EXPECT_EQ(body->X(), 5);
  EXPECT_EQ(clip->NumChildren(), 1);
  clip->GotoAndStop(3);
  auto hat2 = clip->ChildByName("HAT");
  ASSERT_TRUE(hat2);
  EXPECT_NE(hat2, hat);
  // Two children for frame 1, none for frame 2, and a new HAT for frame 3.
  EXPECT_EQ(made, 3);
}

TEST(ClipTest, CodeChangesToAChildSurviveFramesThatDoNotMoveIt) {
  int made = 0;
  auto t = ThreeFrames(&made);
  // The matrix equals the one on frame 1. Because the placement does not change, the clip must not
  // apply it again and reset x from 42 to 0.
  t->frames[1].items.push_back(PlacedState{1, Matrix::Translation(0, -10)});  // HAT stays, unchanged
  auto clip = Make<Clip>();
  clip->SetTimeline(t);
  auto hat = clip->ChildByName("HAT");
  hat->SetX(42);
  clip->GotoAndStop(2);
  EXPECT_EQ(hat->X(), 42);
}

TEST(ClipTest, LabelsAndClampingAndUnknownLabels) {
  int made = 0;
  auto clip = Make<Clip>();
  clip->SetTimeline(ThreeFrames(&made));
  EXPECT_EQ(clip->TotalFrames(), 3);
  EXPECT_EQ(clip->CurrentLabel(), "");
  clip->GotoAndStop(99);
  EXPECT_EQ(clip->CurrentFrame(), 3);
  EXPECT_EQ(clip->CurrentFrameLabel(), "end");
  // An unknown label returns false and leaves the clip on its frame.
  EXPECT_FALSE(clip->GotoAndStop("nowhere"));
  EXPECT_EQ(clip->CurrentFrame(), 3);
  clip->GotoAndStop(2);
  EXPECT_EQ(clip->CurrentLabel(), "walk");
}

TEST(ClipTest, PlayingAdvancesOnTheTickerAndActionsRunOnTheirFrame) {
  int made = 0;
  auto clip = Make<Clip>();
  clip->SetTimeline(ThreeFrames(&made));
  int at_end = 0;
  clip->SetFrameAction(3, [&] {
    ++at_end;
    clip->Stop();
  });
  clip->Play();
  FrameTicker::Instance().Tick();
  EXPECT_EQ(clip->CurrentFrame(), 2);
  FrameTicker::Instance().Tick();
  // Frame 3 is reached on the second tick, where the action stops the clip. This third tick must
  // neither move it nor run the action again.
  FrameTicker::Instance().Tick();
  EXPECT_EQ(clip->CurrentFrame(), 3);
  EXPECT_EQ(at_end, 1);
  EXPECT_FALSE(clip->IsPlaying());
}

TEST(ClipTest, AFrameActionMayDropTheLastReferenceToItsClip) {
  int made = 0;
  auto clip = Make<Clip>();
  clip->SetTimeline(ThreeFrames(&made));
  std::weak_ptr<Clip> weak = clip;
  // The action captures by reference and owns nothing. The temporary from lock() keeps the clip
  // alive until the statement ends, so GotoAndStop finishes on a live object, and the clip must be
  // gone right after.
  clip->SetFrameAction(2, [&] { clip.reset(); });
  weak.lock()->GotoAndStop(2);
  EXPECT_TRUE(weak.expired());
}

TEST(ClipTest, APlayingClipFollowsTheFrameEventsOfTheLoopOfTheMoment) {
  for (int run = 0; run < 2; ++run) {  // a second loop gets the ticker too
    VirtualClock clock;
    Loop loop(clock);
    loop.SetFrameRate(10);
    int made = 0;
    auto clip = Make<Clip>();
    clip->SetTimeline(ThreeFrames(&made));
    clip->Play();
    // At 10 frames a second the events come 100 ms apart, so 150 ms holds the first and not the
    // second.
    loop.RunFor(150);  // one frame event
    EXPECT_EQ(clip->CurrentFrame(), 2);
  }
}

}  // namespace
}  // namespace rt
