// Every shipped question and answer laid out as the question windows show them: the question in
// the window's title face over at most two lines, each answer on one line of its button between
// the players' marks.
#include <gtest/gtest.h>

#include <string>

#include "questions/QuestionBank.h"
#include "runtime/text/TextField.h"

namespace questions {
namespace {

const std::string DIR = VELMORA_QUESTIONS_DIR;

/// The question window's question box and the room an answer has on its button, in stage units.
constexpr double QUESTION_BOX_WIDTH = 440;
constexpr double QUESTION_SIZE = 24;
constexpr int MAX_QUESTION_LINES = 2;
constexpr double ANSWER_ROOM = 320;
constexpr double ANSWER_SIZE = 20;

std::shared_ptr<rt::TextField> Field(const char* font, bool bold, double size, double width, bool wrap) {
  auto field = std::make_shared<rt::TextField>();
  rt::TextFormat format;
  format.font = font;
  format.bold = bold;
  format.size = size;
  format.align = rt::TextAlign::Center;
  field->SetDefaultFormat(format);
  field->SetWidth(width);
  field->SetMultiline(wrap);
  field->SetWordWrap(wrap);
  return field;
}

void ExpectFits(const QuestionBank& bank) {
  auto question_field = Field("Vollkorn", true, QUESTION_SIZE, QUESTION_BOX_WIDTH, true);
  auto answer_field = Field("Cabin", true, ANSWER_SIZE, 1000, false);
  for (const QuestionKind kind : {QuestionKind::Choice, QuestionKind::Numeric}) {
    for (const Question& question : bank.Set(kind)) {
      question_field->SetText(question.text);
      EXPECT_LE(question_field->NumLines(), MAX_QUESTION_LINES) << question.text;
      if (kind != QuestionKind::Choice) continue;
      for (const std::string& answer : question.answers) {
        answer_field->SetText(answer);
        EXPECT_LE(answer_field->TextWidth(), ANSWER_ROOM) << answer;
      }
    }
  }
}

TEST(QuestionFit, TheShippedQuestionsFitTheirBoxes) {
  ExpectFits(QuestionBank::Load(DIR + "/bank.json"));
  ExpectFits(QuestionBank::Load(DIR + "/canned.json"));
}

}  // namespace
}  // namespace questions
