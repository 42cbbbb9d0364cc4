// The waiting-for-match window: what the player sees after entering a game room until the match
// begins: the veteran with a random tip, the player's missions and a cancel button, over the
// waiting music. The waiting hall opens it while the server reports an entered room; the
// match's preparation closes it a moment after the match begins; the cancel button asks the
// server to leave the room, and the hall then brings the start window back.
//
// A single window: the open instance is `mc`.
#pragma once

#include <functional>
#include <memory>

#include "runtime/loop/Loop.h"
#include "syscode/windows/WinProtocol.h"

namespace velmora {

class WaitingGameMov : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "velmora.WaitingGameMov";
  static constexpr const char* MUSIC = "passive_player";
  /// The tips "waiting_game_tip_0" to "waiting_game_tip_16".
  static constexpr int LAST_TIP = 16;
  static constexpr const char* TIP_PREFIX = "waiting_game_tip_";
  /// The pause of the match's preparation before the window closes.
  static constexpr double PREPARE_FIRST_DELAY = 0.01;
  static constexpr double PREPARE_DELAY = 1.5;
  /// How long the window stays, once the server has answered the cancel, for the news that
  /// leads on; a server that sends none would hold the player here for good, so the player
  /// goes back to the village.
  static constexpr int64_t EXIT_NEWS_MS = 5000;

  static inline std::shared_ptr<WaitingGameMov> mc;
  /// Runs once when the window has finished opening; set by the match's preparation.
  static inline std::function<void()> afteropencallback;

  /// The window has finished opening.
  bool opened = false;
  /// The tip shown, as its translation id.
  std::string tipid;

  static void DrawScreen();
  static void Show();
  /// Whether a waiting window is up and has finished opening.
  static bool Opened() { return mc && mc->opened; }
  /// Brings the waiting window up; `opened` runs once it has finished opening, at once if it has.
  static void Open(std::function<void()> opened);
  /// Queues the window's farewell before the match, when one is up.
  static void sqadd_PrepareForGameIfUp() {
    if (mc) mc->sqadd_PrepareForGame();
  }
  /// Stops the waiting music, also with no window open; closes the open window.
  static void Hide();

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterOpen() override;
  /// The back key does what the cancel button does and leaves the window to the hall's next
  /// decision: closed alone, it would leave the player on the bare hall until the server says
  /// something more, which it may never do. While the match is being prepared it does nothing.
  std::optional<bool> CanClose() override;

  /// The cancel button: stops the music and asks to leave the room; the window stays until the
  /// hall's next decision, or EXIT_NEWS_MS after the answer when none has come.
  void OnCancelClick();
  /// Called by the match's preparation on the open window: hides the cancel button and queues a
  /// short pause and the close on the global sequencer.
  void sqadd_PrepareForGame();

 private:
  static void OnExitRoomAnswered();

  static inline rt::Timer exitnews_;
};

}  // namespace velmora
