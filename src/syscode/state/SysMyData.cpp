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

// Turns a player-data tag into the next player record. tagproc_MYDATA copies the held record, lets
// the Read functions overwrite what the tag carries, and moves the result into mydata in one step
// before it tells the user data, the sound volume and the listeners. Reading decides field by
// field whether the tag or the held value counts. The readers share the copy and depend on their
// order: the flags must be read before the chat ban is derived from them, and kept countdowns are
// shortened by the time since the last record.
constexpr int BITS_PER_HEX_DIGIT = 4;

// Goes through Number and Whole, so a value outside 32 bits is clamped instead of wrapping.
uint32_t Flags(const rt::Value& tag, std::string_view name) { return Whole<uint32_t>(Number(tag, name)); }

/// Reads one tag onto the record that it updates. An attribute that the tag carries is read by
/// the reading rules; one that it leaves out keeps the value held, so that a partial tag does
/// not wipe what it does not mention. The first tag of a run has nothing held and reads every
/// field, absent ones taking their defaults.
class Reading {
 public:
  // Keeps a reference to the tag, so a Reading must not outlive the tag it was made from.
  Reading(const rt::Value& tag, bool held) : tag_(tag), held_(held) {}

  /// Whether the field of `name` is to be read from the tag.
  bool operator()(std::string_view name) const { return !held_ || tag_.Has(name); }
  const rt::Value& tag() const { return tag_; }

 private:
  const rt::Value& tag_;
  bool held_;
};

void ReadIdentity(const Reading& has, MyData& d) {
  const rt::Value& tag = has.tag();
  if (has("ID")) d.id = Id(tag, "ID");
  if (has("NAME")) d.name = Text(tag, "NAME");
  if (has("COUNTRY")) d.country = Text(tag, "COUNTRY");
  if (has("SEX")) d.sex = Whole<int>(Number(tag, "SEX"));
  if (has("BIRTHDAY")) d.birthday = Text(tag, "BIRTHDAY");
  if (has("GAMECOUNT")) d.gamecount = Number(tag, "GAMECOUNT");
  if (has("GAMECOUNTSR")) d.gamecountsr = Number(tag, "GAMECOUNTSR");
  if (has("FLAGS")) d.flags = Flags(tag, "FLAGS");
  if (has("WINDOWFLAGS")) d.windowflags = Flags(tag, "WINDOWFLAGS");
  if (has("CASTLELEVEL")) {
    const auto castle = List(tag, "CASTLELEVEL");
    d.castlelevel = ItemNumber(castle, 0);
    d.castlenextlevel = ItemNumber(castle, 1);
  }
  if (has("XPPACK")) {
    // A list that is present replaces all the fields it feeds. Items that a short list lacks read
    // as empty text; the values held before do not survive.
    const auto xp = List(tag, "XPPACK");
    d.xppoints = ItemNumber(xp, 0);
    d.xplevel = ItemNumber(xp, 1);
    d.xpactmin = ItemNumber(xp, 2);
    d.xptonextlevel = ItemNumber(xp, 3);
  }
  if (has("ACTLEAGUE")) d.league = Number(tag, "ACTLEAGUE");
  if (has("VEP")) {
    const auto vep = List(tag, "VEP");
    d.vep = ItemNumber(vep, 0);
    d.mcq = ItemNumber(vep, 1);
    d.guess = ItemNumber(vep, 2);
  }
  if (has("FIRSTLOGIN")) d.firstlogin = Number(tag, "FIRSTLOGIN");
  if (has("LASTGAME")) d.lastgame = Number(tag, "LASTGAME");
}

