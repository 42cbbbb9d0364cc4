/*
 * Converts experience points to levels and back. From level 11 on both directions sum the same
 * step widths, so they agree at each level's first point.
 */
#include "syscode/emulator/RuzaLevels.h"

namespace syscode {

namespace {
constexpr int64_t POINTS_PER_LOW_LEVEL = 100;
constexpr int LAST_LOW_LEVEL = 10;
constexpr int64_t LEVEL_11_START = 1001;
constexpr int64_t LEVEL_12_START = 3500;
}  // namespace

int64_t RuzaLevels::Step(int level) {
  // Level 11 starts at 1001, not 1000, so its step is 2499 and level 12 falls exactly on 3500.
  if (level <= 11) return LEVEL_12_START - LEVEL_11_START;
  if (level <= 17) return 3000 + 500 * static_cast<int64_t>(level - 12);
  if (level <= 100) return 8000 + 1000 * static_cast<int64_t>(level - 18);
  if (level <= 200) return 202000 + 2000 * static_cast<int64_t>(level - 101);
  return 804000 + 4000 * static_cast<int64_t>(level - 201);
}

int64_t RuzaLevels::LevelStart(int level) {
  if (level <= 0) return 0;
  if (level <= LAST_LOW_LEVEL) return level * POINTS_PER_LOW_LEVEL;
  int64_t start = LEVEL_11_START;
  for (int l = 11; l < level; ++l) start += Step(l);
  return start;
}

int RuzaLevels::LevelOf(int64_t points) {
  if (points <= LAST_LOW_LEVEL * POINTS_PER_LOW_LEVEL) {
    return points < 0 ? 0 : static_cast<int>(points / POINTS_PER_LOW_LEVEL);
  }
  int level = 11;
  // `next` is where the level above begins: 3500 points reach it, giving level 12 and a `next` of
  // 6500.
  int64_t next = LEVEL_11_START + Step(level);
  while (points >= next) next += Step(++level);
  return level;
}

}  // namespace syscode
