// Rebuilding the player record from a player-data tag.
#include <algorithm>
#include <cmath>

#include "runtime/codec/Hex.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/sound/Sounds.h"
#include "syscode/state/Sys.h"
#include "syscode/state/SysHost.h"
#include "syscode/state/TagReading.h"

namespace syscode {

using namespace tagreading;

namespace {

constexpr int BITS_PER_HEX_DIGIT = 4;

uint32_t Flags(const rt::Value& tag, std::string_view name) { return Whole<uint32_t>(Number(tag, name)); }

void ReadIdentity(const rt::Value& tag, MyData& d) {
  d.id = Id(tag, "ID");
  d.name = Text(tag, "NAME");
  d.country = Text(tag, "COUNTRY");
  d.sex = Whole<int>(Number(tag, "SEX"));
  d.birthday = Text(tag, "BIRTHDAY");
  d.gamecount = Number(tag, "GAMECOUNT");
  d.gamecountsr = Number(tag, "GAMECOUNTSR");
  d.flags = Flags(tag, "FLAGS");
  d.windowflags = Flags(tag, "WINDOWFLAGS");
  const auto castle = List(tag, "CASTLELEVEL");
  d.castlelevel = ItemNumber(castle, 0);
  d.castlenextlevel = ItemNumber(castle, 1);
  const auto xp = List(tag, "XPPACK");
  d.xppoints = ItemNumber(xp, 0);
  d.xplevel = ItemNumber(xp, 1);
  d.xpactmin = ItemNumber(xp, 2);
  d.xptonextlevel = ItemNumber(xp, 3);
  d.league = Number(tag, "ACTLEAGUE");
  const auto vep = List(tag, "VEP");
  d.vep = ItemNumber(vep, 0);
  d.mcq = ItemNumber(vep, 1);
  d.guess = ItemNumber(vep, 2);
  d.firstlogin = Number(tag, "FIRSTLOGIN");
  d.lastgame = Number(tag, "LASTGAME");
}

void ReadCounters(const rt::Value& tag, MyData& d) {
  const auto places = List(tag, "PLACES");
  d.places = {"", Item(places, 0), Item(places, 1), Item(places, 2)};
  const auto victory = List(tag, "VICTORY");
  d.gloriousvictory = ItemNumber(victory, 0);
  d.fullmapvictory = ItemNumber(victory, 1);
  d.usqaccepted = Number(tag, "USQACCEPTED");
  d.uls = List(tag, "ULS");
  d.action = Text(tag, "ACTION");
  d.tutorialmission = Text(tag, "TUTORIALMISSION");
  d.gold = Number(tag, "GOLD");
  const auto energy = List(tag, "ENERGYPACK");
  d.energy = ItemNumber(energy, 0);
  d.energymax = ItemNumber(energy, 1);
  d.energynextupdate = ItemNumber(energy, 2);
  d.energyrefillsecs = ItemNumber(energy, 3);
  d.energyrefillunits = ItemNumber(energy, 4);
  d.energyfreetimeremain = ItemNumber(energy, 5);
  d.mtcups = List(tag, "MTCUPS");
  d.soldier = Number(tag, "SOLDIER");
  d.customavatar = Text(tag, "CUSTOMAVATAR");
  d.usecustomavatar = !d.customavatar.empty() && Number(tag, "USECUSTOMAVATAR") != 0;
  d.extavatar = Text(tag, "EXTAVATAR");
}

void ReadTaxAndStock(const rt::Value& tag, MyData& d, int64_t now) {
  d.mycategory = Number(tag, "MYCATEGORY");
  const auto tax = List(tag, "TAXDATA");
  d.taxtotal = ItemNumber(tax, 0);
  d.taxremaining = ItemNumber(tax, 1);
  d.taxbasic = ItemNumber(tax, 2);
  d.taxfamilies = ItemNumber(tax, 3);
  d.taxcastle = ItemNumber(tax, 4);
  d.badgebonus = ItemNumber(tax, 5);
  d.badgepercent = ItemNumber(tax, 6);
  d.chatban = (d.flags & MyData::UF_CHATBANNED) != 0;
  d.time = now;
  const auto lives = List(tag, "LIVES");
  d.maxlives = ItemNumber(lives, 0);
  d.bonuslives = ItemNumber(lives, 1);
  d.freehelps = List(tag, "FH");
  d.freehelps.insert(d.freehelps.begin(), "0");
}

HelpForge ReadForge(size_t n, const std::string& item, const GameParams& params) {
  const auto made = Sys::Split(item, ',');
  const auto next = Sys::Split(Item(params.forgeupgrades, n), ',');
  const auto& names = Sys::HelpFieldNames();
  HelpForge forge;
  forge.id = Whole<int>(static_cast<double>(n) + 1);
  forge.name = Item(names, n);
  forge.level = ItemNumber(made, 0) + 1;
  forge.prodcount = ItemNumber(made, 1);
  forge.prodtime = ItemNumber(made, 2);
  forge.remainingtime = ItemNumber(made, 3);
  const double nextlevel = ItemNumber(next, 0) + 1;
  forge.nextlevel = nextlevel < 2 ? 0 : nextlevel;
  forge.nextlevelpc = ItemNumber(next, 1);
  forge.nextlevelpt = ItemNumber(next, 2);
  forge.upgradeprice = ItemNumber(next, 3);
  return forge;
}

void ReadForges(const rt::Value& tag, MyData& d, const GameParams& params) {
  const auto items = List(tag, "HFS", '|');
  d.helpforges.assign(1, HelpForge{});
  d.helpforges.reserve(items.size() + 1);
  for (size_t n = 0; n < items.size(); ++n) d.helpforges.push_back(ReadForge(n, items[n], params));
}

std::vector<int> LastPlaces(std::string_view text) {
  std::vector<int> places;
  for (char c : text) {
    const int digit = rt::Hex::DigitValue(c);
    if (digit <= 0) break;
    places.push_back(digit);
  }
  return places;
}

void ReadSeries(const rt::Value& tag, MyData& d) {
  d.lastgametimes = List(tag, "LT");
  if (ItemNumber(d.lastgametimes, 0) == 0) d.lastgametimes.clear();
  d.fh_life_expire = Number(tag, "FH_LIFE_EXPIRE");
  const auto missions = List(tag, "MISSIONS");
  d.activemissions = ItemNumber(missions, 0);
  d.shownmissions = ItemNumber(missions, 1);
  d.completedmissions = ItemNumber(missions, 2);
  const auto wins = List(tag, "CWINS");
  double* const series[] = {&d.curcwins, &d.curcwins2, &d.prevcwins, &d.prevcwins2,
                            &d.maxcwins, &d.maxcwins2, &d.shlevel};
  for (size_t i = 0; i < std::size(series); ++i) *series[i] = ItemNumber(wins, i);
  d.soldiers = Sys::ExplodeSoldiers(Util::StringVal(tag["SOLDIERS"], "0"));
  const auto weekly = List(tag, "WEEKLY");
  d.xpt = ItemNumber(weekly, 0);
  d.twd = ItemNumber(weekly, 2);
  d.xpm = ItemNumber(weekly, 3);
  d.cw1 = d.curcwins;
  d.cw2 = d.curcwins2;
  d.lastplaces = LastPlaces(Text(tag, "LASTPLACES"));
}

void ReadShieldMission(const rt::Value& tag, MyData& d, uint32_t previous_rt) {
  const auto smsr = List(tag, "SMSR");
  if (Item(smsr, 0).empty()) {
    d.shieldmission = MyData::NO_SHIELD_MISSION;
    d.shieldmission_rt = previous_rt;
    return;
  }
  d.shieldmission = Util::HexToInt(Item(smsr, 0));
  d.shieldmission_rt = Util::HexToInt(Item(smsr, 1));
}

void ReadSound(const rt::Value& tag, MyData& d) {
  const double value = Number(tag, "SNDVOL", MyData::FULL_SOUND);
  d.sndvol = value < 0 ? MyData::FULL_SOUND : Whole<int>(value);
}

}  // namespace

std::vector<int> Sys::ExplodeSoldiers(std::string_view text) {
  std::vector<int> owned(text.size() * BITS_PER_HEX_DIGIT + 1, 0);
  for (size_t i = 0; i < text.size(); ++i) {
    const int digit = std::max(rt::Hex::DigitValue(text[text.size() - 1 - i]), 0);
    for (int bit = 0; bit < BITS_PER_HEX_DIGIT; ++bit) {
      owned[i * BITS_PER_HEX_DIGIT + static_cast<size_t>(bit) + 1] = (digit >> bit) & 1;
    }
  }
  return owned;
}

void Sys::tagproc_MYDATA(const rt::Value& tag) {
  SysHost& host = SysHost::Current();
  MyData d;
  ReadIdentity(tag, d);
  ReadCounters(tag, d);
  ReadTaxAndStock(tag, d, host.NowMs());
  ReadForges(tag, d, gameparams);
  ReadSeries(tag, d);
  ReadShieldMission(tag, d, mydata.shieldmission_rt);
  ReadSound(tag, d);
  mydata = std::move(d);

  // The player's own name and picture show at once in lists, chat lines and avatars.
  Extdata::SetUserData(std::to_string(mydata.id), rt::Value(mydata.name),
                       rt::Value(mydata.usecustomavatar ? mydata.customavatar : mydata.extavatar));
  Sounds::SetVolumeFromSetting(rt::Value(mydata.sndvol));
  host.DispatchGlobalEvent(MYDATACHANGE);
}

}  // namespace syscode
