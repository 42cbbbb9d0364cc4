// What the stand-in keeps of a player's game between sessions: experience, league, gold,
// energy, the twelve booster workshops with the booster stock, the daily tax, user flags and
// sound volumes; and the rules that move it: energy that refills on the wall clock, unlocks by
// level, workshop runs, upgrades and prices. Times are wall-clock milliseconds, so that the
// record lasts across restarts of the stand-in.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "standin/ProfileState.h"
#include "standin/Progress.h"

namespace standin {

/// One booster's fixed data: its name, the level that unlocks it, its price in a match and
/// the gold that an upgrade of its workshop costs per level reached.
struct BoosterKind {
  const char* name;
  int unlock_level;
  int64_t price;
  int64_t upgrade_price_per_level;
};

struct Workshop {
  int level = 1;  ///< 1 to `MAX_WORKSHOP_LEVEL`
  /// When the running production run began; 0 for a run that is already finished.
  int64_t run_start_ms = 0;
};

struct PlayerRecord {
  static constexpr int BOOSTERS = 12;
  static constexpr int MAX_WORKSHOP_LEVEL = 5;
  static constexpr int ENERGY_MAX = 75;
  static constexpr int64_t ENERGY_UNIT_MS = 4 * 60 * 1000;  ///< one unit every four minutes
  static constexpr int64_t ENERGY_REFILL_PRICE = 20000;
  static constexpr int64_t START_GOLD = 25000;
  static constexpr int64_t START_XP = 100;  ///< level 1
  static constexpr int64_t TAX_PERIOD_MS = 24 * 60 * 60 * 1000;
  static constexpr int64_t TAX_BASIC = 1000;
  static constexpr int64_t TAX_PER_CASTLE_LEVEL = 500;
  static constexpr int FULL_SOUND = 4095;
  /// The user-flag bit of a player who has been told, once, that the energy ran out.
  static constexpr uint32_t UF_SEENOUTOFENERGY = 32768;

  int64_t xp = START_XP;
  int league = 1;
  int64_t gold = START_GOLD;
  int energy = ENERGY_MAX;
  /// When counting towards the next energy unit began.
  int64_t energy_since_ms = 0;
  uint32_t flags = 0;
  int64_t gamecount = 0;
  int castle_level = 1;
  int sndvol = FULL_SOUND;
  /// When the next daily tax can be collected; 0 for at once.
  int64_t tax_due_ms = 0;
  std::array<int64_t, BOOSTERS> stock{};
  std::array<Workshop, BOOSTERS> workshops{};
  /// Tutorials, missions, badges, the advent calendar and waiting rewards.
  Progress progress;
  /// Country, soldier skins, newsletter and friends.
  ProfileState profile;

  /// The win series (first places in a row) and the series without a loss (no third place),
  /// each as it runs, as it stood before it last broke, and at its best; and the level of the
  /// series saver, which rises with every saved series.
  struct Series {
    int64_t wins = 0, noloss = 0;
    int64_t prev_wins = 0, prev_noloss = 0;
    int64_t best_wins = 0, best_noloss = 0;
    int saver_level = 0;
  } series;
  /// The places of the latest matches, newest first, at most `LAST_PLACES` of them.
  std::string last_places;
  /// The built-in avatar's definition string (empty before the player composed one) and
  /// whether it stands for the player instead of a social-network picture.
  std::string customavatar;
  bool usecustomavatar = true;
  /// The account's portrait on the simulated social network (`SocialPortraits`); 0 for an
  /// account outside it.
  int social = 0;
  /// The mini tournaments' cups won: for the first, second and third place of a final.
  std::array<int64_t, 3> mtcups{};
  static constexpr size_t LAST_PLACES = 10;
  static constexpr int MAX_SAVER_LEVEL = 4;

  /// Counts a finished match's place (1 to 3) into the series and the latest places. True
  /// when it broke a win series of at least two, which the player may then save.
  bool CountPlace(int place);

  /// The boosters in the order of their numbers 1 to 12.
  static const std::array<BoosterKind, BOOSTERS>& Boosters();
  /// The number (1 to 12) of the booster of that name.
  static std::optional<int> BoosterNumber(std::string_view name);

  int Level() const;
  /// Whether booster `booster` (1 to 12) is unlocked at the player's level.
  bool Unlocked(int booster) const;

  /// Counts the energy units refilled up to `now_ms`.
  void Settle(int64_t now_ms);
  /// Seconds until the next energy unit; 0 while the energy is full.
  int64_t EnergyNextSecs(int64_t now_ms) const;

  /// Boosters that a workshop at `level` makes per run, and the hours of a run.
  static int RunCount(int level);
  static int RunHours(int level);
  /// Seconds left of the running run of booster `booster`; 0 when it is finished.
  int64_t RunLeftSecs(int booster, int64_t now_ms) const;
  /// Offer `index` (1 to 3) of booster `booster`: how many boosters, for how much gold.
  static std::pair<int64_t, int64_t> Offer(int booster, int index);
  /// Adds boosters to the stock, up to its bound.
  void AddStock(int booster, int64_t amount);

  /// The gold that upgrading the workshop of booster `booster` costs; 0 at the last level.
  int64_t UpgradePrice(int booster) const;

  /// The daily tax before the badges' bonus, and with it.
  int64_t TaxBase() const { return TAX_BASIC + TAX_PER_CASTLE_LEVEL * castle_level; }
  int64_t TaxTotal() const { return TaxBase() + progress.StatueBonus(TaxBase()); }
  int64_t TaxLeftSecs(int64_t now_ms) const;

  nlohmann::json ToJson() const;
  /// Reads what `ToJson` wrote; a missing or damaged field keeps its default, and every value
  /// is held inside its range.
  static PlayerRecord FromJson(const nlohmann::json& json);
};

}  // namespace standin
