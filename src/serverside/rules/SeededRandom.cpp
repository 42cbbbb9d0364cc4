/*
 * Draws repeatable numbers by advancing a 64-bit state and mixing a copy of it, then scales them
 * to whole-number ranges.
 */
#include "rules/SeededRandom.h"

#include <cmath>

namespace rules {

int RandomSource::Between(int lo, int hi) {
  if (hi <= lo) return lo;
  const double span = static_cast<double>(hi) - lo + 1;
  const int offset = static_cast<int>(std::floor(NextDouble() * span));
  return lo + (offset < span ? offset : static_cast<int>(span) - 1);
}

double SeededRandom::NextDouble() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Keeping the top 53 bits, a double's precision, makes the largest result 1 - 2^-53.
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

}  // namespace rules
