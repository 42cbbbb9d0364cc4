// The commands of the village's windows that change the player's record: refilling energy for
// gold, buying boosters, collecting a workshop's finished run, upgrading a workshop and
// collecting the daily tax; and the player's own settings (sound volumes, the flags a player
// may switch). What the record cannot pay is refused with "not enough gold"; what
// it does not allow yet (a run still going, a locked booster, the last level) with "not now".
// Every answer that changed the record carries the game parameters and the new record.
#include <cctype>
#include <charconv>

#include "standin/Commands.h"
#include "standin/PlayerTags.h"
#include "standin/Store.h"
#include "standin/WholeNumber.h"

namespace standin {

namespace {

constexpr int OFFERS = 3;
/// The user flags a player switches in the settings: no rating quiz, no friendly invitations.
/// The others (a chat ban, notices seen) belong to the server.
constexpr uint32_t PLAYER_FLAGS = 2 | 4;
constexpr size_t AVATAR_DEFINITION_LENGTH = 27;

std::string Get(const Attributes& a, const char* name) {
  auto it = a.find(name);
  return it == a.end() ? std::string() : it->second;
}

/// Runs a change of the record of the session's player at the clock's time, and answers with
/// the new record when the change succeeded.
class RecordChange {
 public:
  RecordChange(Store& store, const rt::Clock& clock) : store_(store), clock_(clock) {}

  template <typename F>
  CommandAnswer operator()(const GameSession& session, F change) const {
    Player* player = store_.Edit(session.uid);
    if (!player) return {RESULT_NO_SESSION, ""};
    const int64_t now = clock_.EpochMs();
    player->record.Settle(now);
    const int result = change(player->record, now);
    if (result != RESULT_OK) return {result, ""};
    store_.Save();
    return {RESULT_OK, PlayerTags::Both(*player, now)};
  }

