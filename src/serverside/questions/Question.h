// One question of a match as the question windows show it: a multiple-choice question with its
// four answers, or a numeric one whose answer players estimate, with its subject and the
// optional picture and colour of its subject icon.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace questions {

enum class QuestionKind { Choice, Numeric };

/// The subjects are numbered 1 to SUBJECT_COUNT, as the match's subject buttons and icons are.
constexpr int SUBJECT_COUNT = 10;
/// The neutral picture that a question may show in its subject icon, as the client addresses it.
constexpr const char* NEUTRAL_PICTURE = "client/assets/icons/question_parchment.png";
/// The tip keypad takes at most nine digits, so no numeric answer lies above this.
constexpr int64_t MAX_NUMERIC_ANSWER = 999'999'999;

struct Question {
  QuestionKind kind = QuestionKind::Choice;
  /// Position in its set of the file, so that a report about a question can name it.
  int id = 0;
  int subject = 0;
  std::string text;
  /// Multiple choice only: the right answer first, then the three wrong ones.
  std::array<std::string, 4> answers;
  /// Numeric only: the right value and its unit ("km", "°C"…), empty when it has none.
  int64_t value = 0;
  std::string unit;
  /// Address of a picture for the subject icon, relative to the client's files; empty for none.
  std::string picture;
  /// Colour of a custom subject icon as six hexadecimal digits RRGGBB; empty for the usual icon.
  std::string color;
  /// Players may report the question as wrong.
  bool markable = true;
  /// The question has been checked and is shown as such.
  bool verified = false;
};

}  // namespace questions
