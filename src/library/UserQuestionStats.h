// The library's statistics page: one block for all subjects and one for each subject, counting
// the questions by the stage they have reached, in a column that scrolls when it is taller than
// its view.
#pragma once

#include <memory>

#include "library/LibraryPage.h"

namespace library {

class UserQuestionStats : public LibraryPage {
 public:
  static constexpr const char* SYMBOL = "library.UserQuestionStats";
  static constexpr const char* BLOCK_SYMBOL = "library.StatSample";
  static constexpr double BLOCK_STEP = 175;
  static constexpr double VIEW_LIMIT = 370;
  static constexpr double VIEW_HEIGHT = 366;
  static constexpr double ARROW_STEP = 25;
  static constexpr int RTL_FRAME = 2;

  static inline bool active = false;

  void Show() override;
  void Draw() override;
  void Hide() override;
};

/// Sets up `bar` to scroll `column` inside `mask` when the column is taller than `limit`, with
/// `view` units in view; hides both otherwise.
void ScrollColumn(LibraryPage& page, const char* column, const char* mask, const char* bar, double limit, double view,
                  double step);

}  // namespace library
