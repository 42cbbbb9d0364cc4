// The map rules of a match: the areas each turn offers, random picks, ownership and scores.
#include <bit>

#include "rules/Match.h"

namespace rules {

// Seat 0 stands for no owner, so OwnedBy(0) yields the free areas.
AreaMask Match::OwnedBy(int seat) const {
  AreaMask mask = 0;
  for (const Area& a : areas_)
    if (a.owner == seat) mask |= MatchMap::Bit(a.number);
  return mask;
}

// The result may include members of the set itself, since they can border each other; callers mask
// those out.
AreaMask Match::NeighboursOfSet(AreaMask set) const {
  AreaMask mask = 0;
  for (const Area& a : areas_)
    if (set & MatchMap::Bit(a.number)) mask |= map_.NeighboursOf(a.number);
  return mask;
}

// Works out a preferred offer and a wider fallback for the state, and returns the fallback only
// when the preferred one is empty. The complements set bits beyond the map, so both are cut to its
// areas at the end.
AreaMask Match::AvailableAreas(int seat) const {
  if (!IsSeat(seat)) return 0;
  const AreaMask own = OwnedBy(seat);
  const AreaMask free = OwnedBy(0);
  AreaMask castles = 0, selected = 0, others = 0;
  for (const Area& a : areas_) {
    if (a.base) castles |= MatchMap::Bit(a.number);
    if (a.owner != 0 && a.owner != seat) others |= MatchMap::Bit(a.number);
  }
  for (const Seat& s : seats_) selected |= MatchMap::Bit(s.selection);
  const AreaMask near_own = NeighboursOfSet(own);
  AreaMask mask = 0, fallback = 0;
  switch (state_) {
    case MatchState::SELECTBASE: {
      // Keeps castles apart: on the France map, a castle in area 1 bars its neighbours 2, 3 and 4
      // to the other seats. When no such area is left, any free one will do.
      mask = free & ~NeighboursOfSet(others);
      fallback = free;
      break;
    }
    case MatchState::SPREADING:
    case MatchState::FREEAREAS:
      mask = free & near_own & ~selected;
      fallback = free & ~selected;
      break;
    default:
      if (rules_ == RuleSet::LONG) {
        mask = (~own & near_own) | (seats_[seat - 1].basestate > 0 ? castles : 0);
      } else {
        // Under these rules a seat attacks only across its borders until round 4, and from then on
        // anywhere.
        mask = ~own & (round_ >= 4 ? map_.AllAreas() : near_own);
      }
      fallback = ~own & ~castles;
      // Castles alone are left to attack but none lies near: any of them may be attacked, so
      // that the turn never waits for a pick that cannot be made.
      if ((fallback & map_.AllAreas()) == 0) fallback = ~own;
      break;
  }
  mask &= map_.AllAreas();
  return mask != 0 ? mask : fallback & map_.AllAreas();
}

int Match::RandomSelectArea(AreaMask mask) {
  mask &= map_.AllAreas();
  const int count = MatchMap::Count(mask);
  if (count == 0) return 0;
  // Draws k and walks to the k-th area of the mask, so each is equally likely: of areas 3, 5 and
  // 9, k = 2 gives 5. An empty mask returns 0 without using up a random number.
  int k = random_.Between(1, count);
  for (int n = 1; n <= map_.area_count(); ++n)
    if ((mask & MatchMap::Bit(n)) && --k == 0) return n;
  return 0;
}

// Changes the points and the ledger together; altering points elsewhere would leave the ledger
// short.
void Match::Score(int seat, ScoreReason reason, int64_t delta, int area, int other) {
  if (!IsSeat(seat)) return;
  SeatRef(seat).points += delta;
  ledger_.push_back({seat, reason, delta, area, other});
}

// Hands an area out without charging a former owner, so it suits unowned areas; OccupyArea handles
// one that changes hands.
void Match::SetArea(int area, int seat, int value) {
  if (!map_.IsArea(area)) return;
  Area& a = AreaRef(area);
  a.owner = seat;
  a.value = value;
  if (value == CASTLE_VALUE) a.base = true;
  if (!IsSeat(seat)) return;
  Score(seat, value == CASTLE_VALUE ? ScoreReason::CASTLE_PLACED : ScoreReason::AREA_TAKEN, value, area);
  if (value == CASTLE_VALUE) SeatRef(seat).base = area;
}

void Match::OccupyArea(int area, int seat) {
  if (!map_.IsArea(area) || !IsSeat(seat)) return;
  Area& a = AreaRef(area);
  const int former = a.owner;
  if (former == seat) return Score(seat, ScoreReason::OWN_AREA_TAKEN, OWN_AREA_BONUS, area);
  // The former owner loses the old value, so this must run before the value is changed. A 200 area
  // taken in war costs its owner 200 and brings the taker 400; a castle stays at 1000.
  if (IsSeat(former)) Score(former, ScoreReason::AREA_LOST, -a.value, area, seat);
  a.owner = seat;
  const bool war = state_ == MatchState::WAR;
  if (!war)
    a.value = FREE_AREA_VALUE;
  else if (a.value < CASTLE_VALUE)
    a.value = WAR_AREA_VALUE;
  Score(seat, war ? ScoreReason::AREA_CONQUERED : ScoreReason::AREA_TAKEN, a.value, area, former);
}

// Moves the loser's areas and whole score to the offender. The areas are not scored one by one,
// because their worth is already in the points handed over. They keep their values, but a castle
// among them is a castle no more.
void Match::DefeatPlayer(int offender, int defender) {
  for (Area& a : areas_) {
    if (a.owner != defender) continue;
    a.owner = offender;
    a.base = false;
  }
  Seat& d = SeatRef(defender);
  const int64_t points = d.points;
  Score(offender, ScoreReason::DEFEAT_GAINED, points, 0, defender);
  Score(defender, ScoreReason::DEFEAT_LOST, -points, 0, offender);
  d.passive = true;
  // CurrentPlace ranks defeated seats by this time.
  d.deadtime = clock_.NowMs();
  d.pending = PendingCommand{};
}

int Match::EqualPoints() const {
  int pairs = 0;
  for (int a = 0; a < SEATS; ++a)
    for (int b = a + 1; b < SEATS; ++b)
      if (seats_[a].points > 0 && seats_[a].points == seats_[b].points) ++pairs;
  // Three equal scores make three pairs and two make one, so only a single pair needs turning into
  // 2.
  return pairs == 1 ? 2 : pairs;
}

int Match::FreeAreaCount() const { return MatchMap::Count(OwnedBy(0)); }

int Match::ActivePlayerCount() const {
  int count = 0;
  for (const Seat& s : seats_) count += s.passive ? 0 : 1;
  return count;
}

int Match::CurrentPlace(int seat) const {
  if (!IsSeat(seat)) return 0;
  const Seat& me = seats_[seat - 1];
  int place = 1;
  for (const Seat& other : seats_) {
    if (other.number == seat) continue;
    // Of two defeated seats the one beaten earlier ranks lower. Otherwise equal scores share a
    // place: 2400, 2400 and 1000 give 1, 1 and 3.
    const bool later_defeat = me.passive && other.passive && other.deadtime > me.deadtime;
    if (other.points > me.points || later_defeat) ++place;
  }
  return place > SEATS ? SEATS : place;
}

}  // namespace rules
