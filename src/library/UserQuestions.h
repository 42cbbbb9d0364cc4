// The library's list page: ten subject tabs, the player's questions of the chosen subject with
// their dates, states and ratings, and the buttons that start a new question of either kind or
// open the statistics.
#pragma once

#include <string>

#include "library/LibraryPage.h"
#include "runtime/value/Value.h"

namespace rt {
class Clip;
}

namespace library {

class UserQuestions : public LibraryPage {
 public:
  static constexpr const char* SYMBOL = "library.UserQuestions";
  static constexpr double ROW_HEIGHT = 44;
  /// Where a state text stands in its row: one line, or two moved up to fit the row.
  static constexpr double STATE_TOP = 8;
  static constexpr double STATE_TOP_WRAPPED = 1;

  static inline int currenttab = 1;
  static inline int currentpos = -1;
  static inline bool refresh = true;
  static inline bool active = false;

  static void InitPage();
  /// The state text of a question state, and the ratings from which its average shows.
  static std::string StateText(int qstate);
  static int RatingsNeeded(int qstate);
  /// What the rating column shows for a question: its average, or "-" below enough ratings.
  static std::string RatingText(const rt::Value& question);
  /// The frame label of tab `tab` for a subject in competition state `state`.
  static std::string TabLabel(bool current, int state);
  /// The questions of the current tab.
  static const rt::Value& CurrentQuestions();

  void Show() override;
  void Draw() override;
  void Hide() override;

 private:
  void DrawTabs();
  void DrawRow(rt::Clip& row, int index);
  void OnRowClick(rt::Clip& row, int index);
  void OnNewQuestion(int type);
};

}  // namespace library
