// What the two question windows of a match share: the question and its subject icon, the
// players' boxes and flags with their entrance, the rating strip and the wrong-question report
// control, the two booster buttons with their timed cycle, the placing over the map's free
// rectangle, the question shade, and the steps that bring the window in and take it out.
//
// Each window is one clip of the game screen, kept for the life of the match screen. Everything
// a question starts (the clock, the keys, the boosters' timed calls) belongs to that question:
// it is cancelled when the input stops or the window hides, and a call that fires late checks
// the question it was made for, so nothing of one question acts on the next.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "runtime/loop/Loop.h"
#include "runtime/module/SymbolClip.h"
#include "runtime/tween/Tween.h"
#include "runtime/value/Value.h"
#include "syscode/imitation/TouchEvent.h"

namespace pugi {
class xml_node;
}

namespace rt {
class TextField;
}

namespace syscode {
class BoosterButton;
}

namespace uibase {
class UniqueButton;
}

namespace velmora {

class QuestionWindow : public rt::SymbolClip {
 public:
  static constexpr const char* SKIN_MODULE = "skin_velmora";
  static constexpr int BOOSTERS = 2;
  /// The booster cycle: the fade-in, the swell after 1 s, the shake after 6 s (1 s for the
  /// booster of the running tutorial mission) and the vanishing after 9 s.
  static constexpr double BOOSTER_FADE_SECONDS = 0.4;
  static constexpr double BOOSTER_STAGGER_SECONDS = 0.2;
  static constexpr int64_t BOOSTER_SWELL_MS = 1000;
  static constexpr int64_t BOOSTER_SHAKE_MS = 6000;
  static constexpr int64_t BOOSTER_TUTORIAL_SHAKE_MS = 1000;
  static constexpr int64_t BOOSTER_VANISH_MS = 9000;
  static constexpr double BOOSTER_SWELL_SCALE = 1.05;
  static constexpr double BOOSTER_SHAKE_DEGREES = 5;
  /// The entrance of a player box: from 65 units further out at 1.5 times its size.
  static constexpr double BOX_ENTRY_DISTANCE = 65;
  static constexpr double BOX_ENTRY_SCALE = 1.5;
  static constexpr double BOX_ENTRY_SECONDS = 0.5;
  static constexpr double BOX_X = 335;
  /// Margins kept to the map's free rectangle.
  static constexpr double MAP_MARGIN = 10;
  static constexpr double SHADE_ALPHA = 0.5;
  static constexpr double SHADE_BITMAP_SCALE = 0.01;
  static constexpr double REPORT_FADE_SECONDS = 0.5;
  static constexpr double DIMMED_ALPHA = 0.3;
  static constexpr double SHOW_DELAY_SECONDS = 0.01;
  static constexpr double BACK_PULSE_SECONDS = 0.3;
  static constexpr double WINANIM_SECONDS = 0.8;
  static constexpr double HIDE_SLIDE_SECONDS = 0.3;
  static constexpr double HIDE_PAUSE_SECONDS = 0.2;
  /// Looping clips (waiting players) run at this rate.
  static constexpr double LOOP_FPS = 30;

  // ---- The children shared by both windows, found at Init ----
  std::shared_ptr<rt::Clip> BACK, BOUNDS, THEMEICON, REPORT, HELPOVERLAY, WINANIM, AREAMARKER, BIG_AREAMARKER,
      EXPLOSION, STRIPRATE, RIGHTFLAGS;
  std::shared_ptr<rt::TextField> QUESTION;
  std::shared_ptr<syscode::BoosterButton> HELP1, HELP2;
  std::shared_ptr<uibase::UniqueButton> BTNRATE1, BTNRATE5;

  /// The price codes of the question's boosters; index 1 for HELP1, 2 for HELP2.
  std::array<int, 3> boosterprice = {-9, -9, -9};
  /// The authored size of HELP1, the rest size of both buttons.
  double boosterbuttonscalex = 1, boosterbuttonscaley = 1;
  /// Counts the questions shown; a late call acts only on the question it was made for.
  int question = 0;

  void Init() override;

