// What the stand-in keeps of a player's progress beyond the village's numbers: the tutorials
// seen and the one to show next, the tutorial missions, the badges and the six castle statues,
// the advent calendar, and the rewards waiting to be collected. It lives in the player's record
// and lasts across restarts; a damaged value falls back to its default.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace standin {

struct PlayerRecord;

/// A reward waiting to be collected with GETREWARD.
struct PendingReward {
  int64_t id = 0;
  std::string type;     ///< "VIDEOAD" or "GIFT"
  std::string message;  ///< the speech of a gift, "lang:" and a translation id
  int chest = 1;
  int64_t gold = 0;
  int64_t price = 0;  ///< gold that opening the chest costs
  std::array<int64_t, 12> boosters{};
  bool announced = false;  ///< its REWARD tag has been sent
};

struct Progress {
  static constexpr int BADGE_KINDS = 8;
  static constexpr int BADGE_LEVELS = 7;
  static constexpr int STATUES = 6;
  static constexpr int ADVENT_DAYS = 24;
  /// The boosters that a finished tutorial mission gives.
  static constexpr int MISSION_GIFT = 3;

  /// The badge names in the order of the game parameters' bonus lists.
  static const std::array<const char*, BADGE_KINDS>& BadgeNames();
  /// The bonus percent of a badge at each level, as the game parameters send it.
  static const char* BadgeBonusText();
  static int BadgeBonus(int kind, int level);

  std::set<std::string> seen;  ///< tutorial actions reported as seen
  int level_seen = 0;          ///< the level whose level-up was last shown; 0 before the first
  std::string mission;         ///< the booster of the running mission, empty for none
  std::string mission_status;  ///< START, RUNNING or END
  int64_t mission_games = 0;   ///< the games played when the mission began to run
  std::set<std::string> missions_done;

  std::array<std::array<int, BADGE_LEVELS>, BADGE_KINDS> badges{};
  std::array<int, BADGE_KINDS> newlevels{};
  /// The statues: the badge kind and level on each, kind -1 for an empty one.
  std::array<std::pair<int, int>, STATUES> statues{{{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}};

  int64_t advent_start_day = -1;  ///< the day number (days since the epoch) of day 1, -1 before
  std::array<bool, ADVENT_DAYS> advent_opened{};

  std::deque<PendingReward> rewards;
  int64_t next_reward_id = 1;
  int64_t last_video_ms = 0;

  /// The tutorial the client is to show now, empty for none.
  std::string NextAction(const PlayerRecord& record, int64_t now_ms) const;
  /// The bits of the workshop introductions seen.
  uint32_t WindowFlags() const;
  /// The running mission as the client reads it, empty for none.
  std::string MissionText() const;
  /// A tutorial action was seen: records it and moves the missions on.
  void Seen(const std::string& action, PlayerRecord& record);
  /// Starts the next mission and ends a running one whose game has been played.
  void AdvanceMissions(const PlayerRecord& record);

  /// Badges earned by the record that are not held yet become new levels.
  void EarnBadges(const PlayerRecord& record);
  /// The gold that the placed badges add to a tax of `base`.
  int64_t StatueBonus(int64_t base) const;
  int StatuePercent() const;

  nlohmann::json ToJson() const;
  static Progress FromJson(const nlohmann::json& json);
};

}  // namespace standin
