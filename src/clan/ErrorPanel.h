// The clan window's error panel: a message beside the clan's herald, slid in from the left over
// a cover that stops every touch below it, and slid out by its OK button, after which the page
// below is drawn again.
#pragma once

#include <functional>
#include <string>

#include "runtime/module/SymbolClip.h"

namespace clan {

class ErrorPanel : public rt::SymbolClip {
 public:
  static constexpr const char* SYMBOL = "clan.ErrorPanel";
  static constexpr double IN_SECONDS = 0.5;
  static constexpr double OUT_SECONDS = 0.3;
  static inline bool active = false;
  /// Where PANEL rests, taken from the layout whenever a panel is made.
  static inline double PANEL_POS = 0;

  void Open(const std::string& text, std::function<void()> callback, bool animate);
  void Close();

 private:
  void Closed();
  std::function<void()> callback_;
};

}  // namespace clan
