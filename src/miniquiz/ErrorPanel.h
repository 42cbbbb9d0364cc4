// The mini quiz's error panel: the librarian with the message of a failed answer or rating, slid
// in from the left over a cover that stops every touch below it; its OK button slides it out,
// after which the callback runs (the controller's, which closes the quiz).
#pragma once

#include <functional>
#include <string>

#include "runtime/module/SymbolClip.h"

namespace miniquiz {

class ErrorPanel : public rt::SymbolClip {
 public:
  static constexpr const char* SYMBOL = "miniquiz.ErrorPanel";
  static constexpr double IN_SECONDS = 0.5;
  static constexpr double OUT_SECONDS = 0.3;
  static inline bool active = false;
  /// Where PANEL rests, taken from the layout whenever a panel is made.
  static inline double PANEL_POS = 0;

  void Show(const std::string& message, std::function<void()> callback = {}, bool anim = true);
  void Draw();
  void Hide();
  /// Ends the panel with its window, without its callback.
  void Drop();
  const std::string& Message() const { return msg_; }

 private:
  void SlideOut();

  std::string msg_;
  std::function<void()> callback_;
  bool leaving_ = false;
};

}  // namespace miniquiz
