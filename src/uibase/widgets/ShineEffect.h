// A shine that sweeps across a button or an item: a soft slanted streak of light that crosses
// the object from left to right, once or again and again after a pause, clipped to the
// object's box. Screens draw the eye to what they want tapped with it (a reward to collect, the
// button that goes on).
//
// The art gives the streak `BAND` and the clipping box `MASK`.
#pragma once

#include <memory>

#include "runtime/display/Geometry.h"
#include "runtime/module/SymbolClip.h"
#include "runtime/tween/Tween.h"

namespace rt {
class Container;
}

namespace uibase {

class ShineEffect : public rt::SymbolClip {
 public:
  static constexpr const char* SYMBOL = "uibase.ShineEffect";
  static constexpr double SWEEP_SECONDS = 0.7;
  /// The pause between two sweeps of a repeating shine.
  static constexpr double PAUSE_SECONDS = 2.5;
  /// The box keeps this far inside the object's bounds, so that rounded corners stay dark.
  static constexpr double INSET = 3;

  /// Puts a shine on top of the object, over its bounds, and starts it; null while the base UI
  /// is not loaded. The shine lives as long as the object and stops with it.
  static std::shared_ptr<ShineEffect> Attach(rt::Container& target, bool repeat = true, double delay = 0);

  void Init() override;
  /// Sizes the box to the rectangle (in the parent's space) and lays the streak out for it.
  void FitTo(const rt::Rect& box);
  /// Sweeps after `delay` seconds; with `repeat`, again after each pause until `End`.
  void Start(bool repeat = true, double delay = 0);
  /// Stops and hides the streak.
  void End();
  bool Sweeping() const { return sweep_ && sweep_->Active(); }

 private:
  void Sweep();
  double BandStart() const;
  double BandEnd() const;

  std::shared_ptr<rt::DisplayObject> band_, mask_;
  rt::Rect box_;
  bool repeat_ = false;
  rt::Tween::Ref sweep_;
};

}  // namespace uibase
