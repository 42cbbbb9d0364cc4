// The close button of a dialog that may count down before it works: disabled, it shows
// "- N -" for two seconds, then each lower count for one, and after N + 1 seconds it shows the
// translation of "close", is enabled and runs its action.
#pragma once

#include <cstdint>
#include <functional>

#include <memory>
#include "runtime/loop/Loop.h"

namespace uibase {

class VuzoButton;

class CloseCountdown {
 public:
  static constexpr int64_t TICK_MS = 1000;

  /// Starts on the button (which the dialog keeps); a count of 0 or less sets the button up at
  /// once. `close` is what the enabled button does.
  void Start(std::shared_ptr<VuzoButton> button, int64_t count, std::function<void()> close);
  /// The count the next tick shows.
  int64_t Count() const { return count_; }

 private:
  void Tick();
  void SetUp();

  std::shared_ptr<VuzoButton> button_;
  std::function<void()> close_;
  int64_t count_ = 0;
  rt::Timer timer_;
};

}  // namespace uibase
