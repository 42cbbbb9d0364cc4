// The lists of the profile's pages: a list block of the layout (the rows' list, its visible
// area `MASK_LINES` and its scroll bar `SB`) filled from the top, with the bar passing its
// position to the list until the next release of a press on it.
#pragma once

#include <string>

#include "runtime/value/Value.h"
#include "uibase/widgets/List.h"

namespace rt {
class Container;
}

namespace profile2 {

class PageList {
 public:
  /// Fills the list `lines` of the block `block` with `items`; false when the block lacks it.
  static bool Fill(const rt::Container& block, const std::string& lines, const std::string& prefix, rt::Value items,
                   double rowheight, uibase::List::RowFunction click, uibase::List::RowFunction draw);
};

}  // namespace profile2
