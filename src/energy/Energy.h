// The energy window: the player's energy with the time to the next unit, and a refill for gold
// on the page "BUY"; on the page "WARNING", shown when a room was refused for lack of energy the
// first time, the free refill that the player acknowledges, with its thanks on "FREE". A new
// player record closes the window once the energy is full, or draws the page it was opened with
// again.
#pragma once

#include <memory>
#include <string>

#include "runtime/display/Event.h"
#include "runtime/loop/Loop.h"
#include "syscode/windows/WinProtocol.h"

namespace pugi {
class xml_node;
}

namespace energy {

class Energy : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "energy.Energy";
  static constexpr const char* BUY = "BUY";
  static constexpr const char* WARNING = "WARNING";
  static constexpr const char* FREE = "FREE";
  /// What the refill costs, as the window shows it.
  static constexpr const char* COST = "20000";
  static constexpr int64_t COUNTDOWN_MS = 1000;

  static inline std::shared_ptr<Energy> mc;
  static void Register();

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterClose() override;
  /// Asks the window manager to close the window.
  void Hide();

  void DrawPage(const std::string& frame);
  void DrawEnergy();
  void UpdateNextLifeTime();
  void OnBtnRefill();
  void OnRefillCallback(int result);
  void OnMyDataChange();
  void FreeRefill();

  const std::string& Page() const { return page_; }
  const std::string& Shown() const { return shown_; }

 private:
  std::shared_ptr<rt::DisplayObject> Part(const char* name) const { return ChildByName(name); }
  void SetText(const char* part, const std::string& text);

  std::string page_ = BUY;
  std::string shown_;
  rt::Timer lifeupdatetimer_;
  rt::ScopedConnection mydatachange_;
};

}  // namespace energy
