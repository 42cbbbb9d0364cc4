#include "standin/PlayerTags.h"

#include "rules/Experience.h"
#include "runtime/codec/XmlAttributes.h"
#include "standin/SocialPortraits.h"

namespace standin {

namespace {

constexpr const char* CRLF = "\r\n";
/// Unlock list entries below the boosters': the clan building, competition chat, the lobby
/// and the library, with the level that opens each. The others are unused.
struct Unlock {
  int item;
  int level;
};
constexpr Unlock BUILDING_UNLOCKS[] = {{0, 10}, {3, 5}, {4, 3}, {8, 5}};
constexpr int FIRST_BOOSTER_UNLOCK = 9;
constexpr int UNLOCK_ITEMS = FIRST_BOOSTER_UNLOCK + PlayerRecord::BOOSTERS;
constexpr int OFFERS = 3;
/// Bonus percentages of the eight badges at their levels 1 to 7.

std::string Attr(const char* name, const std::string& value) { return " " + rt::XmlAttributes{{name, value}}.Text(); }

std::string Attr(const char* name, int64_t value) { return " " + rt::XmlAttributes{{name, value}}.Text(); }

template <typename F>
std::string JoinBoosters(const char* separator, F item) {
  std::string text;
  for (int b = 1; b <= PlayerRecord::BOOSTERS; ++b) text += (b > 1 ? separator : "") + item(b);
  return text;
}

std::string Market(int booster) {
  std::string text;
  for (int i = 1; i <= OFFERS; ++i) {
    const auto [amount, price] = PlayerRecord::Offer(booster, i);
    text += (i > 1 ? "," : "") + std::to_string(amount) + "," + std::to_string(price);
  }
  return text;
}

/// The next upgrade of a workshop: the level it reaches minus one (0 at the last level, which
/// the client reads as "no further level"), its run, and its price.
std::string NextUpgrade(const PlayerRecord& record, int booster) {
  const int level = record.workshops[size_t(booster - 1)].level;
  if (level >= PlayerRecord::MAX_WORKSHOP_LEVEL) return "0,0,0,0";
  return std::to_string(level) + "," + std::to_string(PlayerRecord::RunCount(level + 1)) + "," +
         std::to_string(PlayerRecord::RunHours(level + 1)) + "," + std::to_string(record.UpgradePrice(booster));
}

std::string WorkshopState(const PlayerRecord& record, int booster, int64_t now_ms) {
  const int level = record.workshops[size_t(booster - 1)].level;
  return std::to_string(level - 1) + "," + std::to_string(PlayerRecord::RunCount(level)) + "," +
         std::to_string(PlayerRecord::RunHours(level)) + "," + std::to_string(record.RunLeftSecs(booster, now_ms));
}

/// The cups of the first, second and third place: "1,0,2".
std::string CupsText(const std::array<int64_t, 3>& cups) {
  return std::to_string(cups[0]) + "," + std::to_string(cups[1]) + "," + std::to_string(cups[2]);
}

std::string SeriesText(const PlayerRecord::Series& s) {
  std::string text;
  for (int64_t v : {s.wins, s.noloss, s.prev_wins, s.prev_noloss, s.best_wins, s.best_noloss})
    text += std::to_string(v) + ",";
  return text + std::to_string(s.saver_level);
}

}  // namespace

std::string PlayerTags::UnlockList(const PlayerRecord& record) {
  std::string items[UNLOCK_ITEMS];
  for (auto& item : items) item = "0";
  const int level = record.Level();
  for (const Unlock& u : BUILDING_UNLOCKS) items[u.item] = level >= u.level ? "1" : "0";
  for (int b = 1; b <= PlayerRecord::BOOSTERS; ++b)
    items[FIRST_BOOSTER_UNLOCK + b - 1] = record.Unlocked(b) ? "1" : "0";
  std::string text;
  for (int i = 0; i < UNLOCK_ITEMS; ++i) text += (i ? "," : "") + items[i];
  return text;
}

std::string PlayerTags::GameParams(const PlayerRecord& record) {
  return "<GAMEPARAMS" + Attr("NRG", std::to_string(ROOM_ENERGY) + "," + std::to_string(FRIENDLY_ROOM_ENERGY)) +
         Attr("MP", JoinBoosters("|", Market)) +
         Attr("HP",
              JoinBoosters(",", [](int b) { return std::to_string(PlayerRecord::Boosters()[size_t(b - 1)].price); })) +
         Attr("HFUG", JoinBoosters("|", [&record](int b) { return NextUpgrade(record, b); })) +
         Attr("BADGEBONUSES", Progress::BadgeBonusText()) + " />" + CRLF;
}

/// The sex of the player's avatar (its definition's first digit), 0 before one was composed.
static int AvatarSex(const PlayerRecord& r) {
  if (r.customavatar.empty() || (r.customavatar[0] != '1' && r.customavatar[0] != '2')) return 0;
  return r.customavatar[0] - '0';
}

std::string PlayerTags::MyData(const Player& player, int64_t now_ms) {
  const PlayerRecord& r = player.record;
  const int level = r.Level();
  const std::string xp = std::to_string(r.xp) + ", " + std::to_string(level) + ", " +
                         std::to_string(rules::Experience::LevelStart(level)) + ", " +
                         std::to_string(rules::Experience::LevelStart(level + 1));
  const std::string energy = std::to_string(r.energy) + "," + std::to_string(PlayerRecord::ENERGY_MAX) + "," +
                             std::to_string(r.EnergyNextSecs(now_ms)) + "," +
                             std::to_string(PlayerRecord::ENERGY_UNIT_MS / 1000) + ",1,0";
  const std::string tax = std::to_string(r.TaxTotal()) + "," + std::to_string(r.TaxLeftSecs(now_ms)) + "," +
                          std::to_string(PlayerRecord::TAX_BASIC) + ",0," +
                          std::to_string(r.TaxBase() - PlayerRecord::TAX_BASIC) + "," +
                          std::to_string(r.TaxTotal() - r.TaxBase()) + "," + std::to_string(r.progress.StatuePercent());
  return "<MYDATA" + Attr("ID", player.id) + Attr("NAME", player.name) + Attr("COUNTRY", r.profile.country) +
         Attr("SEX", AvatarSex(r)) + Attr("GAMECOUNT", r.gamecount) + Attr("FLAGS", int64_t(r.flags)) +
         Attr("CASTLELEVEL", std::to_string(r.castle_level) + "," + std::to_string(r.castle_level + 1)) +
         Attr("XPPACK", xp) + Attr("ACTLEAGUE", r.league) + Attr("ULS", UnlockList(r)) + Attr("GOLD", r.gold) +
         Attr("ENERGYPACK", energy) + Attr("MTCUPS", CupsText(r.mtcups)) + Attr("SOLDIER", r.profile.soldier) +
         Attr("SOLDIERS", r.profile.OwnedText()) + Attr("TAXDATA", tax) +
         Attr("FH", JoinBoosters(",", [&r](int b) { return std::to_string(r.stock[size_t(b - 1)]); })) +
         Attr("HFS", JoinBoosters("|", [&](int b) { return WorkshopState(r, b, now_ms); })) + Attr("SNDVOL", r.sndvol) +
         Attr("CUSTOMAVATAR", r.customavatar) + Attr("USECUSTOMAVATAR", r.usecustomavatar ? 1 : 0) +
         Attr("EXTAVATAR", SocialPortraits::Address(r.social)) + Attr("CWINS", SeriesText(r.series)) +
         Attr("LASTPLACES", r.last_places.empty() ? "0" : r.last_places) +
         Attr("ACTION", r.progress.NextAction(r, now_ms)) + Attr("TUTORIALMISSION", r.progress.MissionText()) +
         Attr("WINDOWFLAGS", int64_t(r.progress.WindowFlags())) + " />" + CRLF;
}

std::string PlayerTags::Both(const Player& player, int64_t now_ms) {
  return GameParams(player.record) + MyData(player, now_ms);
}

}  // namespace standin
