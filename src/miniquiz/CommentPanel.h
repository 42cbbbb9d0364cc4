// The mini quiz's panels of words: the welcome page (play, skip for today, never again), the
// finish page that thanks the player, and the verdict page laid over a question page, on which a
// player who wants the question says whether it has errors and describes them.
#pragma once

#include <string>

#include "miniquiz/QuizPage.h"

namespace rt {
class Container;
}

namespace miniquiz {

class CommentPanel : public QuizPage {
 public:
  static constexpr const char* SYMBOL = "miniquiz.CommentPanel";
  /// Its own page numbers.
  static constexpr int WELCOME = 1;
  static constexpr int FINISH = 2;
  static constexpr int VERDICT = 3;
  /// The frames of the layout: the welcome and finish pages share the first.
  static constexpr int WORDS_FRAME = 1;
  static constexpr int VERDICT_FRAME = 3;
  /// The questions of a quiz, as the welcome page announces them.
  static constexpr int QUIZ_LENGTH = 5;
  static constexpr int CHOICES = 3;
  static constexpr double INPUT_OFF_ALPHA = 0.3;

  static inline bool active = false;
  /// The question being judged, set by the question page before the verdict page opens.
  static inline std::string questionid;

  void SetPage(int number) { currentpagenumber_ = number; }
  int Page() const { return currentpagenumber_; }
  int WrongMode() const { return currentwrongmode_; }

  void Show() override { Show(false); }
  void Show(bool anim);
  void Draw();
  void Hide() override;

  /// The choice of the k-th panel of the verdict page.
  void Choose(int choice);
  /// The OK button of the verdict page: the rating, then the page and the panel go.
  void SendVerdict();

 private:
  void DrawWords();
  void DrawVerdict();
  void OnNever();
  void SetInput(bool on);

  int currentpagenumber_ = WELCOME;
  int currentwrongmode_ = 1;
};

}  // namespace miniquiz
