/*
 * Decides which tutorial comes next, runs the workshop missions one at a time, awards badge
 * levels, sums the statue bonus, and converts all of this state to and from JSON. Seen drives the
 * tutorials: it records an action, moves the current mission through START, RUNNING and END, then
 * lets AdvanceMissions pick another. EarnBadges notes new levels in newlevels without touching the
 * counts in badges. A badge kind is an index shared by the names, the bonus table, the counts and
 * the statues, so their order must stay the same.
 */
#include "standin/Progress.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "standin/PlayerRecord.h"

namespace standin {

namespace {

/// The order in which the server names the tutorials of the workshops, with their window flag.
constexpr std::array<std::pair<const char*, uint32_t>, 7> WORKSHOP_TUTORIALS = {{{"SELHALF", 1},
                                                                                 {"SELANSW", 2},
                                                                                 {"TIPAVER", 4},
                                                                                 {"TIPRANG", 8},
                                                                                 {"AIRBORNE", 16},
                                                                                 {"SUBJECT", 32},
                                                                                 {"FORTRESS", 64}}};
// Rows follow the order of BadgeNames and columns are level minus 1. BadgeBonusText spells out the
// same numbers for the client, so change both together.
constexpr std::array<std::array<int, Progress::BADGE_LEVELS>, Progress::BADGE_KINDS> BONUSES = {{
    {3, 4, 5, 6, 7, 8, 9},
    {2, 3, 4, 5, 6, 7, 8},
    {1, 2, 3, 4, 5, 6, 7},
    {1, 2, 3, 4, 5, 6, 7},
    {1, 2, 3, 4, 5, 6, 7},
    {1, 2, 3, 4, 5, 6, 7},
    {4, 5, 6, 7, 8, 9, 10},
    {1, 2, 3, 4, 5, 6, 7},
}};
/// Experience that earns each level of the veteran's badge.
constexpr std::array<int64_t, Progress::BADGE_LEVELS> XPT_LIMITS = {5000, 10000, 20000, 50000, 100000, 200000, 500000};
// XPT and EXT are positions in BadgeNames and must move with them if that list is reordered.
constexpr int XPT = 2;
constexpr int EXT = 7;
constexpr int BADGES_LEVEL = 2;
constexpr int MAX_COUNT = 99;

// A missing or non-integer value gives the fallback, while an integer out of range is clamped: a
// chest of 9 with limits 1 and 7 is read as 7.
template <typename T>
T ReadNumber(const nlohmann::json& json, const char* key, T fallback, T low, T high) {
  const auto it = json.find(key);
  if (it == json.end() || !it->is_number_integer()) return fallback;
  return std::clamp(it->get<T>(), low, high);
}

// Once 200 distinct strings are held, further ones are ignored; items that are not strings are
// skipped.
std::set<std::string> ReadSet(const nlohmann::json& json, const char* key) {
  std::set<std::string> out;
  if (const auto it = json.find(key); it != json.end() && it->is_array())
    for (const auto& item : *it)
      if (item.is_string() && out.size() < 200) out.insert(item.get<std::string>());
  return out;
}

}  // namespace

const std::array<const char*, Progress::BADGE_KINDS>& Progress::BadgeNames() {
  static const std::array<const char*, BADGE_KINDS> names = {"CW1", "CW2", "XPT", "XPM", "RLP", "TWD", "USQ", "EXT"};
  return names;
}

const char* Progress::BadgeBonusText() {
  return "3,4,5,6,7,8,9|2,3,4,5,6,7,8|1,2,3,4,5,6,7|1,2,3,4,5,6,7|1,2,3,4,5,6,7|1,2,3,4,5,6,7|4,5,6,7,8,9,10|1,2,3,4,"
         "5,6,7";
}

// Levels count from 1. Out-of-range input gives 0, which lets an empty statue of kind -1 pass
// through StatuePercent without a special case.
int Progress::BadgeBonus(int kind, int level) {
  if (kind < 0 || kind >= BADGE_KINDS || level < 1 || level > BADGE_LEVELS) return 0;
  return BONUSES[size_t(kind)][size_t(level - 1)];
}

// The first condition that holds wins, so the order of the tests is the priority of the tutorials.
std::string Progress::NextAction(const PlayerRecord& record, int64_t now_ms) const {
  if (!seen.count("WIN:CASTLE")) return "WIN:CASTLE";
  // Seen sets level_seen to the current level, so a jump from level 3 to 5 is shown once. While
  // level_seen is 0 there is no earlier level to compare with.
  if (level_seen > 0 && record.Level() > level_seen) return "LVL:LEVELUP";
  if (!seen.count("UL:TAXCOLLECT") && record.TaxLeftSecs(now_ms) <= 0) return "UL:TAXCOLLECT";
  if (!seen.count("UL:BADGES") && record.Level() >= BADGES_LEVEL) return "UL:BADGES";
  return {};
}

// The bits add up: with UL:SELHALF and UL:TIPAVER seen, the result is 1 + 4 = 5.
uint32_t Progress::WindowFlags() const {
  uint32_t flags = 0;
  for (const auto& [name, bit] : WORKSHOP_TUTORIALS)
    if (seen.count(std::string("UL:") + name)) flags |= bit;
  return flags;
}

// For the mission SELHALF in state START this gives "TUTORIALMISSION:SELHALF,START;SELHALF=3".
std::string Progress::MissionText() const {
  if (mission.empty()) return {};
  return "TUTORIALMISSION:" + mission + "," + mission_status + ";" + mission + "=" + std::to_string(MISSION_GIFT);
}

// A mission in START or END waits here for the player's report to Seen. With none current, the
// first workshop in table order that was seen and whose mission is not done begins.
void Progress::AdvanceMissions(const PlayerRecord& record) {
  if (!mission.empty()) {
    // The count must exceed the one noted at the start: with mission_games at 12, the mission ends
    // once gamecount reaches 13.
    if (mission_status == "RUNNING" && record.gamecount > mission_games) mission_status = "END";
    return;
  }
  for (const auto& [name, bit] : WORKSHOP_TUTORIALS) {
    if (seen.count(std::string("UL:") + name) && !missions_done.count(name)) {
      mission = name;
      mission_status = "START";
      return;
    }
  }
}

void Progress::Seen(const std::string& action, PlayerRecord& record) {
  // At 200 entries new actions are no longer recorded, but the level and mission steps below still
  // run.
  if (seen.size() < 200) seen.insert(action);
  if (action == "WIN:CASTLE" || action == "LVL:LEVELUP") level_seen = record.Level();
  const std::string mark = "TUTORIALMISSION:";
  // The same action text is reported twice in a mission's life, first to start it and later to
  // collect the gift; the status tells which. With no mission the bare prefix matches, but the
  // empty status makes it do nothing.
  if (action == mark + mission) {
    if (mission_status == "START") {
      mission_status = "RUNNING";
      mission_games = record.gamecount;
    } else if (mission_status == "END") {
      if (const auto booster = PlayerRecord::BoosterNumber(mission)) record.AddStock(*booster, MISSION_GIFT);
      // The mission is recorded as done before it is cleared, so the AdvanceMissions call below
      // cannot choose it again.
      missions_done.insert(mission);
      mission.clear();
      mission_status.clear();
    }
  }
  AdvanceMissions(record);
}

// One pending level is kept for each kind, and it can only rise here. A level already held, with a
// count above 0 in badges, is not awarded again.
void Progress::EarnBadges(const PlayerRecord& record) {
  auto earn = [this](int kind, int level) {
    if (level < 1 || level > BADGE_LEVELS) return;
    const bool held = badges[size_t(kind)][size_t(level - 1)] > 0;
    if (!held && newlevels[size_t(kind)] < level) newlevels[size_t(kind)] = level;
  };
  // Every inhabitant of the stand-in's kingdom is one of its pioneers.
  earn(EXT, 1);
  // The limits ascend, so the last one reached is the highest: 60000 xp gives level 4. Lower
  // levels are not awarded along with it, and 0 is ignored by earn.
  int xpt = 0;
  for (int level = 1; level <= BADGE_LEVELS; ++level)
    if (record.xp >= XPT_LIMITS[size_t(level - 1)]) xpt = level;
  earn(XPT, xpt);
}

int Progress::StatuePercent() const {
  int percent = 0;
  for (const auto& [kind, level] : statues) percent += BadgeBonus(kind, level);
  return percent;
}

// Fractions round up: CW1 at level 1 and USQ at level 7 give 3 + 10 = 13 percent, and a base of
// 250 yields 32.5, so 33 gold.
int64_t Progress::StatueBonus(int64_t base) const {
  return int64_t(std::ceil(double(StatuePercent()) / 100 * double(base)));
}

// The keys must match those in FromJson. An empty statue is written as [-1, 0], which FromJson
// rejects, leaving that slot at its empty default.
nlohmann::json Progress::ToJson() const {
  nlohmann::json statue_list = nlohmann::json::array();
  for (const auto& [kind, level] : statues) statue_list.push_back({kind, level});
  nlohmann::json reward_list = nlohmann::json::array();
  for (const PendingReward& r : rewards)
    reward_list.push_back({{"id", r.id},
                           {"type", r.type},
                           {"message", r.message},
                           {"chest", r.chest},
                           {"gold", r.gold},
                           {"price", r.price},
                           {"boosters", r.boosters},
                           {"announced", r.announced}});
  return {{"seen", seen},
          {"level_seen", level_seen},
          {"mission", mission},
          {"mission_status", mission_status},
          {"mission_games", mission_games},
          {"missions_done", missions_done},
          {"badges", badges},
          {"newlevels", newlevels},
          {"statues", statue_list},
          {"advent_start_day", advent_start_day},
          {"advent_opened", advent_opened},
          {"rewards", reward_list},
          {"next_reward_id", next_reward_id},
          {"last_video_ms", last_video_ms}};
}

Progress Progress::FromJson(const nlohmann::json& json) {
  Progress p;
  if (!json.is_object()) return p;
  // This cap lies far below the int64_t maximum, so counters and sums built on loaded values have
  // room to grow.
  constexpr int64_t BIG = int64_t(1) << 50;
  p.seen = ReadSet(json, "seen");
  p.level_seen = ReadNumber(json, "level_seen", 0, 0, 10000);
  p.missions_done = ReadSet(json, "missions_done");
  if (json.contains("mission") && json["mission"].is_string() &&
      PlayerRecord::BoosterNumber(json["mission"].get<std::string>()))
    p.mission = json["mission"].get<std::string>();
  const std::string status = json.value("mission_status", std::string());
  p.mission_status = p.mission.empty() || (status != "START" && status != "RUNNING" && status != "END") ? "" : status;
  // Mission and status are kept or dropped together. A mission without a status would match no
  // step in Seen and make AdvanceMissions return early each time, blocking the later missions.
  if (p.mission_status.empty()) p.mission.clear();
  p.mission_games = ReadNumber<int64_t>(json, "mission_games", 0, 0, BIG);
  if (const auto b = json.find("badges"); b != json.end() && b->is_array())
    for (size_t k = 0; k < b->size() && k < p.badges.size(); ++k)
      for (size_t l = 0; (*b)[k].is_array() && l < (*b)[k].size() && l < size_t(BADGE_LEVELS); ++l)
        if ((*b)[k][l].is_number_integer()) p.badges[k][l] = std::clamp((*b)[k][l].get<int>(), 0, MAX_COUNT);
  if (const auto n = json.find("newlevels"); n != json.end() && n->is_array())
    for (size_t k = 0; k < n->size() && k < p.newlevels.size(); ++k)
      if ((*n)[k].is_number_integer()) p.newlevels[k] = std::clamp((*n)[k].get<int>(), 0, int(BADGE_LEVELS));
  // The index is the statue's place, so a rejected entry leaves its own slot empty and does not
  // shift the others.
  if (const auto s = json.find("statues"); s != json.end() && s->is_array())
    for (size_t i = 0; i < s->size() && i < p.statues.size(); ++i) {
      const auto& e = (*s)[i];
      if (!e.is_array() || e.size() != 2 || !e[0].is_number_integer() || !e[1].is_number_integer()) continue;
      const int kind = e[0].get<int>(), level = e[1].get<int>();
      if (kind >= 0 && kind < BADGE_KINDS && level >= 1 && level <= BADGE_LEVELS) p.statues[i] = {kind, level};
    }
  // Here -1 means the calendar has not been started, so it is both the fallback and the lower
  // limit.
  p.advent_start_day = ReadNumber<int64_t>(json, "advent_start_day", -1, -1, BIG);
  if (const auto a = json.find("advent_opened"); a != json.end() && a->is_array())
    for (size_t d = 0; d < a->size() && d < p.advent_opened.size(); ++d)
      p.advent_opened[d] = (*a)[d].is_boolean() && (*a)[d].get<bool>();
  if (const auto r = json.find("rewards"); r != json.end() && r->is_array())
    for (const auto& e : *r) {
      if (!e.is_object() || p.rewards.size() >= 50) continue;
      PendingReward reward;
      reward.id = ReadNumber<int64_t>(e, "id", 0, 0, BIG);
      reward.type = e.value("type", std::string("GIFT"));
      reward.message = e.value("message", std::string());
      reward.chest = ReadNumber(e, "chest", 1, 1, 7);
      reward.gold = ReadNumber<int64_t>(e, "gold", 0, 0, BIG);
      reward.price = ReadNumber<int64_t>(e, "price", 0, 0, BIG);
      reward.announced = e.value("announced", false);
      if (const auto bs = e.find("boosters"); bs != e.end() && bs->is_array())
        for (size_t i = 0; i < bs->size() && i < reward.boosters.size(); ++i)
          if ((*bs)[i].is_number_integer())
            reward.boosters[i] = std::clamp((*bs)[i].get<int64_t>(), int64_t(0), int64_t(MAX_COUNT));
      // Ids start at 1, so a reward whose id was missing, read as 0, is dropped.
      if (reward.id > 0) p.rewards.push_back(reward);
    }
  // The lower limit of 1 keeps the next reward's id above 0, as the check on loaded rewards
  // requires.
  p.next_reward_id = ReadNumber<int64_t>(json, "next_reward_id", 1, 1, BIG);
  p.last_video_ms = ReadNumber<int64_t>(json, "last_video_ms", 0, 0, BIG);
  return p;
}

}  // namespace standin
