// The list of the player's running missions and badge progress that the profile, game-over and
// waiting windows place as `MISSION_LIST`: one row a mission or badge, each with its label, a
// bar of the progress over the target, and either the mission's icon and chest or two statues
// of the badge at this level and the next. The weekly badges count down to the reset.
//
// The art gives `LISTITEMS` (the rows' container), `MASK` (the visible area, which also takes
// the drags) and `SBAR` (a scroll bar). The list is drawn once, when the buildings module is
// there after `Start`.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "runtime/module/SymbolClip.h"
#include "uibase/missions/MissionRow.h"

namespace uibase {

class Building;
class ScrollBarMov;
class VuzoWeeklyTimer;

class MissionList : public rt::SymbolClip {
 public:
  static constexpr const char* ROW_SYMBOL = "uibase.MissionListItem_5_5x8_5";
  static constexpr double ROW_GAP = 5;
  static constexpr double STATUE_SCALE = 0.6;
  static constexpr double STATUE_DX = 25;
  static constexpr double STATUE_DY = 42;

  /// `Start` has run; never reset.
  bool started = false;

  void Init() override;
  /// Draws the list once the buildings module is there; later calls do nothing.
  void Start();
  /// Stops every row's countdown and takes it off its row; the rows stay.
  void Destroy();

  /// The rows drawn, in order.
  const std::vector<std::shared_ptr<rt::Clip>>& Rows() const { return rows_; }

 private:
  static int AreaCount();
  void DrawRows();
  std::shared_ptr<rt::Clip> AddRow(const MissionRow& row);
  void FillMission(rt::Clip& clip, const MissionRow& row);
  void FillBadge(rt::Clip& clip, const MissionRow& row);
  void FillTexts(rt::Clip& clip, const MissionRow& row);
  std::shared_ptr<Building> AddStatue(rt::Clip& clip, const char* icon, const MissionRow& row, int level);
  void SetUpScrollBar();
  void OnScroll(double position);

  std::shared_ptr<rt::Clip> items_;
  std::shared_ptr<rt::DisplayObject> mask_;
  std::shared_ptr<ScrollBarMov> bar_;
  double oy_ = 0;
  std::vector<std::shared_ptr<rt::Clip>> rows_;
};

}  // namespace uibase