void ReadCounters(const Reading& has, MyData& d, double elapsed_s) {
  const rt::Value& tag = has.tag();
  if (has("PLACES")) {
    const auto places = List(tag, "PLACES");
    // Entry 0 is a filler so that the index is the place: "4,2,7" gives {"", "4", "2", "7"}, and
    // places[1] is "4".
    d.places = {"", Item(places, 0), Item(places, 1), Item(places, 2)};
  }
  if (has("VICTORY")) {
    const auto victory = List(tag, "VICTORY");
    d.gloriousvictory = ItemNumber(victory, 0);
    d.fullmapvictory = ItemNumber(victory, 1);
  }
  if (has("USQACCEPTED")) d.usqaccepted = Number(tag, "USQACCEPTED");
  if (has("ULS")) d.uls = List(tag, "ULS");
  if (has("ACTION")) d.action = Text(tag, "ACTION");
  if (has("TUTORIALMISSION")) d.tutorialmission = Text(tag, "TUTORIALMISSION");
  if (has("GOLD")) d.gold = Number(tag, "GOLD");
  if (has("ENERGYPACK")) {
    const auto energy = List(tag, "ENERGYPACK");
    d.energy = ItemNumber(energy, 0);
    d.energymax = ItemNumber(energy, 1);
    d.energynextupdate = ItemNumber(energy, 2);
    d.energyrefillsecs = ItemNumber(energy, 3);
    d.energyrefillunits = ItemNumber(energy, 4);
    d.energyfreetimeremain = ItemNumber(energy, 5);
  } else {
    d.energynextupdate -= elapsed_s;  // it counts from the new record's time
  }
  if (has("MTCUPS")) d.mtcups = List(tag, "MTCUPS");
  if (has("SOLDIER")) d.soldier = Number(tag, "SOLDIER");
  if (has("CUSTOMAVATAR")) d.customavatar = Text(tag, "CUSTOMAVATAR");
  if (has("USECUSTOMAVATAR")) d.usecustomavatar = Number(tag, "USECUSTOMAVATAR") != 0;
  // Runs for every tag, also one with neither attribute, so the flag holds only together with a
  // picture. A tag that empties CUSTOMAVATAR switches it off, and it stays off until
  // USECUSTOMAVATAR comes again.
  d.usecustomavatar = d.usecustomavatar && !d.customavatar.empty();
  if (has("EXTAVATAR")) d.extavatar = Text(tag, "EXTAVATAR");
}

void ReadTaxAndStock(const Reading& has, MyData& d, int64_t now, double elapsed_s) {
  const rt::Value& tag = has.tag();
  if (has("MYCATEGORY")) d.mycategory = Number(tag, "MYCATEGORY");
  if (has("TAXDATA")) {
    const auto tax = List(tag, "TAXDATA");
    d.taxtotal = ItemNumber(tax, 0);
    d.taxremaining = ItemNumber(tax, 1);
    d.taxbasic = ItemNumber(tax, 2);
    d.taxfamilies = ItemNumber(tax, 3);
    d.taxcastle = ItemNumber(tax, 4);
    d.badgebonus = ItemNumber(tax, 5);
    d.badgepercent = ItemNumber(tax, 6);
  } else {
    // Reached only with a record already held, since the first tag reads every field.
    d.taxremaining -= elapsed_s;
  }
  // Derived again at each tag from d.flags, so ReadIdentity must have run before.
  d.chatban = (d.flags & MyData::UF_CHATBANNED) != 0;
  // The base for the next countdown: the next tag measures its elapsed time from here, so every
  // kept remaining time must be shortened in this same pass.
  d.time = now;
  if (has("LIVES")) {
    const auto lives = List(tag, "LIVES");
    d.maxlives = ItemNumber(lives, 0);
    d.bonuslives = ItemNumber(lives, 1);
  }
  if (has("FH")) {
    d.freehelps = List(tag, "FH");
    // The filler makes the index start at 1, like the forge ids: "2,0,1" becomes {"0", "2", "0",
    // "1"}. It goes in only after a fresh read, as a kept list has it already.
    d.freehelps.insert(d.freehelps.begin(), "0");
  }
}

// Builds forge n + 1 from its own item and from entry n of the upgrade list. Levels arrive one
// lower than they are held: "2,5,60,30" gives level 3, prodcount 5, prodtime 60 and remainingtime
// 30. The upgrade values are copied, so game parameters that come later show only once HFS is read
// again.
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
  // An upgrade entry that starts with 3 gives next level 4; one that starts with 0 gives 1, which
  // is below 2 and is stored as 0.
  forge.nextlevel = nextlevel < 2 ? 0 : nextlevel;
  forge.nextlevelpc = ItemNumber(next, 1);
  forge.nextlevelpt = ItemNumber(next, 2);
  forge.upgradeprice = ItemNumber(next, 3);
  return forge;
}

void ReadForges(const Reading& has, MyData& d, const GameParams& params, double elapsed_s) {
  if (!has("HFS")) {
    for (HelpForge& forge : d.helpforges) forge.remainingtime -= elapsed_s;
    return;
  }
  const auto items = List(has.tag(), "HFS", '|');
  // Drops the old forges and puts an empty one at index 0, so that helpforges[i] has id i.
  d.helpforges.assign(1, HelpForge{});
  d.helpforges.reserve(items.size() + 1);
  for (size_t n = 0; n < items.size(); ++n) d.helpforges.push_back(ReadForge(n, items[n], params));
}

// Reads one place per hex digit and stops at the first character whose value is not above 0:
// "3120" gives 3, 1, 2.
std::vector<int> LastPlaces(std::string_view text) {
  std::vector<int> places;
  for (char c : text) {
    const int digit = rt::Hex::DigitValue(c);
    if (digit <= 0) break;
    places.push_back(digit);
  }
  return places;
}

