// The match model: its reset and the decoding of the STATE, PLAYERS and RECONNECT tags.
#include <algorithm>

#include "syscode/extdata/Extdata.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "velmora/game/Game.h"

namespace velmora {

using syscode::Sys;
using syscode::Util;

namespace {
// Looked for anywhere in the current screen's name; shield missions are read only where it occurs.
constexpr const char* MATCH_SCREEN_MARK = "MAP_";
constexpr int HEX_PAIR = 2;
// A seat's byte in `B` holds the castle's area in bits 0 to 4 and the hits in bits 6 and 7.
// Hexadecimal 45 is 69: area 69 & 31 = 5, hits 69 >> 6 = 1.
constexpr int BASE_BITS = 31;
constexpr int BASESTATE_SHIFT = 6;
constexpr int BASESTATE_BITS = 3;
// An area's byte in `A` holds the owner in bits 0 and 1, the value code in bits 4 to 6 and the
// fortress in bit 7. Hexadecimal 92 gives owner 2, code 1 and a fortress.
constexpr int OWNER_BITS = 3;
constexpr int FORTRESS_BIT = 128;
constexpr int VALUECODE_SHIFT = 4;
constexpr int VALUECODE_BITS = 7;
constexpr int TOWERS = 3;
// `ReadPlayerData` pads its list to this length, so its fixed indexes exist even for a short text.
constexpr int PD_FIELDS = 10;
constexpr int NO_SEAT_RULES = 2;
constexpr int TWO_PLAYERS = 2;
constexpr int LOW_LEVEL = 3;

/// The comma fields of a text; a missing one reads as absent.
std::vector<std::string> Fields(const rt::Value& value) { return Sys::Split(Util::StringVal(value), ','); }

rt::Value Field(const std::vector<std::string>& fields, size_t index) {
  // An absent value, unlike an empty text, lets the reader's own default apply.
  return index < fields.size() ? rt::Value(fields[index]) : rt::Value();
}

int IntField(const std::vector<std::string>& fields, size_t index, int fallback = 0) {
  return syscode::IntVal(Field(fields, index), fallback);
}

/// The byte of two hexadecimal characters at `offset`; 0 where they are missing or unreadable.
int HexPair(const std::string& text, size_t offset) {
  // `substr` throws when the offset lies beyond the end, so short texts have to be caught first.
  if (offset >= text.size()) return 0;
  return static_cast<int>(Util::HexToInt(std::string_view(text).substr(offset, HEX_PAIR)));
}

int ValueOfCode(int code) {
  switch (code) {
    case 1: return 1000;
    case 2: return 400;
    case 3: return 300;
    case 4: return 200;
    default: return 0;
  }
}

// Seat n takes entry n - 1 of the comma lists and the two characters from 2 * (n - 1) of the
// hexadecimal texts. Short texts leave the later seats at their defaults.
void DecodeSeats(const rt::Value& tag) {
  const std::vector<std::string> pts = Fields(tag["PTS"]);
  const std::vector<std::string> chs = Fields(tag["CHS"]);
  const std::string hc = Util::StringVal(tag["HC"]);
  const std::string sel = Util::StringVal(tag["SEL"]);
  const std::string b = Util::StringVal(tag["B"]);
  for (int n = 1; n <= Game::SEATS; ++n) {
    MatchPlayer& p = Game::players[static_cast<size_t>(n)];
    const auto i = static_cast<size_t>(n - 1);
    p.points = Util::NumberVal(Field(pts, i));
    p.chatstate = IntField(chs, i);
    // `HC` lists the connected seats as digits: "13" means that seats 1 and 3 are connected and
    // seat 2 is not.
    p.connected = hc.find(static_cast<char>('0' + n)) != std::string::npos;
    p.selection = HexPair(sel, i * HEX_PAIR);
    const int byte = HexPair(b, i * HEX_PAIR);
    p.base = byte & BASE_BITS;
    p.basestate = (byte >> BASESTATE_SHIFT) & BASESTATE_BITS;
  }
}

// Must run after `DecodeSeats`, because both the castle test and the towers read the players'
// `base` and `basestate`.
void DecodeAreas(const rt::Value& tag) {
  const std::string a = Util::StringVal(tag["A"]);
  // No map has more areas than a mask can name; a longer text is damaged and its tail unread.
  Game::areanum = static_cast<int>(std::min(a.size() / HEX_PAIR, static_cast<size_t>(Game::MAX_MASK_AREAS)));
  // The list only grows. Records beyond `areanum` can remain from before, which is why
  // `Game::Area` checks against `areanum` too.
  if (Game::areas.size() < static_cast<size_t>(Game::areanum) + 1) Game::areas.resize(Game::areanum + 1);
  for (int n = 1; n <= Game::areanum; ++n) {
    MatchArea& area = Game::areas[static_cast<size_t>(n)];
    const int c = HexPair(a, static_cast<size_t>(n - 1) * HEX_PAIR);
    area.number = n;
    area.owner = c & OWNER_BITS;
    area.fortress = (c & FORTRESS_BIT) != 0;
    area.valuecode = (c >> VALUECODE_SHIFT) & VALUECODE_BITS;
    area.value = ValueOfCode(area.valuecode);
    // Value code 1 alone does not make a castle; the owner's own `base` must name this area as
    // well.
    area.base =
        area.valuecode == 1 && Game::ValidSeat(area.owner) && Game::players[static_cast<size_t>(area.owner)].base == n;
  }
  for (int n = 1; n <= Game::SEATS; ++n) {
    const MatchPlayer& p = Game::players[static_cast<size_t>(n)];
    if (p.base <= 0) continue;
    // A castle number can reach 31, beyond the areas just decoded, so the list may have to grow
    // before it is indexed.
    if (Game::areas.size() <= static_cast<size_t>(p.base)) Game::areas.resize(p.base + 1);
    MatchArea& castle = Game::areas[static_cast<size_t>(p.base)];
    castle.number = p.base;
    // One hit leaves two towers, three hits leave none.
    castle.towers = TOWERS - p.basestate;
  }
}

void DecodeShieldMission(const rt::Value& tag) {
  if (Sys::screen.find(MATCH_SCREEN_MARK) == std::string::npos) return;
  const std::vector<std::string> smsr = Fields(tag["SMSR"]);
  // A missing or empty list counts as every mission done, and `shieldmission_rt` then keeps its
  // former value.
  if (smsr.empty() || smsr[0].empty()) {
    Sys::mydata.shieldmission = Game::ALL_SHIELDS;
    return;
  }
  Sys::mydata.shieldmission = Util::HexToInt(smsr[0]);
  Sys::mydata.shieldmission_rt = smsr.size() > 1 ? Util::HexToInt(smsr[1]) : 0;
}

// Needs the seats and areas of the same state: the attacker is the seat on turn, and the attacked
// area is that seat's selection. If the seat or the area is not valid, the defender stays 0 as
// `tagproc_STATE` left it.
void DecodeWar(const std::vector<std::string>& cp) {
  Game::offender = Game::nextplayer;
  if (Game::ValidSeat(Game::offender)) {
    Game::attackedarea = Game::players[static_cast<size_t>(Game::offender)].selection;
    if (const MatchArea* area = Game::Area(Game::attackedarea)) {
      // In phase 21 the defender comes from the third `CP` field rather than from the area's
      // owner. If that is no seat, seat 2 defends against seat 1, and seat 1 against the others.
      if (Game::phase == 21) {
        Game::defender = IntField(cp, 2);
        if (!Game::ValidSeat(Game::defender)) Game::defender = Game::offender == 1 ? 2 : 1;
      } else {
        Game::defender = area->owner;
      }
      Game::showcastleattack = area->base || area->fortress;
    }
  }
  // Set outside the checks above, so it also holds when no attack could be decoded.
  Game::warobserver = Game::offender != Game::iam && Game::defender != Game::iam;
}

// The player's own seat is filled from the local account data, not from the `PD` and `AVATAR`
// attributes; only the name still comes from the tag.
void CopyMyData(MatchPlayer& p) {
  const auto& me = Sys::mydata;
  p.id = static_cast<double>(me.id);
  p.xppoints = me.xppoints;
  p.xplevel = me.xplevel;
  p.gamecount = me.gamecount;
  p.gamecountsr = me.gamecountsr;
  p.countryid = me.country;
  p.castlelevel = me.castlelevel;
  p.customavatar = me.customavatar;
  p.soldier = me.soldier;
  p.actleague = me.league;
  p.extavatar = me.extavatar;
  p.usecustomavatar = me.usecustomavatar;
}

void ReadPlayerData(MatchPlayer& p, const rt::Value& pd, const rt::Value& avatar) {
  std::vector<std::string> f = Fields(pd);
  f.resize(std::max(f.size(), static_cast<size_t>(PD_FIELDS)));
  p.id = Util::NumberVal(f[0]);
  p.xppoints = Util::NumberVal(f[1]);
  p.xplevel = Util::NumberVal(f[2]);
  p.gamecount = Util::NumberVal(f[3]);
  p.gamecountsr = Util::NumberVal(f[4]);
  p.countryid = f[5];
  p.castlelevel = Util::NumberVal(f[6]);
  p.customavatar = f[7];
  // Read from the unpadded list, so that a missing soldier or league counts as absent and becomes
  // 1.
  p.soldier = Util::NumberVal(Field(Fields(pd), 8), 1);
  p.actleague = Util::NumberVal(Field(Fields(pd), 9), 1);
  p.extavatar = Util::StringVal(avatar);
  p.usecustomavatar = !p.customavatar.empty();
}
}  // namespace

void Game::Init() { Reset(); }

// Clears the match but not the room, the seat numbers or the position in the state machine; those
// are replaced by the next `PLAYERS` and `STATE` tags.
void Game::Reset() {
  for (rt::Value* tag :
       {&tag_players, &tag_answerresult, &tag_tipinfo, &tag_tipresult, &tag_gameover, &tag_levelchange})
    *tag = nullptr;
  for (int n = 1; n <= SEATS; ++n) {
    MatchPlayer& p = players[static_cast<size_t>(n)];
    // The connection, the avatars and the league stay as they were.
    MatchPlayer fresh;
    fresh.connected = p.connected;
    fresh.customavatar = p.customavatar;
    fresh.actleague = p.actleague;
    fresh.extavatar = p.extavatar;
    fresh.usecustomavatar = p.usecustomavatar;
    p = fresh;
  }
  if (areas.size() < static_cast<size_t>(areanum) + 1) areas.resize(areanum + 1);
  // Only areas 1 to `areanum` are renewed, each keeping its number.
  for (int n = 1; n <= areanum; ++n) areas[static_cast<size_t>(n)] = MatchArea{.number = n};
  mylastguess = -1;
  usedhelps = 0;
  after_fortress = false;
}

void Game::tagproc_STATE(const rt::Value& tag) {
  roomtype = Util::StringVal(tag["RT"]);
  // Has to come before `phase` is overwritten below.
  prevgamephase = phase;
  const std::vector<std::string> st = Fields(tag["ST"]);
  state = IntField(st, 0);
  gameround = IntField(st, 1);
  phase = IntField(st, 2);
  const std::vector<std::string> cp = Fields(tag["CP"]);
  lpnum = IntField(cp, 0);
  nextplayer = IntField(cp, 1);
  // The order is fixed: areas need the seats' castles, and `DecodeWar` at the end needs both.
  DecodeSeats(tag);
  DecodeShieldMission(tag);
  DecodeAreas(tag);
  if (tag.Has("WO")) {
    warorder = Util::StringVal(tag["WO"]);
    // The order has one digit per seat and round, so "123231" makes 6 / 3 = 2 rounds.
    warrounds = static_cast<int>(warorder.size() / SEATS);
  } else {
    warorder = DEFAULT_WARORDER;
    warrounds = DEFAULT_WARROUNDS;
  }
  // A state without `AA` leaves the former mask and list in place; the two are always set
  // together.
  if (tag.Has("AA")) {
    availableareasmask = Util::HexToInt(Util::StringVal(tag["AA"]));
    availableareas = DecodeAvailable(availableareasmask);
  }
  // Cleared at each state, so that outside the war no attacker, defender or attacked area is left
  // from an earlier turn.
  offender = defender = attackedarea = 0;
  warobserver = showcastleattack = false;
  usedhelps = syscode::IntVal(tag["UH"]);
  if (state == +MatchState::War) DecodeWar(cp);
}

void Game::tagproc_PLAYERS(const rt::Value& tag) {
  const std::vector<std::string> rl = Fields(tag["RULES"]);
  rules = IntField(rl, 0);
  sub_rules = IntField(rl, 1);
  // Under this rule number only two players count, though all three seats are still read below.
  playercount = rules == NO_SEAT_RULES ? TWO_PLAYERS : SEATS;
  gameid = Util::NumberVal(tag["GAMEID"]);
  room = Util::NumberVal(tag["ROOM"]);
  isminitournament = Util::StringVal(tag["MINITOUR"]) == "1";
  const std::vector<std::string> you = Fields(tag["YOU"]);
  // The own seat must be known before the loop, which treats it differently from the opponents.
  iam = IntField(you, 0);
  myopp1 = IntField(you, 1);
  myopp2 = IntField(you, 2);
  // Counts the opponents, 1 and 2, skipping the own seat; it makes the robots' numbers differ.
  int k = 0;
  for (int i = 1; i <= SEATS; ++i) {
    MatchPlayer& p = players[static_cast<size_t>(i)];
    const std::string seat = std::to_string(i);
    p.name = Util::StringVal(tag["P" + seat]);
    if (i == iam) {
      CopyMyData(p);
    } else {
      ReadPlayerData(p, tag["PD" + seat], tag["AVATAR" + seat]);
    }
    // Below level 3 the player's own castle is shown at level 0, whatever the account data say.
    if (Sys::mydata.xplevel < LOW_LEVEL && p.id == Sys::mydata.id) p.castlelevel = 0;
    // Hands on the custom avatars of real opponents only. Robots still have their negative ids
    // here, so the test leaves them out.
    if (p.id > 0 && p.id != Sys::mydata.id && !p.name.empty() && p.usecustomavatar)
      syscode::Extdata::SetUserData(std::to_string(static_cast<int64_t>(p.id)), p.name, p.customavatar);
    if (i == iam) continue;
    ++k;
    if (p.id >= 0) continue;
    // With a `gameid` of 14 the first opponent gets n = 15, hence key 8 and id -108; the second
    // gets 16, hence key 1 and id -101. Neighbouring numbers never share a key, so two robots in
    // one match have different names.
    const auto n = static_cast<int64_t>(gameid) + k;
    p.name = GetBotFakeName(n);
    // The same sum as in `GetBotFakeName`, so name key k always goes with id -100 - k.
    p.id = BOT_ID_BASE - static_cast<double>(1 + ((n % BOT_NAMES) + BOT_NAMES) % BOT_NAMES);
  }
}

void Game::tagproc_RECONNECT(const rt::Value&) { reconnect = true; }

void Game::ResetForTests() {
  // A timer still running from an earlier test could otherwise fire in the next one.
  silence_.Cancel();
  // `Reset` carries the connection, avatars and league over, so they have to be wiped here first.
  players = {};
  areas = std::vector<MatchArea>(MAX_AREAS + 1);
  state = gameround = phase = prevgamephase = lpnum = nextplayer = 0;
  offender = defender = attackedarea = 0;
  warobserver = showcastleattack = false;
  areanum = MAX_AREAS;
  availableareasmask = 0;
  availableareas.clear();
  warorder = DEFAULT_WARORDER;
  warrounds = 4;
  usedhelps = 0;
  roomtype = "?";
  rules = sub_rules = 0;
  playercount = SEATS;
  gameid = room = 0;
  isminitournament = reconnect = commandprocessed = questionmarkable = questionverified = false;
  iam = myopp1 = myopp2 = 0;
  clocktimeout = ANSWER_TIMEOUT;
  boxscale = 1;
  prevgamescreen.clear();
  mylastanswer = 0;
  after_fortress = autoselected = false;
  last_wait_area = selection_anim_step = 0;
  soldier_jump_height = 30;
  // Comes last because it sizes the areas by the `areanum` set above; it also clears the tag
  // records and the last guess.
  Reset();
}

int Game::DecodeWarorder(const std::string& order, int round, int turn) {
  // Rounds and turns count from 1. Round 2, turn 3 gives 3 + 2 = 5, the sixth character, which is
  // seat 1 in "123231". The 64-bit sum cannot overflow for a large round number.
  const int64_t at = static_cast<int64_t>(round - 1) * SEATS + (turn - 1);
  if (round < 1 || turn < 1 || at >= static_cast<int64_t>(order.size())) return 0;
  const char c = order[static_cast<size_t>(at)];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

// Spreading orders are laid out like war orders, one digit per turn.
int Game::DecodeSpreadingorder(const std::string& order, int round, int turn) {
  return DecodeWarorder(order, round, turn);
}

// A mask of 5 has bits 0 and 2 set and gives areas 1 and 3. The two highest bits are ignored, and
// a mask of 0 gives an empty list.
std::vector<int> Game::DecodeAvailable(uint32_t mask) {
  std::vector<int> list;
  for (int n = 1; n <= MAX_MASK_AREAS; ++n)
    if ((mask >> (n - 1)) & 1U) list.push_back(n);
  return list;
}

std::string Game::GetBotFakeName(double n) {
  const auto whole = static_cast<int64_t>(n);
  // In C++ the remainder of a negative number is negative; adding `BOT_NAMES` and taking it again
  // keeps the key between 1 and 8.
  const int64_t key = 1 + ((whole % BOT_NAMES) + BOT_NAMES) % BOT_NAMES;
  return syscode::Lang::Get("bot_fake_name_" + std::to_string(key));
}

int Game::CheckActivePlayers() {
  int count = 0;
  for (int n = 1; n <= SEATS; ++n) count += players[static_cast<size_t>(n)].points > 0 ? 1 : 0;
  return count;
}

// The chat asks this both when a text is typed and when the queue is to be sent, so queued texts
// wait until the phase has changed. The other states, `WarTieBreak` among them, hold nothing back.
bool Game::KeepBufferedMessages() {
  if (state == +MatchState::FreeAreas) return phase == 1 || phase == 2;
  if (state == +MatchState::War) return phase == 4 || phase == 5 || phase == 10 || phase == 11;
  return false;
}

}  // namespace velmora