 private:
  Store& store_;
  const rt::Clock& clock_;
};

/// The unlocked booster named by `HELP`, or the refusal.
std::pair<int, int> UnlockedBooster(const PlayerRecord& r, const Attributes& a) {
  const auto booster = PlayerRecord::BoosterNumber(Get(a, "HELP"));
  if (!booster) return {0, RESULT_BAD_REQUEST};
  if (!r.Unlocked(*booster)) return {0, RESULT_NOT_NOW};
  return {*booster, RESULT_OK};
}

int BuyEnergy(PlayerRecord& r, int64_t now) {
  if (r.energy >= PlayerRecord::ENERGY_MAX) return RESULT_NOT_NOW;
  if (r.gold < PlayerRecord::ENERGY_REFILL_PRICE) return RESULT_NOT_ENOUGH_GOLD;
  r.gold -= PlayerRecord::ENERGY_REFILL_PRICE;
  r.energy = PlayerRecord::ENERGY_MAX;
  r.energy_since_ms = now;
  return RESULT_OK;
}

/// The offer is priced here; one whose price or amount differs from what the window showed is
/// refused rather than charged otherwise.
int BuyHelp(PlayerRecord& r, const Attributes& a) {
  const auto [booster, refusal] = UnlockedBooster(r, a);
  if (refusal != RESULT_OK) return refusal;
  const auto index = WholeNumber(Get(a, "INDEX"));
  if (!index || *index < 1 || *index > OFFERS) return RESULT_BAD_REQUEST;
  const auto [amount, price] = PlayerRecord::Offer(booster, int(*index));
  if (WholeNumber(Get(a, "PRICE")) != price || WholeNumber(Get(a, "AMOUNT")) != amount) return RESULT_BAD_REQUEST;
  if (r.gold < price) return RESULT_NOT_ENOUGH_GOLD;
  r.gold -= price;
  r.AddStock(booster, amount);
  return RESULT_OK;
}

int CollectHelp(PlayerRecord& r, const Attributes& a, int64_t now) {
  const auto [booster, refusal] = UnlockedBooster(r, a);
  if (refusal != RESULT_OK) return refusal;
  if (r.RunLeftSecs(booster, now) > 0) return RESULT_NOT_NOW;
  Workshop& w = r.workshops[size_t(booster - 1)];
  r.AddStock(booster, PlayerRecord::RunCount(w.level));
  w.run_start_ms = now;
  return RESULT_OK;
}

int UpgradeForge(PlayerRecord& r, const Attributes& a) {
  const auto [booster, refusal] = UnlockedBooster(r, a);
  if (refusal != RESULT_OK) return refusal;
  Workshop& w = r.workshops[size_t(booster - 1)];
  if (w.level >= PlayerRecord::MAX_WORKSHOP_LEVEL) return RESULT_NOT_NOW;
  const int64_t price = r.UpgradePrice(booster);
  if (r.gold < price) return RESULT_NOT_ENOUGH_GOLD;
  r.gold -= price;
  ++w.level;
  return RESULT_OK;
}

int CollectTax(PlayerRecord& r, int64_t now) {
  if (r.TaxLeftSecs(now) > 0) return RESULT_NOT_NOW;
  r.gold += r.TaxTotal();
  r.tax_due_ms = now + PlayerRecord::TAX_PERIOD_MS;
  return RESULT_OK;
}

/// An avatar definition string: the sex, seven parts and five colours in hexadecimal digits.
bool IsAvatarDefinition(const std::string& text) {
  if (text.size() != AVATAR_DEFINITION_LENGTH || (text[0] != '1' && text[0] != '2')) return false;
  for (size_t i = 1; i < text.size(); ++i) {
    const bool dot = i == 1 || i == 16;
    if (dot ? text[i] != '.' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

/// A country id: two small letters, or "--" for none given.
bool IsCountryId(const std::string& text) {
  if (text == "--") return true;
  return text.size() == 2 && std::islower(static_cast<unsigned char>(text[0])) &&
         std::islower(static_cast<unsigned char>(text[1]));
}

/// Takes the sound volumes, the player's own flags, the built-in avatar with the choice between
/// it and a social-network picture, and the country; other settings are not kept here.
int SetData(PlayerRecord& r, const Attributes& a) {
  const auto sndvol = a.count("SNDVOL") ? WholeNumber(Get(a, "SNDVOL")) : std::nullopt;
  const auto flags = a.count("FLAGS") ? WholeNumber(Get(a, "FLAGS")) : std::nullopt;
  const auto use = a.count("USECUSTOMAVATAR") ? WholeNumber(Get(a, "USECUSTOMAVATAR")) : std::nullopt;
  if ((a.count("SNDVOL") && (!sndvol || *sndvol < 0 || *sndvol > PlayerRecord::FULL_SOUND)) ||
      (a.count("FLAGS") && (!flags || *flags < 0)) || (a.count("USECUSTOMAVATAR") && !use) ||
      (a.count("CUSTOMAVATAR") && !IsAvatarDefinition(Get(a, "CUSTOMAVATAR"))) ||
      (a.count("COUNTRY") && !IsCountryId(Get(a, "COUNTRY"))))
    return RESULT_BAD_REQUEST;
  if (const int refused = SetProfileData(r.profile, a)) return refused;
  if (sndvol) r.sndvol = int(*sndvol);
  if (flags) r.flags = (r.flags & ~PLAYER_FLAGS) | (uint32_t(*flags) & PLAYER_FLAGS);
  if (a.count("CUSTOMAVATAR")) r.customavatar = Get(a, "CUSTOMAVATAR");
  if (use) r.usecustomavatar = *use != 0;
  return RESULT_OK;
}

}  // namespace

void AddVillageCommands(Commands& commands, Store& store, const rt::Clock& clock) {
  const RecordChange change(store, clock);
  commands.Add("BUYENERGY", [change](GameSession& s, const Attributes&) {
    return change(s, [](PlayerRecord& r, int64_t now) { return BuyEnergy(r, now); });
  });
  commands.Add("BUYHELP", [change](GameSession& s, const Attributes& a) {
    return change(s, [&a](PlayerRecord& r, int64_t) { return BuyHelp(r, a); });
  });
  commands.Add("COLLECTHELP", [change](GameSession& s, const Attributes& a) {
    return change(s, [&a](PlayerRecord& r, int64_t now) { return CollectHelp(r, a, now); });
  });
  commands.Add("UPGRADEFORGE", [change](GameSession& s, const Attributes& a) {
    return change(s, [&a](PlayerRecord& r, int64_t) { return UpgradeForge(r, a); });
  });
  commands.Add("COLLECTTAX", [change](GameSession& s, const Attributes&) {
    return change(s, [](PlayerRecord& r, int64_t now) { return CollectTax(r, now); });
  });
  commands.Add("SETDATA", [change](GameSession& s, const Attributes& a) {
    return change(s, [&a](PlayerRecord& r, int64_t) { return SetData(r, a); });
  });
}

}  // namespace standin
