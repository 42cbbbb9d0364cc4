// The seedable random source of the game (xoshiro256**). Everything that is left to chance
// draws from one instance, so a seed replays a whole session. Keys and nonces do not come from
// here: they come from the system's cryptographic generator (codec/Crypto.h).
#pragma once

#include <cstdint>

namespace rt {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);

  uint64_t NextU64();
  /// A number in [0, 1).
  double NextDouble();
  /// A whole number in [lo, hi], both included; `lo` when hi < lo.
  int64_t NextInt(int64_t lo, int64_t hi);

 private:
  uint64_t s_[4];
};

}  // namespace rt
