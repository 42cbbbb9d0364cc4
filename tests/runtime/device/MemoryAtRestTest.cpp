/*
 * Runs a MemoryAtRest on a virtual clock beside a hidden 64 by 48 window and counts in given_back_
 * how often it calls the function it was built with. Work comes either from a square that moves at
 * each frame or from ProcessMemory::GiveBackAtRest, which asks without a new picture. The tests
 * then let the loop run still, or keep it moving, and compare the count with what is due.
 */
#include "runtime/device/MemoryAtRest.h"

#include <gtest/gtest.h>

#include "WindowTestVideo.h"
#include "runtime/device/ProcessMemory.h"
#include "runtime/device/Window.h"
#include "runtime/display/Shape.h"

namespace rt {
namespace {

class MemoryAtRestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KeepVideoUp();
    window_ = std::make_unique<Window>(loop_, HiddenPlainWindow(64, 48));
    rest_ = std::make_unique<MemoryAtRest>(loop_, *window_, [this] { ++given_back_; });
    square_ = Make<Shape>();
    square_->GetGraphics().BeginFill(0xff8000);
    square_->GetGraphics().DrawRect(0, 0, 8, 8);
    window_->GetStage().AddChild(square_);
  }

  /// Moves the square at every frame for `ms`, so that each frame shows a new picture.
  void Animate(int64_t ms) {
    // The connection lasts as long as this call, so the motion ends when Animate returns and a
    // RunFor after it sees a still screen.
    ScopedConnection moving =
        loop_.AddFrameListener([this] { square_->SetX(square_->X() < 40 ? square_->X() + 1 : 0); });
    loop_.RunFor(ms);
  }

  // Members are destroyed from last to first, so rest_ goes before the window_ and loop_ it was
  // built with, and loop_ before clock_.
  VirtualClock clock_;
  Loop loop_{clock_};
  std::unique_ptr<Window> window_;
  std::unique_ptr<MemoryAtRest> rest_;
  std::shared_ptr<Shape> square_;
  int given_back_ = 0;
};

TEST_F(MemoryAtRestTest, MemoryGoesBackOnceWhenTheScreenComesToRestAfterWork) {
  Animate(3 * MemoryAtRest::INTERVAL_MS);
  EXPECT_EQ(given_back_, 0) << "never while each frame shows something new";
  loop_.RunFor(200);
  EXPECT_EQ(given_back_, 1);
  loop_.RunFor(5 * MemoryAtRest::INTERVAL_MS);
  EXPECT_EQ(given_back_, 1) << "a rest with nothing shown frees nothing more";
}

TEST_F(MemoryAtRestTest, RestsCloseTogetherGiveBackAtMostOnceAnInterval) {
  Animate(MemoryAtRest::INTERVAL_MS + 100);
  loop_.RunFor(200);
  ASSERT_EQ(given_back_, 1);
  // Each round moves for a tenth of an interval and rests for a tenth, so the three together take
  // six tenths of one.
  for (int i = 0; i < 3; ++i) {
    Animate(MemoryAtRest::INTERVAL_MS / 10);
    loop_.RunFor(MemoryAtRest::INTERVAL_MS / 10);
  }
  EXPECT_EQ(given_back_, 1) << "within the interval of the last";
  loop_.RunFor(MemoryAtRest::INTERVAL_MS);
  EXPECT_EQ(given_back_, 2) << "once the interval is over, for the work before it";
}

TEST_F(MemoryAtRestTest, WhatIsLetGoOfWithoutANewPictureGoesBackAtTheNextRest) {
  loop_.RunFor(2 * MemoryAtRest::INTERVAL_MS);
  // Counted from here, since showing the window's first pictures may already have led to a
  // give-back.
  const int before = given_back_;
  ProcessMemory::GiveBackAtRest();
  loop_.RunFor(100);
  EXPECT_EQ(given_back_, before + 1);
  loop_.RunFor(2 * MemoryAtRest::INTERVAL_MS);
  EXPECT_EQ(given_back_, before + 1) << "the request is taken once";
}

TEST_F(MemoryAtRestTest, WhatIsLetGoOfOnAScreenThatNeverRestsGoesBackOnceItHasWaitedLongEnough) {
  Animate(2 * MemoryAtRest::INTERVAL_MS);
  ASSERT_EQ(given_back_, 0);
  ProcessMemory::GiveBackAtRest();
  // Ends 100 ms short of the longest wait; the 200 ms of motion that follow go past it with no
  // rest in between.
  Animate(MemoryAtRest::LONGEST_WAIT_MS - 100);
  EXPECT_EQ(given_back_, 0) << "a rest may still come";
  Animate(200);
  EXPECT_EQ(given_back_, 1) << "in a frame of the motion";
  Animate(3 * MemoryAtRest::LONGEST_WAIT_MS);
  EXPECT_EQ(given_back_, 1) << "motion alone asks for nothing";
}

}  // namespace
}  // namespace rt
