/*
 * Runs one pick of a map area from its start to the command that answers it. Starting a pick marks
 * the candidates, prepares the ring and sets a clock; after that taps, box clicks, the ring's
 * frame countdown and the clock compete to end it. The ending paths shown here stop the selection
 * before they send, so a later event finds `selection_enabled` false. All state is static:
 * `selectedarea` is the area of the open ring or 0, and `pick_` numbers the picks so that a late
 * callback can tell it is stale. The clips come from `Init`; without them taps and the clock still
 * work, with nothing drawn.
 */
#include "velmora/hall/MapPick.h"

#include <algorithm>
#include <cmath>

#include "runtime/codec/XmlAttributes.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Loop.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/comm/Comm.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/sound/Sounds.h"
#include "syscode/state/Sys.h"
#include "syscode/state/SysHost.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/WidgetText.h"
#include "velmora/hall/HallHost.h"
#include "velmora/hall/MapHelps.h"
#include "velmora/map/Map.h"

namespace velmora {

using syscode::Imitation;

namespace {

constexpr double FULL_CIRCLE = 360;
/// The ring's entrance: from this scale to the resting one.
constexpr double RING_FROM_SCALE = 1.4;
constexpr double RING_SCALE = 0.7;
constexpr double RING_IN_SECONDS = 0.2;
constexpr double BOX_IN_SECONDS = 0.2;
/// The dimming's pieces are opaque and overlap at the corners; the frame fades as one picture,
/// so that the overlaps do not show.
constexpr double DIM_ALPHA = 0.35;
/// The side of a piece of the dimming frame around the ring, in units.
constexpr double DIM_UNIT = 100;
// Added to a scale factor, not to a length: 3 makes a piece 300 units longer, before the ring's
// own scale.
constexpr double DIM_OVERLAP = 3;
/// The selector goes below the ring when the ring is this close to the top.
constexpr double SELECTOR_TOP_MARGIN = 10;
constexpr double CAPTION_PADDING = 8;
constexpr int CLOCK_OWN_FRAME = 1;
constexpr const char* SKIN = "skin_velmora";

int64_t Now() { return syscode::SysHost::Current().NowMs(); }

// A null parent gives null, so lookups can be nested without a check at each level; callers test
// only the final clip.
std::shared_ptr<rt::Clip> ClipOf(const std::shared_ptr<rt::Clip>& parent, const char* name) {
  return parent ? parent->Child<rt::Clip>(name) : nullptr;
}

void SetShown(const std::shared_ptr<rt::DisplayObject>& object, bool visible) {
  if (object) object->SetVisible(visible);
}

double Distance(rt::Point a, rt::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// Marker places are stage coordinates, but the ring is positioned within its parent. With no ring
// or no parent the point comes back unchanged.
rt::Point MapPick::RingSpace(rt::Point stage) {
  rt::Container* parent = selectring_ ? selectring_->Parent() : nullptr;
  return parent ? parent->GlobalToLocal(stage) : stage;
}

namespace {}  // namespace

// A child the screen lacks leaves its pointer null, and the steps that need it are then skipped.
// The clips start hidden; a pick shows them when it needs them.
void MapPick::Init(const std::shared_ptr<rt::Container>& screen) {
  mapclock_ = screen ? screen->Child<rt::Clip>("MAPCLOCK") : nullptr;
  selectring_ = screen ? screen->Child<rt::Clip>("SELECTRING") : nullptr;
  attackanim_ = screen ? screen->Child<rt::Clip>("ATTACKANIM") : nullptr;
  MapHelps::mhsubjects = screen ? screen->Child<rt::Clip>("MHSUBJECTS") : nullptr;
  SetShown(mapclock_, false);
  SetShown(selectring_, false);
  SetShown(MapHelps::mhsubjects, false);
}

// The stop comes first because it still needs the clips and the installed view to take the pick's
// display away. Only then are both forgotten.
void MapPick::Reset() {
  StopAreaSelection();
  Init(nullptr);
  view_ = nullptr;
  animstep = 0;
  autoselecttime = AUTOSELECT_MS;
  autoattacktime = AUTOATTACK_MS;
  MapHelps::Reset();
}

PickModel PickView::Model() { return MapPick::ModelFromGame(); }

PickModel MapPick::Model() { return View().Model(); }

// Takes one pass over the areas in rising order. When the result is 0 the distance is also 0,
// which looks like a direct hit, so callers must test the result before the distance.
int MapPick::NearestCandidate(const PickModel& model, rt::Point point, double& distance) {
  int best = 0;
  distance = 0;
  for (int n = 1; n <= model.AreaCount(); ++n) {
    if (!model.Available(n) && !MapHelps::Active(n)) continue;
    const double d = Distance(point, model.areas[n].marker);
    if (best == 0 || d < distance) best = n, distance = d;
  }
  return best;
}

// Reads only the holder's type, not whether its offer is active, so a fortress offer that has been
// withdrawn still counts. `Valid` is tested before the area is indexed.
bool MapPick::TowerBuildAvailable(const PickModel& model, int area) {
  const MapHelpMarkerMov* holder = MapHelps::Holder(area);
  return model.rules == 0 && holder && holder->helptype == MapHelps::FORTRESS && model.Valid(area) &&
         area == model.nextbase && model.nextbase == model.mybase && model.areas[area].towers < 3;
}

// Whole segments only: 500 of 2000 ms is 90 degrees, so 15 segments. The arc is capped at 360
// degrees, or 60 segments, however late the frame comes; a limit of 0 or less gives the full
// circle at once.
int MapPick::ArcSegments(int64_t elapsed, int64_t limit) {
  if (limit <= 0) return static_cast<int>(FULL_CIRCLE / SEGMENT_DEGREES);
  const double arc = std::min(FULL_CIRCLE, FULL_CIRCLE * static_cast<double>(elapsed) / static_cast<double>(limit));
  return static_cast<int>(std::floor(arc / SEGMENT_DEGREES));
}

// ---- Start and stop ----

void MapPick::StartAreaSelection() {
  // A new number makes callbacks captured by an earlier pick fail their comparison and do nothing.
  ++pick_;
  const PickModel model = Model();
  View().HideChat();
  selectedarea = 0;
  View().ShowAvailableAreas(true);
  // The offers must be made before the loop below, which asks for each area whether its booster is
  // active.
  MapHelps::ShowMapHelps(model, syscode::Sys::tag_cmd);
  View().ShowWays(true);
  View().ShowShields();
  View().ShowShadedMap(true);
  const bool mine = model.nextplayer == model.iam;
  for (int n = 1; n <= model.AreaCount(); ++n) {
    // Markers take clicks only when this player is on turn. An area that has just a booster gets
    // the passive disc instead of a click on its marker.
    View().MarkerTaps(n, model.Available(n) && mine);
    if (MapHelps::Active(n) && !model.Available(n)) View().ShowPassiveTarget(n);
  }
  PrepareSelectRing();
  StartClock(model);
  if (!syscode::Sounds::IsPlaying(TICK_SOUND)) HallHost::Effect(TICK_SOUND);
  // Must be set before the first pulse step, which returns at once while no pick is enabled and
  // would then never schedule the next one.
  selection_enabled = true;
  View().PickChanged();
  AreaSelectionStep();
}

void MapPick::StartClock(const PickModel& model) {
  // The clock's end counts on the loop, whether or not the screen has a clock to show it.
  clock_ = rt::Loop::Current().After(static_cast<int64_t>(std::max(0, model.clocktimeout)) * 1000, [pick = pick_] {
    if (pick == pick_ && selection_enabled) OnSelectClockTimeout();
  });
  if (!mapclock_) return;
  // The last pick's clock may still be fading out, and would hide this one at its end.
  rt::Tween::KillTweensOf(mapclock_.get(), rt::Tween::Scope::Subtree);
  mapclock_->GotoAndStop(CLOCK_OWN_FRAME);
  // The skin's own background and bar, where the skin has them.
  if (auto bg = mapclock_->ChildByName("BG1")) syscode::Util::SwapSkin(bg, SKIN, "SelectAreaBg");
  if (auto bar = mapclock_->ChildByName("STRIP")) syscode::Util::SwapSkin(bar, SKIN, "SelectAreaBar");
  auto strip = ClipOf(mapclock_, "STRIP");
  if (strip) {
    strip->SetScaleX(1);
    strip->GotoAndStop(std::clamp(model.nextplayer, 1, 3));
  }
  if (auto caption = mapclock_->ChildByName("CAPTION"))
    if (auto field = uibase::LabelField(caption)) {
      syscode::Util::SwapTextcolor(*field, "selectAreaCaptionColor", SKIN);
      field->SetText(syscode::Lang::Get("do_select"));
      const double w = field->TextWidth() + CAPTION_PADDING;
      // A text 412 wide gives w = 420, so the field is widened to 420 and the caption scaled by
      // 350/420, about 0.83. A shorter text keeps its scale.
      if (w > CAPTION_MAX_WIDTH) {
        field->SetWidth(w);
        caption->SetScaleX(CAPTION_MAX_WIDTH / w);
      }
      caption->SetX(-caption->Width() / 2);
    }
  // The mirror learns of the clock's frame, skins and caption before it is shown; the clock then
  // stands on its place again, which the wider waiting panel of an opponent's pick moved it from.
  Imitation::GotoFrame(*mapclock_, CLOCK_OWN_FRAME);
  Map::AlignClock();
  // The resting scale is fixed here, before the entrance tween starts the clock from scale 0.
  const double scale = Map::clockscale > 0 ? Map::clockscale : mapclock_->ScaleX();
  mapclock_->SetScale(scale);
  mapclock_->SetVisible(true);
  // Its pictures are made at the clock's full size, before it grows in from nothing.
  Imitation::Prepare(*mapclock_);
  rt::Tween::FromTo(mapclock_, CLOCK_IN_SECONDS, {{"alpha", 0}, {"scaleX", 0}, {"scaleY", 0}},
                    {{"alpha", 1}, {"scaleX", scale}, {"scaleY", scale}}, {.ease = rt::Ease::BounceOut});
  // Runs linearly over the same seconds as the timer above, so the bar is empty when the timer
  // ends the pick.
  if (strip) rt::Tween::To(strip, std::max(0, model.clocktimeout), {{"scaleX", 0}}, {.ease = rt::Ease::Linear});
}

// The timer is cancelled before the clip is tested, so a pick without a clock on screen cannot
// time out after its end either.
void MapPick::StopClock() {
  clock_.Cancel();
  if (!mapclock_) return;
  rt::Tween::KillTweensOf(mapclock_.get(), rt::Tween::Scope::Subtree);
  syscode::Sounds::StopEffect(TICK_SOUND);
  // A clock already hidden is left alone: the fade starts from alpha 1 and has nothing to do here.
  if (!mapclock_->Visible()) return;
  rt::Tween::FromTo(mapclock_, CLOCK_OUT_SECONDS, {{"alpha", 1}}, {{"alpha", 0}}, {.autoHide = true});
}

void MapPick::StopAreaSelection() {
  if (attackanim_) rt::Tween::KillTweensOf(attackanim_.get(), rt::Tween::Scope::Subtree);
  // Remembered before anything is cleared. An open ring counts as well as an enabled pick, and
  // with neither the map's marks are left untouched.
  const bool was = selection_enabled || selectedarea != 0;
  autoselectstarttime = 0;
  StopClock();
  if (was || selection_enabled) {
    const PickModel model = Model();
    View().HideTargets(model.state == PickModel::SPREADING_STATE);
    for (int n = 1; n <= model.AreaCount(); ++n) View().MarkerTaps(n, false);
    View().ShowAvailableAreas(false);
    View().HideShields();
    View().HideAllWays();
    View().ShowShadedMap(false);
  }
  MapHelps::HideMapHelps();
  selection_enabled = false;
  // Also sets `selectedarea` to 0, so a caller that needs the area must copy it before stopping.
  HideSelectRing();
  View().PickChanged();
  View().HideTurnInfo();
}

// Makes one pulse and schedules the next. An area whose arrows still move is not passed over: the
// step stays where it is and tries again next time.
void MapPick::AreaSelectionStep() {
  if (!selection_enabled) return;
  const PickModel model = Model();
  std::vector<int> list;
  for (int n = 1; n <= 30; ++n)
    if (model.Available(n)) list.push_back(n);
  const int size = static_cast<int>(list.size());
  // With three areas, steps 0 to 2 pulse them and step 3 idles. The next call finds 4, goes back
  // to -5, and five calls count up to 0, where the round starts again.
  if (animstep > size) animstep = -PULSE_PAUSE;
  if (animstep < 0) {
    ++animstep;
  } else {
    const int area = animstep < size ? list[animstep] : 0;
    const bool started = area == 0 || View().AnimArrowTo(area);
    if (started) ++animstep;
  }
  // The pulses run on the moving soldier's tweens, so that stopping those ends them.
  if (!attackanim_) return;
  // Tweens alpha to the value it already has, so nothing changes on screen; the tween serves as a
  // timer of 0.1 s delay plus 0.1 s run. Without the clip there is a single step and no
  // repetition.
  rt::Tween::To(attackanim_, PULSE_SECONDS, {{"alpha", attackanim_->Alpha()}},
                {.delay = PULSE_DELAY, .onComplete = [pick = pick_] {
                   if (pick == pick_) AreaSelectionStep();
                 }});
}

// ---- Taps ----

void MapPick::OnMapMouseDown(double stagex, double stagey) {
  if (View().OnChat(stagex, stagey)) return;
  const PickModel model = Model();
  // Outside a pick a tap at most brings up the note that another player is on turn, and not while
  // a window covers the map.
  if (!selection_enabled) {
    const bool overlaid = View().WindowOverMap();
    if (model.nextplayer != 0 && model.nextplayer != model.iam && !overlaid) View().ShowTurnInfo();
    return;
  }
  double distance = 0;
  const rt::Point point{stagex, stagey};
  const int chosen = NearestCandidate(model, point, distance);
  const double scale = model.markerscale;
  // Reaches grow with the markers: at a marker scale of 0.5 a tap counts within 50 stage units and
  // confirms within 27.5.
  if (chosen == 0 || distance > REACH * scale) {
    if (selectedarea != 0) {
      HideSelectRing();
      View().ShowWays(true);
    }
    return;
  }
  if (selectedarea == 0) {
    ShowSelectRing(chosen);
    View().ShowSelectedWay(chosen);
    return;
  }
  const int s = selectedarea;
  // A selected area outside the map gets a distance just beyond the reach, so the tap can neither
  // confirm it nor count as near it.
  const double d = model.Valid(s) ? Distance(point, model.areas[s].marker) : REACH * scale + 1;
  // At marker scale 1, a tap 40 from the open ring's marker confirms if that area is still the
  // nearest. One 70 away only closes the ring, and one 150 away moves the ring to the area nearest
  // the tap.
  if (d > CONFIRM_REACH * scale || chosen != s) {
    HideSelectRing();
    View().ShowWays(true);
    if (d < REACH * scale) return;  // a tap near the open ring only closes it
    ShowSelectRing(chosen);
    View().ShowSelectedWay(chosen);
    return;
  }
  SelectArea(s);
}

// With `towerbuild` set the plain `SELECT` goes out even when a booster is active. A subject offer
// also ends in `SELECT` here, since its own command needs a chosen subject.
void MapPick::SelectArea(int area, bool towerbuild) {
  const MapHelpMarkerMov* holder = MapHelps::Holder(area);
  // Decided before the stop below, which withdraws the offers and would leave `active` false.
  const bool booster = holder && holder->active && holder->helptype != MapHelps::SUBJECT && !towerbuild;
  const int type = holder && holder->helptype == MapHelps::FORTRESS ? MapHelps::TYPE_FORTRESS : MapHelps::TYPE_AIRBORNE;
  StopAreaSelection();
  if (booster)
    MapHelps::SendSelectMH(area, type);
  else
    SendSelect(area);
}

void MapPick::SendSelect(int area) { syscode::Comm::SendCommand("SELECT", rt::XmlAttributes{{"AREA", area}}); }

void MapPick::OnSelectClockTimeout() {
  // Copied before the stop clears it. With no ring open the area sent is 0, and a booster on the
  // area is not taken.
  const int area = selectedarea;
  StopAreaSelection();
  SendSelect(area);
}

// ---- The ring ----

void MapPick::PrepareSelectRing() {
  if (selectring_) {
    rt::Tween::KillTweensOf(ClipOf(selectring_, "SELECTOR").get(), rt::Tween::Scope::Subtree);
    const PickModel model = Model();
    const double scale = model.markerscale;
    selectring_->SetScale(scale);
    SetShown(selectring_->ChildByName("RING"), true);
    SetShown(selectring_->ChildByName("PASSIVERING"), true);
    if (auto selector = ClipOf(selectring_, "SELECTOR"))
      for (const char* side : {"TOP", "BOTTOM"}) SetShown(ClipOf(ClipOf(selector, side), "TOWERBUILDBOX"), false);
    if (auto bg = ClipOf(selectring_, "BG")) {
      // Each piece reaches a whole stage beyond the ring, wherever on the stage the ring stands.
      const double h = 2 * model.stagewidth / scale / DIM_UNIT;
      const double v = 2 * model.stageheight / scale / DIM_UNIT;
      for (const char* side : {"LEFT", "RIGHT"})
        if (auto part = bg->ChildByName(side)) part->SetScaleX(v + DIM_OVERLAP), part->SetScaleY(h);
      for (const char* side : {"TOP", "BOTTOM"})
        if (auto part = bg->ChildByName(side)) part->SetScaleX(h + DIM_OVERLAP), part->SetScaleY(v);
      bg->SetAlpha(DIM_ALPHA);
    }
  }
  MapHelps::PrepareMHSubjects(Model().markerscale);
}

// An area outside the map closes the ring instead. The selection is recorded before the clip is
// tested, so without a ring on screen a second tap can still confirm.
void MapPick::ShowSelectRing(int area) {
  const PickModel model = Model();
  if (area < 1 || !model.Valid(area)) return HideSelectRing();
  HallHost::Effect("Click");
  selectedarea = area;
  View().PickChanged();
  View().AlignCaptions(area);
  if (!selectring_) return;
  const rt::Point at = RingSpace(model.areas[area].marker);
  selectring_->SetPosition(at.x, at.y);
  selectring_->SetVisible(true);
  SetShown(selectring_->ChildByName("RING"), true);
  SetShown(selectring_->ChildByName("PASSIVERING"), false);
  // Comes after the positioning, because it reads the ring's y to choose a side, and before the
  // entrance, because it may swap the ring for the passive one.
  SetUpSelector(model, area);
  if (auto bg = selectring_->ChildByName("BG")) bg->SetAlpha(DIM_ALPHA);
  auto shown = selectring_->ChildByName("RING")->Visible() ? selectring_->ChildByName("RING")
                                                           : selectring_->ChildByName("PASSIVERING");
  if (shown)
    rt::Tween::FromTo(shown, RING_IN_SECONDS, {{"scaleX", RING_FROM_SCALE}, {"scaleY", RING_FROM_SCALE}, {"alpha", 0}},
                      {{"scaleX", RING_SCALE}, {"scaleY", RING_SCALE}, {"alpha", 1}}, {.ease = rt::Ease::BackOut});
  if (auto arc = ClipOf(selectring_, "AUTOSELECT")) {
    arc->SetAlpha(1);
    arc->SetScale(1);
    SetShown(arc->ChildByName("MASTER"), false);
  }
  ClearArc();
  // Opening the ring restarts the countdown from zero, also when it moves to another area.
  autoselectstarttime = Now();
  frames_.Disconnect();
  frames_ = rt::Loop::Current().AddFrameListener([] { OnAutoSelectFrame(); });
  Imitation::UpdateAll(selectring_.get());
}

// Puts the selector above or below the ring and fills its boxes for the area. A subject offer
// opens the panel and keeps the normal ring; another active booster, or a tower build, shows the
// passive ring.
void MapPick::SetUpSelector(const PickModel& model, int area) {
  auto selector = ClipOf(selectring_, "SELECTOR");
  if (!selector) return;
  rt::Tween::KillTweensOf(selector.get(), rt::Tween::Scope::Subtree);
  auto top = ClipOf(selector, "TOP");
  auto bottom = ClipOf(selector, "BOTTOM");
  const double half = top ? top->Height() / 2 : 0;
  const double ringy = selectring_->Y();
  auto passive = selectring_->ChildByName("PASSIVERING");
  const double ringtop = ringy - (passive ? passive->Height() : 0) * model.markerscale / 2;
  // With a `TOP` 120 high, a ring at y below 70 puts the selector underneath. In the horizontal
  // layout it also goes underneath when the ring's top edge is higher than the bottom of the first
  // score box.
  const bool below = ringy < half + SELECTOR_TOP_MARGIN ||
                     (!model.verticallayout && model.firstboxbottom >= 0 && ringtop < model.firstboxbottom);
  SetShown(top, !below);
  SetShown(bottom, below);
  auto side = below ? bottom : top;
  if (!side) return;
  const MapHelpMarkerMov* holder = MapHelps::Holder(area);
  const bool booster = holder && holder->active;
  const bool tower = TowerBuildAvailable(model, area);
  side->GotoAndStop(tower && booster ? 3 : 1);
  auto box = ClipOf(side, "BOOSTERBOX");
  auto towerbox = ClipOf(side, "TOWERBUILDBOX");
  auto userbox = ClipOf(side, "USERBOX");
  SetShown(box, false);
  SetShown(towerbox, false);
  MapHelps::HideMHSubjects();
  if (booster && holder->helptype == MapHelps::SUBJECT) {
    MapHelps::ShowMHSubjects(model, selectring_->X(), selectring_->Y());
  } else if (booster) {
    SetShown(selectring_->ChildByName("RING"), false);
    SetShown(selectring_->ChildByName("PASSIVERING"), true);
    if (box) {
      MapHelps::FillBoosterBox(*box, *holder);
      // The box is reused for every area, and its handlers capture the area number. Left in place,
      // the old ones would act for an area picked earlier.
      Imitation::RemoveEvents(box.get());
      auto take = [area](syscode::TouchEvent&) { MapHelps::OnBoosterBoxClick(area); };
      Imitation::AddEventMouseDown(*box, take);
      Imitation::AddEventClick(*box, take);
      rt::Tween::FromTo(box, BOX_IN_SECONDS, {{"alpha", 0}}, {{"alpha", 1}}, {.delay = 0.001});
    }
  } else if (tower) {
    SetShown(selectring_->ChildByName("RING"), false);
    SetShown(selectring_->ChildByName("PASSIVERING"), true);
  }
  if (towerbox && tower) {
    towerbox->SetVisible(true);
    Imitation::RemoveEvents(towerbox.get());
    // Both press and click are registered. Whichever comes first ends the pick, and the other then
    // finds `selection_enabled` false, so only one command is sent.
    auto build = [area](syscode::TouchEvent& e) {
      if (!View().OnChat(e.stageX, e.stageY) && selection_enabled) SelectArea(area, true);
    };
    Imitation::AddEventMouseDown(*towerbox, build);
    Imitation::AddEventClick(*towerbox, build);
    rt::Tween::FromTo(towerbox, BOX_IN_SECONDS, {{"alpha", 0}}, {{"alpha", 1}}, {.delay = 0.001});
  }
  if (userbox) {
    const bool war = model.state == PickModel::WAR_STATE;
    const int owner = model.areas[area].owner;
    // The opponent's box appears only in the war, on an area that is not this player's, and gives
    // way to a visible booster box.
    const bool show = war && !(box && box->Visible()) && owner != model.iam;
    userbox->SetVisible(show);
    Imitation::RemoveEvents(userbox.get());
    if (show) {
      if (auto value = ClipOf(userbox, "VALUEMOV")) {
        value->GotoAndStop(std::clamp(owner, 1, 3));
        if (auto field = uibase::LabelField(value->ChildByName("VALUE")))
          field->SetText(std::to_string(model.areas[area].value));
      }
      // The flag is true although no tower is built: it makes `SelectArea` send a plain `SELECT`
      // without spending a booster.
      Imitation::AddEventClick(*userbox, [area](syscode::TouchEvent& e) {
        if (!View().OnChat(e.stageX, e.stageY) && selection_enabled) SelectArea(area, true);
      });
    }
  }
}

// Removes the drawn segments from the last child down, so that a removal does not shift those
// still to be visited. `MASTER` stays, as later segments are copied from it.
void MapPick::ClearArc() {
  auto arc = ClipOf(selectring_, "AUTOSELECT");
  if (arc)
    for (int i = arc->NumChildren() - 1; i >= 0; --i)
      if (arc->ChildAt(i)->Name() != "MASTER") arc->RemoveChildAt(i);
  arcsegments_ = 0;
}

// Closes the ring without ending the pick: the clock and the pulses go on, and another tap can
// open it again.
void MapPick::HideSelectRing() {
  ClearArc();
  frames_.Disconnect();
  if (selectring_) {
    selectring_->SetVisible(false);
    if (auto selector = ClipOf(selectring_, "SELECTOR"))
      for (const char* side : {"TOP", "BOTTOM"})
        for (const char* box : {"BOOSTERBOX", "TOWERBUILDBOX", "USERBOX"})
          if (auto clip = ClipOf(ClipOf(selector, side), box)) Imitation::RemoveEvents(clip.get());
  }
  MapHelps::HideMHSubjects();
  // The captions are laid out again only if an area was selected, so repeated calls do not redo
  // the layout.
  const bool had = selectedarea != 0;
  selectedarea = 0;
  View().PickChanged();
  if (had) View().AlignCaptions(0);
}

void MapPick::OnAutoSelectFrame() {
  if (!selectring_ || !selectring_->Visible()) {
    frames_.Disconnect();
    return;
  }
  const PickModel model = Model();
  const int64_t limit = model.state == PickModel::WAR_STATE ? autoattacktime : autoselecttime;
  const int64_t elapsed = Now() - autoselectstarttime;
  const int segments = ArcSegments(elapsed, limit);
  auto arc = ClipOf(selectring_, "AUTOSELECT");
  auto master = ClipOf(arc, "MASTER");
  const int frame = std::clamp(model.nextplayer, 1, 3);
  if (master) master->GotoAndStop(frame);
  // Adds as many segments as the time calls for, so a slow frame catches up: at a limit of 2000
  // ms, going from 990 to 1040 ms raises the count from 29 to 31. Segment n is turned by 6n
  // degrees.
  while (arc && master && arcsegments_ < segments) {
    auto copy = std::dynamic_pointer_cast<rt::Clip>(master->FreshCopy());
    if (!copy) break;
    copy->GotoAndStop(frame);
    copy->SetRotation(SEGMENT_DEGREES * arcsegments_);
    arc->AddChild(copy);
    ++arcsegments_;
  }
  // When a tower can be rebuilt the countdown chooses that, even over an active fortress offer.
  // Otherwise it acts like a second tap and takes an active booster other than a subject.
  if (elapsed >= limit && selection_enabled) SelectArea(selectedarea, TowerBuildAvailable(model, selectedarea));
}

}  // namespace velmora
