// The experience table of the game: the level that a total of experience points reaches, and
// the points at which each level begins. Levels 1 to 10 take a hundred points each; from level
// 11 on each step is longer than the one before.
#pragma once

#include <cstdint>

namespace standin {

class Levels {
 public:
  Levels() = delete;

  /// The level of an experience total; 0 for a total of 0 or below.
  static int LevelOf(int64_t points);
  /// The experience at which `level` begins; 0 for level 0 and below.
  static int64_t LevelStart(int level);

  static constexpr int MAX_LEVEL = 1000;
};

}  // namespace standin
