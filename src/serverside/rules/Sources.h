// What a match is given from outside: the time and chance. The match reads no clock and draws no
// number of its own, so that a seed and a scripted clock replay a whole match.
#pragma once

#include <cstdint>

namespace rules {

/// Milliseconds on the owner's clock; never goes backwards.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t NowMs() const = 0;
};

/// Uniform numbers in [0, 1).
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual double NextDouble() = 0;

  /// A whole number in [lo, hi], both included; `lo` when hi < lo.
  int Between(int lo, int hi);
  /// True with the given chance out of 100.
  bool Chance(int percent) { return Between(0, 99) < percent; }
};

}  // namespace rules
