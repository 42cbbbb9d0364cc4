// The full-screen switch that the match screen places: shown where the program's window can
// switch, its frame following the state, a tap switching; a full screen entered with it ends
// with the match, one chosen for the whole game stays.
#include <gtest/gtest.h>

#include <memory>

#include "MirrorFixture.h"
#include "syscode/platform/Android.h"
#include "syscode/platform/DeviceServices.h"
#include "syscode/platform/Platform.h"
#include "syscode/state/Sys.h"

namespace syscode {
namespace {

class FullScreenButtonTest : public MirrorFixture, public ::testing::Test {
 protected:
  void SetUp() override {
    StartMirror(Path::Sprites);
    DeviceServices services;
    services.exit = [](int) {};
    services.keep_awake = [](bool) {};
    layer_ = std::make_unique<Android>(window_->StagePtr(), std::move(services));
    Platform::Init(layer_.get());
    button_ = rt::Make<rt::Clip>();
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->placements = {{.make = [] { return Box(0x808080, 0, 0, 20, 20); }}};
    timeline->frames = {{{rt::PlacedState{0}}}, {{rt::PlacedState{0}}}};
    button_->SetTimeline(timeline);
    button_->SetPosition(10, 10);
    Imitation::rootmc->AddChild(button_);
  }
  void TearDown() override {
    if (window_->Fullscreen()) window_->SetFullscreen(false);
    Platform::Reset();
    layer_.reset();
    button_.reset();
    StopMirror();
  }
  void TapButton() {
    Frame();
    rt::MouseEvent down(rt::events::MOUSE_DOWN, 15, 15, true), up(rt::events::MOUSE_UP, 15, 15, false);
    Stage().Dispatch(down);
    Stage().Dispatch(up);
    Frame();
  }

  std::unique_ptr<Android> layer_;
  std::shared_ptr<rt::Clip> button_;
};

TEST_F(FullScreenButtonTest, ATapSwitchesAndTheFrameFollows) {
  Sys::SetupFullScreenButton(*button_);
  EXPECT_TRUE(button_->Visible());
  EXPECT_EQ(button_->CurrentFrame(), 1);
  TapButton();
  EXPECT_TRUE(window_->Fullscreen());
  EXPECT_EQ(button_->CurrentFrame(), 2);
  TapButton();
  EXPECT_FALSE(window_->Fullscreen());
  EXPECT_EQ(button_->CurrentFrame(), 1);
  // Set up again, as each layout of the screen does: still one switch a tap.
  Sys::SetupFullScreenButton(*button_);
  Sys::SetupFullScreenButton(*button_);
  TapButton();
  EXPECT_TRUE(window_->Fullscreen());
}

TEST_F(FullScreenButtonTest, TheMatchEndLeavesOnlyAFullScreenEnteredWithTheSwitch) {
  Sys::SetupFullScreenButton(*button_);
  TapButton();
  ASSERT_TRUE(window_->Fullscreen());
  Sys::ExitFullscreen(button_.get());
  EXPECT_FALSE(window_->Fullscreen());
  EXPECT_EQ(button_->CurrentFrame(), 1);

  // F11, or a start on the full screen: the player's choice for the whole game.
  window_->SetFullscreen(true);
  Sys::SetupFullScreenButton(*button_);
  EXPECT_EQ(button_->CurrentFrame(), 2);
  Sys::ExitFullscreen();
  EXPECT_TRUE(window_->Fullscreen());
  // Entered with the switch, then left and entered again by F11: the player's choice again.
  window_->SetFullscreen(false);
  TapButton();
  window_->SetFullscreen(false);
  window_->SetFullscreen(true);
  Sys::ExitFullscreen(button_.get());
  EXPECT_TRUE(window_->Fullscreen());
}

TEST_F(FullScreenButtonTest, WithoutAWindowThatSwitchesTheSwitchStaysHiddenAndDead) {
  Platform::Reset();
  button_->GotoAndStop(2);
  Sys::SetupFullScreenButton(*button_);
  EXPECT_FALSE(button_->Visible());
  EXPECT_EQ(button_->CurrentFrame(), 1);
  button_->SetVisible(true);
  TapButton();
  EXPECT_FALSE(window_->Fullscreen());
  Sys::ExitFullscreen(button_.get());
  EXPECT_FALSE(window_->Fullscreen());
}

}  // namespace
}  // namespace syscode
