// The tags that the emulator writes for the player's shared state and the waiting hall, and
// the players of a match, each in the form that the client's readers take.
#include <array>

#include "matchtags/ResultTags.h"
#include "runtime/loop/Loop.h"
#include "syscode/config/Config.h"
#include "syscode/emulator/Ruza.h"
#include "syscode/emulator/RuzaTag.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {
// Fixed values of the emulated account.
constexpr const char* MTCUPS = "1,22,33";
constexpr const char* CWINS = "1,2,0,1,2,3,0";
constexpr const char* ENERGYPACK = "100,75,0,300,1,0";
constexpr const char* HFS =
    "1,1,24,32500|0,1,168,86400|0,1,168,30|0,1,168,120000|0,1,168,320000|0,1,168,40000|0,2,168,5";
constexpr const char* TAXDATA = "4500,10,3000,600,500";
constexpr const char* LASTPLACES = "3211230000";

// Fixed game parameters.
constexpr const char* BADGEBONUSES =
    "3,4,5,6,7,8,9|2,3,4,5,6,7,8|1,2,3,4,5,6,7|1,2,3,4,5,6,7|1,2,3,4,5,6,7|1,2,3,4,5,6,7|4,5,6,7,8,9,10|1,0,0,0,0,0,0";
constexpr const char* NRG = "15,3";
constexpr const char* HFUG = "1,1,24,0|1,1,24,20000|1,1,24,20000|1,1,24,20000|1,1,24,20000|1,1,24,20000|1,1,24,20000";
constexpr const char* MARKET_OFFER = "1,1000,10,9000,100,70000";
// How many times Market repeats MARKET_OFFER before it adds the series offers.
constexpr int MARKET_PLAIN_OFFERS = 7;
constexpr std::array<const char*, 5> MARKET_SERIES_OFFERS = {"1,20000,2,40000,3,60000", "1,50000,2,100000,3,150000",
                                                             "1,100000,2,200000,3,300000", "1,200000,2,400000,3,600000",
                                                             "1,500000,2,1000000,3,1500000"};
constexpr const char* GAME_HELPPRICES = "2000,2000,2000,2000,2000,2000,2000,20000,50000,100000,200000,500000";

// The ten question subjects, id "^" name.
constexpr const char* CATEGORIES =
    "1^Art|2^Vie quotidienne|3^Géographie|4^Histoire|5^Littérature|6^Sciences\u00a0: maths et physique|"
    "7^Sciences\u00a0: biologie et chimie|8^Sport|9^Divertissement|10^Art de vivre";

constexpr std::array<const char*, 3> MATCH_COUNTRIES = {"hu", "ar", "mx"};

// Comma-separated decimal text with no comma at the end: {5, 0, 12} gives "5,0,12". An empty text
// marks the first element, which works because to_string never gives an empty string.
template <size_t N>
std::string Join(const std::array<int, N>& values) {
  std::string text;
  for (int v : values) text += (text.empty() ? "" : ",") + std::to_string(v);
  return text;
}

// Hexadecimal in lower case without leading zeros. Digits come out lowest first, so each is put in
// front: 26 gives "a", then "1a". The loop tests at its end so that 0 still gives "0" and not an
// empty text.
std::string LowerHex(uint32_t value) {
  static constexpr const char* DIGITS = "0123456789abcdef";
  std::string text;
  do {
    text.insert(text.begin(), DIGITS[value % 16]);
    value /= 16;
  } while (value != 0);
  return text;
}

// Twelve offers separated by "|": seven copies of the plain one, then the five series. The second
// loop adds its separator without a test because the first has already put text there; with
// MARKET_PLAIN_OFFERS at 0 the text would begin with "|".
std::string Market() {
  std::string text;
  for (int i = 0; i < MARKET_PLAIN_OFFERS; ++i) text += std::string(text.empty() ? "" : "|") + MARKET_OFFER;
  for (const char* offer : MARKET_SERIES_OFFERS) text += std::string("|") + offer;
  return text;
}
}  // namespace

std::string Ruza::Tag_GAMEPARAMS() {
  return RuzaTag("GAMEPARAMS")
      .Attr("BADGEBONUSES", BADGEBONUSES)
      .Attr("NRG", NRG)
      .Attr("HFUG", HFUG)
      .Attr("MP", Market())
      .Attr("HP", GAME_HELPPRICES)
      .Text();
}

