/*
 * These tests cover the small strip that shows frame rate and rendering figures while it moves
 * across the screen. The text is built by a function that takes its figures as arguments, so it is
 * checked alone with fixed numbers. The moving strip is checked on a virtual clock with a fake
 * mirror that supplies the screen size.
 */
#include "../FakeMirror.h"
#include "syscode/debug/FPSIndicator.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/display/Clip.h"
#include "runtime/loop/Loop.h"
#include "runtime/text/TextField.h"
#include "syscode/debug/DebugHost.h"

namespace syscode {
namespace {

class FPSIndicatorTest : public ::testing::Test {
 protected:
  FPSIndicatorTest() {
    DebugHost::Reset();
    DebugHost& host = DebugHost::Current();
    host.loop = &loop;
    host.rootmc = root.get();
    mirror.height = 600;
    host.make_indicator = [] {
      auto strip = std::make_shared<rt::Clip>();
      auto num = std::make_shared<rt::TextField>();
      num->SetName("NUM");
      strip->AddChild(num);
      return strip;
    };
    stage->AddChild(root);
  }
  // The strip is removed while its parent, the loop and the mirror still exist.
  ~FPSIndicatorTest() override {
    FPSIndicator::Hide();
    DebugHost::Reset();
  }

  rt::VirtualClock clock;
  rt::Loop loop{clock};
  std::shared_ptr<rt::Container> stage = std::make_shared<rt::Container>();
  std::shared_ptr<rt::Container> root = std::make_shared<rt::Container>();
  FakeMirror mirror;
};

// 50 frames in 2000 ms give 25 a second. Update took 250 of 2000 ms, 12.5%, shown as 13, and
// rendering 6.25%, shown as 6. Byte counts appear in units of 1048576. The last group holds 4
// bitmaps, 10 ms and their average of 2.5, shown as 3.
TEST(FPSIndicatorReport, TheLineShowsRatesSharesAndCounts) {
  RenderStat stat;
  stat.update_ms = 250;
  stat.render_ms = 125;
  stat.textures = 12;
  stat.texture_bytes = 3 * 1048576;
  stat.targets = 2;
  stat.target_bytes = 1048576;
  stat.pointer_handlers = 7;
  stat.pointer_masks = 1;
  stat.bitmaps_generated = 4;
  stat.generation_ms = 10;
  EXPECT_EQ(FPSIndicator::Report(50, 2000, stat, 64 * 1048576), "25/13-6/64 [12/3|2/1]\n (7/1/0) {4/10/3}");
  EXPECT_EQ(FPSIndicator::Report(30, 1000, RenderStat(), 0), "30/0-0/0 [0/0|0/0]\n (0/0/0) {0/0/0}")
      << "no bitmaps divides by 1";
}

TEST_F(FPSIndicatorTest, ItReportsEverySecondCrossesTheScreenAndStaysOnTop) {
  FPSIndicator::Show();
  ASSERT_NE(FPSIndicator::mc, nullptr);
  const auto first = FPSIndicator::mc;
  FPSIndicator::Show();
  EXPECT_EQ(FPSIndicator::mc, first) << "a second Show changes nothing";

  loop.RunFor(1100);  // the loop's own frames, 30 a second
  const std::string line = FPSIndicator::mc->Child<rt::TextField>("NUM")->Text();
  // The rate stands before the first slash. It is compared with a tolerance because the interval
  // need not hold a whole number of frames.
  EXPECT_NEAR(std::stod(line.substr(0, line.find('/'))), 30, 1.5) << line;
  const double x = FPSIndicator::mc->X();
  EXPECT_GT(x, 0);
  EXPECT_LT(x, 800);

  // A child added later lies above the strip, which has to move itself back up on a following
  // frame.
  root->AddChild(std::make_shared<rt::Container>());
  loop.RunFor(50);
  EXPECT_EQ(root->ChildAt(root->NumChildren() - 1), FPSIndicator::mc) << "back on top";

  mirror.width = -10;  // narrower than the strip: back at 0 each frame
  loop.RunFor(100);
  EXPECT_DOUBLE_EQ(FPSIndicator::mc->X(), 0);

  FPSIndicator::Hide();
  EXPECT_EQ(FPSIndicator::mc, nullptr);
  EXPECT_EQ(root->NumChildren(), 1);
}

}  // namespace
}  // namespace syscode
