/*
 * Converts experience points to levels and back, and works out what one match earns. LevelOf and
 * LevelStart walk the same table, so a change to a constant or to StepAfter moves both together.
 * Gain uses whole-number arithmetic throughout, with RoundedRatio doing the rounding, and keeps no
 * state.
 */
#include "rules/Experience.h"

#include <algorithm>

namespace rules {
namespace {

constexpr int64_t SMALL_LEVEL_POINTS = 100;  // levels 0 to 10 come every 100 points
constexpr int64_t LEVEL_11_START = 1001;
constexpr int64_t LEVEL_12_START = 3500;
constexpr int SERIES_COUNT = 2, SERIES_STEP = 100, SERIES_CAP = 1000;
constexpr int SECOND_SERIES_COUNT = 5, SECOND_SERIES_STEP = 50, SECOND_SERIES_CAP = 500;

// a · b / c rounded to the nearest whole number, halves upward; 0 when c is 0.
int64_t RoundedRatio(int64_t a, int64_t b, int64_t c) {
  if (c <= 0) return 0;
  // Adding half of c before dividing rounds to nearest; doubling both sides keeps that half whole.
  // For 2 · 100 / 3 this gives 403 / 6 = 67.
  const int64_t twice = 2 * a * b + c;
  const int64_t den = 2 * c;
  // Division in C++ cuts toward zero, so a negative value is floored by hand: -3 / 2 becomes -1,
  // the half going upward.
  return twice >= 0 ? twice / den : -((-twice + den - 1) / den);
}

}  // namespace

int64_t Experience::StepAfter(int level) {
  if (level <= 17) return 3000 + 500 * int64_t{level - 12};
  if (level <= 100) return 8000 + 1000 * int64_t{level - 18};
  if (level <= 200) return 202000 + 2000 * int64_t{level - 101};
  return 804000 + 4000 * int64_t{level - 201};
}

int Experience::LevelOf(int64_t points) {
  if (points <= 0) return 0;
  if (points <= 10 * SMALL_LEVEL_POINTS) return static_cast<int>(points / SMALL_LEVEL_POINTS);
  if (points < LEVEL_12_START) return 11;
  int level = 12;
  // The body raises the level before the step is added, so each step belongs to the level just
  // reached: 6500 points give level 13, and the next start is 6500 + 3500 = 10000.
  for (int64_t start = LEVEL_12_START + StepAfter(12); start <= points; start += StepAfter(level)) ++level;
  return level;
}

int64_t Experience::LevelStart(int level) {
  if (level <= 0) return 0;
  if (level <= 10) return level * SMALL_LEVEL_POINTS;
  if (level == 11) return LEVEL_11_START;
  int64_t start = LEVEL_12_START;
  for (int l = 12; l < level; ++l) start += StepAfter(l);
  return start;
}

ExperienceGain Experience::Gain(int level, int place, int64_t points, int64_t total_points, int opp1, int opp2) {
  ExperienceGain gain;
  if (level < FULL_GAIN_LEVEL) {
    gain.total = FLAT_GAIN;
    return gain;
  }
  place = std::clamp(place, 1, 3);
  gain.base = 100 * (4 - place);
  gain.share_percent = static_cast<int>(RoundedRatio(points, 100, total_points));
  gain.share_bonus = static_cast<int>(RoundedRatio(points, gain.base, total_points));
  gain.opponents_level = static_cast<int>(RoundedRatio(int64_t{opp1} + opp2, 1, 2));
  // Takes the unrounded sum of levels: 20 and 31 at first place give 51 · 300 / 200 = 77, while
  // the mean shows as 26.
  gain.level_bonus = static_cast<int>(RoundedRatio(int64_t{opp1} + opp2, gain.base, 200));
  gain.series_count = SERIES_COUNT;
  gain.series_bonus = std::min(SERIES_STEP * SERIES_COUNT, SERIES_CAP);
  gain.second_series_count = SECOND_SERIES_COUNT;
  gain.second_series_bonus = std::min(SECOND_SERIES_STEP * SECOND_SERIES_COUNT, SECOND_SERIES_CAP);
  gain.total = gain.base + gain.share_bonus + gain.level_bonus + gain.series_bonus + gain.second_series_bonus;
  return gain;
}

}  // namespace rules
