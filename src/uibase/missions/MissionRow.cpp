/*
 * Works out what the mission list shows from the player record, without touching a clip.
 * BuildMissionRows fixes the order: tutorial mission, shield mission, first games, then the badges
 * with a value. The helpers for the two missions append a row or nothing, and Badge takes its
 * level and target from BadgeLevel. No state is kept between calls, and the labels are translated
 * during the call.
 */
#include "uibase/missions/MissionRow.h"

#include <bit>

#include "syscode/config/Config.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/MyData.h"
#include "syscode/util/IntVal.h"
#include "uibase/widgets/WidgetText.h"

namespace uibase {

namespace {
constexpr const char* MISSION_PREFIX = "TUTORIALMISSION:";
constexpr int FIRST_GAMES = 10;

struct TutorialMission {
  std::string id;
  std::string status;
};

// Reads the part before the first ';' as id and status: "TUTORIALMISSION:M1,RUNNING,5;x" gives
// "M1" and "RUNNING". Without a comma the status is empty, and AddTutorialMission then adds no
// row.
TutorialMission ParseTutorialMission(const std::string& text) {
  std::string head = text.substr(0, text.find(';'));
  const std::string prefix = MISSION_PREFIX;
  for (size_t at = head.find(prefix); at != std::string::npos; at = head.find(prefix)) head.erase(at, prefix.size());
  const size_t comma = head.find(',');
  if (comma == std::string::npos) return {head, ""};
  const size_t end = head.find(',', comma + 1);
  return {head.substr(0, comma), head.substr(comma + 1, end == std::string::npos ? end : end - comma - 1)};
}

void AddTutorialMission(const syscode::MyData& mydata, std::vector<MissionRow>& rows) {
  if (mydata.tutorialmission.empty()) return;
  const TutorialMission mission = ParseTutorialMission(mydata.tutorialmission);
  if (mission.status != "RUNNING" && mission.status != "END") return;
  MissionRow row;
  row.type = mission.id;
  row.label = syscode::Lang::Get("tmission_" + AsciiLower(mission.id) + "_task_1");
  // A tutorial mission has a single step, so it shows 0/1 while running and 1/1 at its end.
  row.num1 = mission.status == "END" ? 1 : 0;
  row.num2 = 1;
  row.chest = "L1";
  rows.push_back(std::move(row));
}

void AddShieldMission(const syscode::MyData& mydata, int areanum, std::vector<MissionRow>& rows) {
  if (mydata.shieldmission == syscode::MyData::NO_SHIELD_MISSION) return;
  // Each set bit counts as one area done: binary 1011 gives 3. Once all areas are done the row
  // goes away, and with an area count of 0 it never appears.
  const int done = std::popcount(mydata.shieldmission);
  if (done >= areanum) return;
  MissionRow row;
  row.type = "CLAN";
  row.label = syscode::Lang::Get("shield_mission_desc");
  row.num1 = done;
  row.num2 = areanum;
  row.chest = "L2";
  rows.push_back(std::move(row));
}

MissionRow Badge(const std::string& type, double value) {
  MissionRow row;
  row.kind = MissionRow::Kind::Badge;
  row.type = type;
  row.label = syscode::Lang::Get("badge_task_" + AsciiLower(type));
  const BadgeProgress progress = BadgeLevel(type, value);
  row.level = progress.level;
  row.num1 = value;
  row.num2 = progress.next;
  return row;
}
}  // namespace

BadgeProgress BadgeLevel(const std::string& type, double value) {
  const auto& limits = syscode::Config::badgelevellimits();
  const auto found = limits.find(type);
  if (found == limits.end()) return {};
  const auto& thresholds = found->second;
  BadgeProgress progress;
  // A value equal to a threshold has reached it: with 10, 20, 30 and a value of 20 the level is 2.
  for (const int threshold : thresholds)
    if (value >= threshold) ++progress.level;
  // The level is also the index of the next threshold, here 30; the minimum keeps the index on the
  // last entry at the top level. The table must hold BADGE_LEVELS entries for each type.
  progress.next = thresholds[static_cast<size_t>(std::min(progress.level, syscode::Config::BADGE_LEVELS - 1))];
  return progress;
}

std::vector<MissionRow> BuildMissionRows(const syscode::MyData& mydata, const MissionInputs& inputs) {
  std::vector<MissionRow> rows;
  if (!inputs.hasrecord) return rows;
  AddTutorialMission(mydata, rows);
  AddShieldMission(mydata, inputs.areanum, rows);
  // Shown until ten games are played. The level and target from the badge table are replaced, so 4
  // games read as level 0 and 4/10.
  if (mydata.gamecount < FIRST_GAMES) {
    MissionRow first = Badge("EXT", mydata.gamecount);
    first.level = 0;
    first.num2 = FIRST_GAMES;
    rows.push_back(std::move(first));
  }
  const struct {
    const char* type;
    double value;
    bool weekly;
  } badges[] = {{"XPT", mydata.xpt, true},
                {"TWD", mydata.twd, true},
                {"XPM", mydata.xpm, true},
                {"CW1", mydata.cw1, false},
                {"CW2", mydata.cw2, false}};
  for (const auto& badge : badges) {
    // A badge with no progress gets no row, so a new player sees only the missions and the first
    // games.
    if (badge.value == 0) continue;
    MissionRow row = Badge(badge.type, badge.value);
    if (badge.weekly) {
      row.countdown = true;
      row.rlresetremaining = syscode::ToInt<int32_t>(inputs.rlresetremaining);
      row.rlresettimeref = inputs.rlresettimeref;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace uibase