// The game parameters come first in each case, and MYDATA follows only when the player's record
// exists, so a caller without one still gets a usable GAMEPARAMS element.
std::string Ruza::Tag_MYDATA() {
  if (!mydata) return Tag_GAMEPARAMS();
  const RuzaPlayer& me = *mydata;
  // This list is separated by a comma and a space, unlike the other lists here: 500, 3, 400 and
  // 650 give "500, 3, 400, 650".
  const std::string xppack = std::to_string(me.xppoints) + ", " + std::to_string(me.xplevel) + ", " +
                             std::to_string(me.xpactmin) + ", " + std::to_string(me.nextlevelxp);
  const std::string missions =
      std::to_string(activemissions) + "," + std::to_string(shownmissions) + "," + std::to_string(completedmissions);
  // The cast makes the hexadecimal form well defined for a negative mission: -1 is written as
  // "ffffffff,0", and 0 as "0,0".
  const std::string smsr = LowerHex(static_cast<uint32_t>(me.shieldmission)) + ",0";
  return Tag_GAMEPARAMS() + RuzaTag("MYDATA")
                                .Attr("NAME", me.name)
                                .Attr("ID", me.id)
                                .Attr("COUNTRY", me.country)
                                .Attr("XPPACK", xppack)
                                .Attr("SEX", me.sex)
                                .Attr("GAMECOUNT", me.gamecount)
                                .Attr("GAMECOUNTSR", "0")
                                .Attr("GOLDS", me.golds)
                                .Attr("GOLD", me.golds)  // the name that the player record reads
                                .Attr("CASTLELEVEL", me.castlelevel)
                                .Attr("SNDVOL", me.sndvol)
                                .Attr("FLAGS", me.flags)
                                .Attr("MTCUPS", MTCUPS)
                                .Attr("CWINS", CWINS)
                                .Attr("ENERGYPACK", ENERGYPACK)
                                .Attr("LEVELFLAGS", levelflags)
                                .Attr("MISSIONS", missions)
                                .Attr("FH", Join(me.freehelps))
                                .Attr("HP", Join(me.helpprices))
                                .Attr("SOLDIER", me.soldier)
                                .Attr("SMSR", smsr)
                                .Attr("CUSTOMAVATAR", me.customavatar)
                                .Attr("USECUSTOMAVATAR", me.usecustomavatar)
                                .Attr("EXTAVATAR", me.extavatar)
                                .Attr("MYCATEGORY", me.mycategory)
                                .Attr("HFS", HFS)
                                .Attr("TAXDATA", TAXDATA)
                                .Attr("LASTPLACES", LASTPLACES)
                                .Text();
}

std::string Ruza::Tag_QCATS() { return RuzaTag("QCATS").Attr("CATEGORIES", CATEGORIES).Text(); }

std::string Ruza::Tag_FEATURES() {
  return RuzaTag("FEATURES").Attr("ENABLED", Util::StringVal(Config::semufeatures["ENABLED"])).Text();
}

// Gives two sibling elements with no parent around them. The ids follow the order of the titles,
// so DEFAULT is room 1 and LONG is room 2; a title put in front would renumber the others.
std::string Ruza::Tag_GAMEROOMS() {
  std::string tags;
  int id = 1;
  for (const char* title : {"DEFAULT", "LONG"}) {
    tags += RuzaTag("GAMEROOM")
                .Attr("ID", id++)
                .Attr("TITLE", title)
                .Attr("MAP", "WD")
                .Attr("TYPE", "2")
                .Attr("PLAYERS", "0")
                .Attr("INGAME", "0")
                .Text();
  }
  return tags;
}

std::string Ruza::Tag_WAITSTATE() { return RuzaTag("WAITSTATE").Attr("ROOMSEL", roomsel).Text(); }

// Appends to tag_messages instead of returning its text. Each configured player becomes id "^"
// name, and players are separated by "|", as in "1^Anna|2^Bob"; with no players the element is
// still written, with an empty list.
void Ruza::AddSmallUserListTag() {
  std::string list;
  for (const auto& [name, record] : Config::semuplayers) {
    list += (list.empty() ? "" : "|") + Util::StringVal(record["ID"]) + "^" + Util::StringVal(record["NAME"]);
  }
  tag_messages += RuzaTag("SMALLUL").Attr("UL", list).Text();
}

