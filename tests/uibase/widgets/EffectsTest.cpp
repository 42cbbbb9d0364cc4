// The shine that sweeps across a button and the ripple.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "uibase/widgets/ShineEffect.h"
#include "uibase/widgets/VuzoButton.h"

namespace uibase {
namespace {

class EffectsTest : public WidgetFixture {};

TEST_F(EffectsTest, AShineCrossesItsButtonAgainAfterEachPauseUntilItEnds) {
  auto button = Place<VuzoButton>("uibase.vuzo_button_3x1_ok", 100, 100);
  auto shine = ShineEffect::Attach(*button);
  ASSERT_NE(shine, nullptr);
  EXPECT_EQ(shine->Parent(), button.get());
  EXPECT_FALSE(shine->MouseEnabled()) << "taps go to the button";
  const auto band = shine->ChildByName("BAND");
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->Mask(), shine->ChildByName("MASK")) << "clipped to the button's box";
  // The inset is taken off both sides, hence twice.
  EXPECT_NEAR(shine->ChildByName("MASK")->Width(), button->Width() - 2 * ShineEffect::INSET, 1e-6);

  // Run takes milliseconds, so seconds times 500 is half a sweep.
  Run(ShineEffect::SWEEP_SECONDS * 500);
  EXPECT_TRUE(band->Visible());
  const double halfway = band->X();
  EXPECT_GT(halfway, -band->Width());
  // Half a sweep plus 0.6 of one makes 1.1 sweeps: the band has crossed and the pause has begun.
  Run(ShineEffect::SWEEP_SECONDS * 600);
  EXPECT_FALSE(band->Visible()) << "between sweeps";
  // A whole pause later, the time stands about a tenth of a sweep into the second crossing.
  Run(ShineEffect::PAUSE_SECONDS * 1000);
  EXPECT_TRUE(band->Visible()) << "again after the pause";
  // Ended in the middle of a sweep. The long run afterwards gives a leftover timer the chance to
  // start another.
  shine->End();
  Run(5000);
  EXPECT_FALSE(band->Visible());
  EXPECT_FALSE(shine->Sweeping());
}

TEST_F(EffectsTest, TheRippleLoopsOverThirtyFrames) {
  auto wave = Place<rt::Clip>("uibase.WaveAnim");
  ASSERT_EQ(wave->TotalFrames(), 30);
  const auto ring = wave->ChildByName("RING1");
  wave->GotoAndStop(1);
  // The ring is fetched once and read again after the jump, so it must be the same child on frames
  // 1 and 14.
  const double small = ring->ScaleX();
  wave->GotoAndStop(14);
  EXPECT_GT(ring->ScaleX(), small) << "it grows";
  EXPECT_LT(ring->Alpha(), 0.9) << "and fades";
}

}  // namespace
}  // namespace uibase
