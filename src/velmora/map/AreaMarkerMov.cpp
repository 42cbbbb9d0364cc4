/*
 * Turns an owner, a value and a tower count into the look of one marker, by finding child clips by
 * name and choosing their frames, filters and visibility. Setup lays the base state; it stores
 * player, value and towers only after its helpers have run, because they work against the former
 * tower count. Disc runs Setup first and then covers the result with the placeholder look. Ring,
 * wings and dust are tweens over a clip's frame number. A child that is not there is skipped.
 */
#include "velmora/map/AreaMarkerMov.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/tween/Tween.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/util/Util.h"
#include "uibase/army/CastleMov.h"
#include "uibase/army/SoldierMov.h"
#include "velmora/game/Game.h"
#include "velmora/map/Map.h"

namespace velmora {

namespace {

const rt::SymbolClasses::Registration<AreaMarkerMov> AREAMARKERMOV(AreaMarkerMov::SYMBOL);

// Walks back over the final digits: "MARKER12" gives 12, a name without them gives 0. More than
// nine digits also give 0, because 999999999 still fits an int while std::stoi throws on a number
// beyond its range.
int TrailingNumber(const std::string& name) {
  size_t start = name.size();
  while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1]))) --start;
  if (start == name.size() || name.size() - start > 9) return 0;
  return std::stoi(name.substr(start));
}

void Show(const std::shared_ptr<rt::Clip>& clip, bool on) {
  if (clip) clip->SetVisible(on);
}

void Goto(const std::shared_ptr<rt::Clip>& clip, int frame) {
  if (clip && clip->CurrentFrame() != frame) syscode::Imitation::GotoFrame(*clip, frame);
}

constexpr const char* CHILDREN[] = {"CASTLE",   "SOLDIER",      "DISC",   "CVALUE", "DUST",
                                    "FORTRESS", "FORTRESSBACK", "GROUND", "SHADOW"};

}  // namespace

void AreaMarkerMov::Init() {
  id = TrailingNumber(Name());
  syscode::Util::StopAllChildrenMov(this);
}

std::shared_ptr<rt::Clip> AreaMarkerMov::Part(const char* name) const { return Child<rt::Clip>(name); }

std::shared_ptr<rt::Clip> AreaMarkerMov::SoldierPart(const char* name) const {
  const auto soldier = Part("SOLDIER");
  return soldier ? soldier->Child<rt::Clip>(name) : nullptr;
}

// The fourth filter is a copy of the first, moved 5 away, without blur and at a strength of 0.5.
// Map::Init records this list as a scaling reference and Map::ScaleEffects pairs filters by
// position, so the order and the count matter there too.
std::vector<rt::Filter> AreaMarkerMov::SoldierOutline(uint32_t colour) {
  rt::Filter shadow;
  shadow.kind = rt::Filter::Kind::DropShadow;
  shadow.distance = 0, shadow.angle = 45, shadow.color = 0, shadow.alpha = 1;
  shadow.blurX = shadow.blurY = 3, shadow.strength = 10, shadow.quality = 1;
  rt::Filter drop = shadow;
  drop.distance = 5, drop.blurX = drop.blurY = 0, drop.strength = 0.5;
  return {shadow, rt::Filter::Glow(0xFFFFFF, 1, 2, 2, 15, 1), rt::Filter::Glow(colour, 0.5, 3, 3, 20, 1), drop};
}

bool AreaMarkerMov::IsShownValue(int val) { return val == CASTLE_VALUE || val == 400 || val == 300 || val == 200; }

// Each player has four frames, in falling order of value: player 2 with 300 gives (2 - 1) × 4 + 3
// = 7. Player 0 is clamped to 1 and shares those frames.
int AreaMarkerMov::ValueFrame(int pnum, int val) {
  int step = 0;
  switch (val) {
    case CASTLE_VALUE: step = 1; break;
    case 400: step = 2; break;
    case 300: step = 3; break;
    case 200: step = 4; break;
    default: return 1;
  }
  return (std::clamp(pnum, 1, 3) - 1) * 4 + step;
}

