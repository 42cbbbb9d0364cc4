/*
 * Shows a ring of pulsing dots over the whole stage while the game waits. One shared instance is
 * made on first use and kept; Show puts it on top of the root and starts a counter, and Hide takes
 * it off and stops everything that Show started. The counter n drives the picture: a tween
 * advances it, and OnFrame derives the ring's rotation and each dot's size and opacity from it.
 */
#include "uibase/dialogs/WaitAnim.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "runtime/display/Event.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/windows/Aligner.h"
#include "syscode/windows/WinMgr.h"

namespace uibase {

namespace {
/// Dot i of N pulses between these scales, in a wave that runs around the ring.
constexpr double PULSE_AMPLITUDE = 1.0 / 3;
constexpr double PULSE_MIDDLE = 0.8;
constexpr double PULSE_PHASE_DIVISOR = 20;
/// The dots fade in over the counter's first 60 units.
constexpr double DOT_FADE_UNITS = 60;
/// Dots are rasterised at twice their size over their present scale, so they stay sharp.
constexpr double DOT_RASTER_FACTOR = 2;

// Before there is a stage the size comes from the values the aligner keeps.
double StageWidth() {
  return syscode::Imitation::stage ? syscode::Imitation::stage->StageWidth() : syscode::Aligner::stagewidth;
}
double StageHeight() {
  return syscode::Imitation::stage ? syscode::Imitation::stage->StageHeight() : syscode::Aligner::stageheight;
}
}  // namespace

std::shared_ptr<WaitAnim> WaitAnim::NewInstance() {
  // Null when the symbol cannot be made or is not a WaitAnim. ShowWaitAnim then shows nothing, and
  // its next call tries again.
  return std::dynamic_pointer_cast<WaitAnim>(syscode::WinMgr::MakeSymbol(SYMBOL));
}

void WaitAnim::ShowWaitAnim(bool shader) {
  if (!globalinstance) {
    globalinstance = NewInstance();
    if (!globalinstance) return;
  }
  globalinstance->Show(shader);
}

void WaitAnim::HideWaitAnim() {
  if (globalinstance) globalinstance->Hide();
}

void WaitAnim::Init() {
  SetVisible(false);
  syscode::Aligner::SetAutoAlignFunc(SharedAs<rt::DisplayObject>(), rt::Bind(this, &WaitAnim::Align));
}

void WaitAnim::Align() {
  SetPosition(0, 0);
  auto shader = ChildByName("SHADER");
  auto anim = ChildByName("ANIM");
  // Does nothing more unless the art has both children.
  if (!shader || !anim) return;
  shader->SetPosition(0, 0);
  shader->SetWidth(StageWidth());
  shader->SetHeight(StageHeight());
  anim->SetPosition(StageWidth() / 2, StageHeight() / 2);
}

void WaitAnim::Show(bool shader) {
  auto self = SharedAs<rt::DisplayObject>();
  // The overlay must be the last child of the root to cover the rest, so a repeated Show moves it
  // back to the end if something was added after it.
  if (auto& root = syscode::Imitation::rootmc) {
    if (Parent() != root.get())
      root->AddChild(self);
    else if (root->ChildIndex(this) != root->NumChildren() - 1)
      root->SetChildIndex(this, root->NumChildren() - 1);
  }
  syscode::Aligner::SetAutoAlignFunc(self, rt::Bind(this, &WaitAnim::Align));
  syscode::Imitation::AddButtonStop(*this);
  frame_ = AddListener(rt::events::ENTER_FRAME, rt::Bind(this, &WaitAnim::OnFrame));
  auto anim = Child<rt::Container>("ANIM");
  if (anim) {
    // A Show during a running one starts afresh: without stopping the old tweens, two of them
    // would write the opacity and n at the same time.
    rt::Tween::KillTweensOf(anim.get());
    if (counter_) counter_->Kill();
    anim->SetAlpha(0);
    n = 0;
    rt::Tween::To(anim, FADE_IN_S, {{"alpha", 1}});
    // The length in seconds is the end value over the rate, so n covers COUNTER_END units at
    // COUNTER_PER_SECOND on average, whatever the frame rate.
    counter_ =
        rt::Tween::Progression(COUNTER_END / COUNTER_PER_SECOND,
                               {.onUpdate = rt::Bind(this, [this](double progress) { n = progress * COUNTER_END; })});
  }
  if (auto dark = ChildByName("SHADER")) dark->SetVisible(shader);
  SetVisible(true);
  if (anim)
    for (int i = 0; i < anim->NumChildren(); ++i) {
      auto dot = anim->ChildByName("D" + std::to_string(i + 1));
      // A dot at scale 0.5 gets a raster scale of 2 / 0.5 = 4; a dot at scale 0 is left out, as it
      // would divide by zero.
      if (dot && dot->ScaleX() != 0) syscode::Imitation::SetBitmapScale(*dot, DOT_RASTER_FACTOR / dot->ScaleX());
    }
}

void WaitAnim::OnFrame() {
  auto anim = Child<rt::Container>("ANIM");
  if (!anim) return;
  anim->SetRotation(n * rotationspeed);
  const int count = anim->NumChildren();
  for (int i = 1; i <= count; ++i) {
    auto dot = anim->ChildByName("D" + std::to_string(i));
    // The count takes in all children of the ring, so one that is not named as a dot leaves a gap
    // in the wave.
    if (!dot) continue;
    // The scale runs from 0.8 - 1/3, about 0.47, to 0.8 + 1/3, about 1.13, and so never reaches 0.
    // With 12 dots and n at 0, dot 3 is at its largest and dot 9 at its smallest; as n grows the
    // wave moves round.
    dot->SetScale(std::sin(double(i) / count * 2 * std::numbers::pi + n / PULSE_PHASE_DIVISOR) * PULSE_AMPLITUDE +
                  PULSE_MIDDLE);
    // At n = 30 a dot is half opaque, and from 60 on it stays at 1.
    dot->SetAlpha(std::min(n / DOT_FADE_UNITS, 1.0));
  }
}

void WaitAnim::Hide() {
  auto self = SharedAs<rt::DisplayObject>();  // the parent may hold the last reference
  if (rt::Container* parent = Parent()) parent->RemoveChild(this);
  syscode::Imitation::RemoveEvents(this);
  frame_.Disconnect();
  if (auto anim = ChildByName("ANIM")) rt::Tween::KillTweensOf(anim.get());
  // Stopped along with the frame listener, so n no longer advances while the overlay is hidden;
  // the next Show starts it from 0.
  if (counter_) counter_->Kill();
  SetVisible(false);
}

}  // namespace uibase
