// The scroll bar: its range and limits, the thumb, the arrows, ScrollTo, inertia and its
// settling, and the removal of a bar whose window has left the display.
#include <gtest/gtest.h>

#include <cmath>

#include "WidgetFixture.h"
#include "syscode/displayutil/ListenerRegistry.h"
#include "uibase/widgets/ScrollBarMov.h"

namespace uibase {
namespace {

// Gives the bar a range with Set, moves it by ScrollTo, speed, pointer or arrows, and reads
// firstpos. A range is a total, a page and a first position, so the last position is the total
// less the page: 100 − 10 = 90. Whatever OnScroll is told gathers in reported, which separates the
// moves that notify from Set, which does not. The bar and the area it scrolls are children of one
// window, and the bar works only while that window is on the display. Eased moves and inertia
// advance only as the virtual clock runs.
class ScrollBarTest : public WidgetFixture {
 protected:
  ScrollBarTest() {
    window->AddChild(area);
    area->SetName("AREA");
    window->AddChild(bar);
    bar->SetScrollRect(area);
    bar->OnScroll = [this](double pos) { reported.push_back(pos); };
  }
  // These initialisers call Place and Make, which need the library and the layer of the base
  // class; a base is built before the members, so both are ready.
  std::shared_ptr<rt::Clip> window = Place<rt::Clip>("uibase.ListRow");
  std::shared_ptr<rt::Clip> area = Make("uibase.ListRow");
  std::shared_ptr<ScrollBarMov> bar = std::dynamic_pointer_cast<ScrollBarMov>(Make("uibase.ScrollBarMov7"));
  std::vector<double> reported;

