// Showing the match on the map: the areas' colours, their markers, the change animation, the
// greying of what may not be picked, the shields and captions of a pick and the map boosters
// each area offers.
#include <algorithm>
#include <cmath>

#include "runtime/display/Clip.h"
#include "runtime/display/Container.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/sequencer/SqTweenStep.h"
#include "syscode/sound/Sounds.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "velmora/game/Game.h"
#include "velmora/game/MatchParts.h"
#include "velmora/map/AreaMarkerMov.h"
#include "velmora/map/Map.h"
#include "velmora/map/MapHelpMarker.h"
#include "velmora/map/MapShields.h"

namespace velmora {

namespace {

constexpr int WAR = 4;
constexpr double FADE_SECONDS = 0.3;
constexpr double SWITCH_DELAY = 0.01;
constexpr double CAPTION_SECONDS = 0.2;
constexpr double CAPTION_DIMMED = 0.6;
constexpr double CAPTION_BELOW = 35, CAPTION_BELOW_CASTLE = 42, CAPTION_HELP_EXTRA = 4;
constexpr double CAPTION_SELECTED_MIN = 115;
constexpr double SHIELD_MISSION_TURN_SECONDS = 3;
constexpr int SHIELD_MISSION_MAX_ROOM = 32;
constexpr int MARK_COLLECTED = 1, MARK_TO_COLLECT = 2;

// An area number outside the game's list gives one shared empty record, so callers can loop to the
// map's areanum even when the game knows fewer areas.
const MatchArea& AreaRec(int n) {
  static const MatchArea none;
  return n >= 1 && n < int(Game::areas.size()) ? Game::areas[size_t(n)] : none;
}

// Bit n - 1 stands for area n: a mask of 5 makes areas 1 and 3 available. The limit of 32 keeps
// the shift inside the mask's range.
bool Available(int n) { return n >= 1 && n <= 32 && ((Game::availableareasmask >> (n - 1)) & 1U) != 0; }

bool ShieldMissionGame() { return Game::rules == 1 && Game::roomtype == "C" && Game::room <= SHIELD_MISSION_MAX_ROOM; }

// Has no range check of its own; callers pass numbers from 1 to areanum, which is at most
// MAX_AREAS.
bool ShieldWon(int n) { return ((syscode::Sys::mydata.shieldmission >> (n - 1)) & 1U) != 0; }

// Gives 0 for no player, the same value that State::c uses for no tint.
uint32_t PlayerColour(int p) { return p >= 1 && p <= 3 ? syscode::Config::playercolorcodes[size_t(p)] : 0; }

/// Tints the shield's second child and its first child's second child, as the maps draw them.
void TintShield(rt::DisplayObject& shield, uint32_t colour, double amount) {
  auto* container = dynamic_cast<rt::Container*>(&shield);
  if (!container || container->NumChildren() == 0) return;
  if (container->NumChildren() > 1) syscode::Util::SetTint(*container->ChildAt(1), colour, amount);
  if (auto first = std::dynamic_pointer_cast<rt::Container>(container->ChildAt(0)); first && first->NumChildren() > 1)
    syscode::Util::SetTint(*first->ChildAt(1), colour, amount);
}

/// A step that runs `call` and ends at once.
void AddCall(syscode::SqControl& sqc, const std::string& id, std::function<void()> call) {
  // The step is captured as a raw pointer, because a shared pointer to it inside its own Start
  // would keep it alive for good.
  auto step = sqc.AddObj(id);
  syscode::SqStep* raw = step.get();
  step->Start = [raw, call = std::move(call)] {
    call();
    raw->Next();
  };
}

/// A step that makes its tweens at its start and ends with the last of them.
void AddTweens(syscode::SqControl& sqc, const std::string& id, std::function<void(syscode::SqTweenStep&)> make) {
  // Captured raw for the same reason as in AddCall. A step whose `make` adds no tween has to call
  // Next itself, since there is no last tween to end it.
  auto step = sqc.AddTweenObj(id);
  syscode::SqTweenStep* raw = step.get();
  step->Start = [raw, make = std::move(make)] { make(*raw); };
}

// Copies position, rotation and scale in one matrix, which works because the picture, the mark and
// the shield share a parent. Call it after the shield has been moved.
void FollowShield(const MapShields::State& s) {
  if (!s.shield) return;
  for (const auto& mark : {s.sm, s.sm2})
    if (mark) mark->SetMatrix(s.shield->GetMatrix());
}

}  // namespace

// Counts by the game's own number of areas and records, so it needs no loaded map.
int Map::GetFreeAreaNumber() {
  int free = 0;
  for (int n = 1; n <= Game::areanum; ++n)
    if (AreaRec(n).owner == 0) ++free;
  return free;
}

std::shared_ptr<AreaMarkerMov> Map::Marker(int area) {
  if (area < 1 || area > MAX_AREAS) return nullptr;
  return areamarkers[static_cast<size_t>(area)];
}

// Looks the shield up by name in the layer, so it gives null for a shield that is detached or is
// not a Clip.
std::shared_ptr<rt::Clip> Map::Shield(int area) {
  return shieldsmc ? shieldsmc->Child<rt::Clip>("S" + std::to_string(area)) : nullptr;
}

// Ends a running pick before redrawing. Because UpdateLayers also records the owners, changes
// drawn here are no longer found by sqadd_MapChanges.
void Map::Update() {
  StopAreaSelection();
  UpdateLayers();
  MoveAreaMarkersDefPos();
}

void Map::MoveAreaMarkersDefPos() {
  for (const auto& marker : areamarkers)
    if (marker) marker->MoveDefaultPos();
}

void Map::UpdateLayers() {
  if (!currentmapswf) return;
  const syscode::Imitation::PaintTogether together;  // the markers' images
  for (int n = 1; n <= areanum; ++n) {
    const int owner = AreaRec(n).owner;
    // Has to run before prevcolors is written below, as it compares the owner with it to decide
    // whether to recolour.
    ColourArea(n, owner);
    const auto& marker = areamarkers[size_t(n)];
    // The marker is redrawn on a change of owner, or when it still shows on an area without one. A
    // new value or tower count under the same owner does not trigger this; that takes a call of
    // UpdateAreaMarker.
    if (owner != prevcolors[size_t(n)] || (owner == 0 && marker && marker->Visible())) UpdateAreaMarker(n);
    // Two records are kept because they part during an animation: prevowners advances when a
    // change is queued, prevcolors when it is drawn.
    prevcolors[size_t(n)] = prevowners[size_t(n)] = owner;
  }
}

// The three shapes carry filters of their own, while the player's colour is a single transform on
// their common holder.
void Map::ColourArea(int n, int owner) {
  const size_t i = size_t(n);
  const double authored = fills[i] ? fills[i]->ScaleX() : 1;
  const char* names[3] = {"FILL0", "BORDER0", "INTBORDER0"};
  const char* ids[3] = {"FILLS", "BORDERS", "INTBORDERS"};
  const std::shared_ptr<rt::DisplayObject> shapes[3] = {fills[i], borders[i], intborders[i]};
  for (int k = 0; k < 3; ++k) {
    if (!shapes[k]) continue;
    // The filters are taken afresh from the effects each time and then scaled by the map's scale
    // times the shape's authored scale, for example 0.5 × 2 = 1.
    shapes[k]->SetFilters(EffectsOf(effects ? effects->ChildByName(names[k]).get() : nullptr));
    ScaleEffects(ids[k], shapes[k].get(), mapscale * authored);
  }
  const auto& holder = areacolors[i];
  if (!holder) return;
  holder->SetScale(1);
  if (owner >= 1 && owner <= 3) {
    holder->SetVisible(true);
    // An area that loses its owner is hidden with its old transform still on the holder. Its
    // prevcolors entry becomes 0, so the next owner differs from it and the colour is set again.
    if (owner != prevcolors[i]) {
      // Set on the holder itself, so that every renderer and a mirror that has not drawn it yet
      // show the colour; the mirror draws the holder's cached image anew.
      holder->SetColorTransform(
          TransformOf(effects ? effects->ChildByName("INTBORDER" + std::to_string(owner)).get() : nullptr));
      syscode::Imitation::FreeBitmapAll(holder.get());
    }
  } else {
    holder->SetVisible(false);
  }
}

// Rebuilds one marker from the area's record whether or not the owner changed. An area without an
// owner gets an emptied, hidden marker and hidden fortress parts.
void Map::UpdateAreaMarker(int n) {
  if (n < 1 || n > MAX_AREAS) return;
  const auto& marker = areamarkers[size_t(n)];
  if (!marker) return;
  const MatchArea& area = AreaRec(n);
  const auto fortress = marker->ChildByName("FORTRESS");
  const auto back = marker->ChildByName("FORTRESSBACK");
  if (area.owner == 0) {
    marker->Setup(0, 0, 0);
    marker->SetVisible(false);
  } else {
    marker->SetVisible(true);
    // An owned area can no longer be collected for the shield mission, so the mark goes when the
    // marker comes.
    if (MapShields::Of(n).sm2) MapShields::Of(n).sm2->SetVisible(false);
    // Towers count for a base alone; other areas pass 0 even if their record holds a number.
    marker->Setup(area.owner, area.value, area.base ? area.towers : 0);
    if (area.fortress)
      for (const auto& part : {fortress, back})
        if (auto clip = std::dynamic_pointer_cast<rt::Clip>(part)) {
          syscode::Imitation::GotoFrame(*clip, AreaMarkerMov::FORTRESS_BUILT_FRAME);
          clip->SetVisible(true);
        }
    if (const auto soldier = marker->Child<rt::Container>("SOLDIER"))
      ScaleEffects("SOLDIER.SKIN", soldier->ChildByName("SKIN").get(), markerscale);
    ScaleEffects("CASTLE", marker->ChildByName("CASTLE").get(), markerscale);
  }
  if (area.owner == 0)
    for (const auto& part : {fortress, back})
      if (part) part->SetVisible(false);
  // Done last, so that the cached image is dropped after all parts have their new look.
  syscode::Imitation::FreeBitmapAll(marker.get());
}

// Collects the areas whose owner differs from prevowners and queues one animation for all of them.
void Map::sqadd_MapChanges() {
  if (!loaded) return;
  Combine(false);
  std::vector<AreaChange> changes;
  for (int n = 1; n <= areanum; ++n) {
    const int owner = AreaRec(n).owner;
    if (owner == prevowners[size_t(n)]) continue;
    changes.push_back({n, prevowners[size_t(n)], owner});
    // Recorded at queueing, not when the animation plays, so a second call in between does not
    // queue the same change twice. The drawn colour still follows prevcolors.
    prevowners[size_t(n)] = owner;
  }
  if (!changes.empty()) sqadd_AreaChanges(changes);
}

// Queues the steps in playing order: fade the old colours out, recolour while nothing is seen,
// then fade the new colours in. The list is copied into each step because they run after this call
// has returned. Area numbers index the arrays directly and must lie between 0 and MAX_AREAS.
void Map::sqadd_AreaChanges(const std::vector<AreaChange>& changes) {
  syscode::SqControl* sqc = syscode::Sys::gsqc.get();
  if (!sqc) return;
  AddCall(*sqc, "Prepare-masks", [changes] {
    Combine(false);
    for (const AreaChange& c : changes)
      if (c.oldcolor == 0 && areacolors[size_t(c.areanum)]) areacolors[size_t(c.areanum)]->SetVisible(false);
  });
  // Builds both fades. A change from 0 to 2 has no tween on the way out and one on the way in;
  // from 2 to 0 it is the reverse. When no area has a tween, the step calls Next itself, or the
  // sequence would wait there.
  auto fades = [changes](bool out) {
    return [changes, out](syscode::SqTweenStep& step) {
      for (const AreaChange& c : changes) {
        const auto& holder = areacolors[size_t(c.areanum)];
        if (!holder || (out ? c.oldcolor : c.newcolor) == 0) continue;
        step.AddTweenFromTo(holder, FADE_SECONDS, {{"alpha", out ? 1 : 0}}, {{"alpha", out ? 0 : 1}},
                            {.ease = rt::Ease::Linear});
      }
      if (step.tweens.empty()) step.Next();
    };
  };
  AddTweens(*sqc, "AreaChanges-oldout", fades(true));
  // Update reads the owners as they are when this step runs and also ends a running pick. The
  // holders go to alpha 0 after it, so the new colours do not flash up before their fade.
  AddCall(*sqc, "change colors", [changes] {
    Update();
    syscode::Sounds::PlayEffect("select_base");
    for (const AreaChange& c : changes)
      if (areacolors[size_t(c.areanum)]) areacolors[size_t(c.areanum)]->SetAlpha(0);
  });
  sqc->AddDelay(SWITCH_DELAY);
  AddTweens(*sqc, "new colors in", fades(false));
  AddCall(*sqc, "kill-masks", [] {});
}

// Marks what may be picked. During this client's own pick the unavailable areas are covered in
// grey; during another player's pick every area is. Passing false takes the covers off again.
void Map::ShowAvailableAreas(bool ashow) {
  const bool mypick = Game::nextplayer == Game::iam;
  const syscode::Imitation::PaintTogether together;  // the markers' images
  for (int n = 1; n <= areanum; ++n) {
    const size_t i = size_t(n);
    const bool available = Available(n);
    if (disabledareas[i]) disabledareas[i]->SetVisible(ashow && (!mypick || !available));
    const auto& marker = areamarkers[i];
    if (!marker) continue;
    // A tween still running would go on changing the scale, so it is stopped before the scale is
    // restored.
    rt::Tween::KillTweensOf(marker.get());
    marker->SetScale(markerscale);
    if (Game::state != WAR) continue;
    const int owner = AreaRec(n).owner;
    // The picking player's own markers keep their colours although they may not be available.
    const bool grey = ashow && owner != Game::nextplayer && !available;
    marker->SetAlpha(1);
    // The marker is rebuilt only when its grey state flips.
    if (grey != marker->grayed) {
      marker->grayed = grey;
      UpdateAreaMarker(n);
    }
  }
}

// Sets up the shield, mission picture, mark and caption of each area that takes part in the pick.
// An area left out loses just its caption here; its shield stays as it was, and hiding that is the
// work of HideMapShields.
void Map::ShowMapShields() {
  if (!shieldsmc) return;
  const int p = Game::nextplayer;
  const bool mypick = p == Game::iam;
  const bool war = Game::state == WAR;
  for (int n = 1; n <= areanum; ++n) {
    const size_t i = size_t(n);
    const bool available = Available(n);
    const MatchArea& area = AreaRec(n);
    // A booster brings an area into the pick even when it is not available, unless the picking
    // player owns it.
    const bool helps = maphelpmarkers[i] && maphelpmarkers[i]->active && area.owner != p;
    const bool takespart = (p != 0 && available) || helps;
    const auto caption = captionsmc ? captionsmc->ChildByName("C" + std::to_string(n)) : nullptr;
    MapShields::State& s = MapShields::Of(n);
    if (!takespart || !s.shield) {
      if (caption) caption->SetVisible(false);
      continue;
    }
    const auto& shield = s.shield;
    if (!shield->Parent()) shieldsmc->AddChild(shield);
    // Raises the shield to the top and then the mark above it; the picture is not raised and so
    // stays beneath.
    shieldsmc->SetChildIndex(shield.get(), shieldsmc->NumChildren() - 1);
    if (s.sm2) shieldsmc->SetChildIndex(s.sm2.get(), shieldsmc->NumChildren() - 1);
    // The mission counts before the war, on areas without an owner whose shield is not won yet.
    // This client's own pick shows the turning picture, another player's pick shows the mark.
    const bool collectable = ShieldMissionGame() && Game::state < WAR && !ShieldWon(n) && area.owner == 0;
    if (s.sm) {
      // The turn repeats endlessly, so the one from an earlier pick is stopped before another
      // starts.
      rt::Tween::KillTweensOf(s.sm->ChildByName("ANIM").get());
      s.sm->SetVisible(collectable && mypick);
      if (collectable && mypick)
        if (auto anim = s.sm->Child<rt::Clip>("ANIM")) {
          syscode::Imitation::GotoFrame(*anim, 1);
          rt::Tween::FromTo(anim, SHIELD_MISSION_TURN_SECONDS, {{"rotation", 0}}, {{"rotation", 360}},
                            {.ease = rt::Ease::Linear, .repeat = -1});
        }
    }
    if (s.sm2) s.sm2->SetVisible(collectable && !mypick);
    // In the war, and on areas present just for a booster, the shield itself stays hidden while
    // the caption still shows.
    if (available && !war) {
      const rt::Point home = origpos.contains("S" + std::to_string(n)) ? origpos["S" + std::to_string(n)] : rt::Point{};
      shield->SetPosition(home.x, home.y);
      shield->SetVisible(true);
      if (s.c != PlayerColour(p)) {
        TintShield(*shield, PlayerColour(p), 1);
        s.c = PlayerColour(p);
        shield->SetCacheAsBitmap(true);
        syscode::Imitation::FreeBitmapAll(shield.get());  // the image of the last pick has its old colour
      }
    } else {
      shield->SetVisible(false);
    }
    shield->SetAlpha(1);
    if (caption) {
      caption->SetVisible(true);
      // The caption takes the owner's effects, or those of the picking player while the area has
      // no owner.
      const int who = area.owner != 0 ? area.owner : p;
      if (s.captionplayer != who && who >= 1 && who <= 3) {
        caption->SetFilters(
            EffectsOf(effects ? effects->ChildByName("CAPTIONS" + std::to_string(who)).get() : nullptr));
        ScaleEffects("CAPTIONS", caption.get(), mapscale * (fills[i] ? fills[i]->ScaleX() : 1));
        syscode::Imitation::FreeBitmapAll(caption.get());
        s.captionplayer = who;
      }
    }
    // Clears the handlers of the last pick, so they neither pile up nor answer during another
    // player's pick.
    syscode::Imitation::RemoveEvents(shield.get());
    if (mypick) TakeThePointer(*shield);
    // Comes after the shield has been placed, so that the picture and mark get its new matrix.
    FollowShield(s);
  }
  // Runs after the loop because the captions avoid the shields that are visible by now.
  AlignMapCaptions();
}

// Puts the shield back at its recorded home, untinted, unscaled and hidden, with its picture and
// mark hidden too. Without a recorded home it stays where it stands.
void Map::ResetShield(int n) {
  MapShields::State& s = MapShields::Of(n);
  if (s.sm) {
    syscode::Imitation::GotoFrame(*s.sm, 1);
    if (auto anim = s.sm->Child<rt::Clip>("ANIM")) syscode::Imitation::GotoFrame(*anim, 1);
    syscode::Util::StopAllChildrenMov(s.sm.get());
  }
  if (s.sm2) syscode::Imitation::GotoFrame(*s.sm2, MARK_TO_COLLECT);
  for (const auto& mark : {s.sm, s.sm2})
    if (mark) {
      mark->SetVisible(false);
      mark->SetAlpha(1);
    }
  if (const auto& shield = s.shield) {
    const std::string key = "S" + std::to_string(n);
    const rt::Point home = origpos.contains(key) ? origpos[key] : rt::Point{shield->X(), shield->Y()};
    shield->SetRotation(0);
    shield->SetScale(1);
    shield->SetPosition(home.x, home.y);
    shield->SetAlpha(1);
    shield->SetVisible(false);
    shield->SetCacheAsBitmap(false);
    TintShield(*shield, 0, 0);
  }
  // With the colour forgotten, the next pick tints the shield again even for the same player.
  s.c = 0;
  FollowShield(s);
}

// Ends the display of a pick, including all captions. Areas still without an owner in a shield
// mission game are not fully reset: the shield keeps its tint and recorded colour for the next
// pick, and the mark returns if the shield is not won.
void Map::HideMapShields() {
  if (shieldsmc)
    for (int n = 1; n <= areanum; ++n) {
      MapShields::State& s = MapShields::Of(n);
      if (s.shield) {
        s.shield->SetVisible(false);
        rt::Tween::KillTweensOf(s.shield.get());
      }
      if (s.sm) {
        s.sm->SetVisible(false);
        // The endless turn runs on the child ANIM, so the tweens of the whole subtree have to be
        // stopped.
        rt::Tween::KillTweensOf(s.sm.get(), rt::Tween::Scope::Subtree);
      }
      if (AreaRec(n).owner == 0 && ShieldMissionGame()) {
        if (s.sm2 && !ShieldWon(n)) s.sm2->SetVisible(true);
      } else {
        ResetShield(n);
      }
    }
  if (captionsmc)
    for (int n = 1; n <= areanum; ++n)
      if (auto caption = captionsmc->ChildByName("C" + std::to_string(n))) caption->SetVisible(false);
}

namespace {

/// The room a caption keeps from what it stands beside, in screen pixels.
constexpr double CAPTION_GAP = 2;
/// Less covered than this (square pixels) is rounding, not a cover.
constexpr double CAPTION_COVER_NOISE = 0.01;

// Adds up the overlap with each taken rectangle and the part of the box outside the screen. Where
// taken rectangles overlap each other, the shared part counts more than once. A 100 × 20 box
// reaching 10 pixels past the left edge, otherwise clear, gives 200.
double Covered(const rt::Rect& box, const std::vector<rt::Rect>& taken, const rt::Rect& screen) {
  double area = 0;
  for (const rt::Rect& r : taken) {
    const rt::Rect both = box.Intersection(r);
    if (!both.Empty()) area += both.width * both.height;
  }
  const rt::Rect on = box.Intersection(screen);
  return area + (box.width * box.height - (on.Empty() ? 0 : on.width * on.height));
}

}  // namespace

rt::Point Map::CaptionShift(const rt::Rect& box, const rt::Rect& own, const std::vector<rt::Rect>& taken,
                            const rt::Rect& screen) {
  // With own at (100, 100) sized 40 × 40 and a box at (90, 130) sized 60 × 12, below is 140 + 2 -
  // 130 = 12, above is 100 - 2 - 142 = -44, and a place at the side moves the box up by 16 to
  // align the centres.
  const double middle = own.y + own.height / 2 - (box.y + box.height / 2);
  const double below = own.Bottom() + CAPTION_GAP - box.Top(), above = own.Top() - CAPTION_GAP - box.Bottom();
  const rt::Point shifts[] = {{0, 0},
                              {0, below},
                              {0, above},
                              {own.Right() + CAPTION_GAP - box.Left(), middle},
                              {own.Left() - CAPTION_GAP - box.Right(), middle}};
  // The order is the preference: where it is, below, above, right, left. The first uncovered place
  // wins.
  for (const rt::Point& shift : shifts) {
    const rt::Rect moved{box.x + shift.x, box.y + shift.y, box.width, box.height};
    if (Covered(moved, taken, screen) < CAPTION_COVER_NOISE) return shift;
  }
  return {};  // a name far from its area would be worse than one that touches a neighbour
}

// Falls back to the bounds of the whole caption when it has no usable NAME field.
rt::Rect Map::CaptionTextBounds(const rt::DisplayObject& caption) {
  const rt::Rect box = caption.GetBounds(mc.get());
  const auto* clip = dynamic_cast<const rt::Container*>(&caption);
  const auto field = clip ? syscode::Util::FieldOf(clip->ChildByName("NAME")) : nullptr;
  if (!field || field->Width() <= 0) return box;
  // The field is wider than its name, which it centres: only the name's own width counts.
  const rt::Rect line = field->GetBounds(mc.get());
  // Converts the text width to the map layer's units. A text of 40 in an unscaled field of 100
  // that spans 200 there gives 80, starting 60 in from the left. The minimum keeps an overlong
  // text within the field.
  const double width =
      std::min(line.width, field->TextWidth() * std::abs(field->ScaleX()) * line.width / field->Width());
  return {line.x + (line.width - width) / 2, line.y, width, line.height};
}

// Lists the visible markers and shields in the map layer's coordinates, each with its area number
// so that a caption can leave out its own.
std::vector<std::pair<int, rt::Rect>> Map::CaptionObstacles() {
  std::vector<std::pair<int, rt::Rect>> taken;
  for (int n = 1; n <= areanum; ++n) {
    if (const auto& marker = areamarkers[size_t(n)]; marker && marker->Visible())
      taken.emplace_back(n, marker->GetBounds(mc.get()));
    if (!shieldsmc) continue;
    if (const auto shield = shieldsmc->ChildByName("S" + std::to_string(n)); shield && shield->Visible())
      taken.emplace_back(n, shield->GetBounds(mc.get()));
  }
  return taken;
}

// Raises at most one caption at a time, so the one raised before goes back first. An area below 1
// does nothing more than that.
void Map::SetCaptionAboveRing(int area) {
  if (raisedcaption) {
    // Puts it back only if it still hangs in the overlay, at its remembered index, which keeps the
    // drawing order of the captions.
    if (captionsmc && raisedcaption->Parent() == overlaycaptionsmc.get())
      captionsmc->AddChildAt(raisedcaption, raisedcaptionindex);
    raisedcaption = nullptr;
  }
  if (area < 1 || !captionsmc || !overlaycaptionsmc) return;
  const auto caption = captionsmc->ChildByName("C" + std::to_string(area));
  if (!caption || caption->Parent() != captionsmc.get()) return;
  raisedcaptionindex = captionsmc->ChildIndex(caption.get());
  // The overlay stands at the caption layer's place and scale, so the name does not move.
  overlaycaptionsmc->AddChild(caption);
  raisedcaption = caption;
  syscode::Imitation::UpdateAll(overlaycaptionsmc.get());
  syscode::Imitation::UpdateAll(captionsmc.get());
}

// Places captions in order of area number, so a lower number gets the first choice of a free
// place. Each caption is moved to its target to be measured, then set back to its old height and
// tweened from there.
void Map::AlignMapCaptions() {
  if (!captionsmc) return;
  // Marker positions are converted into the caption layer's units by this offset and scale; a
  // scale of 0 or less counts as 1, which avoids dividing by zero.
  const double lx = captionsmc->X(), ly = captionsmc->Y(), ls = captionsmc->ScaleX() > 0 ? captionsmc->ScaleX() : 1;
  // Each caption takes the first of its places that covers no marker, shield or caption placed
  // before it: small areas crowd their neighbours' shields.
  std::vector<std::pair<int, rt::Rect>> taken = CaptionObstacles();
  const rt::Rect screen{0, 0, syscode::Imitation::stage ? double(syscode::Imitation::stage->StageWidth()) : 0,
                        syscode::Imitation::stage ? double(syscode::Imitation::stage->StageHeight()) : 0};
  for (int n = 1; n <= areanum; ++n) {
    const auto caption = captionsmc->ChildByName("C" + std::to_string(n));
    const auto& marker = areamarkers[size_t(n)];
    if (!caption || !marker) continue;
    const bool available = Available(n);
    const bool helps = maphelpmarkers[size_t(n)] && maphelpmarkers[size_t(n)]->active;
    // At marker scale 1.5 a plain area gives 35 × 1.5 = 52.5, cut to 52, and an unavailable base
    // with a booster gives (42 + 4) × 1.5 = 69.
    double z = std::trunc(
        ((AreaRec(n).base ? CAPTION_BELOW_CASTLE : CAPTION_BELOW) + (!available && helps ? CAPTION_HELP_EXTRA : 0)) *
        markerscale);
    const bool selected = n == selectedarea;
    if (selected) z = std::max(z, std::trunc(CAPTION_SELECTED_MIN * ls));
    // Stopped before the height is read, so the new tween starts from where the caption stands
    // now.
    rt::Tween::KillTweensOf(caption.get());
    const double from = caption->Y();
    caption->SetPosition((marker->X() - lx) / ls, (marker->Y() + z - ly) / ls);
    rt::Point shift;
    // A hidden caption is neither measured nor added to the obstacles, and keeps a shift of zero.
    if (caption->Visible()) {
      const rt::Rect box = CaptionTextBounds(*caption);
      rt::Rect own = marker->Visible() ? marker->GetBounds(mc.get()) : rt::Rect{marker->X(), marker->Y(), 0, 0};
      if (shieldsmc)
        if (const auto shield = shieldsmc->ChildByName("S" + std::to_string(n)); shield && shield->Visible())
          own = own.Union(shield->GetBounds(mc.get()));
      // Its own marker and shield are what it hangs from; only the others' are in its way.
      std::vector<rt::Rect> others;
      for (const auto& [area, rect] : taken)
        if (area != n) others.push_back(rect);
      // The selected area's caption keeps its place below the marker, whatever it covers.
      shift = selected ? rt::Point{} : CaptionShift(box, own, others, screen);
      // Number 0 matches no area, so every later caption treats this one as an obstacle.
      taken.emplace_back(0, rt::Rect{box.x + shift.x, box.y + shift.y, box.width, box.height});
    }
    // The shift is in the map layer's units and has to be divided by the caption layer's scale.
    // Sideways it applies at once; the height is tweened.
    caption->SetX(caption->X() + shift.x / ls);
    const double to = caption->Y() + shift.y / ls;
    caption->SetY(from);
    rt::Tween::To(caption, CAPTION_SECONDS, {{"y", to}, {"alpha", available || selected ? 1 : CAPTION_DIMMED}},
                  {.ease = rt::Ease::BackOut});
  }
}

// Outside the war, or when the command carries no MAPHELPS, the offers stay as they are.
void Map::ShowMapHelps() {
  if (Game::state != WAR) return;
  const rt::Value& cmd = syscode::Sys::tag_cmd;
  if (!cmd.IsRecord() || cmd["MAPHELPS"].IsAbsent()) return;
  const rt::Value prices = syscode::Util::ParseJsVar(cmd["MAPHELPS"]);
  // A missing price becomes -1, which keeps it apart from 0, a valid price.
  auto price = [&](const char* key) {
    return prices.IsRecord() && !prices[key].IsAbsent() ? syscode::Util::NumberVal(prices[key], -1) : -1.0;
  };
  for (int n = 1; n <= areanum; ++n) {
    const auto& holder = maphelpmarkers[size_t(n)];
    if (!holder) continue;
    // Withdrawn first, so an area whose booster type has no price ends up without an offer.
    holder->Hide();
    // Ownership is tested before availability: this client's own area gets FORTRESS, another
    // available one SUBJECT, and the rest AIRBORNE.
    const char* type = AreaRec(n).owner == Game::iam ? "FORTRESS" : Available(n) ? "SUBJECT" : "AIRBORNE";
    if (const double p = price(type); p >= 0) holder->Show(type, int(p));
  }
}

// Goes through every slot instead of stopping at areanum, so holders left from a map with more
// areas are withdrawn too. The subject panel is hidden along with the offers.
void Map::HideMapHelps() {
  for (const auto& holder : maphelpmarkers)
    if (holder) holder->Hide();
  if (rt::DisplayObject* panel = MatchParts::Current().screen->Part("MHSUBJECTS")) panel->SetVisible(false);
}

}  // namespace velmora
