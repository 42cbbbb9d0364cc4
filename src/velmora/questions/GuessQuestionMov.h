// The tip question window of a match: a numeric question that the players answer by estimate,
// on a keypad against the clock, with the average and range boosters. It shows who has shot
// already and hosts the evaluation, an archery scene in which each tip is an arrow that lands as
// near the bull's-eye as the tip was to the right value.
//
// All three players tip on free areas, the attacker and the defender as the war's tie-break,
// and the players with equal points after the war. Each tip sends exactly one TIP.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "runtime/loop/Signal.h"
#include "syscode/util/Util.h"
#include "velmora/questions/QuestionWindow.h"
#include "velmora/questions/TipEntry.h"
#include "velmora/questions/TipScoring.h"

namespace rt {
class Shape;
}

namespace uibase {
class SoldierMov;
}

namespace velmora {

class GuessQuestionMov : public QuestionWindow {
 public:
  static constexpr const char* UNHANDLED_STATE = "Unhandled state for GuessQuestionMov!";
  static constexpr double QUESTION_CENTRE_Y = -160;
  static constexpr double ALERT_SECONDS = 5;
  static constexpr double CURSOR_LOOP_SECONDS = 0.7;
  static constexpr double KEY_PRESS_SCALE = 0.8;
  static constexpr double KEY_PRESS_SECONDS = 0.08;
  static constexpr double KEY_RELEASE_SECONDS = 0.2;
  static constexpr double INPUT_FADE_SECONDS = 0.4;
  static constexpr double BACK_PULSE = 1.05;
  static constexpr double HIDE_SHADE_SECONDS = 0.5;
  static constexpr double ARROW_SCALE = 0.28;
  static constexpr double MYTIP_SCALE = 0.7;
  static constexpr int MARKER_FRAME = 17;
  /// The soldiers' skin of the archers who shoot the tips.
  static constexpr int ARCHER_SKIN = 3;
  /// An archer looses: squeezed to this width and back.
  static constexpr double ARCHER_RECOIL = 0.85;
  static constexpr double ARCHER_FADE_SECONDS = 0.3;
  static constexpr std::array<double, 4> TIPBOX_X = {0, -186, 0, 186};
  static constexpr std::array<double, 4> TIPBOX_Y = {0, 150, 170, 190};

  static inline std::shared_ptr<GuessQuestionMov> mc;

  /// Box number by seat (0: no box), the own box number (0 when watching).
  std::array<int, 4> playertipboxnum{};
  int mytipboxnum = 0;
  int playercount = 3;
  unsigned equalmask = 0;
  int64_t mytip = -1;
  /// The range booster's answer for the clock's end; -1 for none.
  int64_t timeoutanswer = -1;
  bool waitingmytip = false;
  TipEntry entry;
  TipScoring scoring;
  std::array<ArrowPath, 4> arrowparams{};
  BullsEye bull;
  std::vector<TargetRing> rings;

  void Init() override;

  void sqadd_ShowQuestion();
  void Show();
  void StartInput();
  void StopInput();
  void SendTip(bool ahuman = false, bool too_slow = true);
  /// A key of the keypad or the keyboard: "number" with its digit, "del" or "send".
  void PressKey(const std::string& key, int digit);
  void AnswerArrived();
  void ProcessTipInfo();
  void DrawShootInfo();
  void HideWaitAnims();
  void sqadd_Evaluate();
  void sqadd_HideQuestion();
  void Hide();
  void ShowTowers();
  void AlignFunc() override;
  static void Dispose();

  /// The seat of a box number; 0 for none.
  int SeatOfBox(int box) const;
  std::shared_ptr<rt::Clip> Input(const char* name) const;
  std::shared_ptr<rt::Clip> KeyButton(const std::string& key, int digit) const;
  std::string Typed() const;

 protected:
  void ApplyBooster(const std::string& id, const std::string& result) override;
  bool BoostersLive() const override { return waitingmytip; }

 private:
  struct BoxClips {
    const char* pbox;
    const char* flag;
    const char* wait;
    const char* shoot;
  };
  BoxClips ClipsOfBox(int box) const;
  void AssignBoxes();
  void SetUpPlayers();
  void StartClock();
  void StopClock();
  void OnClockEnd(int forquestion);
  void OnKeyDown(rt::Event& event);
  void OnButtonDown(syscode::TouchEvent& event);
  void OnRangeHelpClicked(syscode::TouchEvent& event);
  void AnimateKey(const std::shared_ptr<rt::Clip>& key);
  void ShowTyped(const std::string& text);
  void FlyMyTip();
  void FillAnswerBoxes();
  void DrawTarget();
  void DrawRing(rt::Shape& surface, const TargetRing& ring);
  void PrepareSoldiers();
  void AppendEvaluationSteps();
  std::shared_ptr<rt::Clip> FlagOfSeat(int seat) const;
  std::shared_ptr<rt::Clip> TipBox(int box) const;
  std::shared_ptr<rt::Clip> Arrow(int box) const;
  std::shared_ptr<uibase::SoldierMov> Archer(int box) const;
  void SetUpArchers();
  void Loose(int box);

  std::shared_ptr<rt::Clip> INPUT, MYANSWERBOX, GOODANSWER, CENTER, CIRCLEMOV;
  /// Goes with the window: one taken down while its input is open leaves no listener on the stage.
  rt::ScopedConnection keydown_;
  std::vector<std::shared_ptr<rt::Clip>> soldiers_;
  int winner_pulse_seat_ = 0;
};

}  // namespace velmora
