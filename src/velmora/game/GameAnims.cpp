// The match's animations on the global sequencer: the moving soldier's jumps, marches, wins and
// losses, the fading flags of wrong answers, the occupation of a free area, the castle hit and
// rebuild inside the question window, the fortress build, the shield missions, and the
// hand-over of the finished match to the result window.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>

#include "runtime/display/Clip.h"
#include "runtime/loop/Loop.h"
#include "runtime/tween/Tween.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/sound/Sounds.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinMgr.h"
#include "velmora/game/Game.h"
#include "velmora/game/Main.h"
#include "velmora/game/MatchParts.h"
#include "velmora/game/PhaseDisplay.h"
#include "velmora/hall/MapPick.h"
#include "velmora/hall/Standings.h"
#include "velmora/map/AreaMarkerMov.h"
#include "velmora/map/Map.h"

namespace velmora {

using syscode::Sys;
using syscode::Util;
using Step = std::shared_ptr<syscode::SqTweenStep>;

namespace {
// One jump takes 0.75 s: the sideways move spans all of it, while the rise and the fall take half
// each, 0.375 s.
constexpr double JUMP_SECONDS = 0.75;
constexpr double HALF_JUMP = JUMP_SECONDS / 2;
constexpr double JUMP_ALPHA = 0.7;
// Multiplies durations, so a larger number makes a slower flight: 0.75 s * 2.5 = 1.875 s.
constexpr double AIRBORNE_SPEED = 2.5;
constexpr double AIRBORNE_HEIGHT = 3;
// March and knock distances are for marker scale 1; the attack multiplies them by the current
// marker scale.
constexpr double MARCH_STOP = 40;
constexpr double KNOCK_REACH = 25;
constexpr double KNOCK_SECONDS = 0.15;
// Seconds from the start of the attack step, multiplied by the flight's speed factor; the knock's
// own duration is not multiplied.
constexpr double KNOCK_AT = 1;
constexpr double KNOCK_BACK_AT = 1.2;
constexpr double MOVE_SECONDS = 0.5;
constexpr double WIN_DELAY = 0.25;
constexpr double THROW_X = -300;
constexpr double THROW_Y = -100;
constexpr double THROW_ROTATION = -45;
constexpr double EXPLOSION_SECONDS = 1;
constexpr double TOWER_OFFSET = 60;
constexpr double REBUILD_SHAKE = 5;
constexpr double MARKER_SETTLE = 0.3;
constexpr int EXPLOSION_LAST_FRAME = 25;
constexpr int CASTLE_FRAME = 3;
constexpr double FLAG_FADE_SECONDS = 0.75;
constexpr double FLAG_RISE = 20;
constexpr int SHIELD_ROOMS = 32;
constexpr double SHIELD_SECONDS = 1;
constexpr double SHIELD_RISE = 100;
constexpr double SHIELD_DRIFT = 50;
constexpr double TABLE_FADE = 0.2;

// Dereferences the global sequencer, so it must exist; `sqadd_GameOverWin`, which can also work
// without one, tests `Sys::gsqc` before calling this.
syscode::SqControl& Sq() { return *Sys::gsqc; }
MatchParts& Parts() { return MatchParts::Current(); }
std::shared_ptr<rt::Clip> Soldier() { return Main::Part("ATTACKANIM"); }
/// A fresh random number in [0, 1) from the loop's one random source.
double Unit() { return rt::Loop::Current().GetRandom().NextDouble(); }
double MarkerScale() { return Map::markerscale; }
std::shared_ptr<rt::Clip> Marker(int area) { return Map::Marker(area); }

// A null clip gives a null child, so a callback can pass `Soldier()` directly even when the
// soldier is gone.
std::shared_ptr<rt::DisplayObject> ChildOf(const std::shared_ptr<rt::Clip>& clip, const char* name) {
  return clip ? clip->ChildByName(name) : nullptr;
}

/// The place of a map marker in the game screen's coordinates.
rt::Point PlaceOf(const rt::DisplayObject& marker) {
  // Soldier and markers may have different parents, so the marker's origin goes through stage
  // coordinates. Without a game screen the stage point itself is returned.
  const rt::Point stage = marker.LocalToGlobal({0, 0});
  return Main::mc ? Main::mc->GlobalToLocal(stage) : stage;
}

// Null is accepted, so the result of `ChildByName` can be passed without a test of its own.
void SetVisible(const std::shared_ptr<rt::DisplayObject>& object, bool visible) {
  if (object) object->SetVisible(visible);
}

void SetupMarker(const std::shared_ptr<rt::Clip>& marker, int player, int value, int towers) {
  if (auto* m = AreaMarkerMov::Of(marker.get())) m->Setup(player, value, towers);
}

/// The question window that shows the castle hit: the visible one, multiple choice first.
QuestionPart* HitWindow() {
  for (QuestionPart* window : {Parts().mcq, Parts().tip})
    if (window->Visible()) return window;
  // With neither window visible, `QueueExplosion` returns before it queues anything.
  return nullptr;
}

/// The x offset of the tower that falls or rises, from the towers left after the change.
double TowerOffset(int towers, bool rebuild) {
  // The third tower stands at -60 and the second at +60, whichever way the change goes. A rebuild
  // that ends with 3 towers and a hit that leaves 2 both give -60; a rebuild to 2 and a hit that
  // leaves 1 both give +60. Other counts give 0.
  if (rebuild) return towers == 2 ? TOWER_OFFSET : towers == 3 ? -TOWER_OFFSET : 0;
  return towers == 2 ? -TOWER_OFFSET : towers == 1 ? TOWER_OFFSET : 0;
}

}  // namespace

// Clears what an earlier animation left running. The subtree scope also reaches the shadow's
// tweens, and the kill matters for the attack's knock, which outlives its step. With `hide` false
// the soldier keeps its visibility, so that the next move can go on from where it stands. The map
// and the music are reset even when there is no soldier.
void Game::StopAttackAnim(bool hide) {
  if (auto soldier = Soldier()) {
    rt::Tween::KillTweensOf(soldier.get(), rt::Tween::Scope::Subtree);
    if (hide) soldier->SetVisible(false);
  }
  Map::HideAllWays();
  Map::HideMapShields();
  syscode::Sounds::StopMusic("drum_roll_loop");
}

// Stops the old animation and puts the soldier in place at once, then queues the jump and the
// hand-over to the marker. If the marker or the soldier is missing, it returns before changing
// anything.
void Game::sqadd_SelectArea(int, int area) {
  auto marker = Marker(area);
  auto soldier = Soldier();
  if (!marker || !soldier) return;
  StopAttackAnim(true);
  MapPick::HideSelectRing();
  // The pick is made: the clock that waited for it goes, as it does before an attack.
  Parts().map->StopAreaSelection();
  // In this case the soldier takes the next player's disc and starts from that player's castle
  // marker. In other cases the jump starts wherever the soldier already is.
  if (state == +MatchState::Spreading && prevgamephase != 1) {
    if (auto* m = AreaMarkerMov::Of(soldier.get())) m->Disc(nextplayer, 200);
    if (const MatchPlayer* p = Player(nextplayer))
      if (auto castle = Marker(p->base)) Util::MoveTo(*soldier, *castle);
  }
  soldier->SetVisible(true);
  // The target and the starting height are read inside the step, so they are those of the moment
  // it runs and not of the moment it was queued.
  Sq().AddTweenOn("SELECTAREA", Soldier, [marker](const Step& self, const auto& s) {
    const rt::Point to = PlaceOf(*marker);
    const double scale = marker->ScaleY();
    const double y = s->Y();
    // Smaller y is higher on the screen, so the peak lies above the higher of the two ends. From y
    // 300 to y 200 with a scaled jump height of 50, the top is 150.
    const double top = std::min(to.y, y) - soldier_jump_height * MarkerScale();
    // Three tweens make the arc: x runs evenly for the whole jump, y slows down towards the peak,
    // and the delayed second half speeds up towards the ground.
    self->AddTweenTo(s, JUMP_SECONDS, {{"x", to.x}}, {.ease = rt::Ease::Linear});
    self->AddTweenTo(s, HALF_JUMP, {{"y", top}, {"scale", scale}, {"alpha", JUMP_ALPHA}}, {.ease = rt::Ease::QuadOut});
    self->AddTweenTo(s, HALF_JUMP, {{"y", to.y}, {"alpha", 1}}, {.ease = rt::Ease::QuadIn, .delay = HALF_JUMP});
    if (auto shadow = s->ChildByName("SHADOW")) {
      shadow->SetVisible(true);
      shadow->SetAlpha(0);
      shadow->SetY(0);
      // The shadow is a child of the soldier and moves with it, so it has to be pushed down to
      // seem to stay on the ground. Its y is in the soldier's own units, hence the division by the
      // scale; a scale of 0 is replaced by 1.
      const double high = ((to.y + y) / 2 - std::min(to.y, y) + soldier_jump_height) / (scale != 0 ? scale : 1);
      self->AddTweenTo(shadow, HALF_JUMP, {{"y", high}, {"alpha", 0.2}, {"scale", 0.9}}, {.ease = rt::Ease::QuadOut});
      self->AddTweenTo(shadow, HALF_JUMP, {{"y", 0}, {"alpha", 0.5}, {"scale", 1}},
                       {.ease = rt::Ease::QuadIn, .delay = HALF_JUMP});
    }
  });
  Parts().map->ShowAvailableAreas(false);
  // In the castle choice the method ends here, so the marker gets no disc and is not shown by this
  // method.
  if (state == +MatchState::CastleChoice) {
    Sq().AddFadeIn(soldier, 0.2, false);
    Sq().AddDelay(0.05);
    return;
  }
  // On landing the marker takes over the soldier's look and is shown in the same callback that
  // hides the soldier, so there is no gap between the two.
  Sq().AddCallBack2([marker] {
    if (auto* m = AreaMarkerMov::Of(marker.get())) m->Disc(nextplayer, 200);
    if (auto shadow = marker->ChildByName("SHADOW")) {
      shadow->SetY(0);
      shadow->SetAlpha(0.3);
      shadow->SetVisible(true);
    }
    marker->SetVisible(true);
    SetVisible(Soldier(), false);
  });
}

void Game::sqadd_Attack(int pnum, int area) {
  auto marker = Marker(area);
  auto soldier = Soldier();
  if (!marker || !soldier) return;
  // Areas count from 1 and bits from 0: area 5 is tested at bit 4. A clear bit means the area is
  // not in the available mask, and the soldier flies there. `area` must be at least 1, or the
  // shift count would be negative.
  const bool airborne = (availableareasmask >> (area - 1) & 1U) == 0;
  const double speed = airborne ? AIRBORNE_SPEED : 1;
  const double height = soldier_jump_height * (airborne ? AIRBORNE_HEIGHT : 1) * MarkerScale();
  // The value label stays hidden on the way and comes back when the sideways move completes.
  SetVisible(soldier->ChildByName("CVALUE"), false);
  StopAttackAnim(false);
  Sq().AddCallBack2([pnum] {
    auto s = Soldier();
    if (!s) return;
    if (auto* m = AreaMarkerMov::Of(s.get())) m->Setup(pnum, 400, 0);
    SetVisible(s->ChildByName("FORTRESS"), false);
    SetVisible(s->ChildByName("FORTRESSBACK"), false);
    s->SetScale(MarkerScale());
    // A hidden soldier has no meaningful place, since a lost attack leaves it where it was thrown,
    // so it enters from the origin. A visible one marches on from where it stands.
    if (!s->Visible()) s->SetPosition(0, 0);
    s->SetAlpha(1);
    s->SetVisible(true);
  });
  Sq().PlayEffect("swords_drawn");
  Sq().AddTweenOn("ATTACK", Soldier, [marker, speed, height, airborne](const Step& self, const auto& s) {
    const double ms = MarkerScale();
    const rt::Point to = PlaceOf(*marker);
    const double y = s->Y();
    const double half = HALF_JUMP * speed;
    // Stops 40 scaled units left of the marker and does not cover it; `sqadd_AttackAnimWin` goes
    // the rest of the way, and `sqadd_AttackAnimLose` throws the soldier back from here.
    self->AddTweenTo(s, JUMP_SECONDS * speed, {{"x", to.x - MARCH_STOP * ms}},
                     {.ease = rt::Ease::Linear, .onComplete = [] {
                        if (auto value = ChildOf(Soldier(), "CVALUE")) value->SetVisible(true);
                      }});
    self->AddTweenTo(s, half, {{"y", std::min(to.y, y) - height}, {"alpha", JUMP_ALPHA}, {"scale", 1.1 * ms}},
                     {.ease = rt::Ease::QuadOut});
    self->AddTweenTo(s, half, {{"y", to.y}, {"alpha", 1}, {"scale", ms}}, {.ease = rt::Ease::QuadIn, .delay = half});
    if (auto* m = AreaMarkerMov::Of(s.get()); m && airborne) m->PlayMagicWingsAnim();
    if (auto shadow = s->ChildByName("SHADOW")) {
      shadow->SetVisible(true);
      // The distance from the middle of the path down to the peak, in the soldier's units. From y
      // 300 to y 200 with height 50 and scale 1: 250 - 200 + 50 = 100, then divided by 1.1, the
      // soldier's enlargement at the peak, which gives about 91.
      const double high = ((to.y + y) / 2 - std::min(to.y, y) + height) / (ms != 0 ? ms : 1) / 1.1;
      self->AddTweenTo(shadow, half, {{"y", high}, {"alpha", 0.2}, {"scale", 0.4 * ms}}, {.ease = rt::Ease::QuadOut});
      self->AddTweenTo(shadow, half, {{"y", 15}, {"alpha", 0.5}, {"scale", ms / 2}},
                       {.ease = rt::Ease::QuadIn, .delay = half});
    }
    // The knock at the area runs on after the step.
    rt::Tween::To(s, KNOCK_SECONDS, {{"x", to.x - KNOCK_REACH * ms}}, {.delay = KNOCK_AT * speed});
    // On foot the soldier lands at 0.75 s, lunges at 1 s and draws back at 1.2 s. In flight it
    // lands at 1.875 s, and the two moves start at 2.5 s and 3 s. Both use absolute targets, so
    // the soldier ends at its stopping place again.
    rt::Tween::To(s, KNOCK_SECONDS, {{"x", to.x - MARCH_STOP * ms}}, {.delay = KNOCK_BACK_AT * speed});
  });
  Sq().AddCallBack2([] {
    if (auto* m = AreaMarkerMov::Of(Soldier().get())) m->HideMagicWingsAnim();
  });
}

void Game::sqadd_SpreadingAnim() {
  auto step = Sq().AddTweenObj("SPREADINGANIM");
  // The step owns this function, so it captures the step weakly; a shared pointer would make the
  // step keep itself alive.
  step->Start = [weak = std::weak_ptr<syscode::SqTweenStep>(step)] {
    auto self = weak.lock();
    if (!self) return;
    bool any = false;
    for (int n = 1; n <= SEATS; ++n) {
      const MatchPlayer& p = players[static_cast<size_t>(n)];
      // A player whose points differ from the score in the standings keeps the flag; one whose
      // points are unchanged has it faded.
      if (p.points != Standings::GetScore(n)) continue;
      auto marker = Marker(p.selection);
      if (!marker) continue;
      any = true;
      // The marker rises by 20 while its shadow, a child, moves to 20 below it. At scale 1 the two
      // cancel out, and the shadow seems to stay on the ground as the flag lifts off.
      self->AddTweenTo(marker, FLAG_FADE_SECONDS, {{"alpha", 0}, {"y", marker->Y() - FLAG_RISE}});
      if (auto shadow = marker->ChildByName("SHADOW"))
        self->AddTweenTo(shadow, FLAG_FADE_SECONDS, {{"alpha", 0}, {"y", FLAG_RISE}});
    }
    // With no flag to fade there is no tween to wait for, so the step is ended by hand and the
    // queue goes on.
    if (!any) self->Next();
  };
}

void Game::sqadd_AttackAnimOccupy() {
  int taker = 0;
  // Takes the lowest seat with a selected area; the loop ends as soon as one is found. With no
  // selection nothing is queued.
  for (int n = 1; n <= SEATS && taker == 0; ++n)
    if (players[static_cast<size_t>(n)].selection != 0) taker = n;
  if (taker == 0) return;
  const int area = players[static_cast<size_t>(taker)].selection;
  auto marker = Marker(area);
  if (!marker) return;
  StopAttackAnim(false);
  // Queued before the move, so the shield's animation comes ahead of the soldier's arrival.
  sqadd_ShieldMisson(area);
  Sq().AddTweenOn("OCCUPY", Soldier, [marker, taker](const Step& self, const auto& s) {
    if (auto* m = AreaMarkerMov::Of(s.get())) m->Setup(taker, 200, 0);
    for (const char* part : {"FORTRESS", "FORTRESSBACK", "CVALUE"}) SetVisible(s->ChildByName(part), false);
    s->SetAlpha(1);
    s->SetVisible(true);
    const rt::Point to = PlaceOf(*marker);
    // The scale is tweened to the marker's as well, so that the soldier matches it in place and
    // size when the callback swaps them.
    self->AddTweenTo(s, MOVE_SECONDS,
                     {{"x", to.x}, {"y", to.y}, {"scaleX", marker->ScaleX()}, {"scaleY", marker->ScaleY()}});
  });
  Sq().AddDelay(0.1);
  Sq().PlayEffect("territory_select");
  // The area's value is read only now, after the move. The soldier's alpha is put back because the
  // same clip serves the following animations.
  Sq().AddCallBack2([marker, taker, area] {
    if (auto s = Soldier()) {
      s->SetVisible(false);
      s->SetAlpha(1);
    }
    const MatchArea* a = Area(area);
    SetupMarker(marker, taker, a ? a->value : 0, 0);
    marker->SetVisible(true);
  });
}

void Game::sqadd_AttackAnimWin() {
  auto marker = Marker(attackedarea);
  if (!marker) return;
  // Continues from the place where the march stopped and covers the last stretch on to the marker
  // after a short pause.
  Sq().AddTweenOn("ATTACKWIN", Soldier, [marker](const Step& self, const auto& s) {
    const rt::Point to = PlaceOf(*marker);
    self->AddTweenTo(s, MOVE_SECONDS, {{"x", to.x}, {"y", to.y}}, {.delay = WIN_DELAY});
  });
  Sq().AddDelay(0.1);
  Sq().AddCallBack2([marker] {
    const std::string voice = ConquestVoice();
    if (!voice.empty()) syscode::Sounds::PlayVoice(voice);
    if (auto s = Soldier()) {
      s->SetVisible(false);
      s->SetAlpha(1);
    }
    // Owner and marker look change only after the soldier has arrived. The owner shown is the
    // offender, while value and towers come from the area's data at this moment.
    const MatchArea* a = Area(attackedarea);
    SetupMarker(marker, offender, a ? a->value : 0, a ? a->towers : 0);
    marker->SetVisible(true);
  });
}

// The voice depends on who is listening: the defender gets the laughter, an onlooker gets an empty
// string and so no voice. The offender hears the empire named only if the defender has 0 points
// left: defender 2 gives "voice_you_have_conquered_the_green_empire".
std::string Game::ConquestVoice() {
  if (iam == defender) return "voice_defeat_laughter";
  if (iam != offender) return "";
  const MatchPlayer* lost = Player(defender);
  if (!lost || lost->points != 0) return "voice_yess";
  // Seats count from 1, so entry 0 is a filler. The index is used only after `Player(defender)`
  // has returned a player.
  static constexpr const char* EMPIRES[] = {"", "red", "green", "blue"};
  return std::string("voice_you_have_conquered_the_") + EMPIRES[defender] + "_empire";
}

void Game::sqadd_AttackAnimLose() {
  Sq().AddTweenOn("ATTACKLOSE", Soldier, [](const Step& self, const auto& s) {
    // The throw is relative to the soldier's place: from 400, 300 it flies to 100, 200 while it
    // turns and fades.
    self->AddTweenTo(s, JUMP_SECONDS,
                     {{"alpha", 0}, {"x", s->X() + THROW_X}, {"y", s->Y() + THROW_Y}, {"rotation", THROW_ROTATION}});
    if (auto shadow = s->ChildByName("SHADOW")) self->AddTweenTo(shadow, JUMP_SECONDS, {{"alpha", 0}, {"y", 150}});
  });
  // Undoes alpha and rotation, which would otherwise carry over into the next animation. The
  // position is left alone, as `sqadd_Attack` moves a hidden soldier to the origin.
  Sq().AddCallBack2([] {
    if (auto s = Soldier()) {
      s->SetVisible(false);
      s->SetAlpha(1);
      s->SetRotation(0);
    }
  });
}

namespace {
/// Tells the mirror that a tween has moved the clip to another frame, as a jump by
/// `Imitation::GotoFrame` would: the tween sets frames past the mirror.
void AnnounceTweenedFrame(rt::Clip& clip) {
  syscode::Imitation::FreeBitmapAll(&clip);
  syscode::Imitation::CollectChildrenAll(&clip);
  syscode::Imitation::UpdateAll(&clip);
}

/// The explosion inside the question window at the falling or rising tower, with the big
/// marker shaking while it plays.
void QueueExplosion(bool rebuild) {
  // The window and its explosion clip are picked when the step is queued, but tower counts are
  // read again when it runs. Without a window or an attacked area nothing is queued.
  QuestionPart* part = HitWindow();
  auto window = part ? part->Clip() : nullptr;
  const MatchArea* area = Game::Area(Game::attackedarea);
  if (!window || !area) return;
  SetupMarker(Marker(area->number), area->owner, area->value, area->towers);
  auto explosion = std::dynamic_pointer_cast<rt::Clip>(window->ChildByName("EXPLOSION"));
  if (!rebuild) {
    window->GotoAndStop(CASTLE_FRAME);
    Util::StopAllChildrenMov(window.get());
  }
  // Parks the explosion on the frame its run begins near, the first for a hit and a late one for a
  // rebuild, and hides it until the step starts.
  if (explosion) {
    explosion->GotoAndStop(rebuild ? EXPLOSION_LAST_FRAME : 1);
    explosion->SetVisible(false);
  }
  Sys::gsqc->AddDelay(0.01);
  auto step = Sys::gsqc->AddTweenObj(rebuild ? "TOWERBUILD" : "TOWERDESTROY");
  step->Start = [weak = std::weak_ptr<syscode::SqTweenStep>(step), window, part, explosion, rebuild] {
    auto self = weak.lock();
    if (!self) return;
    part->ShowTowers();
    const MatchArea* a = Game::Area(Game::attackedarea);
    auto big = std::dynamic_pointer_cast<rt::Clip>(window->ChildByName("BIG_AREAMARKER"));
    // If any piece is missing the step ends at once, so the sequencer does not wait on an
    // explosion that cannot play.
    if (!explosion || !big || !a) return self->Next();
    const double ax = big->X(), ay = big->Y();
    // A fortress outside a base has no tower to aim at, so the explosion stays centred on the
    // marker.
    const double offset = TowerOffset(a->towers, rebuild) * (a->fortress && !a->base ? 0 : 1);
    explosion->SetX(ax + offset);
    // The dust is a child of the big marker, so the offset is converted to the marker's units: 60
    // at scale 2 becomes 30.
    if (auto dust = big->ChildByName("DUST")) dust->SetX(offset / (big->ScaleX() != 0 ? big->ScaleX() : 1));
    explosion->SetVisible(true);
    syscode::Sounds::PlayEffect(rebuild ? "explosion_reverse" : "explosion");
    // Despite the name this is a factor on the random shake. A hit shakes up to 5 units each way,
    // a rebuild up to 25; the minus only mirrors a random direction.
    const double sign = rebuild ? -REBUILD_SHAKE : 1;
    std::weak_ptr<rt::Clip> weakbig = big, weakexp = explosion;
    // The last frame announced, kept behind a shared pointer so that copies of the callback see
    // the same number. The mirror is then told on a frame change and not on every update.
    const auto shown = std::make_shared<int>(explosion->CurrentFrame());
    const auto shake = [weakbig, weakexp, ax, ay, sign, shown](double) {
      auto b = weakbig.lock();
      auto e = weakexp.lock();
      if (!b || !e || e->TotalFrames() == 0) return;
      if (e->CurrentFrame() != *shown) {
        *shown = e->CurrentFrame();
        AnnounceTweenedFrame(*e);
      }
      // The shake weakens towards the last frame: halfway the factor is about 0.71, at the end 0.
      // A hit therefore calms down, while a rebuild, which plays backwards, starts still and grows
      // stronger.
      const double k = std::cos(static_cast<double>(e->CurrentFrame()) / e->TotalFrames() * std::numbers::pi / 2);
      b->SetPosition(ax + sign * (Unit() * 10 - 5) * k, ay + sign * (Unit() * 10 - 5) * k);
    };
    // Puts the marker back on its exact place, since the last shake may have left it beside it.
    const auto done = [weakbig, weakexp, ax, ay] {
      if (auto b = weakbig.lock()) b->SetPosition(ax, ay);
      if (auto e = weakexp.lock()) e->SetVisible(false);
    };
    rt::TweenProps from = {{"frame", rebuild ? "END" : "BEGIN"}};
    rt::TweenProps to = {{"frame", rebuild ? "BEGIN" : "END"}};
    self->AddTweenFromTo(explosion, EXPLOSION_SECONDS, from, to,
                         {.ease = rt::Ease::Linear, .onUpdate = shake, .onComplete = done});
    if (!rebuild) {
      // After a hit the big marker changes to its new tower count 0.3 s into the one-second
      // explosion, while the blast still plays. The call runs outside the queue, so it looks up
      // marker and area again.
      rt::Tween::DelayedCall(MARKER_SETTLE, [weakbig] {
        const MatchArea* now = Game::Area(Game::attackedarea);
        auto b = weakbig.lock();
        if (!b || !now) return;
        if (auto* m = AreaMarkerMov::Of(b.get())) m->Setup(now->owner, now->value, now->towers);
        SetVisible(b->ChildByName("CVALUE"), false);
        SetVisible(b->ChildByName("FORTRESS"), now->fortress);
      });
    }
  };
  // A rebuild changes the big marker only after the reversed explosion has ended, and then holds
  // the queue for 0.3 s so that the result can be seen.
  if (!rebuild) return;
  Sys::gsqc->AddCallBack2([window] {
    const MatchArea* a = Game::Area(Game::attackedarea);
    auto big = std::dynamic_pointer_cast<rt::Clip>(window->ChildByName("BIG_AREAMARKER"));
    if (!big || !a) return;
    if (auto* m = AreaMarkerMov::Of(big.get())) m->Setup(a->owner, a->value, a->towers);
    SetVisible(big->ChildByName("CVALUE"), false);
    SetVisible(big->ChildByName("FORTRESS"), a->fortress);
  });
  Sys::gsqc->AddDelay(MARKER_SETTLE);
}
}  // namespace

void Game::sqadd_TowerDestroy() { QueueExplosion(false); }

void Game::sqadd_TowerBuild() { QueueExplosion(true); }

void Game::sqadd_FortressBuild() {
  const MatchPlayer* p = Player(nextplayer);
  auto marker = p ? Marker(p->selection) : nullptr;
  if (!marker) return;
  auto front = std::dynamic_pointer_cast<rt::Clip>(marker->ChildByName("FORTRESS"));
  auto back = std::dynamic_pointer_cast<rt::Clip>(marker->ChildByName("FORTRESSBACK"));
  if (!front || !back) return;
  // Each part is shown while it is prepared and hidden again; the queued callbacks show it when
  // its turn comes.
  for (const auto& part : {front, back}) {
    part->SetVisible(true);
    syscode::Imitation::Prepare(*part);
    part->SetVisible(false);
  }
  Sq().AddDelay(0.01);
  struct Run {
    std::shared_ptr<rt::Clip> clip;
    int from, to;
  };
  // One animation of 60 frames split over two clips: the ranges follow on from each other and
  // alternate between front and back. No run hides its clip, so both parts stay visible once the
  // second run has begun.
  for (const Run& run : {Run{front, 1, 6}, Run{back, 7, 12}, Run{front, 13, 17}, Run{back, 18, 60}}) {
    Sq().AddCallBack2([clip = run.clip] { clip->SetVisible(true); });
    Sq().AddTimelineAnim(run.clip, run.from, run.to);
  }
}

// For a base it only hides `sm2` at once and queues nothing. Otherwise it queues a step, provided
// that the rules, the match state and the room all fit.
void Game::sqadd_ShieldMisson(int area, bool base) {
  auto shield = Map::Shield(area);
  if (!shield) return;
  if (base) {
    SetVisible(shield->ChildByName("sm2"), false);
    return;
  }
  if (rules != NORMAL_RULES || state >= +MatchState::War || roomtype != "C" || room > SHIELD_ROOMS) return;
  auto step = Sq().AddTweenObj("SHIELDMISSION");
  step->Start = [weak = std::weak_ptr<syscode::SqTweenStep>(step), shield, area] {
    auto self = weak.lock();
    if (!self) return;
    auto sm = std::dynamic_pointer_cast<rt::Clip>(shield->ChildByName("sm"));
    auto sm2 = std::dynamic_pointer_cast<rt::Clip>(shield->ChildByName("sm2"));
    // Area 3 is tested at bit 2. A set bit skips the animation and ends the step at once.
    if (!sm || (Sys::mydata.shieldmission >> (area - 1) & 1U)) return self->Next();
    shield->SetVisible(true);
    sm->SetVisible(true);
    const double oy = shield->Y();
    const auto hide = [weakshield = std::weak_ptr<rt::Clip>(shield)] {
      auto s = weakshield.lock();
      if (!s) return;
      s->SetVisible(false);
      for (const char* part : {"sm", "sm2"}) SetVisible(s->ChildByName(part), false);
    };
    // When the local player is the one moving, `sm2` floats up 100 while the shield drifts up 50,
    // both fading out. For others the shield drops, shrinks and makes half a turn.
    if (nextplayer == iam && sm2) {
      sm->SetVisible(false);
      sm2->GotoAndStop(1);
      sm2->SetVisible(true);
      self->AddTweenFromTo(sm2, SHIELD_SECONDS, {{"y", oy}, {"alpha", 1}}, {{"y", oy - SHIELD_RISE}, {"alpha", 0}});
      self->AddTweenFromTo(shield, SHIELD_SECONDS, {{"y", oy}, {"alpha", 1}}, {{"y", oy - SHIELD_DRIFT}, {"alpha", 0}},
                           {.onComplete = hide});
      return;
    }
    rt::Tween::KillTweensOf(sm.get());
    if (auto anim = sm->Child<rt::Clip>("ANIM")) anim->GotoAndStop(2);
    SetVisible(sm2, false);
    for (const std::shared_ptr<rt::Clip>& part : {sm, shield}) {
      // The tweens of both clips last equally long, so the clean-up hangs on the shield's alone
      // and runs once.
      self->AddTweenFromTo(part, SHIELD_SECONDS, {{"rotation", 0}, {"y", oy}, {"scale", 1}, {"alpha", 1}},
                           {{"rotation", -180}, {"y", oy + SHIELD_DRIFT}, {"scale", 0.5}, {"alpha", 0}},
                           {.onComplete = part == shield ? std::function<void()>(hide) : std::function<void()>()});
    }
  };
}

rt::Value Game::GameOverProperties() {
  // An empty entry at index 0 lets the list be indexed by seat number; the area list below does
  // the same for area numbers.
  rt::Value seats = rt::Value::MakeList({rt::Value()});
  for (int n = 1; n <= SEATS; ++n) {
    const MatchPlayer& p = players[static_cast<size_t>(n)];
    seats.Push(rt::Value::MakeRecord({{"name", p.name},
                                      {"points", p.points},
                                      {"base", p.base},
                                      {"id", p.id},
                                      {"xplevel", p.xplevel},
                                      {"castlelevel", p.castlelevel},
                                      {"soldier", p.soldier},
                                      {"countryid", p.countryid},
                                      {"actleague", p.actleague}}));
  }
  rt::Value arealist = rt::Value::MakeList({rt::Value()});
  // Bounded by the announced number of areas and by the size of the table, so a table still too
  // short is not read past its end.
  for (int n = 1; n <= areanum && static_cast<size_t>(n) < areas.size(); ++n) {
    const MatchArea& a = areas[static_cast<size_t>(n)];
    arealist.Push(rt::Value::MakeRecord({{"number", a.number},
                                         {"owner", a.owner},
                                         {"base", a.base},
                                         {"towers", a.towers},
                                         {"value", a.value},
                                         {"fortress", a.fortress}}));
  }
  rt::Value tag = Held(tag_gameover) ? tag_gameover : rt::Value(nullptr);
  if (Held(tag)) tag.Set("RULES", rules);
  return rt::Value::MakeRecord({{"type", "GAME"},
                                {"players", seats},
                                {"areanum", areanum},
                                {"areas", arealist},
                                {"iam", iam},
                                {"myopp1", myopp1},
                                {"myopp2", myopp2},
                                {"tag", tag},
                                {"save", Held(Sys::tag_brokenseries)},
                                {"minitournamentwin", "minitournament.MinitournamentWin"}});
}

bool Game::ResultWindowOpen() {
  // A client whose module table has no result module has no result window either.
  try {
    return syscode::WinMgr::WindowOpened(RESULT_WINDOW);
  } catch (const std::runtime_error&) {
    return false;
  }
}

void Game::RemoveResultWindow() {
  // Removing is treated like asking whether the window is open: a runtime error from the window
  // manager means there is nothing to remove.
  try {
    syscode::WinMgr::RemoveWindow(RESULT_WINDOW);
  } catch (const std::runtime_error&) {
  }
}

void Game::sqadd_GameOverWin(bool isgsqc) {
  // Collected now and captured by value, so the properties are gathered before any queued steps
  // run and not when the window opens.
  const rt::Value prop = GameOverProperties();
  auto table = PhaseDisplay::mc.lock();
  if (table && Sys::gsqc) Sq().AddFadeIn(table, TABLE_FADE, false);
  // The table is looked up again here, because it is held weakly and may be gone by the time a
  // queued call runs.
  const auto open = [prop] {
    if (auto t = PhaseDisplay::mc.lock()) t->SetVisible(false);
    auto properties = std::make_shared<syscode::WinProperties>();
    properties->values.Set("prop", prop);
    syscode::WinMgr::OpenWindow(RESULT_WINDOW, properties);
    Parts().chat->Hide();
  };
  // The queued way lets earlier animations finish first. Without the flag or without a sequencer
  // the result window opens immediately.
  if (isgsqc && Sys::gsqc) {
    Sq().AddCallBack2(open);
  } else {
    open();
  }
}

}  // namespace velmora
