// The error panel of the windows that ask the web back end (clan, mini quiz): a message beside
// the window's own character, slid in from the left over a cover that stops every touch below
// it; its OK button slides it out, after which the caller's callback runs. Each module places it
// under a symbol of its own, with its own art; the layout holds `BACK` and `PANEL`, which holds
// `GRAPHICS` (the text `MSG` and the portrait) and the button `BTN_OK`. One panel is shown at a
// time. The library's panel, which also carries a scrolling notice, slides the same way.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/module/SymbolClip.h"

namespace uibase {

class ErrorPanel : public rt::SymbolClip {
 public:
  static constexpr double IN_SECONDS = 0.5;
  static constexpr double OUT_SECONDS = 0.3;
  static constexpr double IN_DELAY_SECONDS = 0.001;
  /// True while a panel is shown.
  static inline bool active = false;
  /// Where PANEL rests, taken from the layout whenever a panel is shown.
  static inline double PANEL_POS = 0;

  ~ErrorPanel() override;

  /// Makes the module's panel of that symbol in `holder` and shows the message; `gone` runs once
  /// it has slid out (the window removes it there). Null when the symbol makes no panel.
  static std::shared_ptr<ErrorPanel> Open(rt::Container& holder, const std::string& symbol, const std::string& message,
                                          std::function<void()> gone, bool animate);

  /// Shows the message; `callback` runs once the panel has gone, OK having been pressed.
  void Show(const std::string& message, std::function<void()> callback = {}, bool animate = true);
  /// Writes the message and arms the OK button.
  void Draw();
  /// Ends the panel at once, then runs the callback.
  void Hide();
  /// Ends the panel with its window, without its callback.
  void Drop();
  const std::string& Message() const { return message_; }

  /// Slides `panel` in from beyond the left edge to `x`, fading in.
  static void SlideIn(const std::shared_ptr<rt::DisplayObject>& panel, double x);
  /// Slides `panel` out beyond the left edge, fading out, then runs `done`.
  static void SlideOut(const std::shared_ptr<rt::DisplayObject>& panel, std::function<void()> done);

 private:
  void OnOk();

  std::string message_;
  std::function<void()> callback_;
  bool shown_ = false;
  bool leaving_ = false;
};

}  // namespace uibase
