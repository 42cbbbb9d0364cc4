// What the score boxes and the pick read of the match model and of the map's layout.
#include <algorithm>

#include "runtime/display/Clip.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/util/IntVal.h"
#include "velmora/game/Game.h"
#include "velmora/hall/MapHelps.h"
#include "velmora/hall/MapPick.h"
#include "velmora/hall/Standings.h"
#include "velmora/map/Map.h"

namespace velmora {

// Copies the match into a model of its own, so later changes to the match do not reach a model
// already taken.
StandingsModel Standings::ModelFromGame() {
  StandingsModel m;
  for (int n = 1; n <= Game::SEATS; ++n) {
    const MatchPlayer& p = Game::players[n];
    m.players[n] = {p.name,      syscode::ToInt<int64_t>(p.id),    syscode::ToInt<int>(p.xplevel),
                    p.countryid, syscode::ToInt<int>(p.actleague), p.points};
  }
  m.iam = Game::iam;
  m.state = Game::state;
  m.lpnum = Game::lpnum;
  m.offender = Game::offender;
  m.roomtype = Game::roomtype;
  m.boxscale = Game::boxscale;
  m.verticallayout = Map::verticallayout;
  return m;
}

// Compares the default order with the one worked out from the current points. A seat without a
// player enters with 0 points, and slot 0 stays unused because seats count from 1.
bool Standings::OrderChanges() {
  std::array<double, BOXES + 1> points{};
  for (int p = 1; p <= BOXES; ++p)
    if (const MatchPlayer* player = Game::Player(p)) points[static_cast<size_t>(p)] = player->points;
  return CalculateBoxOrder() != CalculateBoxOrder(points);
}

PickModel MapPick::ModelFromGame() {
  PickModel m;
  m.available = Game::availableareasmask;
  m.nextplayer = Game::nextplayer;
  m.iam = Game::iam;
  m.state = Game::state;
  m.rules = Game::rules;
  m.clocktimeout = Game::clocktimeout;
  // The seat is checked before it is used as an index; without a valid one the model keeps its
  // default base.
  if (Game::ValidSeat(Game::nextplayer)) m.nextbase = Game::players[Game::nextplayer].base;
  if (Game::ValidSeat(Game::iam)) m.mybase = Game::players[Game::iam].base;
  m.markerscale = Map::markerscale;
  m.verticallayout = Map::verticallayout;
  // The box offset is added unscaled, only the height is scaled: a table at 10, an offset of 20
  // and a height of 50 at scale 1.2 give 90.
  if (auto box = Standings::Box(1); box && Standings::mc) {
    const double height = box->ChildByName("BOUNDS") ? box->ChildByName("BOUNDS")->Height() : 0;
    m.firstboxbottom = Standings::mc->Y() + Standings::boxpositiony[1] + height * Game::boxscale;
  }
  if (syscode::Imitation::width > 0 && syscode::Imitation::height > 0) {
    m.stagewidth = syscode::Imitation::width;
    m.stageheight = syscode::Imitation::height;
  }
  // Entry 0 of the areas is unused, hence the minus one: 16 entries allow at most area 15, even if
  // the map reports 20.
  const int count = std::clamp(Map::areanum, 0, std::min(Game::MAX_AREAS, static_cast<int>(Game::areas.size()) - 1));
  m.areas.resize(static_cast<size_t>(count) + 1);
  for (int n = 1; n <= count; ++n) {
    const MatchArea& a = Game::areas[static_cast<size_t>(n)];
    m.areas[n] = {a.owner, a.value, View().MarkerPosition(n), a.towers};
  }
  // Setup replaces every holder with a fresh one, so it runs only when the size differs; otherwise
  // each new model would wipe the offers on show.
  if (static_cast<int>(MapHelps::maphelpmarkers.size()) != count + 1) MapHelps::Setup(count);
  return m;
}

}  // namespace velmora
