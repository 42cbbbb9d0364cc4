// The tip question window of the match: a numeric question answered on a keypad against the
// clock, with its boosters, the players' tips as they arrive and the evaluation. One window at
// a time, built with the game screen as its child `GQWIN`.
#pragma once

#include <memory>

#include "runtime/module/SymbolClip.h"

namespace velmora {

class GuessQuestionMov : public rt::SymbolClip {
 public:
  /// The live window; set when the game screen builds it, null while none.
  static inline std::shared_ptr<GuessQuestionMov> mc;

  /// Takes the pending `TIP`: my tip may now be given.
  void StartInput();
  /// Hides the window and stops what it runs.
  void Hide();
  /// Lays the window out inside the map's clean rectangle; called while it is visible.
  void AlignFunc();
  /// Takes the answer information of a new `TIPINFO` at once.
  void AnswerArrived();
  /// Frees the live window's cached pictures.
  static void Dispose();
};

}  // namespace velmora
