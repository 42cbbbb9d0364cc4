/*
 * Takes a question from drawing to verdict: Draw fills the answers from the static question, which
 * must be set beforehand, and StartInput makes them pressable. A press is kept in myanswer and
 * sent through MiniQuiz, whose reply handler writes goodanswer and then calls PlayEvaluationAnim
 * to queue the evaluation on the sequencer. Both answers are static and so shared by successive
 * pages of this class, which is why Draw clears them.
 */
#include "miniquiz/MCQuestionWindow.h"

#include "miniquiz/MiniQuiz.h"
#include "runtime/display/Clip.h"
#include "runtime/tween/Tween.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/WidgetText.h"

namespace miniquiz {

using syscode::Imitation;
using syscode::Util;

MCQuestionWindow::MCQuestionWindow() { Sequencer().sqname = "miniquiz.MCQuestion"; }

std::shared_ptr<rt::Container> MCQuestionWindow::ClockHolder() { return SharedAs<rt::Container>(); }

std::shared_ptr<rt::Container> MCQuestionWindow::AnswerClip(int answer) const {
  return uibase::PartOf(*this, "ANSWER_" + std::to_string(answer));
}

void MCQuestionWindow::Draw() {
  myanswer.clear();
  goodanswer.clear();
  QuestionPage::Draw();
  if (auto clock = ChildByName("CLOCK")) clock->SetVisible(false);
  for (int i = 1; i <= ANSWERS; ++i) {
    auto answer = AnswerClip(i);
    if (!answer) continue;
    // The rest position is kept under the answer's own number, 1 to 4, so slot 0 stays unused;
    // OnAnswerDown brings the clip back to it.
    answerpositions_[i] = {answer->X(), answer->Y()};
    if (auto winner = ClipOf(*answer, "WINNER")) {
      Imitation::GotoFrame(*winner, 1);
      winner->SetVisible(false);
    }
    if (auto face = ClipOf(*answer, "BTN")) Imitation::GotoFrame(*face, FACE_PLAIN);
    if (auto text = uibase::LabelIn(*answer, "TXT"))
      Util::SetText(*text, Util::StringVal(question["A" + std::to_string(i)]));
  }
}

void MCQuestionWindow::StartInput() {
  // Without this check a second call would attach the handlers again, and an answered question
  // would open for another answer.
  if (Answered() || InputRunning()) return;
  QuestionPage::StartInput();
  for (int i = 1; i <= ANSWERS; ++i)
    if (auto answer = AnswerClip(i)) {
      Imitation::AddEventMouseDown(*answer, rt::Bind(this, &MCQuestionWindow::OnAnswerDown, i));
      Imitation::AddEventClick(*answer, [](syscode::TouchEvent&) {});
    }
}

void MCQuestionWindow::StopInput() {
  QuestionPage::StopInput();
  for (int i = 1; i <= ANSWERS; ++i)
    if (auto answer = AnswerClip(i)) Imitation::RemoveEvents(answer.get());
}

void MCQuestionWindow::OnAnswerDown(int answer) {
  if (!InputRunning() || Answered()) return;
  if (auto clip = AnswerClip(answer)) {
    const rt::Point home = answerpositions_[answer];
    const double scale = clip->ScaleX();
    rt::Tween::KillTweensOf(clip.get());
    // At scale 1 a clip 200 wide goes to 0.8 and loses 40; moving it by a tenth of its width, 20,
    // keeps it centred if its origin is the top left corner.
    rt::Tween::To(clip, PRESS_SECONDS,
                  {{"scaleX", scale - PRESS_SHRINK},
                   {"scaleY", scale - PRESS_SHRINK},
                   {"x", home.x + clip->Width() / 10},
                   {"y", home.y + clip->Height() / 10}},
                  {.ease = rt::Ease::Linear});
    // Waits for the press tween to end at 0.08 s and has the answer back in place at 0.28 s.
    rt::Tween::To(clip, RELEASE_SECONDS, {{"scaleX", scale}, {"scaleY", scale}, {"x", home.x}, {"y", home.y}},
                  {.ease = rt::Ease::QuadOut, .delay = PRESS_SECONDS});
  }
  SendAnswer(answer);
}

void MCQuestionWindow::SendAnswer(int answer) {
  myanswer = std::to_string(answer);
  Answer();
  MiniQuiz::OnSendAnswer(answer, Id(), Elapsed());
}

void MCQuestionWindow::DrawAnswers() {
  // With nothing chosen myanswer is empty, which reads as 0 and matches no answer, so the faces
  // stay plain.
  const int chosen = MiniQuiz::WholeNumber(rt::Value(myanswer));
  for (int i = 1; i <= ANSWERS; ++i) {
    auto answer = AnswerClip(i);
    if (!answer) continue;
    answer->SetVisible(true);
    auto face = ClipOf(*answer, "BTN");
    if (!face) continue;
    const int frame = i == chosen ? FACE_CHOSEN : FACE_PLAIN;
    if (face->CurrentFrame() != frame) {
      Imitation::GotoFrame(*face, frame);
      Imitation::FreeBitmap(*face);
    }
  }
}

void MCQuestionWindow::PlayEvaluationAnim() {
  sqadd_Evaluation();
  Sequencer().Start();
}

void MCQuestionWindow::sqadd_Evaluation() {
  DrawAnswers();
  auto& sqc = Sequencer();
  // Read once and captured by value, so both later steps use the same answer; goodanswer must be
  // set before the evaluation is queued.
  const int right = MiniQuiz::WholeNumber(rt::Value(goodanswer));
  sqc.AddCallBack3("miniquiz.MCQuestion.evaluation.prepare", this, [this] {
    StopInput();
    DrawAnswers();
  });
  sqc.AddDelay(SHOWGOOD_DELAY);
  // A right answer outside 1 to 4 highlights nothing; the rating strip still follows.
  sqc.AddCallBack3("miniquiz.MCQuestion.evaluation.showgood", this, [this, right] {
    auto answer = right >= 1 && right <= ANSWERS ? AnswerClip(right) : nullptr;
    if (auto winner = answer ? ClipOf(*answer, "WINNER") : nullptr) {
      winner->SetVisible(true);
      Imitation::GotoFrame(*winner, 1);
      // Repeats without end until the finish step kills it; the max keeps the target frame at 1 or
      // above.
      rt::Tween::To(winner, WINNER_LOOP_SECONDS, {{"frame", std::max(1, winner->TotalFrames())}},
                    {.ease = rt::Ease::Linear, .repeat = -1});
    }
  });
  sqc.AddDelay(WINNER_SECONDS);
  sqc.AddCallBack3("miniquiz.MCQuestion.evaluation.finish", this, [this, right] {
    auto answer = right >= 1 && right <= ANSWERS ? AnswerClip(right) : nullptr;
    if (auto winner = answer ? ClipOf(*answer, "WINNER") : nullptr) {
      rt::Tween::KillTweensOf(winner.get());
      // The mark stays visible, resting on frame 1, while the rating strip follows.
      Imitation::GotoFrame(*winner, 1);
    }
  });
  AddShowRating("miniquiz.MCQuestion.showrating");
}

}  // namespace miniquiz
