// What the mini quiz's page holder shows: a page that appears, stops and, for a question page,
// plays the evaluation of the answer once the right answer has come.
#pragma once

#include "runtime/module/SymbolClip.h"

namespace miniquiz {

class QuizPage : public rt::SymbolClip {
 public:
  /// Makes the page appear; a question page then starts its own input.
  virtual void Show() = 0;
  /// Stops everything the page runs and makes it invisible.
  virtual void Hide() = 0;
  /// Shows the right answer, which the controller has set.
  virtual void PlayEvaluationAnim() {}
};

}  // namespace miniquiz
