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

}  // namespace rules
