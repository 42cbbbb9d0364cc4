// The ways between areas: built from the map movie's roads and arrows, shown during a pick (a
// road in the picking player's colour from one of the player's areas and an arrow along it, or
// an arrow from the sky), pulsed, run towards the selected area, and hidden.
#include <cmath>
#include <limits>

#include "runtime/display/Clip.h"
#include "runtime/display/Container.h"
#include "runtime/loop/Callback.h"
#include "runtime/tween/Tween.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/util/Util.h"
#include "velmora/game/Game.h"
#include "velmora/game/MatchParts.h"
#include "velmora/hall/MapPick.h"
#include "velmora/map/AreaMarkerMov.h"
#include "velmora/map/Map.h"
#include "velmora/map/MapShields.h"

namespace velmora {

namespace {

constexpr int WAR = 4;
/// Frames of an arrow: it runs from its first area (frame 1) to its second (frame 120) and rests
/// near the end it points at.
constexpr int ARROW_FIRST = 1, ARROW_LAST = 120;
constexpr int REST_FORWARD = 105, REST_BACKWARD = 15;
constexpr double HEAD_SCALE = 0.6;
constexpr double PULSE_SECONDS = 0.4;
constexpr double RUN_SECONDS = 1.5;
constexpr double ROAD_BORDER = 5;

// Area 0 and numbers past the end of the list give owner 0 instead of reading outside the vector,
// so a caller may pass the sky's number or a selection that names no area.
int Owner(int n) { return n >= 1 && n < int(Game::areas.size()) ? Game::areas[size_t(n)].owner : 0; }

// Bit n-1 stands for area n: a mask of 5 has areas 1 and 3 available. The range test keeps the
// shift between 0 and 31.
bool Available(int n) { return n >= 1 && n <= 32 && ((Game::availableareasmask >> (n - 1)) & 1U) != 0; }

std::shared_ptr<rt::Clip> FirstChild(const std::shared_ptr<rt::Clip>& clip) {
  if (!clip || clip->NumChildren() == 0) return nullptr;
  return std::dynamic_pointer_cast<rt::Clip>(clip->ChildAt(0));
}

/// The arrow's `V`.`OBJ`, which some arrows mirror when they run backwards.
void MirrorObject(const rt::Clip& arrow, double scale) {
  if (const auto v = arrow.Child<rt::Container>("V"))
    if (const auto obj = v->ChildByName("OBJ")) obj->SetScaleX(scale);
}

rt::DisplayObject* AttackAnim() { return MatchParts::Current().screen->Part("ATTACKANIM"); }

/// The two ends of an arrow: its first and second area (0, the sky, first for a sky arrow).
struct Ends {
  // -1 matches no area number; 0 could not mean "no ends", as it is the sky.
  int first = -1, second = -1;
};

// InitWays stores an arrow under both directions, so the entry without `o` is the one whose keys
// run the arrow's own way. An arrow from 2 to 5 stands at [2][5] and, with `o`, at [5][2]; the
// answer is {2, 5}.
Ends EndsOf(const rt::Clip* arrow) {
  for (const auto& [from, row] : Map::ways)
    for (const auto& [to, way] : row)
      if (way.a.get() == arrow && !way.o) return {from, to};
  return {};
}

}  // namespace

double Map::GetDistance(const rt::DisplayObject& a, const rt::DisplayObject& b) {
  return std::hypot(a.X() - b.X(), a.Y() - b.Y());
}

// Each link is entered once per direction and both entries share the same clips; `o` marks the
// entry that goes against the arrow. Row 0 holds the ways from the sky.
std::map<int, std::map<int, MapWay>>& Map::InitWays() {
  // Built aside: the ways of the last set-up hold the roads, which a cleared map took out of
  // the movie, until the new ones have them again.
  std::map<int, std::map<int, MapWay>> built;
  built[0];
  for (int n = 1; n <= areanum; ++n) built[n];
  const rt::Point shields = origpos.contains("SHIELDS") ? origpos["SHIELDS"] : rt::Point{};
  const rt::Point arrows = origpos.contains("ARROWS") ? origpos["ARROWS"] : rt::Point{};
  for (int n = 1; n <= areanum; ++n) {
    auto sky = arrowsmc ? arrowsmc->Child<rt::Clip>("A" + std::to_string(n)) : nullptr;
    if (!sky || !areamarkers[size_t(n)]) continue;
    built[0][n] = {.a = sky};
    built[n][0] = {.a = sky, .o = true};
    const std::string key = "S" + std::to_string(n);
    const rt::Point home = origpos.contains(key) ? origpos[key] : rt::Point{};
    // The shield's home is relative to SHIELDS and the arrow's position to ARROWS, so one offset
    // is added and the other taken off: home 100, SHIELDS 20 and ARROWS 5 give 115. The height
    // then lifts the arrow above the shield.
    sky->SetPosition(home.x + shields.x - arrows.x, home.y + shields.y - arrows.y - SKY_ARROW_HEIGHT * markerscale);
  }
  for (int i = 1; i <= areanum; ++i)
    for (int j = 1; j <= areanum; ++j) {
      // A clip's name carries its two area numbers in one order, so both orders of a pair are
      // tried, and a clip that is found fills both directions.
      const std::string name = "W_" + std::to_string(i) + "_" + std::to_string(j);
      const auto road = roadsmc ? roadsmc->ChildByName(name) : nullptr;
      const auto back = roadsbackmc ? roadsbackmc->ChildByName(name) : nullptr;
      const auto arrow =
          arrowsmc ? arrowsmc->Child<rt::Clip>("N_" + std::to_string(i) + "_" + std::to_string(j)) : nullptr;
      if (!road && !arrow) continue;
      MapWay& there = built[i][j];
      MapWay& back_way = built[j][i];
      if (road && back) {
        // The name is recorded while the road still hangs in roadsmc; adding it to the holder
        // below moves it out. The holder lets one SetVisible switch both pieces of the road.
        roadsmc->RememberName(name, road);
        auto holder = rt::Make<rt::Clip>();
        holder->SetName(name);
        holder->SetCacheAsBitmap(true);
        roadsallmc->AddChild(holder);
        holder->AddChild(road);
        holder->AddChild(back);
        there.ra = back_way.ra = holder;
      }
      if (arrow) {
        there.a = back_way.a = arrow;
        back_way.o = true;
      }
      if (road) {
        // Kept even when the back piece is missing; `ra` then stays empty and ShowWay leaves the
        // road alone.
        there.r = back_way.r = road;
        there.b = back_way.b = back;
      }
    }
  ways = std::move(built);
  return ways;
}

// Gives each available area that the picking player does not own one source: a neighbouring area
// of that player, or the sky (0) when there is none or in the last war round.
void Map::ShowWays(bool /*myturn*/, bool /*anim*/) {
  if (!arrowsmc) return;
  const int p = Game::nextplayer;
  std::map<int, int> counted;
  for (int n = 1; n <= Game::areanum && n <= areanum; ++n) {
    if (!Available(n) || Owner(n) == p) continue;
    int source = 0;
    const bool lastwar = Game::state == WAR && Game::gameround == Game::warrounds;
    if (!lastwar && areamarkers[size_t(n)]) {
      int best = -1, bestcount = 0;
      double bestdistance = std::numeric_limits<double>::max();
      for (const auto& [o, row] : ways) {
        if (o == 0 || Owner(o) != p || !row.contains(n) || !areamarkers[size_t(o)]) continue;
        const int count = counted[o];
        const double distance = GetDistance(*areamarkers[size_t(o)], *areamarkers[size_t(n)]);
        // Fewest arrows so far wins, which spreads them over the player's areas; distance decides
        // a tie. The kept distance loses its fraction: after 80.7 is stored as 80, a later 80.3
        // with the same count does not replace it.
        if (best < 0 || count < bestcount || (count == bestcount && distance < bestdistance)) {
          best = o;
          bestcount = count;
          bestdistance = std::trunc(distance);
        }
      }
      if (best > 0) source = best;
    }
    if (source != 0) ++counted[source];
    // The unchosen ways are passed on too, so that a road lit by an earlier call goes out again.
    for (auto& [o, row] : ways)
      if ((o == 0 || Owner(o) == p) && row.contains(n)) ShowWay(row.at(n), p, o == source);
  }
  if (selection_enabled) MapPick::AreaSelectionStep();
}

// An unchosen way loses its road here but its arrow is left as it is; hiding arrows is the work of
// HideAllWays.
void Map::ShowWay(MapWay& way, int p, bool chosen) {
  if (chosen && way.a && way.a->NumChildren() > 0) {
    rt::Tween::KillTweensOf(way.a.get());
    way.a->SetVisible(true);
    way.a->SetAlpha(1);
    if (const auto body = FirstChild(way.a)) {
      syscode::Imitation::GotoFrame(*body, std::clamp(p, 1, 3));
      if (body->NumChildren() > 0) {
        // The head is fetched after the frame change, since another frame can hold another child.
        // It is turned round when the way runs against the arrow, so that it still points at the
        // target.
        const auto head = body->ChildAt(0);
        head->SetCacheAsBitmap(true);
        head->SetScale(HEAD_SCALE);
        head->SetRotation(way.o ? 180 : 0);
      }
    }
    MirrorObject(*way.a, way.o ? -1 : 1);
    syscode::Imitation::GotoFrame(*way.a, way.o ? REST_BACKWARD : REST_FORWARD);
  }
  if (!way.ra) return;
  way.ra->SetVisible(chosen);
  // RoadPlayer remembers whose colour the road wears, so tinting and caching are repeated just
  // when the player changes. The range test also guards the index into the colour codes.
  if (chosen && way.r && p >= 1 && p <= 3 && MapShields::RoadPlayer(way.r.get()) != p) {
    syscode::Util::SetTint(*way.r, syscode::Config::playercolorcodes[size_t(p)], 1);
    way.r->SetCacheAsBitmap(true);
    MapShields::RoadPlayer(way.r.get()) = p;
    syscode::Imitation::SetBoundsBorder(*way.ra, ROAD_BORDER);
  }
}

// Returns false just when the arrow into the area is still moving; true means that the pulse was
// started or that there is nothing to pulse.
bool Map::AnimArrowTo(int area) {
  if (area == 0) return true;
  for (const auto& [from, row] : ways)
    for (const auto& [to, way] : row)
      if (way.a && way.a->Visible()) way.a->SetAlpha(1);
  for (const auto& [from, row] : ways) {
    const auto found = row.find(area);
    if (found == row.end()) continue;
    const MapWay& way = found->second;
    if (!way.a || !way.a->Visible()) continue;
    if (rt::Tween::IsTweening(way.a.get())) return false;
    // The way from `from` into the area: against the arrow, the area is the arrow's first.
    const bool areaisfirst = way.o;
    MirrorObject(*way.a, areaisfirst ? -1 : 1);
    const int start = areaisfirst ? REST_BACKWARD : REST_FORWARD;
    const int end = areaisfirst ? ARROW_FIRST : ARROW_LAST;
    // One leg out and one back, 0.8 seconds together: frames 105 to 120 to 105, or 15 to 1 to 15
    // against the arrow. It ends on the rest frame that ShowWay set.
    rt::Tween::FromTo(way.a, PULSE_SECONDS, {{"frame", start}}, {{"frame", end}},
                      {.ease = rt::Ease::QuadIn, .repeat = 1, .yoyo = true});
    return true;
  }
  return true;
}

void Map::ShowSelectedWay(int area) {
  if (Owner(area) == Game::iam) {
    HideAllWays();
    return;
  }
  if (rt::DisplayObject* soldier = AttackAnim()) rt::Tween::KillTweensOf(soldier, rt::Tween::Scope::Subtree);
  // An arrow stands in `ways` under both directions; without this list the second visit would
  // restart the run just begun.
  std::vector<std::shared_ptr<rt::Clip>> done;
  for (const auto& [from, row] : ways)
    for (const auto& [to, way] : row) {
      if (!way.a || !way.a->Visible() || std::find(done.begin(), done.end(), way.a) != done.end()) continue;
      done.push_back(way.a);
      way.a->SetAlpha(1);
      const Ends ends = EndsOf(way.a.get());
      if (ends.first == area || ends.second == area) {
        RunSelectedArrow(way.a, ends.first == area);
      } else {
        rt::Tween::KillTweensOf(way.a.get());
        // The arrow stays visible at alpha 0, so AnimArrowTo can bring it back by alpha alone.
        way.a->SetAlpha(0);
        if (way.ra) {
          way.ra->SetVisible(false);
          rt::Tween::KillTweensOf(way.ra.get());
        }
      }
    }
}

void Map::RunSelectedArrow(const std::shared_ptr<rt::Clip>& arrow, bool backwards) {
  rt::Tween::KillTweensOf(arrow.get());
  MirrorObject(*arrow, backwards ? -1 : 1);
  // The endless run makes its arrow visible again at each repeat, so hiding the arrow lasts only
  // once the tween is killed.
  auto show = rt::Bind(arrow.get(), &rt::DisplayObject::SetVisible, true);
  rt::Tween::FromTo(arrow, RUN_SECONDS, {{"frame", backwards ? ARROW_LAST : ARROW_FIRST}},
                    {{"frame", backwards ? ARROW_FIRST : ARROW_LAST}},
                    {.ease = rt::Ease::Linear, .repeat = -1, .onStart = show, .onRepeat = show});
}

void Map::HideAllWays(bool /*anim*/) {
  if (rt::DisplayObject* soldier = AttackAnim()) rt::Tween::KillTweensOf(soldier, rt::Tween::Scope::Subtree);
  if (roadsbackmc) rt::Tween::KillTweensOf(roadsbackmc.get(), rt::Tween::Scope::Subtree);
  for (const auto& [from, row] : ways)
    for (const auto& [to, way] : row) {
      if (way.ra) way.ra->SetVisible(false);
      if (way.a) {
        // Killed before hiding, or a running arrow's onRepeat would show it again.
        rt::Tween::KillTweensOf(way.a.get());
        way.a->SetAlpha(0);
        way.a->SetVisible(false);
      }
    }
}

}  // namespace velmora
