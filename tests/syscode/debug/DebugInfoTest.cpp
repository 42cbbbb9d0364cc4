/*
 * These tests run the debug overlay against a virtual clock and a small display tree, without a
 * real window. The overlay reaches the program only through DebugHost, so the fixture fills in the
 * host's pointers and functions and the tests then read the named fields and bars. Time moves only
 * when a test says so: running the loop delivers frames and ticks, and advancing the clock alone
 * imitates a stall. Overlay, heat map and host are static state, which the fixture resets around
 * each test.
 */
#include "../FakeMirror.h"
#include "syscode/debug/DebugInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/Shape.h"
#include "runtime/text/TextField.h"
#include "syscode/debug/DebugHeat.h"
#include "syscode/debug/DebugHost.h"

namespace syscode {
namespace {

/// An overlay made of the fields and bars it fills, over a small display tree.
class DebugInfoTest : public ::testing::Test {
 protected:
  // The host receives plain pointers to members of this fixture. They are valid here because
  // members are constructed before the constructor body runs.
  DebugInfoTest() {
    DebugInfo::Reset();
    DebugHost::Reset();
    DebugHost& host = DebugHost::Current();
    host.loop = &loop;
    host.rootmc = root.get();
    host.stage = stage.get();
    // Slightly under 3.95 times 1048576 bytes, which the MEM field shows as 3.9.
    host.memory_bytes = [] { return int64_t{3 * 1048576 + 1048576 * 95 / 100}; };
    host.sequencer_steps = [] { return int64_t{4}; };
    // Only two counters are set; the others stay 0 and still have to appear in the IMIT text.
    host.collect_stats = [] {
      MirrorStats m;
      m.count = 9;
      m.maskedchilds = 2;
      return m;
    };
    // The overlay finds its parts by name, so the fields and the bars T1 upwards have to carry
    // exactly these names.
    host.make_overlay = [] {
      auto overlay = std::make_shared<rt::Clip>();
      for (const char* name : {"FPS", "OBJ", "VISIBLE", "TWEEN", "SQ", "MEM", "IMIT", "POOL"}) {
        auto field = std::make_shared<rt::TextField>();
        field->SetName(name);
        overlay->AddChild(field);
      }
      for (int i = 1; i <= DebugInfo::HISTORY; ++i) {
        auto bar = std::make_shared<rt::Container>();
        bar->SetName("T" + std::to_string(i));
        overlay->AddChild(bar);
      }
      return overlay;
    };
    // Gives three objects below the root but only one that can be seen: the hidden container and
    // its child both drop out. The OBJ and VISIBLE fields are checked against 3 and 1.
    auto shown = std::make_shared<rt::Container>();
    auto hidden = std::make_shared<rt::Container>();
    hidden->SetVisible(false);
    hidden->AddChild(std::make_shared<rt::Container>());  // visible itself, under a hidden parent
    root->AddChild(shown);
    root->AddChild(hidden);
    stage->AddChild(root);
  }
  // The resets run before the members are destroyed, so the static state lets go of loop, root and
  // stage while they still exist.
  ~DebugInfoTest() override {
    DebugInfo::Reset();
    DebugHost::Reset();
  }

  std::string Field(const char* name) const { return DebugInfo::mc->Child<rt::TextField>(name)->Text(); }
  double Bar(int i) const { return DebugInfo::mc->ChildByName("T" + std::to_string(i))->ScaleY(); }
  // Sends frame events straight to the overlay without moving the clock, which raises the frame
  // count within one tick interval.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) DebugInfo::mc->Dispatch(rt::events::ENTER_FRAME);
  }
  void Key(const char* type, uint32_t code) {
    rt::KeyboardEvent e(type, static_cast<rt::Key>(code), code);
    stage->Dispatch(e);
  }

