/*
 * Moves a streak of light across an object in a chain of timed steps: attaching fits the clip and
 * arms a delay, the delay leads to a sweep, and the end of a repeating sweep arms the next delay.
 * `sweep_` holds the step under way, delay or movement, so killing it breaks the chain. Fit the
 * box before a sweep, which takes its end point from it.
 */
#include "uibase/widgets/ShineEffect.h"

#include "runtime/display/Container.h"
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "syscode/displayutil/DisplayUtilHost.h"
#include "syscode/imitation/Imitation.h"

namespace uibase {

namespace {}

std::shared_ptr<ShineEffect> ShineEffect::Attach(rt::Container& target, bool repeat, double delay) {
  auto shine =
      std::dynamic_pointer_cast<ShineEffect>(syscode::DisplayUtilHost::Current().new_instance("uibase", SYMBOL));
  if (!shine) return nullptr;
  // Measured before the shine is added, so that its own art does not count in the bounds.
  const rt::Rect bounds = target.LocalBounds();
  target.AddChild(shine);
  shine->FitTo({bounds.x + INSET, bounds.y + INSET, bounds.width - 2 * INSET, bounds.height - 2 * INSET});
  syscode::Imitation::CollectChildrenAll(&target);
  shine->Start(repeat, delay);
  return shine;
}

void ShineEffect::Init() {
  band_ = ChildByName("BAND");
  mask_ = ChildByName("MASK");
  SetMouseEnabled(false);
  if (band_) band_->SetVisible(false);
}

void ShineEffect::FitTo(const rt::Rect& box) {
  box_ = {0, 0, std::max(0.0, box.width), std::max(0.0, box.height)};
  SetPosition(box.x, box.y);
  if (mask_) {
    mask_->SetPosition(0, 0);
    mask_->SetWidth(box_.width);
    mask_->SetHeight(box_.height);
  }
  if (band_) {
    // The streak is taller than the box so that its slant crosses it whole.
    band_->SetHeight(box_.height * 1.3);
    band_->SetScaleX(band_->ScaleY());
    // A box 40 high gets a streak 52 high placed at -6, half of the surplus.
    band_->SetY(-box_.height * 0.15);
    // Comes after the scaling, because the start is minus the scaled width.
    band_->SetX(BandStart());
    if (mask_) syscode::Imitation::SetMaskedMov(*mask_, band_.get());
  }
}

double ShineEffect::BandStart() const { return band_ ? -band_->Width() : 0; }
double ShineEffect::BandEnd() const { return box_.width; }

void ShineEffect::Start(bool repeat, double delay) {
  repeat_ = repeat;
  // A new start replaces the pending step instead of running a second chain beside it.
  if (sweep_) sweep_->Kill();
  sweep_ = rt::Tween::DelayedCall(delay, rt::Bind(this, &ShineEffect::Sweep));
}

void ShineEffect::Sweep() {
  if (!band_) return;
  band_->SetX(BandStart());
  band_->SetVisible(true);
  sweep_ = rt::Tween::To(band_, SWEEP_SECONDS, {{"x", BandEnd()}},
                         {.ease = rt::Ease::SineInOut, .onComplete = rt::Bind(this, [this] {
                                                         band_->SetVisible(false);
                                                         // One round takes 3.2 seconds: 0.7 of sweep and 2.5
                                                         // of pause.
                                                         if (repeat_) Start(true, PAUSE_SECONDS);
                                                       })});
}

void ShineEffect::End() {
  repeat_ = false;
  if (sweep_) sweep_->Kill();
  sweep_.reset();
  if (band_) band_->SetVisible(false);
}

}  // namespace uibase
