/*
 * Maps a scroll position onto a fixed set of row clips that are recycled as it changes. `Set`
 * works out the page size, makes the row slots, attaches the bar and draws; from then on the bar
 * reports positions to `OnScroll`, which puts off a `Draw`. `pool` and `rows_` are parallel: the
 * same index names one slot, its item and its clip. `Draw` decides which slot shows which item,
 * and `DrawRow` has the owner's function fill it. Pointer events arrive with a clip, which
 * `StateOf` turns back into its slot.
 */
#include "uibase/widgets/List.h"

#include <algorithm>
#include <cmath>
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"

#include "runtime/display/Container.h"
#include "runtime/tween/Tween.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/ScrollBarMov.h"

namespace uibase {

// The order matters: the page size fixes the number of slots, `SetScrollBar` ignores the bar
// unless the visible area is already set, and the last draw needs both rows and bar. The height
// loses its fraction, so 30.9 counts as 30. With a height of 0 the page size keeps its earlier
// value, 0 on a new list, which gives one line of rows.
void List::Set(const std::string& rowprefix, rt::Value list, double height, int cols, RowFunction clickfunc,
               RowFunction drawfunc, std::shared_ptr<rt::DisplayObject> area, std::shared_ptr<ScrollBarMov> bar) {
  syscode::Util::StopAllChildrenMov(this);
  prefix = rowprefix;
  items = list.IsList() ? std::move(list) : rt::Value::MakeList();
  itemheight = static_cast<int>(height);
  columns = std::max(1, cols);
  click_func = std::move(clickfunc);
  draw_func = std::move(drawfunc);
  scrollrect = std::move(area);
  if (itemheight > 0) {
    if (bar)
      pagesize = bar->Height() / itemheight;
    else if (scrollrect)
      pagesize = scrollrect->Height() / itemheight;
  }
  MakeRows();
  if (scrollrect) {
    // The display tree masks the rows too, so that the tree drawn by itself shows what the
    // mirror shows.
    SetMask(scrollrect);
    syscode::Imitation::CollectChildrenAll();
    syscode::Imitation::SetMaskedMov(*scrollrect, this);
    syscode::Imitation::AddEventMask(*scrollrect, *this);
  }
  if (bar) SetScrollBar(std::move(bar));
  Draw(true);
}

// One line more than the page is made, since a scroll between two rows shows a part of both the
// first and the last. A page of 4.5 rows in 2 columns gives ceil(5.5) = 6 lines, thus 12 slots. A
// slot that gets no clip stays in `rows_` with a null `mc`, which the drawing code skips.
void List::MakeRows() {
  const int slots = static_cast<int>(std::ceil(pagesize + 1)) * columns;
  rows_.assign(static_cast<size_t>(slots), RowState{});
  pool.assign(static_cast<size_t>(slots), -1);
  const std::shared_ptr<rt::DisplayObject> model = ChildAt(0);
  for (int n = 1; n <= slots; ++n) {
    const std::string name = prefix + std::to_string(n);
    auto row = Child<rt::Clip>(name);
    if (!row && model) {
      row = std::dynamic_pointer_cast<rt::Clip>(model->FreshCopy());
      if (!row) continue;
      // The column's row in the first line gives the x: with 2 columns, row 5 takes that of row (5
      // - 1) % 2 + 1 = 1. The y is left to `Draw`.
      if (const auto same_column = ChildByName(prefix + std::to_string((n - 1) % columns + 1)))
        row->SetX(same_column->X());
      row->SetName(name);
      AddChild(row);
      RememberName(name, row);
      syscode::Util::StopAllChildrenMov(row.get());
    }
    rows_[static_cast<size_t>(n - 1)].mc = row;
  }
}

// A last line that is only partly filled counts as a whole one: 7 items in 2 columns make 4.
int List::Rows() const { return static_cast<int>(std::ceil(static_cast<double>(ItemCount()) / columns)); }

bool List::BarShown() const { return scrollbar && scrollbar->Visible(); }

void List::SetScrollBar(std::shared_ptr<ScrollBarMov> bar) {
  if (!scrollrect || !bar) return;
  scrollbar = std::move(bar);
  scrollbar->Set(Rows(), pagesize, 0);
  scrollbar->SetVisible(static_cast<double>(ItemCount()) / columns > pagesize);
  scrollbar->SetScrollRect(scrollrect);
  scrollbar->OnScroll = rt::Bind(this, &List::OnScroll);
}

// The bar's `Set` does not report a scroll, so the list's own position is zeroed here as well.
// Without `reset` the bar keeps its range, its visibility and its position, and only the rows are
// drawn anew.
void List::SetItems(rt::Value list, bool reset) {
  items = list.IsList() ? std::move(list) : rt::Value::MakeList();
  if (reset && scrollbar) {
    scrollbar->SetVisible(static_cast<double>(ItemCount()) / columns > pagesize);
    scrollbar->Set(Rows(), pagesize, 0);
  }
  if (reset) pos = first = 0;
  Draw(true);
}

void List::OnScroll(double position) {
  pos = position;
  first = static_cast<int>(std::floor(position));
  // Several reports before the delayed call runs end in one draw. It uses the latest position,
  // because `pos` and `first` are stored before this check.
  if (draw_pending_) return;
  draw_pending_ = true;
  rt::Tween::DelayedCall(0, rt::Bind(this, [this] {
                           draw_pending_ = false;
                           Draw(false);
                         }));
}

void List::Draw(bool refresh) {
  // A list without a shown bar stands at the top, whatever position was stored before.
  if (!BarShown()) pos = first = 0;
  const double offset = first - pos;
  const int slots = SlotCount();
  // With the pool emptied no item counts as kept, so the loop below draws every slot anew.
  if (refresh) std::fill(pool.begin(), pool.end(), -1);
  std::vector<int> fresh(static_cast<size_t>(slots), -1);
  // Rows that still show an item in view keep it and are only moved.
  for (int i = 1; i <= slots; ++i) {
    const int id = first * columns + i - 1;
    const auto kept = std::find(pool.begin(), pool.end(), id);
    if (kept != pool.end()) fresh[static_cast<size_t>(kept - pool.begin())] = id;
  }
  for (int i = 1; i <= slots; ++i) {
    const int id = first * columns + i - 1;
    auto slot = std::find(fresh.begin(), fresh.end(), id);
    if (slot == fresh.end()) {
      slot = std::find(fresh.begin(), fresh.end(), -1);
      if (slot == fresh.end()) continue;
      *slot = id;
      DrawRow(static_cast<int>(slot - fresh.begin()) + 1, id);
    }
    // The place on screen follows from the item's order, not from the slot number. The division is
    // of integers, so the rows of one line share a y. At `pos` 2.25 and height 40 the offset is
    // -0.25, and the first line stands at -10.
    if (const auto& row = rows_[static_cast<size_t>(slot - fresh.begin())].mc)
      row->SetY((offset + (i - 1) / columns) * itemheight);
  }
  pool = std::move(fresh);
}

void List::DrawRow(int slot, int id) {
  RowState& state = rows_[static_cast<size_t>(slot - 1)];
  if (!state.mc) return;
  rt::Clip& row = *state.mc;
  row.GotoAndStop(NORMAL_FRAME);
  // The index is stored before the owner's function runs, so that `RowId` already gives the new
  // item inside it.
  state.id = id;
  if (draw_func) draw_func(row, id);
  if (no_events) return;
  using syscode::Imitation;
  Imitation::AddEventClick(row, rt::Bind(this, &List::OnRowClick));
  Imitation::AddEventMouseOver(row, rt::Bind(this, &List::OnRowOver));
  Imitation::AddEventMouseOut(row, rt::Bind(this, &List::OnRowOut));
}

// Rows are told apart by the address of their clip. A clip that is no row of this list gives null,
// which the pointer handlers take as nothing to do.
const List::RowState* List::StateOf(const rt::Clip& row) const {
  for (const RowState& state : rows_)
    if (state.mc.get() == &row) return &state;
  return nullptr;
}

List::RowState* List::StateOf(const rt::Clip& row) {
  return const_cast<RowState*>(static_cast<const List*>(this)->StateOf(row));
}

int List::RowId(const rt::Clip& row) const {
  const RowState* state = StateOf(row);
  return state ? state->id : -1;
}

bool List::RowHover(const rt::Clip& row) const {
  const RowState* state = StateOf(row);
  return state && state->hover;
}

std::shared_ptr<rt::Clip> List::Row(int n) const {
  return n >= 1 && n <= SlotCount() ? rows_[static_cast<size_t>(n - 1)].mc : nullptr;
}

void List::OnRowClick(syscode::TouchEvent& event) {
  // The bar records where the press began and where the pointer last was, so a drag over the rows
  // can be told from a click. From y 100 to 106 the travel is 6, above the limit of 5, and the
  // click is dropped; at 105 it still counts. Without a shown bar there is no such test.
  if (BarShown() && (std::abs(scrollbar->mouseDownX - scrollbar->mouseLastX) > CLICK_TRAVEL ||
                     std::abs(scrollbar->mouseDownY - scrollbar->mouseLastY) > CLICK_TRAVEL))
    return;
  auto row = std::dynamic_pointer_cast<rt::Clip>(event.target);
  const RowState* state = row ? StateOf(*row) : nullptr;
  if (state && click_func) click_func(*row, state->id);
}

void List::OnRowOver(syscode::TouchEvent& event) {
  auto row = std::dynamic_pointer_cast<rt::Clip>(event.target);
  RowState* state = row ? StateOf(*row) : nullptr;
  if (!state) return;
  row->GotoAndStop(OVER_FRAME);
  state->hover = true;
  if (draw_func) draw_func(*row, state->id);
}

void List::OnRowOut(syscode::TouchEvent& event) {
  auto row = std::dynamic_pointer_cast<rt::Clip>(event.target);
  RowState* state = row ? StateOf(*row) : nullptr;
  if (!state) return;
  row->GotoAndStop(NORMAL_FRAME);
  state->hover = false;
  if (draw_func) draw_func(*row, state->id);
}

void List::Hover(int id) {
  for (RowState& state : rows_) state.hover = state.mc && state.id == id;
  Draw(true);
}

// Only the bottom edge is tested, and strictly: a row that ends exactly at the bar's height gives
// null, while one partly above the top is still returned.
std::shared_ptr<rt::Clip> List::GetVisibleItem(int id) const {
  if (!scrollbar) return nullptr;
  for (size_t n = 0; n < pool.size(); ++n) {
    const auto& row = rows_[n].mc;
    if (pool[n] == id && row && row->Y() + row->Height() < scrollbar->Height()) return row;
  }
  return nullptr;
}

}  // namespace uibase