  // The clock has to stay declared before the loop, which is bound to it on construction.
  rt::VirtualClock clock;
  rt::Loop loop{clock};
  std::shared_ptr<rt::Container> stage = std::make_shared<rt::Container>();
  std::shared_ptr<rt::Container> root = std::make_shared<rt::Container>();
};

// Follows the rate through four stages: no tick yet, a tick while hidden, a tick while visible,
// and a tick after a stall.
TEST_F(DebugInfoTest, TicksGiveTheRateAndMoveTheHistoryExceptAfterAGap) {
  DebugInfo::Init();
  ASSERT_NE(DebugInfo::mc, nullptr);
  const auto first = DebugInfo::mc;
  DebugInfo::Init();
  EXPECT_EQ(DebugInfo::mc, first) << "a second Init changes nothing";
  EXPECT_FALSE(DebugInfo::mc->Visible());
  EXPECT_DOUBLE_EQ(DebugInfo::mc->X(), DebugInfo::POSITION);

  // The loop shows its own frames too, at its frame rate of 30 a second; each test adds more.
  loop.RunFor(1000);
  EXPECT_EQ(DebugInfo::fps, 0) << "the first tick has nothing to measure against";
  EXPECT_EQ(DebugInfo::fps_values[0], 0);

  loop.RunFor(1);  // the first tick
  Frames(15);
  loop.RunFor(1000);
  // The loop's own 30 frames plus the 15 sent by hand make 45 in one second. A bar is scaled to 60
  // frames, so the newest, T10, stands at 45 / 60 = 0.75. On the next tick 30 + 30 frames give
  // 1.0, and the 0.75 moves on to T9.
  EXPECT_EQ(DebugInfo::fps, 45);
  EXPECT_DOUBLE_EQ(Bar(10), 45.0 / 60) << "bars move while the overlay is hidden";
  EXPECT_EQ(Field("FPS"), "") << "fields stay while hidden";

  DebugInfo::mc->SetVisible(true);
  Frames(30);
  loop.RunFor(1000);
  EXPECT_DOUBLE_EQ(Bar(10), 1.0);
  EXPECT_DOUBLE_EQ(Bar(9), 45.0 / 60);
  EXPECT_EQ(Field("FPS"), "60");
  EXPECT_EQ(Field("OBJ"), "3") << "the overlay is left out";
  EXPECT_EQ(Field("VISIBLE"), "1");
  EXPECT_EQ(Field("SQ"), "4");
  EXPECT_EQ(Field("MEM"), "3.9") << "cut, not rounded";
  EXPECT_EQ(Field("IMIT"),
            "count:9\ncontainers:0\nimitatornum:0\ncontainer:0\ninvisibles:0\ncaches:0\nmasks:0\nmaskedchilds:2");

  clock.Advance(DebugInfo::MAX_TICK_GAP_MS);  // a long stall, as on a suspended device
  // Called directly, because running the loop would bring further ticks. A gap that reaches the
  // maximum gives no rate.
  DebugInfo::HandleTimer();
  EXPECT_EQ(DebugInfo::fps, 0);
  EXPECT_DOUBLE_EQ(Bar(10), 1.0) << "a tick without a rate leaves the history";
}

// The flip happens when F goes down while the other three keys are held, so each new press of F
// flips again. Letting go of one key breaks the chord until it is pressed again.
TEST_F(DebugInfoTest, HoldingASDAndFFlipsTheOverlay) {
  DebugInfo::Init();
  ASSERT_NE(DebugInfo::mc, nullptr);
  for (uint32_t key : {U'a', U's', U'd'}) Key(rt::events::KEY_DOWN, key);
  EXPECT_FALSE(DebugInfo::mc->Visible());
  Key(rt::events::KEY_DOWN, 'f');
  EXPECT_TRUE(DebugInfo::mc->Visible());
  Key(rt::events::KEY_UP, 'f');
  Key(rt::events::KEY_DOWN, 'f');
  EXPECT_FALSE(DebugInfo::mc->Visible()) << "F again while A, S and D are held";
  Key(rt::events::KEY_UP, 's');
  Key(rt::events::KEY_UP, 'f');
  Key(rt::events::KEY_DOWN, 'f');
  EXPECT_FALSE(DebugInfo::mc->Visible()) << "S was let go";

  // Hide takes the overlay out of the tree but leaves mc set, so the frames sent afterwards still
  // reach the object and must not be counted.
  DebugInfo::Hide();
  EXPECT_EQ(DebugInfo::mc->Parent(), nullptr);
  Frames(10);
  EXPECT_EQ(DebugInfo::fps_counter, 0) << "a hidden overlay counts no frames";
}

}  // namespace
}  // namespace syscode

namespace syscode {
namespace {

// Nothing has been taken from the pool, and the share is still shown as 0%.
TEST_F(DebugInfoTest, UnusedPoolsShowNoObjectsAndZeroCounters) {
  DebugInfo::Init();
  DebugInfo::mc->SetVisible(true);
  loop.RunFor(DebugInfo::TICK_MS);
  EXPECT_EQ(Field("POOL"), "BitmapDataPool: 0\n0,0,0\n0%");
}

TEST_F(DebugInfoTest, TheHeatMapOutlinesChangedClipsAndStaysOutOfTheCounts) {
  auto clip = std::make_shared<rt::Clip>();
  auto box = std::make_shared<rt::Shape>();
  box->GetGraphics().BeginFill(0xffffff);
  box->GetGraphics().DrawRect(0, 0, 40, 20);
  clip->AddChild(box);
  root->AddChild(clip);
  FakeMirror mirror;  // a stage of 800 by 480
  DebugInfo::Init();
  DebugInfo::mc->SetVisible(true);
  loop.RunFor(DebugInfo::TICK_MS);
  // Fields are refilled only by a tick, so the count is read after one, before the sheet exists.
  const std::string objects = Field("OBJ");

  DebugHeat::Toggle(*root);
  loop.RunFor(DebugInfo::TICK_MS);
  ASSERT_TRUE(DebugHeat::mc);
  EXPECT_EQ(root->ChildAt(root->NumChildren() - 1), DebugHeat::mc) << "the sheet lies on top";
  EXPECT_TRUE(DebugHeat::mc->CacheAsBitmap());
  EXPECT_FALSE(DebugHeat::mc->MouseEnabled());
  EXPECT_EQ(Field("OBJ"), objects) << "the sheet is not counted";
  EXPECT_GE(DebugHeat::mc->LocalBounds().width, 800) << "the sheet covers the stage";
  // Holding the old sheet keeps it alive. Its address cannot be reused by the new one, and its
  // parent can still be checked.
  const auto first = DebugHeat::mc;
  loop.RunFor(DebugInfo::TICK_MS);
  EXPECT_NE(DebugHeat::mc, first) << "each tick draws a new sheet in place of the old one";
  EXPECT_EQ(first->Parent(), nullptr);

  // Switching off removes the sheet at once, without waiting for a tick.
  DebugHeat::Toggle(*root);
  EXPECT_FALSE(DebugHeat::mc);
  EXPECT_EQ(root->ChildAt(root->NumChildren() - 1), DebugInfo::mc) << "the sheet is gone";
}

}  // namespace
}  // namespace syscode
