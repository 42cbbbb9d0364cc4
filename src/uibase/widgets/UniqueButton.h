// A one-shot picture button: it pulses once when tapped, calls its function and disappears.
// The question windows rate a question with a pair of them (dislike and like).
//
// The art chooses the picture by frame number and gives the children `BG` and `ICON`, which
// screens may replace by clips of their skin, and an optional label `LABEL`.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/module/SymbolClip.h"
#include "runtime/value/Value.h"
#include "syscode/imitation/Imitation.h"

namespace rt {
class TextField;
}

namespace uibase {

class UniqueButton : public rt::SymbolClip {
 public:
  static constexpr int DISLIKE_FRAME = 1;
  static constexpr int LIKE_FRAME = 2;
  static constexpr int TELESCOPE_FRAME = 3;
  /// The pulse: to this scale and back, three legs of this length.
  static constexpr double PULSE_SCALE = 0.8;
  static constexpr double PULSE_LEG_SECONDS = 0.18;
  static constexpr int PULSE_LEGS = 3;
  static constexpr double FADE_SECONDS = 0.5;

  using ClickFunction = syscode::TouchFunction;

  std::shared_ptr<rt::DisplayObject> LABEL;
  std::shared_ptr<rt::DisplayObject> BG;
  std::shared_ptr<rt::DisplayObject> ICON;

  void Init() override;

  /// Shows the frame and keeps the function and the record; registers nothing.
  void Set(int frame, ClickFunction clickfunction, const rt::Value& clickparams = {});
  /// Plain text in `LABEL`, when there is one.
  void SetCaption(const std::string& label);
  void Activate();
  void InActivate();
  /// Visible at full size and opacity, and tappable.
  void Show();
  void Hide();
  void FadeOut();

 private:
  void OnTap(syscode::TouchEvent& event);

  ClickFunction clickfunction_;
  std::shared_ptr<rt::Value> clickparams_;
};

}  // namespace uibase
