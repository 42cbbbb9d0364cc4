// The mini quiz's guess page: a whole number typed on the keypad (or the keyboard's digits, Enter
// and Backspace) against the clock. Once the right value has come back, the bubble with it grows,
// an arrow flies into the target (into the bull's-eye for an exact answer, else into one of the
// five rings, drawn at random), the box shows the answer, the time and the difference, and the
// rating strip follows.
#pragma once

#include <cstdint>
#include <string>

#include "miniquiz/QuestionPage.h"
#include "runtime/display/Geometry.h"
#include "syscode/util/Util.h"

namespace miniquiz {

class GuessQuestionWindow : public QuestionPage {
 public:
  static constexpr const char* SYMBOL = "miniquiz.GuessQuestionWindow";
  static constexpr double ARROW_SCALE_X = 0.274;
  static constexpr double ARROW_SCALE_Y = 0.269;
  static constexpr double BOX_SCALE_X = 0.982;
  static constexpr double BOX_SCALE_Y = 0.959;
  /// The distances from the target's centre at which a wrong answer's arrow stops, one a ring.
  static constexpr double HIT_DISTANCES[] = {120, 110, 100, 90, 80};
  static constexpr int RINGS = 5;
  static constexpr double EXACT_DISTANCE = 12;
  static constexpr double START_DISTANCE = 420;
  /// The target's centre lies this far above the page's centre.
  static constexpr double TARGET_RISE = 30;
  static constexpr size_t MAX_DIGITS = 9;
  static constexpr double KEY_SHRINK = 0.2;
  static constexpr double KEY_PRESS_SECONDS = 0.08;
  static constexpr double KEY_RELEASE_SECONDS = 0.2;
  static constexpr double CURSOR_LOOP_SECONDS = 0.7;
  static constexpr double INPUT_FADE_SECONDS = 0.4;
  static constexpr const char* KEY_SOUND = "click";

  static inline rt::Value question;
  static inline std::string goodanswer;
  static inline std::string myanswer;
  static inline bool active = false;

  GuessQuestionWindow();

  void Draw() override;
  void StartInput() override;
  void StopInput() override;
  void PlayEvaluationAnim() override;
  void SendAnswer();
  void CalculateEvaluationAnim();
  /// The point `distance` from the target's centre, in the direction `angle` + 180°.
  static rt::Point GetPolarCoords(double angle, double distance);
  /// The box's difference: " 0" when equal, "+n" above, the negative number below.
  static std::string DiffText(int64_t answered, int64_t right);
  /// The seconds of an answer, to two decimals and in shortest form.
  static std::string SecondsText(int64_t milliseconds);
  /// A key of the keypad pressed: "NUM0" to "NUM9", "DEL" or "BTNSEND".
  void PressKey(const std::string& key);
  const std::string& Typed() const { return typed_; }
  rt::Point ArrowStart() const { return start_; }
  rt::Point ArrowEnd() const { return end_; }
  bool Exact() const { return exact_; }
  int Ring() const { return ring_; }

 protected:
  const rt::Value& Question() const override { return question; }
  void SetActive(bool on) override { active = on; }
  std::shared_ptr<rt::Container> ClockHolder() override;

 private:
  void OnKeyDown(rt::Event& event);
  void ShowTyped();
  void AnimateKey(const std::string& key);
  std::shared_ptr<rt::DisplayObject> Target() const;
  void PrepareImage(const char* name, double scalex, double scaley);
  void AddEvaluationSteps();

  std::string typed_;
  syscode::Util::EventHandler keydown_;
  rt::Point start_, end_;
  bool exact_ = false;
  int ring_ = 0;
};

}  // namespace miniquiz