void AreaMarkerMov::Setup(int pnum, int val, int tow) {
  // Kept for two uses: the dust needs the former tower count, and the end compares all four to
  // decide whether the marker's cached bitmaps must go.
  const int oldskin = skin, oldplayer = player, oldvalue = value, oldtowers = towers;
  pnum = std::clamp(pnum, 0, 3);
  skin = pnum >= 1 ? std::max(1, int(Game::players[size_t(pnum)].soldier)) : DEFAULT_SKIN;
  if (pnum == 0) {
    Goto(Part("DISC"), NO_PLAYER_DISC);
    Show(SoldierPart("SKIN"), false);
    if (auto adjust = std::dynamic_pointer_cast<uibase::SoldierMov>(SoldierPart("ADJUST"))) {
      adjust->SetVisible(true);
      adjust->Setup(skin, GREY);
    }
    if (auto castle = std::dynamic_pointer_cast<uibase::CastleMov>(Part("CASTLE"))) castle->Setup(1, 1, 3);
  } else {
    SetupOwner(pnum, val, tow);
  }
  HideMagicWingsAnim();
  const bool castleshown = val == CASTLE_VALUE && pnum > 0;
  Show(Part("CASTLE"), castleshown);
  Show(Part("SOLDIER"), pnum > 0 && !castleshown);
  Show(Part("GROUND"), false);
  SetupDust(val, tow, oldtowers);
  for (const char* name : {"FORTRESS", "FORTRESSBACK"})
    if (auto fortress = Part(name)) {
      fortress->SetVisible(false);
      fortress->SetScale(val == CASTLE_VALUE ? FORTRESS_SCALE_CASTLE : FORTRESS_SCALE);
    }
  if (auto badge = Part("CVALUE")) {
    Goto(badge, ValueFrame(pnum, val));
    badge->SetVisible(IsShownValue(val));
  }
  Show(Part("DISC"), false);
  Show(Part("SHADOW"), false);
  SetAlpha(1);
  placeholder = target = false;
  player = pnum;
  value = val;
  towers = tow;
  SetButtonMode(false);
  syscode::Imitation::SetBitmapScale(*this, BITMAP_SCALE);
  if (skin != oldskin || player != oldplayer || value != oldvalue || towers != oldtowers)
    syscode::Imitation::FreeBitmapAll(this);
}

// Expects `skin` to be the new one already and `towers` still the former count, so Setup has to
// call it between those two assignments.
void AreaMarkerMov::SetupOwner(int pnum, int val, int tow) {
  // An owned area shows no shield until a pick puts it back.
  if (Map::markerlayer && Parent() == Map::markerlayer.get() && Map::shieldsmc)
    if (auto shield = Map::shieldsmc->ChildByName("S" + std::to_string(id))) Map::shieldsmc->RemoveChild(shield.get());
  // The level is read again unless the former and the new count are both 0; then the old level
  // stays. From xplevel 3 on, a level below 1 becomes 1.
  if (tow != towers || towers > 0) {
    const MatchPlayer& who = Game::players[size_t(pnum)];
    castlevel = int(who.castlelevel);
    if (who.xplevel >= 3 && castlevel < 1) castlevel = 1;
  }
  if (auto adjust = std::dynamic_pointer_cast<uibase::SoldierMov>(SoldierPart("ADJUST"))) {
    adjust->SetVisible(grayed);
    if (grayed) adjust->Setup(skin, GREY);
  }
  if (auto coloured = std::dynamic_pointer_cast<uibase::SoldierMov>(SoldierPart("SKIN"))) {
    coloured->SetVisible(!grayed);
    if (!grayed) {
      coloured->Setup(skin, pnum);
      coloured->SetFilters(SoldierOutline(MARKER_COLOURS[pnum]));
    }
  }
  // Player 2 gets frame 3 for a plain area and 4 for a castle. The highest, 6, stays below the
  // PLAYER_DISC_LIMIT that HideTargetAnim tests.
  Goto(Part("DISC"), (pnum - 1) * 2 + (val == CASTLE_VALUE ? 2 : 1));
  if (auto castle = std::dynamic_pointer_cast<uibase::CastleMov>(Part("CASTLE"))) castle->Setup(castlevel, pnum, tow);
}

void AreaMarkerMov::SetupDust(int val, int tow, int oldtowers) {
  const auto dust = Part("DUST");
  if (!dust) return;
  if (val == CASTLE_VALUE && tow < oldtowers) {
    SetCacheAsBitmap(false);
    const int begin = std::max(1, dust->FrameOfLabel("BEGIN"));
    const int end = std::max(begin, dust->FrameOfLabel("END"));
    rt::Tween::KillTweensOf(dust.get());
    dust->SetAlpha((4.0 - tow) / 2);
    dust->SetVisible(true);
    syscode::Imitation::GotoFrame(*dust, begin);
    rt::Tween::FromTo(
        dust, (end - begin) / DUST_FPS, {{"frame", begin}}, {{"frame", end}},
        {.ease = rt::Ease::Linear, .onComplete = rt::Bind(dust.get(), &rt::DisplayObject::SetVisible, false)});
  } else if (!rt::Tween::IsTweening(dust.get())) {
    // Reached only while no burst runs, so a second Setup with the same tower count does not cut
    // the dust short; a burst hides the clip itself on completion.
    dust->SetVisible(false);
    dust->Stop();
  }
}

// Setup must come first: it clears `placeholder` and hides DISC, both of which are set again
// below. Its default also leaves `towers` at 3.
void AreaMarkerMov::Disc(int pnum, int val, bool showvalue) {
  Setup(pnum, val);
  for (const char* name : CHILDREN) Show(Part(name), false);
  const auto disc = Part("DISC");
  if (disc) {
    Goto(disc, pnum == 0 ? NO_PLAYER_DISC : std::clamp(pnum, 1, 3) * 2);
    Goto(disc->Child<rt::Clip>("FLAGANIM"), 1);
    disc->SetVisible(true);
  }
  Show(Part("CVALUE"), showvalue);
  SetAlpha(1);
  placeholder = true;
  target = false;
  player = std::clamp(pnum, 0, 3);
  value = val;
}

