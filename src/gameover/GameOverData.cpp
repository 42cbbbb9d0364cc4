/*
 * Turns the properties of a finished match into a GameOverRecord. FromProperties chooses between
 * two tag shapes: the match packs values into comma-separated attributes and leaves points and
 * names to the player records, while the village tag mostly names each value and has several gains
 * worked out here. SaveRecord starts from whichever record results and overwrites it with a first
 * place from the CALC list. Seat and Field turn missing or unusable input into 0, which stands for
 * unknown.
 */
#include "gameover/GameOverData.h"

#include <cmath>

#include "syscode/lang/Lang.h"
#include "syscode/state/MyData.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"

namespace gameover {

using syscode::Util;

namespace {

constexpr int ROBOT_NAMES = 8;
constexpr int64_t ROBOT_ID_BASE = -100;
constexpr int SAVED_FIRST_PLACE = 9;

double Number(const rt::Value& tag, const char* name) { return Util::NumberVal(tag[name]); }

// Only whole numbers from 1 to PLACES pass, so the result may index placings: 2 gives 2, while 0,
// 2.5 and NaN give 0.
int Seat(double value) {
  return value >= 1 && value <= GameOverRecord::PLACES && value == std::floor(value) ? static_cast<int>(value) : 0;
}

// Empty fields keep their position: "5,,7" gives three fields, the middle one empty, while an
// empty attribute gives none.
std::vector<std::string> Fields(const rt::Value& tag, const char* name) {
  std::vector<std::string> fields;
  const std::string text = Util::StringVal(tag[name]);
  if (text.empty()) return fields;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return fields;
}

/// A share of the three scores; 0 when they add up to nothing (a match the player left).
double Share(double score, double sum) { return sum > 0 ? score / sum : 0; }

void CountsFromMatch(GameOverRecord& r, const rt::Value& tag) {
  r.answercount = GameOverData::Field(tag, "ANSWERS", 0);
  r.goodanswers = GameOverData::Field(tag, "ANSWERS", 1);
  r.tipcount = GameOverData::Field(tag, "TIPS", 0);
  r.tipwins = GameOverData::Field(tag, "TIPS", 1);
  r.tipvepcount = GameOverData::Field(tag, "VEPTIPS", 0);
  r.tipveptotal = GameOverData::Field(tag, "VEPTIPS", 1);
}

}  // namespace

// Player 0 is refused because unfilled places hold 0 as well and would match.
int GameOverRecord::PlaceOf(int player) const {
  for (int p = 1; p <= PLACES; ++p)
    if (player != 0 && placings[static_cast<size_t>(p)] == player) return p;
  return 0;
}

int32_t GameOverRecord::XpGain() const {
  const double value = Util::NumberVal(rt::Value(xp));
  // The range is tested before the cast, since converting a double that does not fit into int32_t
  // is undefined. Fractions are cut: "12.9" gives 12.
  return std::isfinite(value) && std::fabs(value) < 2147483647.0 ? static_cast<int32_t>(value) : 0;
}

double GameOverData::BaseXp(int place) { return place >= 1 && place <= GameOverRecord::PLACES ? (4 - place) * 100 : 0; }

double GameOverData::Field(const rt::Value& tag, const char* name, size_t index) {
  const std::vector<std::string> fields = Fields(tag, name);
  return index < fields.size() ? Util::NumberVal(rt::Value(fields[index])) : 0;
}

const rt::Value& GameOverData::PlayerOf(const rt::Value& prop, int n) {
  static const rt::Value absent;
  if (n < 1 || n > GameOverRecord::PLACES) return absent;
  const rt::Value& players = prop["players"];
  if (players.IsRecord()) return players[std::to_string(n)];
  // A list longer than PLACES is indexed by seat, leaving entry 0 unused; otherwise seat 1 is at
  // index 0.
  if (players.IsList()) return players.Size() > GameOverRecord::PLACES ? players[n] : players[n - 1];
  return absent;
}

std::string GameOverData::BotFakeName(int64_t n) {
  // The remainder of a negative number is negative in C++, so ROBOT_NAMES is added before the
  // second one: -3 gives 5 and thus name 6. The result stays within 1 to 8.
  const int64_t index = 1 + ((n % ROBOT_NAMES) + ROBOT_NAMES) % ROBOT_NAMES;
  return syscode::Lang::Get("bot_fake_name_" + std::to_string(index));
}

GameOverRecord GameOverData::FromMatch(const rt::Value& prop, const syscode::MyData& me) {
  GameOverRecord r;
  const rt::Value& tag = prop["tag"];
  r.place = Seat(Field(tag, "XPPL", 0));
  r.basexp = Field(tag, "XPPL", 1);
  r.pppxp = Field(tag, "XPPP", 1);
  r.opplevel = Field(tag, "XPOPP", 0);
  r.opplevelxp = Field(tag, "XPOPP", 1);
  r.xpcw = Field(tag, "XPCW", 1);
  r.xpcw2 = Field(tag, "XPCW2", 1);
  r.allylevel = Field(tag, "ALLY", 1);
  r.allyxp = Field(tag, "ALLY", 2);
  const std::vector<std::string> xp = Fields(tag, "XP");
  r.xp = xp.size() > 1 ? xp[1] : "";
  r.mt_prize_xp = Number(tag, "PRIZEXP");

  r.iam = Seat(Number(prop, "iam"));
  r.opp1 = Seat(Number(prop, "myopp1"));
  r.opp2 = Seat(Number(prop, "myopp2"));
  r.points = Util::NumberVal(PlayerOf(prop, r.iam)["points"]);
  r.lastplaces = me.lastplaces;
  r.curcwins = me.curcwins;
  r.curcwins2 = me.curcwins2;
  const std::string placings = Util::StringVal(tag["PLACINGS"]);
  // Each character is the seat that took that place: "213" puts seat 2 first. This must precede
  // the loop over the opponents, where PlaceOf reads it.
  for (size_t p = 1; p <= GameOverRecord::PLACES && p <= placings.size(); ++p)
    r.placings[p] = Seat(placings[p - 1] - '0');

  double sum = 0;
  for (int n = 1; n <= GameOverRecord::PLACES; ++n) sum += Util::NumberVal(PlayerOf(prop, n)["points"]);
  double shares = 0;
  for (size_t k = 0; k < 2; ++k) {
    GameOverOpponent& o = r.opp[k];
    const rt::Value& player = PlayerOf(prop, k == 0 ? r.opp1 : r.opp2);
    o.userid = syscode::IdVal(player["id"], -1);
    o.name = Util::StringVal(player["name"]);
    o.xplevel = Util::NumberVal(player["xplevel"]);
    o.points = Util::NumberVal(player["points"]);
    o.place = r.PlaceOf(k == 0 ? r.opp1 : r.opp2);
    o.basexp = BaseXp(o.place);
    o.ppp = Share(o.points, sum);
    o.pppxp = std::round(o.basexp * o.ppp);
    shares += o.ppp;
  }
  // The player's own share is what the opponents leave: with 500 points against 300 and 200 they
  // get 0.3 and 0.2, and 0.5 remains. Without the test a match with no points would yield 1.
  r.pointpercent = sum > 0 ? 1 - shares : 0;
  CountsFromMatch(r, tag);
  return r;
}

GameOverRecord GameOverData::FromVillage(const rt::Value& prop, const syscode::MyData& me) {
  GameOverRecord r;
  const rt::Value& tag = prop["tag"];
  r.place = Seat(Number(tag, "PLACE"));
  r.basexp = BaseXp(r.place);
  r.points = Number(tag, "POINTS");
  r.pointpercent = Number(tag, "PPP");
  r.pppxp = std::round(r.pointpercent * r.basexp);
  r.opplevel = Number(tag, "OPPLEVEL");
  r.opplevelxp = std::round(r.basexp * r.opplevel / 100);
  r.curcwins = Field(tag, "XPCW", 0);
  r.xpcw = Field(tag, "XPCW", 1);
  r.curcwins2 = Field(tag, "XPCW2", 0);
  r.xpcw2 = Field(tag, "XPCW2", 1);
  r.allylevel = Number(tag, "ALLYLEVEL");
  // Comes after the other gains because the percentage applies to their sum: 300 + 150 + 60 with
  // no series gain at level 10 gives 51.
  r.allyxp = std::round((r.basexp + r.pppxp + r.opplevelxp + r.xpcw + r.xpcw2) * r.allylevel / 100);
  r.xp = Util::StringVal(tag["XPPOINTS"]);
  r.mt_prize_xp = Number(tag, "PRIZEXP");
  r.lastplaces = me.lastplaces;
  r.iam = Seat(Number(tag, "IAM"));
  r.opp1 = Seat(Number(tag, "OPP1"));
  r.opp2 = Seat(Number(tag, "OPP2"));
  const int64_t gameid = syscode::IdVal(tag["GAMEID"], 0);
  for (int k = 1; k <= 2; ++k) {
    GameOverOpponent& o = r.opp[static_cast<size_t>(k - 1)];
    const std::string prefix = "OPP" + std::to_string(k);
    o.userid = syscode::IdVal(tag[prefix + "USERID"], 0);
    if (o.userid == 0) o.userid = -1;
    o.place = Seat(Number(tag, (prefix + "PLACE").c_str()));
    o.basexp = BaseXp(o.place);
    o.name = Util::StringVal(tag[prefix + "NAME"]);
    o.xplevel = Number(tag, (prefix + "XPLEVEL").c_str());
    o.points = Number(tag, (prefix + "POINTS").c_str());
    o.ppp = Number(tag, (prefix + "PPP").c_str());
    o.pppxp = std::round(o.basexp * o.ppp);
    // Name and id derive from the same number, so they agree: game 13 and k 1 give name 7 and id
    // -107. The two opponents use neighbouring numbers and so get different ids.
    if (o.userid < 0) {
      o.name = BotFakeName(gameid + k);
      o.userid = ROBOT_ID_BASE - (1 + ((gameid + k) % ROBOT_NAMES + ROBOT_NAMES) % ROBOT_NAMES);
    }
  }
  // Seats first stand in their own order, and each known place then overwrites its entry, so a
  // place nobody claims keeps its default.
  r.placings = {0, 1, 2, 3};
  if (r.place) r.placings[static_cast<size_t>(r.place)] = r.iam;
  if (r.opp[0].place) r.placings[static_cast<size_t>(r.opp[0].place)] = r.opp1;
  if (r.opp[1].place) r.placings[static_cast<size_t>(r.opp[1].place)] = r.opp2;
  r.answercount = Number(tag, "ANSWERCOUNT");
  r.goodanswers = Number(tag, "GOODANSWERS");
  r.tipcount = Number(tag, "TIPCOUNT");
  r.tipwins = Number(tag, "TIPWINS");
  r.tipvepcount = Number(tag, "TIPVEPCOUNT");
  r.tipveptotal = Number(tag, "TIPVEPTOTAL");
  return r;
}

GameOverRecord GameOverData::FromProperties(const rt::Value& prop, const syscode::MyData& me) {
  return Util::StringVal(prop["type"]) == "VILLAGE" ? FromVillage(prop, me) : FromMatch(prop, me);
}

// The seats, user ids and answer counts of the ordinary record survive; placings and gains are
// replaced. CALC holds, from index 0, the total, the base gain, the points gain, the opponents'
// level, the two series gains, the ally level and the ally gain.
GameOverRecord GameOverData::SaveRecord(const rt::Value& prop, const rt::Value& brokenseries,
                                        const syscode::MyData& me) {
  GameOverRecord r = FromProperties(prop, me);
  auto calc = [&brokenseries](size_t i) { return Field(brokenseries, "CALC", i); };
  r.place = 1;
  r.basexp = calc(1);
  r.pointpercent = 1;
  r.pppxp = calc(2);
  // The front entry is replaced, not preceded by a new one, so a filled history keeps its length.
  if (r.lastplaces.empty())
    r.lastplaces.push_back(SAVED_FIRST_PLACE);
  else
    r.lastplaces.front() = SAVED_FIRST_PLACE;
  r.curcwins = me.prevcwins + 1;
  r.curcwins2 = me.prevcwins2 + 1;
  r.placings = {0, r.iam, r.opp1, r.opp2};
  for (GameOverOpponent& o : r.opp) {
    o.name = "X";
    o.basexp = 0;
    o.ppp = 0;
    o.pppxp = 0;
    o.points = 0;
    o.xplevel = calc(3);
  }
  r.opp[0].place = 2;
  r.opp[1].place = 3;
  r.xpcw = calc(4);
  r.xpcw2 = calc(5);
  r.opplevel = calc(3);
  r.opplevelxp = std::round(calc(1) * calc(3) / 100);
  r.allylevel = calc(6);
  r.allyxp = calc(7);
  // Stored as text because XpGain parses it back into a number.
  r.xp = Util::NumberToText(calc(0));
  return r;
}

}  // namespace gameover
