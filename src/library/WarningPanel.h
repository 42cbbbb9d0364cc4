// The library's panel over its pages: an error beside the librarian, or the notice that comes
// before the first new question of a run, in a box that scrolls when the notice is long. It
// slides in from the left over a cover that stops every touch below it, as the error panel of the
// other windows does, and its OK slides it out and runs the caller's callback.
#pragma once

#include <functional>
#include <string>

#include "library/LibraryPage.h"
#include "runtime/loop/Loop.h"

namespace library {

class WarningPanel : public LibraryPage {
 public:
  static constexpr const char* SYMBOL = "library.WarningPanel";
  static constexpr int ERROR = 1;
  static constexpr int WARNING = 2;
  static constexpr int64_t GRAPHICS_STILL_MS = 600;
  /// The message box of the error panel: its top and height.
  static constexpr double MESSAGE_TOP = 30;
  static constexpr double MESSAGE_HEIGHT = 183;
  static constexpr double NOTICE_LIMIT = 256;
  static constexpr double NOTICE_VIEW = 252;
  static constexpr double ARROW_STEP = 25;

  static inline bool active = false;
  static inline double ERROR_POS = 0;
  static inline double WARNING_POS = 0;

  /// Takes the panels' places from the layout and hides the panel.
  void Init() override;
  void Show(const std::string& message, int kind, std::function<void()> callback, bool animate = true);

  void Show() override {}
  void Draw() override;
  void Hide() override;

 private:
  void DrawError();
  void DrawWarning();
  void OnOk();
  std::shared_ptr<rt::DisplayObject> Shown() const;

  std::string message_;
  int kind_ = ERROR;
  std::function<void()> callback_;
  rt::Timer still_;
};

}  // namespace library
