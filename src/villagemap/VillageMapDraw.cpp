// What the village map's items show of the player's progress: levels and locks, production
// rings, bubbles on what wants attention, the shine of the start building, the farms, the woods
// and the badge statues.
#include <algorithm>
#include <cmath>
#include <optional>

#include "runtime/display/Clip.h"
#include "runtime/loop/Loop.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "uibase/buildings/Building.h"
#include "uibase/widgets/WidgetText.h"
#include "villagemap/VillageMap.h"

namespace villagemap {

using syscode::Imitation;
using syscode::Sys;
using syscode::Util;

namespace {

// Turns the player record in Sys::mydata into what stands on the map, and can be run again after
// each change of that record. MapDraw is the way in: it gives the workshops and window buildings
// their level, ring, bubble and tap area, then goes on to the shine, farms, woods, statues and
// stacking. Rings and bubbles are children of the map, not of their building; they are found again
// by the item's booster name plus a suffix, so a redraw reuses or removes them instead of adding a
// second one. The order of steps matters, since the later ones look at what the earlier ones left
// on the map.
constexpr const char* RING = "_PB";
constexpr const char* BUBBLE = "_NOTIFICATION";
constexpr const char* SHINE = "START_VELMORA_FX";
constexpr const char* SHINE_CLASS = "StartShine";
constexpr double TWINKLE_SECONDS = 0.9;
/// The sparkles light up one after another, this far apart, and rest lit and rest dark.
constexpr double TWINKLE_STAGGER = 0.3, TWINKLE_REST = 2.4;
constexpr double RING_DX = 35, RING_DY = 35, CASTLE_RING_DY = 40;
constexpr double BUBBLE_DY = 50, CASTLE_BUBBLE_DY = 100;
/// The bubbles hop up, rest, sink back and rest, all together on one beat of BOUNCE_BEAT
/// seconds: between the hops nothing moves, and the village rests.
constexpr double BOUNCE = 3, BOUNCE_SECONDS = 1, BOUNCE_REST = 2.5;
// One full cycle is up, rest, down, rest: 2 * (1 + 2.5) = 7 seconds.
constexpr double BOUNCE_BEAT = 2 * (BOUNCE_SECONDS + BOUNCE_REST);
/// The hop's last wobbles are finer than a pixel: the bubble moves in steps of this many units.
constexpr double BOUNCE_STEP = 0.25;
// Stands for "no bubble" in DrawBubble, where only an exact 0 shows one; its size has no other
// meaning.
constexpr double LOCKED = 1000;
constexpr int ELDORADO_BANK = 10;

std::shared_ptr<rt::Clip> MakeSymbol(const std::string& name) {
  return syscode::ClassSpace::Create(std::string(VillageMap::MODULE) + "." + name);
}

// Whole seconds since the player record's time stamp, so 2600 ms give 3. The record's remaining
// times count from that stamp. Without a running loop the answer is 0.
double Elapsed() {
  const int64_t now = rt::Loop::HasCurrent() ? rt::Loop::Current().NowMs() : Sys::mydata.time;
  return std::round(static_cast<double>(now - Sys::mydata.time) / 1000.0);
}

/// Seconds from now to the bubbles' next beat, on the loop's clock.
double DelayToBeat() {
  if (!rt::Loop::HasCurrent()) return 0;
  const double now = static_cast<double>(rt::Loop::Current().NowMs()) / 1000.0;
  // At 16 s on the clock the remainder is 2, so the wait is 5 s. Exactly on a beat the wait is a
  // full 7 s, not 0.
  return BOUNCE_BEAT - std::fmod(now, BOUNCE_BEAT);
}

std::shared_ptr<rt::Clip> AsClip(const std::shared_ptr<rt::DisplayObject>& object) {
  return std::dynamic_pointer_cast<rt::Clip>(object);
}

}  // namespace

// A record without an unlock entry counts as locked.
bool VillageMap::Unlocked(const VillageItem& record) const { return record.uls && Sys::mydata.Unlocked(*record.uls); }

void VillageMap::MapDraw() {
  for (MapItem& item : items_)
    if (item.data.type == "win" || item.data.type == "forge") DrawBuilding(item);
  // Comes after all buildings are drawn, because it searches the map for the bubbles they have put
  // there.
  CheckNeedAnimForStartVelmora();
  DrawFarms();
  DrawEnvironments();
  DrawBadgeStatues();
  GridZOrder();
}

void VillageMap::DrawBuilding(MapItem& item) {
  const syscode::MyData& d = Sys::mydata;
  const std::string& name = item.data.booster;
  int level = 0;
  // A building without a workshop has no remaining time at all, which is not the 0 of a
  // finished run: only those of the castle, the camp and the clan below ever bubble.
  std::optional<double> remaining;
  bool locked = true;
  double progress = -1;
  const syscode::HelpForge* forge = nullptr;
  // Entry 0 is passed over. The loop does not stop at a match, so of two entries with the same
  // name the later one counts.
  for (size_t k = 1; k < d.helpforges.size(); ++k)
    if (d.helpforges[k].name == name) forge = &d.helpforges[k];
  if (Unlocked(item.data)) {
    level = forge ? syscode::ToInt<int>(forge->level) : 1;
    locked = false;
  }
  if (forge) remaining = forge->remainingtime;
  // The production time is in hours, the rest in seconds. With 2 hours (7200 s), 1800 s remaining
  // in the record and 360 s elapsed since, progress is 1 - 1440 / 7200 = 0.8. A production time of
  // 0 would divide by zero, so progress then stays at -1.
  if (remaining && *remaining > 0 && forge->prodtime > 0)
    progress = 1 - (forge->remainingtime - Elapsed()) / (forge->prodtime * 3600);
  if (name == "CASTLE") {
    level = syscode::ToInt<int>(d.castlelevel);
    const double left = d.taxremaining - Elapsed();
    progress = 1 - left / TAX_PERIOD_S;
    // Anything at or below 0 becomes exactly 0, the one value for which DrawBubble shows a bubble.
    remaining = d.taxremaining <= 0 ? 0 : left;
    locked = d.xplevel <= 1;
  }
  // The same number is read in two ways: for the ring 0 means that nothing runs, for the bubble it
  // means that something waits. A locked building therefore passes 0 to the ring, and LOCKED to
  // the bubble further down, and gets neither.
  if (locked) remaining = 0;
  DrawProgressRing(item, remaining.value_or(0), progress);
  // These two bubble even when the building is locked, which is why the lock is lifted here, after
  // the ring was drawn and before the bubble is.
  if ((name == "CAMP" && Sys::videoad_available) ||
      (name == "CLAN" && Sys::myclanproperties.IsRecord() && Util::NumberVal(Sys::myclanproperties["invites"]) > 0)) {
    remaining = 0;
    locked = false;
  }
  if (locked) remaining = LOCKED;
  DrawBubble(item, remaining.value_or(LOCKED));
  // From here the level only picks the picture. Later lines override earlier ones: a window
  // building shows level 1 even when locked, then the library's level limit and the bank's flag
  // have the last word.
  if (item.data.type == "win" && name != "CASTLE") level = 1;
  if (name == "ATHENEUM" && d.xplevel < LIBRARY_LEVEL) level = 0;
  if (name == "BANK") level = (d.flags & UF_ELDORADO) ? ELDORADO_BANK : 1;
  item.clip->SetLevel(level);
  if (name == "START_VELMORA") {
    auto graph = AsClip(item.clip->BUILDINGGRAPH);
    auto rope = graph ? AsClip(graph->ChildByName("ROPE")) : nullptr;
    if (auto field = rope ? uibase::LabelField(rope->ChildByName("FIELD")) : nullptr)
      Util::SetText(*field, syscode::Lang::Get(item.data.label));
  }
  DrawTouchAreas(item);
  // A building at level 0 gets no caption, and the start building carries its own on the rope in
  // its picture.
  if (item.labelmc && (level == 0 || name == "START_VELMORA")) item.labelmc->SetVisible(false);
}

void VillageMap::DrawProgressRing(MapItem& item, double remaining, double progress) {
  const std::string name = item.data.booster + RING;
  auto ring = AsClip(map_->ChildByName(name));
  if (remaining <= 0) {
    if (ring) map_->RemoveChild(ring.get());
    return;
  }
  if (!ring) {
    ring = MakeSymbol("BuildingPercentbarCircle");
    if (!ring) return;
    ring->SetName(name);
    ring->SetCacheAsBitmap(true);
    map_->AddChild(ring);
  }
  // Set at every draw, not just on creation, so that the ring follows a building that was moved.
  ring->SetX(item.clip->X() + RING_DX);
  ring->SetY(item.clip->Y() - (item.data.booster == "CASTLE" ? CASTLE_RING_DY : RING_DY));
  int frame = 1;
  // A progress of 0.8 shows frame 80. Frames count from 1, so 0.001, which rounds to 0, is raised
  // to 1; an unknown progress of -1 also leaves frame 1.
  if (progress >= 0) frame = std::clamp(static_cast<int>(std::round(std::clamp(progress, 0.0, 1.0) * 100)), 1, 100);
  if (auto mask = AsClip(ring->ChildByName("MASK"))) Imitation::GotoFrame(*mask, frame);
}

void VillageMap::DrawBubble(MapItem& item, double remaining) {
  const std::string& booster = item.data.booster;
  const std::string name = booster + BUBBLE;
  auto bubble = AsClip(map_->ChildByName(name));
  if (remaining != 0) {
    if (bubble) {
      // The hop repeats without end, so it has to be stopped before the bubble is taken away.
      rt::Tween::KillTweensOf(bubble.get());
      Imitation::RemoveEvents(bubble.get());
      map_->RemoveChild(bubble.get());
    }
    return;
  }
  if (!bubble) {
    bubble = MakeSymbol("Notification");
    if (!bubble) return;
    bubble->SetName(name);
    if (bubble->HasLabel(booster)) bubble->GotoAndStop(booster);
    bubble->SetCacheAsBitmap(true);
    map_->AddChild(bubble);
    // Added only when the bubble is made, so redraws do not pile up handlers. The name is captured
    // as a copy and does not depend on the item staying where it is in memory.
    Imitation::AddEventClick(*bubble, rt::Bind(this, [this, booster](syscode::TouchEvent&) {
      if (!gridEditMode_) BuildingButtonClick(booster);
    }));
  }
  // The old hop may have been stopped halfway. Putting the bubble back to its resting height
  // before the new one starts keeps it from creeping upwards with each redraw.
  rt::Tween::KillTweensOf(bubble.get());
  bubble->SetX(item.clip->X());
  const double y = item.clip->Y() - (booster == "CASTLE" ? CASTLE_BUBBLE_DY : BUBBLE_DY);
  bubble->SetY(y);
  rt::Tween::To(bubble, BOUNCE_SECONDS, {{"y", y - BOUNCE}},
                {.ease = rt::Ease::ElasticOut,
                 .delay = DelayToBeat(),
                 .repeat = -1,
                 .yoyo = true,
                 .repeatDelay = BOUNCE_REST,
                 .step = BOUNCE_STEP});
}

void VillageMap::DrawTouchAreas(MapItem& item) {
  const std::string& booster = item.data.booster;
  auto hit = map_->ChildByName("HIT_" + booster);
  auto bubble = map_->ChildByName(booster + BUBBLE);
  auto ring = map_->ChildByName(booster + RING);
  auto grid = item.clip->ChildByName("MYGRID");
  // In edit mode the building's own clip takes the touches, so whatever lies over it is hidden.
  // Otherwise the separate tap area takes them and the clip's handlers are removed.
  if (gridEditMode_) {
    for (const auto& o : {hit, bubble, ring})
      if (o) o->SetVisible(false);
    SetEditTouch(item, true);
    return;
  }
  if (hit) {
    hit->SetVisible(true);
    // The edit mode may have moved the building, so its tap area is brought after it.
    hit->SetX(item.clip->X());
    hit->SetY(item.clip->Y());
  }
  for (const auto& o : {bubble, ring})
    if (o) o->SetVisible(true);
  if (grid) grid->SetVisible(false);
  Imitation::RemoveEvents(item.clip.get());
  if (booster == "CAMP" && hit && (!Sys::videoad_available || campTouchRemoved_)) {
    // Without a video the camp is reached only through its bubble, for this showing.
    Imitation::RemoveEvents(hit.get());
    campTouchRemoved_ = true;
  }
}

void VillageMap::SetEditTouch(MapItem& item, bool showgrid) {
  if (auto grid = item.clip->ChildByName("MYGRID")) grid->SetVisible(showgrid && gridEditMode_);
  if (!gridEditMode_) {
    Imitation::RemoveEvents(item.clip.get());
    return;
  }
  Imitation::AddEventMouseDown(*item.clip, rt::Bind(this, &VillageMap::MapOnMouseDown));
  Imitation::AddEventMouseUp(*item.clip, rt::Bind(this, &VillageMap::MapOnMouseUp));
  // No click handler is needed, as MapOnMouseUp does the work.
  Imitation::AddEventClick(*item.clip, nullptr);
}

void VillageMap::CheckNeedAnimForStartVelmora() {
  bool bubbles = false;
  for (int i = 0; i < map_->NumChildren(); ++i)
    if (map_->ChildAt(i)->Name().find(BUBBLE) != std::string::npos) bubbles = true;
  // The shine only shows while no bubble asks for attention. Clearing the pointer lets it be made
  // anew once the last bubble has gone.
  if (bubbles) {
    if (shine_ && shine_->Parent()) shine_->Parent()->RemoveChild(shine_.get());
    shine_.reset();
    return;
  }
  if (shine_) return;
  MapItem* start = FindItem("START_VELMORA");
  auto shine = MakeSymbol(SHINE_CLASS);
  shine_ = shine;
  if (!shine || !start) return;
  shine->SetName(SHINE);
  shine->SetPosition(start->clip->X(), start->clip->Y());
  map_->AddChild(shine);
  // Each sparkle twinkles in its own rhythm.
  for (int i = 0; i < shine->NumChildren(); ++i) {
    auto sparkle = shine->ChildAt(i);
    sparkle->SetAlpha(0);
    // The sparkles share a cycle of 2 * (0.9 + 2.4) = 6.6 s and differ only in their start: the
    // third begins 0.6 s after the first.
    rt::Tween::To(sparkle, TWINKLE_SECONDS, {{"alpha", 1}},
                  {.ease = rt::Ease::QuadInOut,
                   .delay = TWINKLE_STAGGER * i,
                   .repeat = -1,
                   .yoyo = true,
                   .repeatDelay = TWINKLE_REST});
  }
}

// The second test wins over the first: index 3 gives 3, but 6 gives 2, and 1, 5 and 7 give 1.
// Since the index is the place in the item list, reordering the table changes how the farms look.
int VillageMap::FarmVariant(int index) {
  int variant = 1;
  if (index % 3 == 0) variant = 3;
  if (index % 2 == 0) variant = 2;
  return variant;
}

// Each player level up to 40 adds a farm, and each one after that raises a farm by one level. At
// player level 90, farm 5 has (90 - 5) / 40 + 1 = 3; at player level 4 it has 0. From level 200 on
// all forty stand at 5.
int VillageMap::FarmLevel(int k, double xplevel) {
  const int top = std::min(static_cast<int>(xplevel), FARM_LEVEL_CAP);
  return k <= top ? (top - k) / FARM_CYCLE + 1 : 0;
}

void VillageMap::DrawFarms() {
  for (size_t f = 0; f < items_.size(); ++f) {
    MapItem& item = items_[f];
    if (item.data.booster.find("FARMER") == std::string::npos) continue;
    // Reads the digits right after the six letters, so FARMER12 gives 12; without digits there the
    // number is 0.
    const int k = std::atoi(item.data.booster.c_str() + 6);
    item.clip->SetLevel(FarmLevel(k, Sys::mydata.xplevel));
    // The variant goes on the picture of the level shown.
    if (auto graph = AsClip(item.clip->BUILDINGGRAPH)) graph->GotoAndStop(FarmVariant(static_cast<int>(f)));
    SetEditTouch(item, true);
  }
}

void VillageMap::DrawEnvironments() {
  for (MapItem& item : items_) {
    if (item.data.type != "environment") continue;
    item.clip->SetLevel(1);
    // Passes on the grid's present visibility, so a redraw in edit mode neither opens nor closes
    // it.
    SetEditTouch(item, item.data.booster.rfind('_') != std::string::npos && item.clip->ChildByName("MYGRID") &&
                           item.clip->ChildByName("MYGRID")->Visible());
  }
  // Runs over all items, not just the woods, and so belongs after the buildings and farms have
  // changed their pictures. The statues change later and repeat this step themselves.
  for (MapItem& item : items_) Imitation::FreeBitmap(*item.clip);
}

void VillageMap::DrawBadgeStatues() {
  // The live badge list goes first; the one kept from the last load fills in until there is one.
  const rt::Value& list = Sys::castle_badges.IsList() ? Sys::castle_badges : badgesCastle;
  for (int n = 0; n < Stuff::STATUES; ++n) {
    MapItem* item = FindItem("STATUEBADGE_" + std::to_string(n));
    if (!item) continue;
    // Starting from level 0 clears a statue whose slot has since become empty, or lies beyond the
    // end of a shorter list.
    item->clip->SetLevel(0);
    const rt::Value slot =
        list.IsList() && n < static_cast<int>(list.Size()) ? list[static_cast<size_t>(n)] : rt::Value();
    if (slot.IsRecord() && !Util::StringVal(slot["type"]).empty()) {
      item->clip->SetLevel(1);
      if (auto graph = AsClip(item->clip->BUILDINGGRAPH)) {
        const std::string type = Util::StringVal(slot["type"]);
        if (graph->HasLabel(type)) graph->GotoAndStop(type);
        const int level = syscode::IntVal(slot["level"]);
        if (auto plinth = AsClip(graph->ChildByName("LEVEL"))) {
          // Level 3 looks for the label R3. Without such a label the level serves as a frame
          // number held within the plinth: level 7 on five frames shows frame 5, and level 0 shows
          // frame 1.
          const std::string label = "R" + std::to_string(level);
          if (plinth->HasLabel(label))
            plinth->GotoAndStop(label);
          else
            plinth->GotoAndStop(std::clamp(level, 1, std::max(1, plinth->TotalFrames())));
        }
      }
    }
    SetEditTouch(*item, false);
    Imitation::FreeBitmap(*item->clip);
  }
}

}  // namespace villagemap
