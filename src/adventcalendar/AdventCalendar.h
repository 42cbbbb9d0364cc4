// The advent calendar: 24 day windows, a bar of consecutive days and four gold gifts beside it,
// over the player's booster stock. On a day that the web back end allows, the player opens
// that day's window and the booster it holds flies into the stock; when the run of days earns
// gold, the matching gold gift jumps and a chest opens. Every rule is the server's: the window
// shows the states it receives and animates the gifts of one opening.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/value/Value.h"
#include "syscode/windows/WinProtocol.h"

namespace rt {
class Clip;
class Container;
}  // namespace rt

namespace syscode {
class SqControl;
}

namespace adventcalendar {

class AdventCalendar : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "adventcalendar.AdventCalendar";
  static constexpr const char* QUERY_PATH = "client_advent.php?";
  enum State { NOT_OPENABLE = 0, OPENABLE = 1, MISSED = 2, OPENED = 3, OPENED_TODAY = 4 };
  static constexpr int DAYS = 24;
  static constexpr int GOLD_GIFTS = 4;
  static constexpr int BOOSTERS = 12;

  static inline std::shared_ptr<AdventCalendar> mc;
  static inline std::vector<int> windows;
  static inline std::vector<double> goldgifts;
  static inline std::vector<std::string> prevfreehelps;
  static inline std::string gift;
  static inline int64_t gold = -1;
  static inline int cons = 0;
  static inline std::string state = "SHOW";
  static inline int advent = 0;

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void Hide();

  void OnAdventStateResult(const rt::Value& answer);
  void OnWindowOpenResult(const rt::Value& answer);
  void Draw();
  void DrawCashbars();
  /// Sets up the booster slots `first` to `last` (from 1): their icons, locks and stocks.
  void DrawBoosters(int first = 1, int last = BOOSTERS);
  void PlayGiftAnim();

 private:
  /// The slots from `first` on, a few a frame, then the window shows.
  void DrawBoostersFrom(int first);
  void Send(const std::string& cmd);
  void OnDayClick();
  void ShowOk();
  void GoldCheck();
  std::shared_ptr<rt::Container> Part(const std::string& name) const;

  std::shared_ptr<rt::Clip> dailywindow_;
  std::shared_ptr<syscode::SqControl> sequencer_;
};

}  // namespace adventcalendar