  // THUMB's y is its middle, so half the length comes off to reach the top edge, while BAR's y is
  // its top edge already.
  double ThumbTop() const { return bar->ChildByName("THUMB")->Y() - bar->ThumbLength() / 2; }
  double TrackTop() const { return bar->ChildByName("BAR")->Y(); }
};

TEST_F(ScrollBarTest, SetKeepsThePositionInsideTheRangeAndTheThumbInsideTheTrack) {
  ASSERT_NE(bar, nullptr);
  EXPECT_DOUBLE_EQ(bar->fullsize, 240);
  // 40 + 1 units come off at both ends, which leaves 240 − 82 = 158 for the track.
  EXPECT_DOUBLE_EQ(bar->barsize, 240 - 2 * (40 + 1));

  struct Case {
    double scroll, page, first, expected, length;
  };
  const double track = bar->barsize;
  // The thumb takes the page's share of the track, cut to a whole number and kept between 20 and
  // the track's length: 20 of 40 gives 158 / 2 = 79, and 10 of 100 gives 15.8, raised to 20. The
  // position is limited to scroll − page but never below 0, so 95 becomes 90, and 3 in a range of
  // 5 with a page of 10 becomes 0.
  const Case cases[] = {
      {100, 10, 95, 90, 20},  // 15.8 would be too short
      {40, 20, 30, 20, std::trunc(track / 2)},
      {5, 10, 3, 0, track},      // the thumb fills the track
      {100000, 10, 50, 50, 20},  // never shorter than 20
      {20, 10, -4, 0, std::trunc(track / 2)},
  };
  for (const Case& c : cases) {
    bar->Set(c.scroll, c.page, c.first);
    EXPECT_DOUBLE_EQ(bar->firstpos, c.expected) << c.scroll << "/" << c.page << "/" << c.first;
    EXPECT_DOUBLE_EQ(bar->ThumbLength(), c.length);
  }
  EXPECT_TRUE(reported.empty()) << "Set tells nobody";

  bar->Set(5, 10, 3);
  EXPECT_DOUBLE_EQ(ThumbTop(), TrackTop()) << "a thumb that fills its track stands at its top";
  bar->Set(100, 10, 90);
  EXPECT_DOUBLE_EQ(ThumbTop() + bar->ThumbLength(), TrackTop() + bar->barsize) << "the last page: the bottom";
}

TEST_F(ScrollBarTest, ScrollToRoundsWhenAskedAndLimitsAfterwards) {
  bar->Set(20, 5, 0);
  bar->isfloat = false;
  int done = 0;
  // With isfloat off the target is rounded, 3.7 to 4. A delay of 0 makes the move and runs the
  // callback within the call, so no frame is needed before the checks.
  bar->ScrollTo(3.7, 0, [&] { ++done; });
  EXPECT_DOUBLE_EQ(bar->firstpos, 4);
  EXPECT_EQ(done, 1);
  bar->ScrollTo(99);
  EXPECT_DOUBLE_EQ(bar->firstpos, 15);
  EXPECT_EQ(reported, (std::vector<double>{4, 15}));

  // A range smaller than the page: ScrollTo lowers last and leaves a negative position, which Set
  // does not.
  bar->Set(5, 10, 0);
  // The upper limit is 5 − 10 = −5, and as it is applied last, 2 ends at −5.
  bar->ScrollTo(2);
  EXPECT_DOUBLE_EQ(bar->firstpos, -5);
  bar->Set(5, 10, 2);
  EXPECT_DOUBLE_EQ(bar->firstpos, 0);
}

TEST_F(ScrollBarTest, ADelayedScrollEasesThereUnlessASetStopsIt) {
  bar->Set(100, 10, 0);
  int done = 0;
  bar->ScrollTo(50, 0.5, [&] { ++done; });
  // This is 200 of 500 ms, where an even speed would have reached only 20.
  Run(200);
  EXPECT_GT(bar->firstpos, 25) << "an ease-out covers most of the way early";
  EXPECT_LT(bar->firstpos, 50);
  Run(400);
  EXPECT_DOUBLE_EQ(bar->firstpos, 50);
  EXPECT_EQ(done, 1);

  bar->ScrollTo(0, 0.5, [&] { ++done; });
  Run(100);
  // Set comes 100 ms into the move to 0. The second that follows gives a move that was not stopped
  // time to pull the position away from 70 and to raise done to 2.
  bar->Set(100, 10, 70);
  Run(1000);
  EXPECT_DOUBLE_EQ(bar->firstpos, 70);
  EXPECT_EQ(done, 1) << "the stopped move never completes";
}

TEST_F(ScrollBarTest, InertiaSlowsDownAndSettlesOnAWholeUnit) {
  bar->Set(100, 6, 10.3);
  bar->velocity = 12;
  const uint64_t before = loop.FrameCount();
  Frames(3);
  const double frames = static_cast<double>(loop.FrameCount() - before);
  EXPECT_GT(bar->firstpos, 10.3);
  // The speed is divided by 1.05 once a frame, so three frames take 12 to about 10.37. Counting
  // the frames on the loop keeps the check true even if the run held another number of them.
  EXPECT_NEAR(bar->velocity, 12 / std::pow(1.05, frames), 1e-9);
  Run(10000);
  EXPECT_DOUBLE_EQ(bar->velocity, 0);
  EXPECT_NEAR(bar->firstpos, std::round(bar->firstpos), 0.05 + 1e-9);
  EXPECT_GT(bar->firstpos, 11);

  bar->isaligned = false;
  // The last position, 100 − 6 = 94, is a whole number too, so a bar that ran into it would fail
  // the check on the fraction; the low speed keeps it from getting that far.
  bar->velocity = 3;
  const double start = bar->firstpos;
  Run(10000);
  EXPECT_DOUBLE_EQ(bar->velocity, 0);
  EXPECT_GT(std::abs(bar->firstpos - std::round(bar->firstpos)), 0.05) << "it stops where the speed ran out";
  EXPECT_GT(bar->firstpos, start);
}

TEST_F(ScrollBarTest, ABarWhoseWindowLeftTheDisplayDropsItselfOnTheNextFrame) {
  bar->Set(100, 10, 0);
  layer->RemoveChild(window.get());
  Frames(2);
  EXPECT_EQ(bar->Parent(), nullptr);
  // Nothing moves it any more.
  bar->velocity = 12;
  Frames(3);
  EXPECT_DOUBLE_EQ(bar->firstpos, 0);
}

TEST_F(ScrollBarTest, ABarTakenDownWithItsWindowLeavesNoListenerOnTheStage) {
  // A window taken down with its list destroys the bar without removing it first.
  syscode::Util::debug_listeners = true;
  // Later counts are compared with this one, so listeners that already exist, such as those of the
  // fixture's own bar, do not matter.
  const int before = syscode::ListenerRegistry::Count(false);
  auto other = std::dynamic_pointer_cast<ScrollBarMov>(Make("uibase.ScrollBarMov7"));
  ASSERT_NE(other, nullptr);
  window->AddChild(other);
  other->SetScrollRect(area);
  other->Set(100, 10, 0);
  const auto thumb = other->ChildByName("THUMB");
  Press(other->X() + thumb->X(), thumb->Y());
  EXPECT_TRUE(other->dragging);
  EXPECT_EQ(syscode::ListenerRegistry::Count(false), before + 3) << "the press, and the drag's move and release";
  window->RemoveChild(other.get());
  // The drag is still going on, as no release was sent. Once the window and this pointer have let
  // go of the bar, its destruction has to take off the press listener and both drag listeners.
  other.reset();
  EXPECT_EQ(syscode::ListenerRegistry::Count(false), before);
  syscode::Util::debug_listeners = false;
}

TEST_F(ScrollBarTest, TheThumbDragsWithinTheTrackAndTheArrowsStepTheRange) {
  bar->Set(100, 10, 0);
  bar->buttonstep = 22;
  const auto thumb = bar->ChildByName("THUMB");
  const double x = bar->X() + thumb->X(), top = thumb->Y();
  // The thumb travels the track less its own length, 158 − 20 = 138 units for 90 positions, so 69
  // units down should give 45.
  const double travel = bar->barsize - bar->ThumbLength();
  Press(x, top);
  EXPECT_TRUE(bar->dragging);
  // Dragging is worked out in the frame step, so a frame follows each Move, and one more Move at
  // the same point comes before the position is read.
  for (double y = top; y <= top + travel / 2; y += 10) {
    Move(x, y, true);
    Frames(1);
  }
  Move(x, top + travel / 2, true);
  Frames(1);
  Move(x, top + travel / 2, true);
  EXPECT_NEAR(bar->firstpos, 45, 0.5) << "half the travel is half the range";
  Move(x, top + 500, true);
  Frames(1);
  Move(x, top + 500, true);
  EXPECT_DOUBLE_EQ(bar->firstpos, 90) << "the thumb stops at the end of the track";
  Release(x, top + 500);
  EXPECT_FALSE(bar->dragging);

  bar->Set(100, 10, 60);
  const auto down = bar->ChildByName("BTNDOWN");
  const rt::Rect arrow = down->GetRect(syscode::Imitation::rootmc.get());
  Tap(arrow.x + arrow.width / 2, arrow.y + arrow.height / 2);
  // One step is 60 + 22 = 82; the next would reach 104 and is cut to 90.
  EXPECT_DOUBLE_EQ(bar->firstpos, 82);
  Tap(arrow.x + arrow.width / 2, arrow.y + arrow.height / 2);
  EXPECT_DOUBLE_EQ(bar->firstpos, 90) << "the down arrow stops at the last page";
  const rt::Rect up = bar->ChildByName("BTNUP")->GetRect(syscode::Imitation::rootmc.get());
  // From 90 the steps give 68, 46, 24 and 2, and the fifth is cut to 0 instead of −20.
  for (int i = 0; i < 5; ++i) Tap(up.x + up.width / 2, up.y + up.height / 2);
  EXPECT_DOUBLE_EQ(bar->firstpos, 0);
  EXPECT_EQ(reported.back(), 0);
}

TEST_F(ScrollBarTest, TheBarTakesItsPlacedLength) {
  auto tall = std::dynamic_pointer_cast<ScrollBarMov>(Make("uibase.ScrollBarMov"));
  // The scale is set before the bar joins the layer and is turned into length there: 240 × 1.5 =
  // 360. It then goes back to 1, so the arrows and the thumb are not stretched.
  tall->SetScaleY(1.5);
  layer->AddChild(tall);
  EXPECT_DOUBLE_EQ(tall->fullsize, 360);
  EXPECT_DOUBLE_EQ(tall->ScaleY(), 1);
  EXPECT_DOUBLE_EQ(tall->ChildByName("BTNDOWN")->Y(), 360);
  EXPECT_DOUBLE_EQ(tall->barsize, 360 - 82);
}

}  // namespace
}  // namespace uibase
