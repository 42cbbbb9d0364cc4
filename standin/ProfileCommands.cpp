// The game commands of the profile: the soldier skin catalogue ("GETSTOREITEMS ", whose name
// ends with a blank), the purchase of a skin (`BUYITEM`), and the profile's part of `SETDATA`
// (the skin in use and the country).
#include <array>
#include <charconv>
#include <string>

#include "runtime/codec/XmlAttributes.h"
#include "standin/Commands.h"
#include "standin/CountryTable.h"
#include "standin/PlayerTags.h"
#include "standin/Store.h"
#include "standin/WebQueries.h"

namespace standin {

namespace {

/// One skin of the catalogue; its countdown, when it has one, runs to the weekly close.
struct SkinOffer {
  int64_t cost;
  int type;  ///< 0 for sale, 1 locked, 2 hidden
  bool timed;
};

constexpr int FOR_SALE = 0;
constexpr int HIDDEN = 2;

constexpr std::array<SkinOffer, ProfileState::SKINS> OFFERS = {{
    {0, FOR_SALE, false},      // the footman everybody has
    {5000, FOR_SALE, false},   // knight
    {8000, FOR_SALE, true},    // archer, for this week only
    {12000, FOR_SALE, false},  // viking
    {15000, 1, true},          // musketeer, comes next week
    {20000, FOR_SALE, false},  // pirate
    {30000, 1, false},         // wizard, not yet
    {25000, FOR_SALE, false},  // legionary
    {40000, FOR_SALE, true},   // samurai, for this week only
    {10000, HIDDEN, false},    // drummer, kept for events
    {18000, FOR_SALE, false},  // halberdier
}};

std::optional<int> Skin(const Attributes& a, const char* name) {
  auto it = a.find(name);
  if (it == a.end()) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), value);
  if (ec != std::errc() || end != it->second.data() + it->second.size()) return std::nullopt;
  return value;
}

std::string Catalogue(int64_t now_ms) {
  std::string text;
  const int64_t left = SecondsToWeeklyClose(now_ms);
  for (size_t n = 0; n < OFFERS.size(); ++n) {
    const SkinOffer& offer = OFFERS[n];
    if (!text.empty()) text += ";";
    text += std::to_string(n + 1) + "," + std::to_string(offer.cost) + "," + std::to_string(offer.type) + "," +
            std::to_string(offer.timed ? left : 0);
  }
  return text;
}

int BuySkin(PlayerRecord& r, const Attributes& a) {
  auto type = a.find("ITEMTYPE");
  const auto skin = Skin(a, "ITEMINDEX");
  if (type == a.end() || type->second != "SOLDIER" || !skin || *skin < 1 || *skin > ProfileState::SKINS)
    return RESULT_BAD_REQUEST;
  const SkinOffer& offer = OFFERS[size_t(*skin - 1)];
  if (offer.type != FOR_SALE || r.profile.Owns(*skin)) return RESULT_NOT_NOW;
  if (r.gold < offer.cost) return RESULT_NOT_ENOUGH_GOLD;
  r.gold -= offer.cost;
  r.profile.owned |= uint64_t(1) << (*skin - 1);
  return RESULT_OK;
}

}  // namespace

int SetProfileData(ProfileState& profile, const Attributes& a) {
  const bool soldier = a.count("SOLDIER") > 0;
  const auto skin = Skin(a, "SOLDIER");
  if (soldier && (!skin || !profile.Owns(*skin))) return RESULT_BAD_REQUEST;
  auto country = a.find("COUNTRY");
  if (country != a.end() && !IsCountry(country->second)) return RESULT_BAD_REQUEST;
  if (soldier) profile.soldier = *skin;
  if (country != a.end()) profile.country = country->second;
  return RESULT_OK;
}

void AddProfileCommands(Commands& commands, Store& store, const rt::Clock& clock) {
  // The client writes the name with a blank after it, which the element's name does not keep.
  commands.Add("GETSTOREITEMS", [&clock](GameSession&, const Attributes&) {
    const rt::XmlAttributes value{{"VALUE", Catalogue(clock.EpochMs())}};
    return CommandAnswer{RESULT_OK, "<STORE><SOLDIERS><P " + value.Text() + " /></SOLDIERS></STORE>\r\n"};
  });
  commands.Add("BUYITEM", [&store, &clock](GameSession& s, const Attributes& a) {
    Player* player = store.Edit(s.uid);
    if (!player) return CommandAnswer{RESULT_NO_SESSION, ""};
    const int64_t now = clock.EpochMs();
    player->record.Settle(now);
    if (const int result = BuySkin(player->record, a)) return CommandAnswer{result, ""};
    store.Save();
    return CommandAnswer{RESULT_OK, PlayerTags::Both(*player, now)};
  });
}

}  // namespace standin