void ReadSeries(const Reading& has, MyData& d) {
  const rt::Value& tag = has.tag();
  if (has("LT")) {
    d.lastgametimes = List(tag, "LT");
    // A list whose first number is 0 is held as an empty list, so that readers need not test for
    // it.
    if (ItemNumber(d.lastgametimes, 0) == 0) d.lastgametimes.clear();
  }
  if (has("FH_LIFE_EXPIRE")) d.fh_life_expire = Number(tag, "FH_LIFE_EXPIRE");
  if (has("MISSIONS")) {
    const auto missions = List(tag, "MISSIONS");
    d.activemissions = ItemNumber(missions, 0);
    d.shownmissions = ItemNumber(missions, 1);
    d.completedmissions = ItemNumber(missions, 2);
  }
  if (has("CWINS")) {
    const auto wins = List(tag, "CWINS");
    // The order of these pointers is the order of the items in CWINS; a changed order would put
    // numbers into the wrong fields.
    double* const series[] = {&d.curcwins, &d.curcwins2, &d.prevcwins, &d.prevcwins2,
                              &d.maxcwins, &d.maxcwins2, &d.shlevel};
    for (size_t i = 0; i < std::size(series); ++i) *series[i] = ItemNumber(wins, i);
  }
  if (has("SOLDIERS")) d.soldiers = Sys::ExplodeSoldiers(Util::StringVal(tag["SOLDIERS"], "0"));
  if (has("WEEKLY")) {
    const auto weekly = List(tag, "WEEKLY");
    // Item 1 of WEEKLY is not used, hence the step from 0 to 2.
    d.xpt = ItemNumber(weekly, 0);
    d.twd = ItemNumber(weekly, 2);
    d.xpm = ItemNumber(weekly, 3);
  }
  // Copied at every tag and after CWINS, so both follow the current series whether or not the tag
  // carried it.
  d.cw1 = d.curcwins;
  d.cw2 = d.curcwins2;
  if (has("LASTPLACES")) d.lastplaces = LastPlaces(Text(tag, "LASTPLACES"));
}

// Takes the tag itself and not a Reading, because absence clears the mission here instead of
// keeping it. Both items are hexadecimal: "1A,3C" gives mission 26 and time value 60.
void ReadShieldMission(const rt::Value& tag, MyData& d, uint32_t previous_rt) {
  // An absent mission means none, as an empty one does: the match's own mission ends with it.
  const auto smsr = List(tag, "SMSR");
  if (Item(smsr, 0).empty()) {
    d.shieldmission = MyData::NO_SHIELD_MISSION;
    d.shieldmission_rt = previous_rt;
    return;
  }
  d.shieldmission = Util::HexToInt(Item(smsr, 0));
  d.shieldmission_rt = Util::HexToInt(Item(smsr, 1));
}

void ReadSound(const Reading& has, MyData& d) {
  if (!has("SNDVOL")) return;
  // Any negative setting counts as full sound, as does a first tag without the attribute.
  const double value = Number(has.tag(), "SNDVOL", MyData::FULL_SOUND);
  d.sndvol = value < 0 ? MyData::FULL_SOUND : Whole<int>(value);
}

}  // namespace

// Unpacks a hexadecimal bit set into 0 or 1 per soldier, the last digit holding the lowest
// numbers. Bit b of the digit i places from the right lands at i * 4 + b + 1, and index 0 stays
// unused. "12" gives nine entries with 2 and 5 set. A character that is no hex digit counts as 0.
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

// Works on a copy, so mydata never shows a half-read record. Elapsed time is rounded to whole
// seconds: 2400 ms count as 2.
void Sys::tagproc_MYDATA(const rt::Value& tag) {
  SysHost& host = SysHost::Current();
  const int64_t now = host.NowMs();
  const bool held = mydata.received;
  MyData d = held ? mydata : MyData{};
  // Kept remaining times count from the new record's time, so they lose what has passed.
  const double elapsed_s = held ? std::round(static_cast<double>(now - mydata.time) / 1000) : 0;
  const Reading has(tag, held);
  ReadIdentity(has, d);
  ReadCounters(has, d, elapsed_s);
  ReadTaxAndStock(has, d, now, elapsed_s);
  ReadForges(has, d, gameparams, elapsed_s);
  ReadSeries(has, d);
  ReadShieldMission(tag, d, mydata.shieldmission_rt);
  ReadSound(has, d);
  d.received = true;
  mydata = std::move(d);

  // The player's own name and picture show at once in lists, chat lines and avatars.
  Extdata::SetUserData(std::to_string(mydata.id), rt::Value(mydata.name),
                       rt::Value(mydata.usecustomavatar ? mydata.customavatar : mydata.extavatar));
  Sounds::SetVolumeFromSetting(rt::Value(mydata.sndvol));
  // Comes last, so that listeners find the new record, names, pictures and volume in place.
  host.DispatchGlobalEvent(MYDATACHANGE);
}

}  // namespace syscode
