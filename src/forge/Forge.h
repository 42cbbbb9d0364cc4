// The booster workshop window: one workshop at a time under a strip of tabs (the seven match
// boosters, or the series boosters), with its master's speech, the stock, the running
// production with its countdown or the finished run to collect, three offers to buy boosters
// for gold, and the upgrade to the next level. Every number comes from the player record and the
// game parameters; the window sends BUYHELP, COLLECTHELP and UPGRADEFORGE and opens the shop
// when gold is short.
#pragma once

#include <memory>
#include <string>

#include "runtime/loop/Loop.h"
#include "syscode/windows/WinProtocol.h"

namespace rt {
class Container;
}

namespace syscode {
class SqControl;
}

namespace forge {

struct Offer {
  double amount = 0;
  double price = 0;
  int id = 0;
};

class Forge : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "forge.Forge";
  static constexpr int FORGE_TABS = 7;
  static constexpr int SERIAL_TABS = 5;
  static constexpr int SERIAL_OFFSET = 7;
  static constexpr int UPGRADE_LEVEL = 5;
  static constexpr int64_t TICK_MS = 1000;
  static constexpr int64_t UPGRADE_REDRAW_MS = 2000;

  static inline std::shared_ptr<Forge> mc;
  /// A purchase runs, its animation included.
  static inline bool animateReward = false;
  static inline double prevhelpcnt = 0;

  std::string type = "forge";
  int currentpage = 1;
  bool tutorialUpgradeReady = false;

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterOpen() override;
  void AfterClose() override;

  /// The booster shown.
  int Booster() const { return currentpage + Offset(); }
  int Offset() const { return type == "serial" ? SERIAL_OFFSET : 0; }
  int TabCount() const { return type == "serial" ? SERIAL_TABS : FORGE_TABS; }

  void OnTab(int tab);
  void DrawTabs();
  void DrawPage();
  void DrawCountdown();
  void Buy(int offer);
  void Collect();
  void Upgrade();
  void BoosterAnim();
  void Hide();

  /// Offer k (1 to 3) of a booster from the game parameters' market data.
  static Offer OfferOf(int booster, int k);
  /// Seconds left of a workshop's run, the elapsed seconds taken to the nearest second.
  static double TimeLeft(int booster);
  /// The days and the rest of a time left: "2" and "05:00:00".
  static std::pair<std::string, std::string> SplitRemaining(double seconds);

 private:
  void DrawWorkshop();
  void DrawUpgrade();
  void OnBuyResult(int result);
  void OnUpgradeResult(int result);
  void OpenBank();
  std::shared_ptr<rt::Container> Part(const char* name) const;

  rt::Timer countdown_;
  rt::Timer redraw_later_;
  std::shared_ptr<syscode::SqControl> sequencer_;
  std::shared_ptr<rt::DisplayObject> flying_;
  std::shared_ptr<syscode::WinProperties> properties_;
  bool tabs_built_ = false;
};

}  // namespace forge
