// The knight duel: a quiz against an emulated rival while two knights charge at each other for
// thirty seconds. Right answers in a row earn growing points, the power bars show who leads, and
// where the knights meet the weaker one is thrown; the result sets both sides' answers on a time
// line. The duel reads its questions from a file of the application and talks to no server.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "knightgame/DuelRules.h"
#include "runtime/loop/Loop.h"
#include "runtime/value/Value.h"
#include "syscode/windows/WinProtocol.h"

namespace rt {
class Clip;
class DisplayObject;
}  // namespace rt

namespace syscode {
struct TouchEvent;
}

namespace knightgame {

class KnightClip;

class Knightgame : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "knightgame.Knightgame";
  /// The question file, below the application's base address.
  static constexpr const char* QUESTION_FILE = "fake_kg_questions.txt";
  static constexpr int COUNTDOWN_SECONDS = 5;

  enum class Screen { Preparing = 0, Title = 10, Countdown = 20, Game = 30, Result = 40 };
  /// The question file: still on its way, read with questions, or refused.
  enum class Questions { Loading, Ready, Missing };

  static inline std::shared_ptr<Knightgame> mc;

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterOpen() override;
  void AfterClose() override;
  void Hide();

  void DrawScreens(Screen screen);

  Screen Shown() const { return screen_; }
  Questions QuestionState() const { return questions_state_; }
  int Points() const { return player_.Points(); }
  int RivalPoints() const { return rival_.Points(); }
  Leader Winner() const { return DuelRules::Lead(player_.Points(), rival_.Points()); }

 private:
  std::shared_ptr<rt::DisplayObject> Part(const char* name) const { return ChildByName(name); }
  std::shared_ptr<rt::Clip> Clip(const char* name) const;
  std::shared_ptr<KnightClip> Knight(const char* name) const;
  void SetText(const std::shared_ptr<rt::DisplayObject>& label, const std::string& text);
  void Show(std::initializer_list<const char*> names, bool on);

  void OnQuestions(rt::Value& args);
  void OnStart();
  void OnCountdownTick();
  void StartGame();
  void OnGameClockTick();
  void ChangeQuestion();
  void SetAnswersEnabled(bool on);
  void OnAnswer(syscode::TouchEvent& event);
  void OnSkip(syscode::TouchEvent& event);
  void PlayerMove(const DuelMove& move, double x, double y);
  void OnRivalTick();
  void PlayRivalMove(size_t index);
  void FlyPoints(const char* label, int frame, int earned, double from_x, double from_y, const char* plaque);
  void DrawPoints(const char* plaque, int points);
  void DrawBars();
  void EndGame();
  void DrawResult();
  void DrawTimeLine(const char* bar, const std::vector<DuelMove>& moves, const char* prefix, int points);

  Screen screen_ = Screen::Preparing;
  Questions questions_state_ = Questions::Loading;
  std::vector<DuelQuestion> questions_;
  DuelSide player_;
  DuelSide rival_;
  std::vector<DuelMove> player_moves_;
  std::vector<DuelMove> rival_moves_;
  size_t rival_played_ = 0;
  int64_t game_started_ms_ = 0;
  int countdown_ = 0;
  int game_seconds_left_ = 0;
  bool playing_ = false;
  /// Whether each answer button holds the right answer.
  bool answer_right_[4] = {true, false, false, false};
  double left_start_x_ = 0;
  double right_start_x_ = 0;
  double question_y_ = 0;
  double answer_y_[4] = {};
  double points_y_[2] = {};
  std::vector<std::shared_ptr<rt::DisplayObject>> marks_;
  rt::Timer countdown_timer_;
  rt::Timer clock_timer_;
  rt::Timer rival_timer_;
};

}  // namespace knightgame
