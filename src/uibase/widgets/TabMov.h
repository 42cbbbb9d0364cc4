// A plain strip of captioned tabs with an active and an inactive look; an inactive tab lifts a
// little under the pointer. The art gives the tabs `TTAB1` to `TTAB9`, each with the pointer
// target `BTN`, an optional caption `CAPTION` and background `BG`, and the frames "ACTIVE" and
// "INACTIVE".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/module/SymbolClip.h"
#include "syscode/imitation/Imitation.h"

namespace uibase {

class TabMov : public rt::SymbolClip {
 public:
  static constexpr double LIFT_SECONDS = 0.2;
  static constexpr double LIFT_SCALE = 1.15;
  static constexpr double CAPTION_Y = -24;
  static constexpr double LIFTED_CAPTION_Y = -30;

  using Callback = std::function<void(int tab)>;

  int current = 1;
  Callback callback;
  std::vector<std::string> titles;

  /// Keeps both and activates tab 1, which calls the callback with 1.
  void Set(std::vector<std::string> titles, Callback callback);
  void SetActiveTab(int n);

 private:
  std::shared_ptr<rt::Clip> Tab(int n) const;
  /// The tab whose `BTN` the event reached, and its number (0 for none).
  std::shared_ptr<rt::Clip> TabOfButton(const syscode::TouchEvent& event, int& number) const;
  void Lift(const std::shared_ptr<rt::Clip>& tab, bool up);
  void OnClick(syscode::TouchEvent& event);
  void OnOver(syscode::TouchEvent& event);
  void OnOut(syscode::TouchEvent& event);
};

}  // namespace uibase
