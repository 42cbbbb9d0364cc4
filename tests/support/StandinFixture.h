// A stand-in of the game's servers of its own for each test: its state in a fresh folder named
// after the test and removed after it, the virtual clock, a scheduler that keeps what the
// stand-in schedules until the test runs it, and the web side serving. The first player, whom the
// stand-in makes at its first start, is `first_`.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/loop/Clock.h"
#include "standin/FaultPlan.h"
#include "standin/StandinCore.h"

namespace testsupport {

/// Keeps the stand-in's later work (the scripted players' answers) until the test lets it run.
class HeldScheduler : public standin::Scheduler {
 public:
  void After(int64_t, std::function<void()> fn) override { held.push_back(std::move(fn)); }
  void RunAll() {
    auto due = std::move(held);
    held.clear();
    for (auto& fn : due) fn();
  }
  std::vector<std::function<void()>> held;
};

class StandinFixture : public ::testing::Test {
 protected:
  static constexpr uint16_t HTTPS_PORT = 18443;
  static constexpr uint16_t SOCKET_PORT = 18444;

  void SetUp() override {
    std::string error;
    core_ = standin::StandinCore::Open(
        dir_, clock_, scheduler_, [this](const std::string& line) { log_ += line + "\n"; }, &error);
    ASSERT_TRUE(core_) << error;
    ASSERT_TRUE(core_->Serve(HTTPS_PORT, SOCKET_PORT, &error)) << error;
    const standin::Player* first = PlayerStore().FindByEmail(standin::StandinCore::DEFAULT_EMAIL);
    ASSERT_TRUE(first);
    first_ = first->id;
  }
  void TearDown() override {
    core_.reset();
    std::filesystem::remove_all(dir_);
  }
  standin::Store& PlayerStore() { return core_->Web().Context().store; }

  std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
                               ("standin-" + std::to_string(getpid()) + "-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  rt::VirtualClock clock_;
  HeldScheduler scheduler_;
  std::unique_ptr<standin::StandinCore> core_;
  standin::FaultPlan faults_;
  /// The stand-in's log lines, one a line.
  std::string log_;
  int64_t first_ = 0;
};

}  // namespace testsupport
