// The mini quiz's multiple-choice page: four answers, the first press answers at once; once the
// right answer has come back the chosen answer shows the player's mark and the right one glows,
// and the rating strip follows.
#pragma once

#include <array>
#include <string>

#include "miniquiz/QuestionPage.h"
#include "runtime/display/Geometry.h"

namespace miniquiz {

class MCQuestionWindow : public QuestionPage {
 public:
  static constexpr const char* SYMBOL = "miniquiz.MCQuestionWindow";
  static constexpr int ANSWERS = 4;
  /// The answer face's frame of the players who chose it ("1", "2", "3", "12", "13", "23", "123");
  /// frame 1 is nobody's. The mini quiz has one player, so a chosen answer shows frame 2.
  static constexpr int FACE_PLAIN = 1;
  static constexpr int FACE_CHOSEN = 2;
  static constexpr double PRESS_SHRINK = 0.2;
  static constexpr double PRESS_SECONDS = 0.08;
  static constexpr double RELEASE_SECONDS = 0.2;
  static constexpr double SHOWGOOD_DELAY = 0.5;
  static constexpr double WINNER_LOOP_SECONDS = 0.5;
  static constexpr double WINNER_SECONDS = 3;

  static inline rt::Value question;
  static inline std::string goodanswer;
  static inline std::string myanswer;
  static inline bool active = false;

  MCQuestionWindow();

  void Draw() override;
  void StartInput() override;
  void StopInput() override;
  void PlayEvaluationAnim() override;
  void SendAnswer(int answer);
  void DrawAnswers();
  void sqadd_Evaluation();

 protected:
  const rt::Value& Question() const override { return question; }
  void SetActive(bool on) override { active = on; }
  std::shared_ptr<rt::Container> ClockHolder() override;

 private:
  void OnAnswerDown(int answer);
  std::shared_ptr<rt::Container> AnswerClip(int answer) const;

  std::array<rt::Point, ANSWERS + 1> answerpositions_{};
};

}  // namespace miniquiz
