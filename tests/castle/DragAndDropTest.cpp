/*
 * Drives the badge drag without a window, on a virtual clock, with two targets and a hand in one
 * container. PointerMove chooses the target, and frames then move the hand towards it. A release
 * ends in exactly one of the two callbacks, drop or cancel, which the fixture records. Calls to
 * FrameStep test a single step, while loop.RunFor lets a whole hop play out.
 */
#include "castle/DragAndDrop.h"

#include <gtest/gtest.h>

#include "runtime/display/Container.h"
#include "runtime/display/Shape.h"
#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"

namespace castle {
namespace {

class DragAndDropTest : public ::testing::Test {
 protected:
  DragAndDropTest() {
    loop.SetFrameRate(100);
    parent->AddChild(hand);
    for (auto& t : targets) {
      t = rt::Make<rt::Shape>();
      parent->AddChild(t);
    }
    // The targets stand 30 apart, less than the near distance of 50, so one pointer position can
    // be near both.
    targets[0]->SetX(200);
    targets[0]->SetY(100);
    targets[1]->SetX(230);
    targets[1]->SetY(100);
    drag = std::make_shared<DragAndDrop>(
        hand, [this] { drops.push_back(drag->target()); }, [this] { ++cancels; });
    drag->pointer = [this] { return pointer; };
    for (auto& t : targets) drag->AddTarget(t);
  }

  rt::VirtualClock clock;
  rt::Loop loop{clock};
  std::shared_ptr<rt::Container> parent = rt::Make<rt::Container>();
  std::shared_ptr<rt::Shape> hand = rt::Make<rt::Shape>();
  std::array<std::shared_ptr<rt::Shape>, 2> targets;
  std::shared_ptr<DragAndDrop> drag;
  std::vector<std::shared_ptr<rt::DisplayObject>> drops;
  int cancels = 0;
  rt::Point pointer{0, 0};
};

TEST_F(DragAndDropTest, TheHandJumpsOntoANearPointerAndClosesAThirdOfALongGap) {
  drag->Drag();
  EXPECT_TRUE(hand->Visible());
  drag->PointerMove({40, 0});
  drag->FrameStep();
  EXPECT_DOUBLE_EQ(hand->X(), 40) << "nearer than 50: on the pointer";
  drag->PointerMove({100, 0});
  drag->FrameStep();
  // The hand stands at 40 and the gap to 100 is 60, so it moves 20 and reaches 60.
  EXPECT_DOUBLE_EQ(hand->X(), 60) << "60 away: a third of the gap";
  EXPECT_DOUBLE_EQ(hand->ScaleX(), DragAndDrop::DRAG_SCALE);
}

TEST_F(DragAndDropTest, ATargetFiftyUnitsAwayIsNotNearAndALaterNearOneWins) {
  drag->Drag();
  // The first target is at 200, exactly 50 away, and the limit itself is not near; at 150.1 the
  // distance is 49.9 and it is.
  drag->PointerMove({150, 100});
  EXPECT_FALSE(drag->target());
  drag->PointerMove({150.1, 100});
  EXPECT_EQ(drag->target(), targets[0]);
  drag->PointerMove({215, 100});
  EXPECT_EQ(drag->target(), targets[1]) << "both near: the later one";
}

TEST_F(DragAndDropTest, AReleaseOnTheWayToATargetDropsThereAndAReleaseAwayCancels) {
  drag->Drag();
  // This is 30 from the first target but 60 from the second, so only the first can be chosen.
  drag->PointerMove({170, 100});
  loop.RunFor(100);
  EXPECT_GT(drag->phase(), 0);
  EXPECT_LT(drag->phase(), 1);
  // A release during the hop is remembered: the drop comes when the hand arrives, not at once.
  drag->PointerRelease();
  EXPECT_TRUE(drops.empty()) << "the hop goes on";
  loop.RunFor(300);
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0], targets[0]);
  EXPECT_FALSE(drag->active());
  EXPECT_FALSE(hand->Visible());

  drag->Drag();
  // No target is near here, so the release cancels immediately, with no hop to wait for.
  drag->PointerMove({0, 400});
  drag->PointerRelease();
  EXPECT_EQ(cancels, 1);
  drag->Drop();
  drag->Cancel();
  EXPECT_EQ(cancels, 1) << "no drag, no callback";
}

TEST_F(DragAndDropTest, HalfWayTheHandRidesAnArcAndANewDragCancelsTheFirst) {
  // DragBack starts with the target already chosen, so a release needs no pointer move before it
  // to end in a drop.
  drag->DragBack(targets[0]);
  EXPECT_EQ(drag->target(), targets[0]);
  EXPECT_DOUBLE_EQ(drag->phase(), DragAndDrop::START_PHASE);
  drag->PointerRelease();
  loop.RunFor(300);
  ASSERT_EQ(drops.size(), 1u) << "a release before any move puts it back on its target";

  drag->Drag();
  // The second Drag first ends the running one through its cancel callback, so each started drag
  // is still accounted for.
  drag->Drag();
  EXPECT_EQ(cancels, 1);
}

}  // namespace
}  // namespace castle
