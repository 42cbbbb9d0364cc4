// The experience table of the emulated server: which level a number of experience points
// reaches, and where each level starts.
#pragma once

#include <cstdint>

namespace syscode {

class RuzaLevels {
 public:
  RuzaLevels() = delete;

  /// The level of `points`: up to 1000 points a level per hundred, then level 11 from 1001.
  static int LevelOf(int64_t points);
  /// The experience points at which `level` begins (level 0 and below: 0).
  static int64_t LevelStart(int level);

 private:
  /// The points from the start of `level` to the start of the next, from level 11 on.
  static int64_t Step(int level);
};

}  // namespace syscode
