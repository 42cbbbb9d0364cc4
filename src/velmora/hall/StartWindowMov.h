// The start window of the waiting hall: a row of up to six room buttons (normal game, long rules,
// junior, minitournament, friendly game, tournament) above the player's panels (level and
// experience, boosters and gold, energy, the places of the last ten matches, the weekly
// countdown), and the maintenance countdown in place of the rooms while the server announces a
// shutdown. A tap on a room sends `ENTERROOM`; the waiting hall then puts the waiting window in
// its place. Players below level 10 see a beginner's version with the veteran's advice.
//
// A single window: the open instance is `mc`. The room menu lives in StartWindowMov.cpp, the
// panels in StartWindowPanels.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/loop/Loop.h"
#include "runtime/value/Value.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/windows/WinProtocol.h"

namespace pugi {
class xml_node;
}

namespace rt {
class Event;
class TextField;
}  // namespace rt

namespace velmora {

class StartWindowMov : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "velmora.StartWindowMov";
  static constexpr int ROOM_BUTTONS = 6;
  static constexpr int BEGINNER_LEVEL = 10;
  /// A tournament is offered from the level above this.
  static constexpr int TOURNAMENT_LEVEL = 10;
  static constexpr int64_t MINI_TICK_MS = 1000;
  static constexpr int64_t TOURNAMENT_TICK_MS = 100;
  static constexpr int64_t PANEL_TICK_MS = 1000;
  /// The way back to the village is asked for again when the hall is still shown this long
  /// after it went out: its answer was lost, or the server could not take it then.
  static constexpr int64_t VILLAGE_RETRY_MS = 5000;
  /// The tournament's own button is disabled in its last seconds.
  static constexpr double TOURNAMENT_LAST_SECONDS = 5;
  static constexpr int BOOSTERS = 12;
  /// Boosters that have a workshop and a forge to open.
  static constexpr int FORGE_BOOSTERS = 9;
  /// The unlock flag of booster i is `uls[i + UNLOCK_OFFSET]`.
  static constexpr int UNLOCK_OFFSET = 8;
  static constexpr int LAST_PLACES = 10;

  /// The open window; null while closed.
  static inline std::shared_ptr<StartWindowMov> mc;
  /// The player closed the window to go back to the village.
  static inline bool backtothevillage = false;
  /// The connection on which the way back to the village went out. A message of the hall that
  /// comes on another one (the client has logged in again since) means that it was lost.
  static inline std::string backtothevillage_connid;
  /// An `ENTERROOM` with the friend list has succeeded; later ones leave it out.
  static inline bool friendlist_sent_to_gs = false;

  // ---- Room menu ----
  double minireftime = 0;  ///< calendar clock (ms)
  double miniremsec = 0;
  std::shared_ptr<rt::TextField> miniremmov;
  double tournamentreftime = 0;
  double tournamentremsec = 0;
  std::shared_ptr<rt::TextField> tournamentremmov;
  bool tournament_disabled_others = false;
  double tournament_nostart_time = 600;
  std::shared_ptr<rt::Clip> friendly_icon;

  // ---- Panels ----
  /// The seconds to the weekly reset, as last received, and the clock reading of its arrival;
  /// 0 while the server has told none.
  int32_t rlresetremaining = 0;
  int64_t rlresettimeref = 0;

  /// The waiting hall's call: opens the window, unless the player is leaving for the village;
  /// redraws the rooms when it is open. When the way to the village was lost with a connection,
  /// it is asked for again.
  static void DrawScreen();
  static void Show();
  /// Closes the open window, or drops one still waiting to open, without sending anything;
  /// clears `backtothevillage`.
  static void Hide();
  /// Leaves the hall for the village as the close button does, also with the window closed.
  static void GoBackToVillage();

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterOpen() override;
  std::optional<bool> CanClose() override;
  void AfterClose() override;

  /// Redraws the room menu after a message of the hall.
  void DoDrawScreen();
  void DrawStartMenu();
  /// Sends `ENTERROOM` for the room, with the friend list until it has gone out once.
  void EnterRoom(int64_t roomid);
  static void OnEnterRoomResult(int result, const pugi::xml_node& answer);
  /// Opens a window that stands over the hall (the avatar window of a player without a name, the
  /// tournament's announcement) and keeps out of sight behind it, so that only the window in
  /// front shows its ribbon and buttons, until it has gone.
  void StepAsideFor(const std::string& window);
  /// Asks the server for the village, on the connection of this moment, and again after
  /// VILLAGE_RETRY_MS while the hall is still shown.
  static void SendBackToVillage();
  static inline rt::Timer backtothevillage_retry_;
  /// The room buttons shown, in order, as room records; for the hall's drawing and for tests.
  const std::vector<rt::Value>& ListedRooms() const { return listed_; }

  // ---- Panels (StartWindowPanels.cpp) ----
  void DrawMyData();
  /// The friendly room's mark: an invitation waits (shown, pulsing) or not.
  void ShowNotification();
  void HideNotification();
  void DrawBoosters();
  void DrawEnergy();
  void UpdateNextLifeTime();
  void DrawLastPlaces();
  void WeeklyTimerStart();
  void WeeklyTimerStop();
  void WeeklyTimerDestroy();
  void UpdateRLResetTime();
  /// The experience bar's share, 0 to 1, given the last match's gain.
  static double ExperienceShare(double gain);
  /// Shows the share without `gain` on the bar's strip, and fills the gain a moment later.
  static void DrawExperienceBar(const std::shared_ptr<rt::Clip>& strip, double gain);

 private:
  enum class Look { Beginner, Full };
  /// How a room's button looks and acts.
  enum class RoomKind { Normal, Long, Junior, Minitournament, Friendly, Tournament, Other };
  static RoomKind KindOf(const rt::Value& room);

  std::shared_ptr<rt::Clip> Part(const char* name) const;
  std::shared_ptr<rt::Clip> RoomButton(int n) const;
  void SetUpHeader();
  void SetUpPanelTaps();
  void ApplyLook(Look look);
  std::vector<rt::Value> RoomsToList(bool& any);
  void SetupRoom(rt::Clip& button, const rt::Value& room, bool& normal);
  void SetLocked(rt::Clip& button, bool locked, int64_t roomid, RoomKind kind);
  void OnRoomTap(int64_t roomid, RoomKind kind);
  void PlaceRoomRow(int shown);
  void UpdateShutdownWait();
  void OnMiniTick();
  void OnTournamentTick();
  void OnMyDataChange();
  void DrawBooster(int i);
  void DrawLastPlace(rt::Clip& slot, int index, int place, bool winstart, bool win, bool nolossstart, bool noloss);
  /// Takes the seconds to the weekly reset that the core received last.
  void TakeWeeklyReset();
  /// Hides the window while the one it stepped aside for stands, and shows it again after.
  void WatchAside();
  void LookAside();

  std::vector<rt::Value> listed_;
  rt::Timer minitimer_, tournamenttimer_, lifeupdatetimer_, rlresettimer_;
  bool rlresettimer_halted_ = false;
  /// The core's arrival time of the weekly value taken: a later answer replaces it.
  int64_t rlreset_taken_ = 0;
  rt::ScopedConnection mydatachange_;
  rt::ScopedConnection windowchange_;
  /// The window stepped aside for, while it stands.
  std::string aside_;
};

}  // namespace velmora
