#include "standin/PlayerRecord.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "rules/Experience.h"
#include "standin/SocialPortraits.h"

namespace standin {

namespace {

constexpr int64_t MS_PER_SECOND = 1000;
constexpr int64_t MS_PER_HOUR = 60 * 60 * MS_PER_SECOND;
constexpr int64_t MAX_GOLD = int64_t(1) << 40;
constexpr int64_t MAX_STOCK = 1000000;
constexpr int64_t MAX_XP = int64_t(1) << 40;
constexpr int MAX_LEAGUE = 10;

/// Runs get shorter and larger as a workshop grows.
constexpr std::array<int, PlayerRecord::MAX_WORKSHOP_LEVEL> RUN_COUNTS = {1, 2, 3, 4, 6};
constexpr std::array<int, PlayerRecord::MAX_WORKSHOP_LEVEL> RUN_HOURS = {24, 20, 16, 12, 8};

constexpr std::array<BoosterKind, PlayerRecord::BOOSTERS> BOOSTER_KINDS = {{
    {"SELHALF", 2, 1000, 5000},
    {"SELANSW", 6, 1000, 5000},
    {"TIPAVER", 9, 900, 4500},
    {"TIPRANG", 3, 1000, 5000},
    {"AIRBORNE", 4, 800, 4000},
    {"SUBJECT", 7, 1000, 5000},
    {"FORTRESS", 8, 900, 4500},
    {"SERIES1", 11, 2000, 10000},
    {"SERIES2", 13, 5000, 25000},
    {"SERIES3", 15, 10000, 50000},
    {"SERIES4", 17, 20000, 100000},
    {"SERIES5", 19, 40000, 200000},
}};

/// Boosters 1 to 7 sell in packs of 1, 10 and 100; the series boosters in packs of 1, 2 and
/// 3. Each pack costs the booster's price times the factor.
constexpr int FIRST_SERIES_BOOSTER = 8;
struct Pack {
  int64_t amount;
  int64_t price_factor;
};
constexpr int OFFERS = 3;
constexpr Pack MATCH_PACKS[OFFERS] = {{1, 1}, {10, 9}, {100, 70}};
constexpr Pack SERIES_PACKS[OFFERS] = {{1, 1}, {2, 2}, {3, 3}};

template <typename T>
T Read(const nlohmann::json& json, const char* key, T fallback, T low, T high) {
  const auto it = json.find(key);
  if (it == json.end() || !it->is_number_integer()) return fallback;
  return std::clamp(it->get<T>(), low, high);
}

}  // namespace

const std::array<BoosterKind, PlayerRecord::BOOSTERS>& PlayerRecord::Boosters() { return BOOSTER_KINDS; }

std::optional<int> PlayerRecord::BoosterNumber(std::string_view name) {
  for (int n = 0; n < BOOSTERS; ++n)
    if (name == BOOSTER_KINDS[size_t(n)].name) return n + 1;
  return std::nullopt;
}

int PlayerRecord::Level() const { return rules::Experience::LevelOf(xp); }

bool PlayerRecord::Unlocked(int booster) const {
  return booster >= 1 && booster <= BOOSTERS && Level() >= BOOSTER_KINDS[size_t(booster - 1)].unlock_level;
}

void PlayerRecord::Settle(int64_t now_ms) {
  // While the energy is full (or no count has begun) the count towards the next unit starts
  // afresh; a clock set back waits until it has passed the start of the count again.
  if (energy >= ENERGY_MAX || energy_since_ms <= 0) {
    energy_since_ms = now_ms;
    return;
  }
  if (now_ms < energy_since_ms) return;
  const int64_t units = (now_ms - energy_since_ms) / ENERGY_UNIT_MS;
  if (units >= ENERGY_MAX - energy) {
    energy = ENERGY_MAX;
    energy_since_ms = now_ms;
    return;
  }
  energy += int(units);
  energy_since_ms += units * ENERGY_UNIT_MS;
}

int64_t PlayerRecord::EnergyNextSecs(int64_t now_ms) const {
  if (energy >= ENERGY_MAX) return 0;
  const int64_t left = ENERGY_UNIT_MS - std::clamp<int64_t>(now_ms - energy_since_ms, 0, ENERGY_UNIT_MS);
  return (left + MS_PER_SECOND - 1) / MS_PER_SECOND;
}

int PlayerRecord::RunCount(int level) { return RUN_COUNTS[size_t(std::clamp(level, 1, MAX_WORKSHOP_LEVEL) - 1)]; }

int PlayerRecord::RunHours(int level) { return RUN_HOURS[size_t(std::clamp(level, 1, MAX_WORKSHOP_LEVEL) - 1)]; }

int64_t PlayerRecord::RunLeftSecs(int booster, int64_t now_ms) const {
  const Workshop& w = workshops[size_t(booster - 1)];
  if (w.run_start_ms <= 0) return 0;
  const int64_t end = w.run_start_ms + RunHours(w.level) * MS_PER_HOUR;
  return std::max<int64_t>(0, (end - now_ms + MS_PER_SECOND - 1) / MS_PER_SECOND);
}

std::pair<int64_t, int64_t> PlayerRecord::Offer(int booster, int index) {
  const size_t offer = size_t(std::clamp(index, 1, OFFERS) - 1);
  const Pack& pack = booster >= FIRST_SERIES_BOOSTER ? SERIES_PACKS[offer] : MATCH_PACKS[offer];
  const int kind = std::clamp(booster, 1, int(BOOSTERS)) - 1;
  return {pack.amount, pack.price_factor * BOOSTER_KINDS[size_t(kind)].price};
}

void PlayerRecord::AddStock(int booster, int64_t amount) {
  int64_t& count = stock[size_t(booster - 1)];
  count = std::min(MAX_STOCK, count + amount);
}

int64_t PlayerRecord::UpgradePrice(int booster) const {
  const int level = workshops[size_t(booster - 1)].level;
  if (level >= MAX_WORKSHOP_LEVEL) return 0;
  return BOOSTER_KINDS[size_t(booster - 1)].upgrade_price_per_level * level;
}

int64_t PlayerRecord::TaxLeftSecs(int64_t now_ms) const {
  return std::max<int64_t>(0, (tax_due_ms - now_ms + MS_PER_SECOND - 1) / MS_PER_SECOND);
}

nlohmann::json PlayerRecord::ToJson() const {
  nlohmann::json workshop_list = nlohmann::json::array();
  for (const Workshop& w : workshops) workshop_list.push_back({{"level", w.level}, {"run_start_ms", w.run_start_ms}});
  return {{"xp", xp},
          {"league", league},
          {"gold", gold},
          {"energy", energy},
          {"energy_since_ms", energy_since_ms},
          {"flags", flags},
          {"gamecount", gamecount},
          {"castle_level", castle_level},
          {"sndvol", sndvol},
          {"tax_due_ms", tax_due_ms},
          {"stock", stock},
          {"workshops", workshop_list},
          {"series",
           {series.wins, series.noloss, series.prev_wins, series.prev_noloss, series.best_wins, series.best_noloss,
            series.saver_level}},
          {"last_places", last_places},
          {"customavatar", customavatar},
          {"usecustomavatar", usecustomavatar},
          {"social", social},
          {"mtcups", mtcups},
          {"progress", progress.ToJson()},
          {"profile", profile.ToJson()}};
}

bool PlayerRecord::CountPlace(int place) {
  place = std::clamp(place, 1, 3);
  last_places.insert(last_places.begin(), static_cast<char>('0' + place));
  if (last_places.size() > LAST_PLACES) last_places.resize(LAST_PLACES);
  bool broken = false;
  if (place == 1) {
    series.best_wins = std::max(series.best_wins, ++series.wins);
  } else if (series.wins > 0) {
    broken = series.wins >= 2;
    series.prev_wins = series.wins;
    series.wins = 0;
  }
  if (place < 3) {
    series.best_noloss = std::max(series.best_noloss, ++series.noloss);
  } else if (series.noloss > 0) {
    series.prev_noloss = series.noloss;
    series.noloss = 0;
  }
  return broken;
}

PlayerRecord PlayerRecord::FromJson(const nlohmann::json& json) {
  PlayerRecord r;
  if (!json.is_object()) return r;
  constexpr int64_t NEVER = std::numeric_limits<int64_t>::max() / 2;
  r.xp = Read<int64_t>(json, "xp", r.xp, 0, MAX_XP);
  r.league = Read(json, "league", r.league, 1, MAX_LEAGUE);
  r.gold = Read<int64_t>(json, "gold", r.gold, 0, MAX_GOLD);
  r.energy = Read(json, "energy", r.energy, 0, ENERGY_MAX);
  r.energy_since_ms = Read<int64_t>(json, "energy_since_ms", 0, 0, NEVER);
  r.flags = Read<uint32_t>(json, "flags", 0, 0, std::numeric_limits<uint32_t>::max());
  r.gamecount = Read<int64_t>(json, "gamecount", 0, 0, NEVER);
  r.castle_level = Read(json, "castle_level", r.castle_level, 1, 10);
  r.sndvol = Read(json, "sndvol", r.sndvol, 0, FULL_SOUND);
  r.tax_due_ms = Read<int64_t>(json, "tax_due_ms", 0, 0, NEVER);
  if (const auto s = json.find("stock"); s != json.end() && s->is_array())
    for (size_t i = 0; i < s->size() && i < r.stock.size(); ++i)
      if ((*s)[i].is_number_integer()) r.stock[i] = std::clamp((*s)[i].get<int64_t>(), int64_t(0), MAX_STOCK);
  if (const auto w = json.find("workshops"); w != json.end() && w->is_array())
    for (size_t i = 0; i < w->size() && i < r.workshops.size(); ++i) {
      r.workshops[i].level = Read((*w)[i], "level", 1, 1, MAX_WORKSHOP_LEVEL);
      r.workshops[i].run_start_ms = Read<int64_t>((*w)[i], "run_start_ms", 0, 0, NEVER);
    }
  if (const auto s = json.find("series"); s != json.end() && s->is_array() && s->size() == 7) {
    int64_t* counts[] = {&r.series.wins,        &r.series.noloss,    &r.series.prev_wins,
                         &r.series.prev_noloss, &r.series.best_wins, &r.series.best_noloss};
    for (size_t i = 0; i < 6; ++i)
      if ((*s)[i].is_number_integer()) *counts[i] = std::clamp((*s)[i].get<int64_t>(), int64_t(0), NEVER);
    if ((*s)[6].is_number_integer()) r.series.saver_level = std::clamp((*s)[6].get<int>(), 0, MAX_SAVER_LEVEL);
  }
  if (const auto p = json.find("last_places"); p != json.end() && p->is_string()) {
    for (char c : p->get<std::string>())
      if (c >= '1' && c <= '3' && r.last_places.size() < LAST_PLACES) r.last_places += c;
  }
  if (const auto p = json.find("progress"); p != json.end()) r.progress = Progress::FromJson(*p);
  if (const auto p = json.find("profile"); p != json.end()) r.profile = ProfileState::FromJson(*p);
  if (const auto a = json.find("customavatar"); a != json.end() && a->is_string() && a->get<std::string>().size() <= 64)
    r.customavatar = a->get<std::string>();
  if (const auto u = json.find("usecustomavatar"); u != json.end() && u->is_boolean())
    r.usecustomavatar = u->get<bool>();
  if (const auto s = json.find("social");
      s != json.end() && s->is_number_integer() && SocialPortraits::Valid(s->get<int>()))
    r.social = s->get<int>();
  if (const auto c = json.find("mtcups"); c != json.end() && c->is_array() && c->size() == r.mtcups.size())
    for (size_t i = 0; i < r.mtcups.size(); ++i)
      if ((*c)[i].is_number_integer()) r.mtcups[i] = std::clamp((*c)[i].get<int64_t>(), int64_t(0), NEVER);
  return r;
}

}  // namespace standin
