// The recycling list: shows an item array of any length through a small fixed set of row clips,
// one page plus one row of them, moved and redrawn as the user scrolls. The owner fills each row
// in its draw function, given the row and the item index, also for indexes past the end.
//
// The layout places the rows as children named by a prefix and a number (`LINE_1`, `ITEM1`…),
// at least those of the first line; the list clones the others from its bottom-most child. A
// row's first frame is its normal look, its second the pointer-over look. Scrolling comes from
// a scroll bar, which also drags the content over the visible area.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/module/SymbolClip.h"
#include "runtime/value/Value.h"
#include "syscode/imitation/Imitation.h"

namespace uibase {

class ScrollBarMov;

class List : public rt::SymbolClip {
 public:
  /// A drag of more than this many screen units is no click on a row.
  static constexpr double CLICK_TRAVEL = 5;
  static constexpr int NORMAL_FRAME = 1;
  static constexpr int OVER_FRAME = 2;

  /// Called with the row clip and the index of the item it shows.
  using RowFunction = std::function<void(rt::Clip& row, int index)>;

  std::string prefix;
  /// The items shown; the list only counts them.
  rt::Value items = rt::Value::MakeList();
  int itemheight = 0;
  int columns = 1;
  /// Rows that fit into the visible area.
  double pagesize = 0;
  /// Scroll position in rows, and the first row in view.
  double pos = 0;
  int first = 0;
  std::shared_ptr<rt::DisplayObject> scrollrect;
  std::shared_ptr<ScrollBarMov> scrollbar;
  RowFunction click_func;
  RowFunction draw_func;
  /// Rows take no pointer handlers.
  bool no_events = false;
  /// The item index each row slot shows, -1 while free; slot n is `pool[n - 1]`.
  std::vector<int> pool;

  void Set(const std::string& prefix, rt::Value list, double itemheight, int columns = 1, RowFunction clickfunc = {},
           RowFunction drawfunc = {}, std::shared_ptr<rt::DisplayObject> scrollrect = nullptr,
           std::shared_ptr<ScrollBarMov> scrollbar = nullptr);
  /// Attaches a bar to a list that has a visible area.
  void SetScrollBar(std::shared_ptr<ScrollBarMov> bar);
  void SetItems(rt::Value list, bool reset = true);
  void Draw(bool refresh = true);
  /// Marks the row of that item hovered and every other not, then redraws every row.
  void Hover(int id);
  /// The row showing the item when its bottom lies above the bar's height; null otherwise or
  /// without a bar.
  std::shared_ptr<rt::Clip> GetVisibleItem(int id) const;

  /// The row clip of slot n (from 1), null before `Set` made it.
  std::shared_ptr<rt::Clip> Row(int n) const;
  int SlotCount() const { return static_cast<int>(rows_.size()); }
  /// The item index that a row shows, and whether the pointer is over it.
  int RowId(const rt::Clip& row) const;
  bool RowHover(const rt::Clip& row) const;

 private:
  struct RowState {
    std::shared_ptr<rt::Clip> mc;
    int id = -1;
    bool hover = false;
  };
  int ItemCount() const { return static_cast<int>(items.Size()); }
  int Rows() const;
  bool BarShown() const;
  void MakeRows();
  void DrawRow(int slot, int id);
  const RowState* StateOf(const rt::Clip& row) const;
  RowState* StateOf(const rt::Clip& row);
  void OnScroll(double position);
  void OnRowClick(syscode::TouchEvent& event);
  void OnRowOver(syscode::TouchEvent& event);
  void OnRowOut(syscode::TouchEvent& event);

  std::vector<RowState> rows_;
  bool draw_pending_ = false;
};

}  // namespace uibase
