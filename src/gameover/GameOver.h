// The result window that ends every match: the placings on a podium, how the experience gain
// was made up, page by page behind a tab strip, the player's league and division, the offer to
// save a broken win series, the minitournament and tournament outcomes, and the post-match chat.
// The match opens it as "gameover.GameOver" with {prop}; the core opens it on the village screen
// for a broken series. Its frames are COMPETITION, BROKEN, SERIAL, SAVE, FRIENDLY,
// MINITOURNAMENT, TOURNAMENT and VIDEOAD.
//
// What other modules read after it has closed stays in statics: the last gain (the start
// window takes it once) and the last minitournament round and result (the bracket window).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gameover/GameOverData.h"
#include "runtime/loop/Loop.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinProtocol.h"
#include "uibase/widgets/OutOfSight.h"

namespace rt {
class Clip;
class Container;
class TextField;
}  // namespace rt

namespace uibase {
class Button;
class HeaderTabs;
class List;
}  // namespace uibase

namespace gameover {

class GameOverChat;

class GameOver : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "gameover.GameOver";
  static constexpr const char* MODULE = "gameover";
  /// The frames by label.
  static constexpr const char* COMPETITION = "COMPETITION";
  static constexpr const char* BROKEN = "BROKEN";
  static constexpr const char* SERIAL = "SERIAL";
  static constexpr const char* SAVE = "SAVE";
  static constexpr const char* FRIENDLY = "FRIENDLY";
  static constexpr const char* MINITOURNAMENT = "MINITOURNAMENT";
  static constexpr const char* TOURNAMENT = "TOURNAMENT";
  static constexpr const char* VIDEOAD = "VIDEOAD";
  /// Up to this level a tip replaces the total and the division panel.
  static constexpr double TIP_LEVELS = 10;
  /// Room ids from here on are friendly matches.
  static constexpr double FRIENDLY_ROOMS = 32;
  static constexpr int TOURNAMENT_CLOSE_SECONDS = 15;
  static constexpr int TUTORIAL_TEXTS = 7;
  /// `SERIESHELP` answers this when the player has too little gold.
  static constexpr int SERIES_BOOSTERS = 5;
  static constexpr int CHAT_PAGE = 10;
  static constexpr int MISSIONS_PAGE = 9;

  /// The open window; null while it is closed.
  static inline std::shared_ptr<GameOver> mc;

  // ---- Statics that outlive the window ----
  /// The properties record of the current window.
  static inline rt::Value prop;
  static inline GameOverRecord data;
  static inline GameOverRecord save;
  /// The gain of the last result shown; 0 once the start window has taken it.
  static inline int32_t lastxpchange = 0;
  /// The data of the last clan query; empty until one succeeds and after a failed one.
  static inline rt::Value clanprop = rt::Value::MakeRecord();
  static inline int32_t mt_round = 0;
  static inline rt::Value minitournament_tag;
  static inline bool issaving = false;
  /// "1" to "5": the level of the series booster that can save the series.
  static inline std::string serialframeid = "1";
  /// "NORMAL", "LONG", "FRIENDLY", "MINITOURNAMENT" or "TOURNAMENT".
  static inline std::string gametype = "NORMAL";
  static inline int currentpage = 1;
  static inline bool istutorialplaying = false;

  /// The label of the frame shown.
  std::string framelabel;
  /// The page numbers behind the tabs.
  std::vector<int> tabs;
  /// The chat tab may be shown.
  bool chat_visible = false;
  int tutorialindex = 0;
  bool videoad_available = false;
  bool videoad_play = false;
  int tournamentcountdown = TOURNAMENT_CLOSE_SECONDS;

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterOpen() override;
  void AfterClose() override;
  /// The close action of every close button and of the tournament countdown: offers a video
  /// first where one is available.
  void Hide();
  /// Shows a frame and fills it.
  void Draw(const std::string& label);

  /// A new record from the properties.
  static GameOverRecord GetGameOverData();
  /// The record with the broken series saved.
  static GameOverRecord GetLastGameOverData();
  /// Starts the clan query; its answer lands in `clanprop`.
  static void LoadMyClanProperties();
  static void SetMyClanProperties(const rt::Value& answer);
  /// Whether a first place may be celebrated.
  static bool CheckGamePost();
  static std::string GetBotFakeName(int64_t n) { return GameOverData::BotFakeName(n); }
  /// Every `MINITOUR` tag of the match: kept, and the state panel of an open window refreshed.
  static void tagproc_MINITOUR(const rt::Value& tag);

  // ---- Pages ----
  void SetActivePage(int tab);
  void OnVuzoTabClick(int tab);
  void DrawMissions();

  // ---- The series offer ----
  void OnSerialYes();
  void OnSerialYesAnswer(int result);
  void OnSerialNo();

 private:
  // Frames.
  void DrawCompetition();
  void DrawBroken();
  void DrawSerial();
  void DrawSave();
  void DrawFriendly();
  void DrawMinitournament();
  void DrawTournament();
  void DrawMinitournamentState();
  void DrawTrophies(int place, bool finished);
  void ShowTotal(const GameOverRecord& record);
  void ShowLevelTip();
  void ApplyLowLevelLayout();
  void PlayResultVoice();
  void ShowCharacter(const char* child, const std::string& name, const std::string& mood);
  void StepTutorial();
  void ShowTutorialText();
  void OnTournamentTick();
  void OnVideoAvailable();
  void ShowVideoOffer();

  // Pages.
  void DrawTabs();
  void DrawPage(int page);
  void DrawPodium(const GameOverRecord& r);
  void DrawConquer(const GameOverRecord& r);
  void DrawOpponent(const GameOverRecord& r);
  void DrawSeries(const GameOverRecord& r);
  void DrawClan(const GameOverRecord& r);
  void DrawQuestions(const GameOverRecord& r);
  void DrawChatPage();
  void DrawDivision();
  void DrawDivisionRow(rt::Clip& row, int index);
  void OnDivisionUsers();
  /// Runs `draw`, which draws the division's rows, out of sight: their avatars are drawn a few a
  /// frame after it and the rows show whole.
  void DrawDivisionOutOfSight(const std::shared_ptr<uibase::List>& list, const std::function<void()>& draw);
  /// The division's rows have shown, their avatars drawn: a window that waited for them opens.
  void OnDivisionShown();
  const GameOverRecord& PageRecord() const;
  bool SavingView() const { return framelabel == SERIAL || framelabel == SAVE; }

  // Helpers over the layout.
  std::shared_ptr<rt::DisplayObject> Part(const std::string& path) const;
  void SetText(const std::string& path, const std::string& text) const;
  void SetLangText(const std::string& path, const std::string& id) const;
  void ShowPart(const std::string& path, bool visible) const;
  uibase::Button* ButtonAt(const std::string& path) const;
  void SetButton(const std::string& path, const std::string& langid, void (GameOver::*action)());
  void GotoFrameOf(const std::string& path, const rt::Value& frame) const;
  /// The level of the player.
  static double Level();
  static bool IsNormalKind() { return gametype == "NORMAL" || gametype == "LONG"; }

  bool tabsdrawn_ = false;
  bool tabsfrozen_ = false;
  std::vector<rt::Value> division_;
  /// The division's rows are drawn out of sight, their avatars a few a frame, then shown whole.
  uibase::OutOfSight divisionsight_;
  /// The window waits for its division's rows before it opens.
  bool divisionwait_ = false;
  rt::Timer countdown_;
  syscode::Util::EventHandler videolistener_;
  std::shared_ptr<GameOverChat> chat_;
};

}  // namespace gameover
