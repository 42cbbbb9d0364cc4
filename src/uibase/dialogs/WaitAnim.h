// The global spinner: a ring of dots that turns and pulses in the middle of the screen over an
// optional dark shader; while it is shown nothing below it takes touches. Screens show it while
// they wait for the web server or the ad network. One shared instance serves the whole run.
#pragma once

#include <memory>

#include "runtime/loop/Signal.h"
#include "runtime/module/SymbolClip.h"
#include "runtime/tween/Tween.h"

namespace uibase {

class WaitAnim : public rt::SymbolClip {
 public:
  static constexpr const char* SYMBOL = "uibase.WaitAnim";
  /// Degrees of rotation per unit of the counter.
  static constexpr double rotationspeed = 0.5;
  /// The counter's end and its speed: it runs for years.
  static constexpr double COUNTER_END = 2147483647;
  static constexpr double COUNTER_PER_SECOND = 60;
  static constexpr double FADE_IN_S = 1;

  /// The one shared instance, made on first use.
  static inline std::shared_ptr<WaitAnim> globalinstance;

  static void ShowWaitAnim(bool shader = true);
  static void HideWaitAnim();
  static std::shared_ptr<WaitAnim> NewInstance();

  void Init() override;
  /// Shows this instance on top of the mirror's root clip; showing it again starts its
  /// animation over.
  void Show(bool shader = true);
  void Hide();

  /// The counter that drives the animation.
  double n = 0;

 private:
  void OnFrame();
  void Align();

  rt::ScopedConnection frame_;
  rt::Tween::Ref counter_;
};

}  // namespace uibase