// Writes the match as one STATE element. Some attributes depend on the state of the match: the
// defender in CP and the order in WO appear only in a war, and FAO only while free areas are
// played.
std::string Ruza::Tag_STATE(const RuzaMatchState& m) {
  // Runs a field writer over seats 1 to 3 and joins the results without a separator, so each
  // writer has to give a fixed width. An empty seat is written from RuzaPlayer::None() and not
  // skipped, since a skipped one would shift the seats after it.
  const auto seats = [](const auto& field) {
    std::string text;
    for (size_t s = 1; s <= 3; ++s) text += field(players[s] ? *players[s] : RuzaPlayer::None());
    return text;
  };
  const bool war = m.state == RuzaMatchState::STATE_WAR;
  RuzaTag tag("STATE");
  tag.Attr("SCR", screen)
      .Attr("ST", std::to_string(m.state) + "," + std::to_string(m.round) + "," + std::to_string(m.phase))
      .Attr("CP", std::to_string(m.lpnum) + "," + std::to_string(m.nextplayer) +
                      (war ? "," + std::to_string(m.defender) : ""))
      .Attr("HC", "123")
      .Attr("CHS", "0,0,0");
  if (war) tag.Attr("WO", m.warorder);
  // Points vary in length, so they need commas, unlike the fields written through seats. An empty
  // seat counts as 0: 500, nobody and 300 give "500,0,300".
  std::string points;
  for (size_t s = 1; s <= 3; ++s) points += (s > 1 ? "," : "") + std::to_string(players[s] ? players[s]->points : 0);
  tag.Attr("PTS", points);
  tag.Attr("SEL", seats([](const RuzaPlayer& p) { return Util::IntToHex(static_cast<uint32_t>(p.selection), 2); }));
  // CastleCode takes a rules::Seat, so the two castle fields are copied into a temporary one; the
  // rest of that seat keeps its defaults.
  tag.Attr("B", seats([](const RuzaPlayer& p) {
             rules::Seat seat;
             seat.base = p.base;
             seat.basestate = p.basestate;
             return Util::IntToHex(matchtags::ResultTags::CastleCode(seat), 2);
           }));
  // One code for each area, in the order of m.areas and without separators, so an area is known
  // only by its position in the text.
  std::string areas;
  for (const RuzaMatchState::Area& area : m.areas) {
    rules::Area a;
    a.owner = area.owner;
    a.value = area.value;
    a.fortress = area.fortress;
    areas += Util::IntToHex(matchtags::ResultTags::AreaCode(a), 2);
  }
  tag.Attr("A", areas).Attr("AA", Util::IntToHex(m.availableareas, 6));
  // Zero means that no seat is the player's own, and UH is then 0. Any other value must name an
  // occupied seat, because its player is read without a further test.
  const int own = OwnSeat();
  tag.Attr("UH", own ? players[static_cast<size_t>(own)]->usedhelps : 0);
  if (m.state == RuzaMatchState::STATE_FREE_AREAS) tag.Attr("FAO", m.freeareas_win_order);
  // Taken from the player's shared state, not from the match. It is left out when the mission is
  // 0, whereas MYDATA writes SMSR even then.
  if (Sys::mydata.shieldmission != 0) tag.Attr("SMSR", LowerHex(Sys::mydata.shieldmission) + ",0");
  return tag.Text();
}

// P1 to P3 are written for all three seats, with an empty name for an empty one, while the PD
// details appear only for occupied seats. The seat argument affects nothing but YOU.
std::string Ruza::Tag_PLAYERS(int seat) {
  RuzaTag tag("PLAYERS");
  for (int s = 1; s <= 3; ++s) tag.Attr("P" + std::to_string(s), players[s] ? players[s]->name : "");
  for (int s = 1; s <= 3; ++s) {
    if (!players[s]) continue;
    const RuzaPlayer& p = *players[s];
    // The country is drawn again for each player on each call, so two PLAYERS elements of the same
    // match can show different countries for one player.
    const size_t country = static_cast<size_t>(TheLoop().GetRandom().NextInt(0, MATCH_COUNTRIES.size() - 1));
    // Nine values separated by commas: id, points, level, the fixed 1 and 0, country, castle
    // level, avatar and soldier. The position alone identifies a value, so a new one cannot be put
    // in the middle without moving the rest.
    tag.Attr("PD" + std::to_string(s), p.id + "," + std::to_string(p.xppoints) + "," + std::to_string(p.xplevel) +
                                           ",1,0," + MATCH_COUNTRIES[country] + "," + std::to_string(p.castlelevel) +
                                           "," + p.customavatar + "," + std::to_string(p.soldier));
  }
  // Indexed by seat: the own seat comes first, then the other two in rising order, so seat 2 gives
  // "2,1,3". Entry 0 only fills the place below seat 1.
  static constexpr std::array<const char*, 4> YOU = {"1,2,3", "1,2,3", "2,1,3", "3,1,2"};
  // A seat outside 1 to 3 takes the row of seat 1, which also keeps the index inside the array.
  tag.Attr("YOU", YOU[seat >= 1 && seat <= 3 ? static_cast<size_t>(seat) : 1]);
  tag.Attr("GAMEID", "1").Attr("ROOM", "1");
  tag.Attr("RULES", std::to_string(GameRule()) + ",0");
  if (Util::StringVal(Config::semuparams["TESTMODE"]) == "MTGAME") tag.Attr("MINITOUR", "1");
  return tag.Text();
}

}  // namespace syscode
