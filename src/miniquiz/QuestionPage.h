// What the two question pages of the mini quiz share: the question with its place in the quiz,
// the slide in, the 15-second clock with its warning and time-up mark, the two reports, the
// rating strip that ends the evaluation, and the page's own step sequencer. The pages add the
// way the player answers and the evaluation of the answer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "miniquiz/QuizPage.h"
#include "runtime/value/Value.h"

namespace rt {
class Clip;
class Container;
}  // namespace rt

namespace syscode {
class SqControl;
}

namespace miniquiz {

class QuestionPage : public QuizPage {
 public:
  static constexpr double SLIDE_SECONDS = 0.5;
  static constexpr double SLIDE_DELAY = 0.301;
  /// The clock's warning starts this long before the time runs out, and plays once a second.
  static constexpr double ALERT_SECONDS = 5;
  static constexpr double ALERT_LOOP_SECONDS = 1;
  static constexpr double MARK_SECONDS = 0.15;
  static constexpr double REPORT_FADE_SECONDS = 0.3;
  static constexpr double RATING_FADE_SECONDS = 0.3;
  static constexpr const char* TICK_SOUND = "answer_tiktak";

  QuestionPage();
  ~QuestionPage() override;

  void Show() override;
  void Hide() override;
  virtual void Draw();
  virtual void StartInput();
  virtual void StopInput();
  /// The clock has run out before an answer: the mark shows; the input stays open.
  void TimeIsUp();
  bool InputRunning() const { return inputrunning_; }
  bool Answered() const { return answered_; }
  /// The question's place in the quiz, "place / length".
  static std::string CounterText(int32_t questions, int32_t open);

 protected:
  virtual const rt::Value& Question() const = 0;
  virtual void SetActive(bool on) = 0;
  /// The clip that holds the clock (the page itself, or the keypad).
  virtual std::shared_ptr<rt::Container> ClockHolder() = 0;
  std::string Id() const;
  /// The loop's milliseconds.
  static int64_t Now();
  /// Milliseconds since the input started.
  int32_t Elapsed() const;
  /// Appends the rating strip's fade in as the sequence's last step.
  void AddShowRating(const std::string& animid);
  /// The answer has been given: no further one, and the input stops.
  void Answer();
  syscode::SqControl& Sequencer() { return *sqc_; }
  std::shared_ptr<rt::Clip> ClipOf(const rt::Container& parent, const char* name) const;

  int64_t answerstarttime_ = 0;

 private:
  void OnReport(int mark);
  void OnRatingLeft();
  void OnRatingRight();
  void StopClock();

  std::unique_ptr<syscode::SqControl> sqc_;
  bool inputrunning_ = false;
  bool answered_ = false;
  bool ratingshown_ = false;
};

}  // namespace miniquiz
