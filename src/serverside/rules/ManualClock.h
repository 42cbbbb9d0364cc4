// A clock for owners and tests that move time themselves: it stands still until told to advance.
#pragma once

#include <cstdint>

#include "rules/Sources.h"

namespace rules {

class ManualClock final : public Clock {
 public:
  int64_t NowMs() const override { return now_; }
  /// Moves the time on; a negative step leaves it where it is.
  void Advance(int64_t ms) { now_ += ms > 0 ? ms : 0; }

 private:
  int64_t now_ = 0;
};

}  // namespace rules
