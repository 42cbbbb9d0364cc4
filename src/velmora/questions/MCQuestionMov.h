// The multiple-choice question window of the match: the question with its four answers, the
// clock, the boosters, every player's answers and the evaluation. One window at a time, built
// with the game screen as its child `MCQWIN`.
#pragma once

#include <memory>

#include "runtime/module/SymbolClip.h"

namespace velmora {

class MCQuestionMov : public rt::SymbolClip {
 public:
  /// The live window; set when the game screen builds it, null while none.
  static inline std::shared_ptr<MCQuestionMov> mc;

  /// Takes the pending `ANSWER`: my answer may now be given.
  void StartInput();
  /// Hides the window and stops what it runs.
  void Hide();
  /// Lays the window out inside the map's clean rectangle; called while it is visible.
  void AlignFunc();
  /// Frees the live window's cached pictures.
  static void Dispose();
};

}  // namespace velmora