// Takes the present places of the marker and its shadow as their homes, so it must run before
// either is moved.
void AreaMarkerMov::InitDefaultPos() {
  defaultpos = rt::Point{X(), Y()};
  if (auto shadow = Part("SHADOW")) shadowdefaultpos = rt::Point{shadow->X(), shadow->Y()};
}

void AreaMarkerMov::MoveDefaultPos() {
  if (!defaultpos || !shadowdefaultpos) return;
  SetPosition(defaultpos->x, defaultpos->y);
  if (auto shadow = Part("SHADOW")) shadow->SetPosition(shadowdefaultpos->x, shadowdefaultpos->y);
}

// With player 2, a target gives 2, another's area 7 and this client's own area 12.
int AreaMarkerMov::RingKind(bool atarget) const {
  if (atarget) return player;
  return player == Game::iam ? player + MINE_RING : player + OTHERS_RING;
}

void AreaMarkerMov::ShowTargetAnim(bool atarget) {
  SetCacheAsBitmap(false);
  target = atarget;
  SetAlpha(1);
  SetVisible(true);
  const auto disc = Part("DISC");
  if (!disc) return;
  disc->SetVisible(true);
  Goto(disc, TARGET_DISC);
  const auto selector = disc->Child<rt::Clip>("SELECTOR");
  // A ring that already runs keeps its frame, so repeated calls do not restart it.
  if (!selector || rt::Tween::IsTweening(selector.get())) return;
  const int kind = RingKind(atarget);
  Goto(selector, 1);
  if (const auto obj = selector->Child<rt::Clip>("OBJ")) {
    Goto(obj, kind);
    const auto castle = Part("CASTLE");
    if (const auto shape = obj->ChildByName("SHAPE"))
      shape->SetScale(kind >= OTHERS_RING && castle && castle->Visible() ? RING_SHAPE_OVER_CASTLE : 1);
  }
  // The ring runs for a target and for the selected area, and otherwise stands on frame 1. The
  // test against 0 is needed because Map::selectedarea is 0 while nothing is selected, which would
  // match a marker without a number.
  if (atarget || (id != 0 && id == Map::selectedarea))
    rt::Tween::FromTo(selector, RING_SECONDS, {{"frame", 1}}, {{"frame", selector->TotalFrames()}},
                      {.ease = rt::Ease::Linear, .repeat = -1});
  else
    rt::Tween::KillTweensOf(selector.get());
}

void AreaMarkerMov::HideTargetAnim(bool discvisible) {
  const auto disc = Part("DISC");
  if (disc)
    if (const auto selector = disc->Child<rt::Clip>("SELECTOR")) rt::Tween::KillTweensOf(selector.get());
  target = false;
  SetAlpha(1);
  if (!disc) return;
  const auto castle = Part("CASTLE");
  const auto soldier = Part("SOLDIER");
  const bool figure = (castle && castle->Visible()) || (soldier && soldier->Visible());
  // ShowTargetAnim leaves DISC on frame 9, which fails the test against 7, so the disc stays
  // hidden here until Setup or Disc has chosen a player's frame again.
  disc->SetVisible(discvisible && disc->CurrentFrame() < PLAYER_DISC_LIMIT && !figure);
}

void AreaMarkerMov::PlayMagicWingsAnim() {
  SetCacheAsBitmap(false);
  const auto wings = SoldierPart("MAGIC_WINGS");
  if (!wings) return;
  const auto trail = wings->Child<rt::Clip>("CHEMTRAIL");
  Goto(trail, 1);
  for (const char* name : {"WING_LEFT", "WING_RIGHT"})
    if (const auto wing = wings->Child<rt::Clip>(name)) {
      Goto(wing, 1);
      Goto(wing->Child<rt::Clip>("SHAPE"), std::clamp(player, 1, 3));
    }
  wings->SetVisible(true);
  for (const char* name : {"WING_LEFT", "WING_RIGHT", "CHEMTRAIL"})
    if (const auto part = wings->Child<rt::Clip>(name))
      rt::Tween::FromTo(part, WINGS_SECONDS, {{"frame", 1}}, {{"frame", WINGS_FRAMES}},
                        {.ease = rt::Ease::Linear, .repeat = -1});
}

void AreaMarkerMov::HideMagicWingsAnim() {
  const auto wings = SoldierPart("MAGIC_WINGS");
  if (!wings) return;
  // These tweens repeat without end, so hiding the clip alone would leave them running.
  for (const char* name : {"WING_LEFT", "WING_RIGHT", "CHEMTRAIL"})
    if (const auto part = wings->Child<rt::Clip>(name)) rt::Tween::KillTweensOf(part.get());
  syscode::Util::StopAllChildrenMov(wings.get());
  wings->SetVisible(false);
}

}  // namespace velmora