  // ---- Boosters ----
  void OnBoosterButtonClick(syscode::TouchEvent& event);
  void HideBoosterButtons();
  void BoosterButtonBold(const std::shared_ptr<syscode::BoosterButton>& button, double delay);
  void BoosterButtonShake(const std::shared_ptr<syscode::BoosterButton>& button, bool dirtoright);
  void BoosterButtonInvisible(const std::shared_ptr<syscode::BoosterButton>& button);
  /// Whether the player's running tutorial mission is the booster of that name.
  static bool IsTutorialMission(const std::string& name);
  /// The reply of the HELP command; nothing unless it succeeded and holds a HELP element.
  void OnHelpCommandResult(int result, const pugi::xml_node& answer);

  // ---- Rating and report ----
  void OnRateButtonClick(syscode::TouchEvent& event);
  /// Sets up the report control of a window (either kind); nothing for none.
  static void ShowWRQReport(QuestionWindow* window, bool withanim);
  static void OnWRQReportClick(syscode::TouchEvent& event);

  /// Fills a player box: its colour, name, avatar and, with `showscore`, the points.
  void SetPlayerBox(const std::shared_ptr<rt::Clip>& box, int player, bool showscore);
  /// Centres the window on the stage, keeps it inside the map's free rectangle, and gives the
  /// shade its transform.
  virtual void AlignFunc();
  /// Whether a question of this window is on the screen.
  bool Shown() const { return Visible(); }

 protected:
  /// The window's own use of a booster reply, by the booster's id and its result text.
  virtual void ApplyBooster(const std::string& id, const std::string& result) = 0;
  /// Whether the boosters' swell and shake may still act (the tip window: while its tip is
  /// awaited).
  virtual bool BoostersLive() const { return true; }

  std::shared_ptr<rt::Clip> ClipAt(const char* name) const;
  std::shared_ptr<rt::TextField> FieldAt(const std::shared_ptr<rt::Container>& parent, const char* name) const;

  /// Centres the question's text on the line `centrey`, its field tall enough for all of it.
  void PlaceQuestion(double centrey);
  /// The question's subject icon from the question tag.
  void ShowTheme(const rt::Value& tag, bool customcolour);
  void ShowFlag(const std::shared_ptr<rt::Clip>& flag, int player);
  /// A box slides in from `fromx` to `tox`, transparent until `delay`.
  void EnterBox(const std::shared_ptr<rt::Clip>& box, double fromx, double tox, double delay);
  void Burst(const std::shared_ptr<rt::Clip>& burst, double delay);
  void OfferRating(bool observer);
  /// The booster price codes of the question tag's HELP value, under the window's two keys.
  void ReadBoosterPrices(const rt::Value& tag, const char* key1, const char* key2);
  /// Starts the input cycle of both buttons with the window's two ids.
  void StartBoosterCycle(const char* id1, const char* id2);
  /// Plays a clip's frames from 1 to its last, repeating, at `fps`; a running loop goes on.
  void LoopClip(const std::shared_ptr<rt::Clip>& clip, double fps);
  void StopClip(const std::shared_ptr<rt::Clip>& clip);
  /// The shade of the game screen at the start of a show: visible, transparent.
  void PrepareShade();
  /// The opening of every show: a new question, nothing of the last one still moving or timed,
  /// the shade prepared, the round table's bubble gone, the flourish and bursts at rest.
  void BeginShow();
  std::shared_ptr<rt::Clip> Shade() const;
  /// The show step's tweens: the window in after 0.01 s, the back's pulse, the shade, and the
  /// opening flourish unless the other window was up.
  void RunShowTweens(double backpulse, bool flourish);
  /// The hide steps: slide down, hide, pause.
  void AppendHideSteps(const std::string& name, double shadeseconds, bool sound);
  /// Hides the window and its shade and stops everything of its question.
  void HideWindow();
  /// Frees the window's cached pictures while it is hidden.
  void DisposeWindow();
  /// Cancels the boosters' timed calls.
  void CancelBoosterTimers();
  /// A clip shown for one mirror update, so that its picture exists before it animates.
  static void Preload(const std::shared_ptr<rt::DisplayObject>& object);

 private:
  struct BoosterCycle {
    rt::Timer swell, shake, vanish;
  };
  void ArmBooster(int index, const char* id);
  void ShakeStep(const std::shared_ptr<syscode::BoosterButton>& button, bool dirtoright, int forquestion);

  std::array<BoosterCycle, 3> cycles_;
};

}  // namespace velmora
