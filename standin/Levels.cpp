/*
 * Converts between experience totals and levels: division up to level 10, one wide level 11, then
 * sums of growing steps, which both directions take from the same function.
 */
#include "standin/Levels.h"

#include <algorithm>

namespace standin {

namespace {

constexpr int64_t POINTS_PER_LOW_LEVEL = 100;
constexpr int LAST_LOW_LEVEL = 10;
constexpr int64_t LEVEL_11_START = 1001;
constexpr int64_t LEVEL_12_START = 3500;

/// The points from the start of `level` (12 or more) to the start of the next.
int64_t StepAfter(int level) {
  if (level <= 17) return 3000 + 500 * int64_t(level - 12);
  if (level <= 100) return 8000 + 1000 * int64_t(level - 18);
  if (level <= 200) return 202000 + 2000 * int64_t(level - 101);
  return 804000 + 4000 * int64_t(level - 201);
}

}  // namespace

int64_t Levels::LevelStart(int level) {
  if (level <= 0) return 0;
  if (level <= LAST_LOW_LEVEL) return level * POINTS_PER_LOW_LEVEL;
  if (level == LAST_LOW_LEVEL + 1) return LEVEL_11_START;
  int64_t start = LEVEL_12_START;
  // Stops at MAX_LEVEL, so a higher level gets the start of level 1000. Level 13 begins at 3500 +
  // 3000 = 6500.
  for (int l = 12; l < std::min(level, MAX_LEVEL); ++l) start += StepAfter(l);
  return start;
}

int Levels::LevelOf(int64_t points) {
  if (points <= 0) return 0;
  if (points <= LAST_LOW_LEVEL * POINTS_PER_LOW_LEVEL) return int(points / POINTS_PER_LOW_LEVEL);
  if (points < LEVEL_12_START) return LAST_LOW_LEVEL + 1;
  int level = 12;
  // The first total beyond `level`: 6499 stays at level 12, 6500 gives 13.
  int64_t next = LEVEL_12_START + StepAfter(level);
  while (points >= next && level < MAX_LEVEL) next += StepAfter(++level);
  return level;
}

}  // namespace standin
