// The multiple-choice question window of a match: the question and its four answers, the
// answering players' boxes with flags and avatars, the time bar, the two answer boosters (two
// answers removed, a poll of the answers), every player's answer marked on the buttons, and the
// evaluation with the right answer, the fanfare and the winner's flag.
//
// All three players answer while spreading; in war the attacker and the defender answer and
// the third player watches and may rate the question. Each answer sends exactly one ANSWER.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "velmora/questions/QuestionWindow.h"

namespace velmora {

class MCQuestionMov : public QuestionWindow {
 public:
  static constexpr int ANSWERS = 4;
  static constexpr double ALERT_SECONDS = 5;
  static constexpr double ALERT_LOOP_SECONDS = 1;
  static constexpr double PRESS_SCALE = 0.8;
  static constexpr double PRESS_SECONDS = 0.08;
  static constexpr double RELEASE_SECONDS = 0.2;
  static constexpr double EVALUATION_PAUSE_SECONDS = 0.5;
  static constexpr double EVALUATION_SHOW_SECONDS = 3;
  static constexpr double WINNER_LOOP_SECONDS = 0.5;
  static constexpr double FLAG_PULSE_SCALE = 1.1;
  static constexpr double BACK_PULSE = 1.03;
  static constexpr double HIDE_SHADE_SECONDS = 0.8;
  static constexpr int MARKER_FRAME = 17;
  /// The question is centred on this line of the window.
  static constexpr double QUESTION_CENTRE_Y = -122;

  /// The one window of the match screen; set when it is built.
  static inline std::shared_ptr<MCQuestionMov> mc;
  /// Rest positions of the answer buttons, 1 to 4.
  std::array<std::pair<double, double>, ANSWERS + 1> ansbtnpos{};

  /// The answer sent when the clock runs out; 0 for none (a booster sets it).
  int timeoutanswer = 0;
  /// The boxes' entrance is due: set by the show steps, cleared by every Show.
  bool first = true;
  bool input = false;

  void Init() override;

  void sqadd_ShowQuestion();
  void Show();
  void StartInput();
  void StopInput();
  /// Sends the pressed answer, or on time-out the booster's answer or 0.
  void SendAnswer(int pressed);
  void DrawAnswers();
  void ShowWaitAnims();
  void HideWaitAnims();
  void sqadd_Evaluation();
  void ShowTowers();
  void sqadd_HideQuestion();
  void Hide();
  void AlignFunc() override;
  static void Dispose();

  std::shared_ptr<rt::Clip> AnswerButton(int answer) const;

 protected:
  void ApplyBooster(const std::string& id, const std::string& result) override;

 private:
  bool Observer() const;
  bool War() const;
  void SetUpBoxes();
  void ResetAnswers();
  void StartClock();
  void StopClock();
  void OnClockEnd(int forquestion);
  void OnAnswerDown(syscode::TouchEvent& event);
  void ShowGood(int good, const std::shared_ptr<rt::Clip>& winnerflag);
  void FinishEvaluation(int good, const std::shared_ptr<rt::Clip>& winnerflag);
  void PlayResultSound(int good);
  int AnswerOf(int seat, bool fromresult) const;

  std::shared_ptr<rt::Clip> CLOCK, PASSIVE, LEFTFLAGMOV;
  std::vector<int> hidden_;
  bool show_on_top_of_tip_ = false;
};

}  // namespace velmora
