// A small seedable random source (splitmix64) for owners and tests that have none of their own.
#pragma once

#include <cstdint>

#include "rules/Sources.h"

namespace rules {

class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(uint64_t seed) : state_(seed) {}
  double NextDouble() override;

 private:
  uint64_t state_;
};

/// A clock that moves only when told to.
class ManualClock final : public Clock {
 public:
  int64_t NowMs() const override { return now_; }
  void Advance(int64_t ms) { now_ += ms > 0 ? ms : 0; }

 private:
  int64_t now_ = 0;
};

}  // namespace rules
