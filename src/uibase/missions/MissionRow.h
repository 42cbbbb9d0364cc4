// The rows of the mission list, worked out from the player record: the tutorial mission, the
// clan's shield mission, the first games and the badges with their levels. Kept apart from the
// clips so that what a player sees can be read without drawing it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace syscode {
struct MyData;
}

namespace uibase {

struct MissionRow {
  enum class Kind { Mission, Badge };
  Kind kind = Kind::Mission;
  /// The icon frame of a mission, the badge type of a badge.
  std::string type;
  std::string label;
  double num1 = 0;
  double num2 = 0;
  /// Badges: the thresholds reached, 0 to 7.
  int level = 0;
  /// Missions: the chest's frame, "L1" or "L2".
  std::string chest;
  /// The weekly badges count down to the reset.
  bool countdown = false;
  int32_t rlresetremaining = 0;
  int64_t rlresettimeref = 0;
};

/// What the rows read besides the player record.
struct MissionInputs {
  /// The match map's area count; 0 while the game module is not loaded.
  int areanum = 0;
  /// Seconds to the weekly reset as last received, and the millisecond clock of their arrival.
  double rlresetremaining = 0;
  int64_t rlresettimeref = 0;
  /// False before the first player record: no row at all.
  bool hasrecord = true;
};

/// The rows in the order shown, with their labels translated.
std::vector<MissionRow> BuildMissionRows(const syscode::MyData& mydata, const MissionInputs& inputs);

/// The number of thresholds that `value` reaches, and the next one to reach (the last at the
/// top level), for a badge type; an unknown type reaches none of no thresholds.
struct BadgeProgress {
  int level = 0;
  double next = 0;
};
BadgeProgress BadgeLevel(const std::string& type, double value);

}  // namespace uibase
