// The library's question editor: a new question of either kind, or one the player has sent in,
// which can still be changed while it waits and is only shown after that. It works on its own
// copy of the question; the subject selector over it chooses the subject of the question.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <vector>
#include "library/LibraryPage.h"

#include "runtime/loop/Loop.h"
#include "runtime/loop/Signal.h"
#include "runtime/value/Value.h"

namespace library {

class UserQuestionEdit : public LibraryPage {
 public:
  static constexpr const char* SYMBOL = "library.UserQuestionEdit";
  static constexpr int MC = 1;
  static constexpr int GUESS = 2;
  static constexpr int MAX_QUESTION_LENGTH = 120;
  static constexpr int MAX_SOURCE_LENGTH = 250;
  static constexpr int64_t STEP_MS = 100;
  static constexpr double LOCKED_BOXES_ALPHA = 0.3;
  static constexpr double LOCKED_TEXT_ALPHA = 0.7;

  /// The question on the page, a copy of the listed one; null asks for a new one.
  static inline rt::Value question = nullptr;
  static inline int type = MC;
  static inline bool editable = true;
  static inline bool active = false;

  /// A new question of the current kind, on the subject of the current tab.
  static rt::Value NewQuestion();
  /// The back end has stored `sent`: the list takes it in place of the question it was.
  static void Stored(const rt::Value& sent);
  /// "(n)": the characters left of `limit` for `text`, below 0 when over.
  static std::string Counter(const std::string& text, int limit);
  /// The platform number that a save names.
  static int Platform();

  void Show() override;
  void Draw() override;
  void Hide() override;

 private:
  void SetUpInputs();
  void FillInputs();
  void UpdateCounters();
  void KeepTypedTexts();
  void StopInputs();
  void OnSend();
  void OpenSelector();
  void CloseSelector(bool redraw);
  std::string Typed(const char* input) const;

  void Later(int64_t ms, std::function<void()> step);

  std::vector<rt::ScopedConnection> changes_;
  std::vector<rt::Timer> steps_;
};

}  // namespace library
