/*
 * Binds a layout block's row list to its mask and optional scroll bar, leaving the page to supply
 * items and row callbacks.
 */
#include "profile2/PageList.h"

#include "runtime/display/Container.h"
#include "uibase/widgets/ScrollBarMov.h"

namespace profile2 {

bool PageList::Fill(const rt::Container& block, const std::string& lines, const std::string& prefix, rt::Value items,
                    double rowheight, uibase::List::RowFunction click, uibase::List::RowFunction draw) {
  auto list = block.Child<uibase::List>(lines);
  if (!list) return false;
  auto bar = block.Child<uibase::ScrollBarMov>("SB");
  list->Set(prefix, std::move(items), rowheight, 1, std::move(click), std::move(draw), block.ChildByName("MASK_LINES"),
            bar);
  // A block without `SB` is no failure: `Set` gets a null bar and the result is still true.
  if (bar) {
    bar->ScrollTo(0);
    bar->dragging = true;
  }
  return true;
}

}  // namespace profile2
