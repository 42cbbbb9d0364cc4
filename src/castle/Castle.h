// The castle window: the castle at the player's level, the parts of its daily tax with a
// countdown until it is due and then the amount and a collect button, six statues on which the
// player sets out badges taken from a scrollable list of badge cards, and the reveal of badges
// earned since the last visit. It talks to the web back end's castle queries (list,
// addnewbadges, set) and to the game server's COLLECTTAX; on closing it saves the arrangement
// and hands it to the village, which draws its six statues from it.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "castle/BadgeModel.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/Signal.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinProtocol.h"

namespace rt {
class Bitmap;
class Clip;
class Container;
}  // namespace rt

namespace syscode {
class SqControl;
}  // namespace syscode

namespace uibase {
class List;
}

namespace castle {

class DragAndDrop;

class Castle : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "castle.Castle";
  static constexpr const char* QUERY_PATH = "client_castle.php?";
  static constexpr int64_t TICK_MS = 250;
  static constexpr double DAY_SECONDS = 86400;
  static constexpr int UNLOCK_LEVEL = 10;
  static constexpr double HAND_SCALE = 1.5;
  static constexpr double BACK_NEAR = 50;

  static inline std::shared_ptr<Castle> mc;
  /// The statues' badges, kept between openings; every successful load replaces them.
  static inline Arrangement castle_badges;
  static inline double prevgold = 0;
  /// Hands the arrangement over when the window closes: into the core's shared statue slots,
  /// from which the village draws its statues, and, after a drop, asks the village through the
  /// core to draw itself again.
  static void HandOverArrangement(const Arrangement& arrangement);
  /// Set by a drop, cleared by the handover.
  static inline bool statues_changed = false;

  BadgeCards cards;
  std::map<std::string, int> werenew;
  bool badges_loaded = false;
  bool loading = false;
  bool initialized = false;
  double last_tax_value = 0;
  std::shared_ptr<DragAndDrop> dragdrop;
  /// The card index each statue shows, -1 for none yet.
  std::array<int, SLOTS> statue_ids{-1, -1, -1, -1, -1, -1};
  /// The card in the hand, -1 for none.
  int hand_id = -1;

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterOpen() override;
  void AfterClose() override;
  void Hide();

  /// The seconds until the tax is due, as of now.
  static int64_t Remaining();
  void DrawTax();
  void UpdateRemainingTime();
  void CollectTax();
  void LoadBadges(const std::string& cmd);
  void OnBadgesLoaded(const rt::Value& answer);
  /// Posts the arrangement; `done` learns whether the back end kept it.
  void SetCastleBadges(const std::function<void(bool saved)>& done = {});
  void DrawCastleBadges();
  void DrawBadges();
  void DrawItem(rt::Clip& row, int index);
  void OnClickItem(rt::Clip& row, int index);
  void OnSlotClick(int slot);
  void OnDrop();
  void OnCancel();
  void DrawArrows();
  void CalculateTax();
  void ShowNewBadges();
  /// Whether the window waits for the player to collect newly earned badges.
  bool WaitsForNewBadges() const { return cards.arenewbadges && !new_collected_; }

 private:
  std::shared_ptr<rt::Container> Statue(int slot) const;
  void SetStatue(const std::shared_ptr<rt::Container>& statue, int id, bool glow);
  void SetText(const char* child, const std::string& text);
  void OnMyDataChange();
  /// Lifts the due tax off the panel and flies it to the gold counter, which counts up.
  void FlyTaxToGold(int32_t from, int32_t to);
  std::shared_ptr<uibase::List> CardList() const;
  int SlotOf(const rt::DisplayObject* statue) const;
  void StopTimers();

  rt::Timer updatetimer_;
  rt::Timer redraw_later_;
  /// The tax's flight to the gold counter.
  std::shared_ptr<syscode::SqControl> sequencer_;
  std::shared_ptr<rt::Bitmap> flying_;
  rt::Connection pulse_;
  std::function<void()> onclose_;
  rt::ScopedConnection mydata_listener_;
  bool new_collected_ = false;
  bool set_pending_ = false;
};

}  // namespace castle
