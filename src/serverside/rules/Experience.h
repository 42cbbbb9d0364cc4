// Experience: the level table and the points a player earns with a match.
#pragma once

#include <cstdint>

namespace rules {

/// What a match brings the player, part by part, as the result screen shows it.
struct ExperienceGain {
  int base = 0;
  int share_percent = 0;  ///< the player's share of all points, rounded
  int share_bonus = 0;
  int opponents_level = 0;  ///< the mean of the two opponents' levels, rounded
  int level_bonus = 0;
  int series_count = 0;
  int series_bonus = 0;
  int second_series_count = 0;
  int second_series_bonus = 0;
  int total = 0;
  /// A clan member's bonus, which a server adds to `total` on top of the match's own gain.
  int clan_percent = 0;
  int clan_bonus = 0;
};

class Experience {
 public:
  /// The first level that earns more than the flat amount.
  static constexpr int FULL_GAIN_LEVEL = 10;
  static constexpr int FLAT_GAIN = 100;

  /// The level of an experience total.
  static int LevelOf(int64_t points);
  /// The experience at which a level begins (level 0 at 0).
  static int64_t LevelStart(int level);

  /// The gain of a player of level `level` who finished in `place` (1 to 3) with `points` of
  /// the match's `total_points`, against opponents of the levels `opp1` and `opp2`.
  static ExperienceGain Gain(int level, int place, int64_t points, int64_t total_points, int opp1, int opp2);

 private:
  static int64_t StepAfter(int level);
};

}  // namespace rules
