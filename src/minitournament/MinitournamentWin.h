// The mini tournament's bracket: 27 players in three rounds of three-player games, nine, three
// and the final, only each game's winner going on. The window shows the countdown to the start
// or to the next round, every game with its live scores, the final's top three with their
// prizes, and the player's trophies. The game module hands it the tournament's tags and the
// waiting hall asks for it; its state lasts for one tournament and goes with the window.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "minitournament/Bracket.h"
#include "runtime/loop/Loop.h"
#include "runtime/value/Value.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/windows/WinProtocol.h"
#include "uibase/widgets/WindowParts.h"

namespace rt {
class Clip;
}

namespace minitournament {

class MinitournamentWin : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "minitournament.MinitournamentWin";
  static constexpr int64_t TICK_MS = 1000;
  /// The help's tab and subtab of the mini tournament.
  static constexpr int HELP_TAB = 1;
  static constexpr int HELP_SUBTAB = 3;
  /// The prizes of the final's places, in experience.
  static constexpr std::array<int, 3> PRIZES = {8000, 4000, 2000};

  enum State : int { NONE = 0, COUNTDOWN = 1, RUNNING = 2, FINISHED = 3 };

  static inline std::shared_ptr<MinitournamentWin> mc;
  static inline int state = NONE;
  static inline int currentround = 0;
  static inline int currentlyplaying = 0;
  static inline bool iamout = false;
  static inline double remaining = 0;
  static inline std::array<std::vector<BracketGame>, ROUNDS> games;
  /// After a drawing, the next `MTGAME` tag empties the three rounds first.
  static inline bool resetgames = false;
  static inline rt::Value gameroom_tag;
  static inline rt::Value minitournament_tag;
  /// The running countdown: the clock at its start and the seconds it counts down from.
  static inline int64_t reftime = 0;
  static inline double remsec = 0;
  /// False from Prepare until AfterOpen: the games show no avatars meanwhile.
  static inline bool windowopened = false;

  static void ClearPerMessageTags();
  static void tagproc_GAMEROOM(const rt::Value& tag);
  static void tagproc_MINITOUR(const rt::Value& tag);
  static void tagproc_MTGAME(const rt::Value& tag);
  static void DrawScreen();
  static void Hide();
  /// Forgets the tournament: the state of a window that closed.
  static void Reset();

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterOpen() override;
  void AfterClose() override;

  void DoDrawScreen();
  void UpdateCountdown();
  void OnBack();

 private:
  std::shared_ptr<rt::Clip> Clip(const std::string& path) const;
  void StartCountdown(double seconds);
  void SetStatePanel(const char* frame, const std::string& caption);
  void DrawTrophies();
  void DrawPage();
  void DrawGames();
  void DrawGame(rt::Clip& clip, int round, const BracketGame* game);
  void PlaceMarker(rt::Clip& game, const char* marker, int seat);
  void DrawTop3();
  void EnableBack(bool enabled);

  const uibase::WindowParts parts_{*this};
  bool opening_ = false;
  std::array<bool, 3 * 9 * 3> avatarused_{};
  rt::Timer timer_;
  std::string countdown_;
};

}  // namespace minitournament
