/*
 * Builds the staggered cells row by row and answers position questions from that one list.
 * Footprints come from offset tables shared by all grids: a table is picked by side and anchor row
 * parity, and each offset is looked up through the bounds check. The cell list must stay in row
 * order, since lookups compute an index into it.
 */
#include "villagemap/VillageGrid.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace villagemap {

namespace {

/// The offsets of a footprint, built once per row parity and side.
std::array<std::vector<CellOffset>, VillageGrid::MAX_SIDE + 1> BuildOffsets(bool oddrow) {
  std::array<std::vector<CellOffset>, VillageGrid::MAX_SIDE + 1> tables;
  for (int k = 1; k <= VillageGrid::MAX_SIDE; ++k) {
    // Starting from the next smaller table keeps its cells as a prefix, so (0, 0) comes first in
    // every size.
    std::vector<CellOffset> list = tables[static_cast<size_t>(k - 1)];
    for (int a = 0; a < k; ++a) {
      for (int b = 0; b < k; ++b) {
        if (std::max(a, b) != k - 1) continue;
        const double half = (a - b) / 2.0;
        // Odd rows sit half a cell to the right, so a half step rounds by parity: a=1, b=0 gives
        // 0.5, which is column +0 from an even row and +1 from an odd one.
        const int d = static_cast<int>(oddrow ? std::ceil(half) : std::floor(half));
        list.push_back({d, -(a + b)});
      }
    }
    tables[static_cast<size_t>(k)] = std::move(list);
  }
  return tables;
}

}  // namespace

VillageGrid::VillageGrid(double mapwidth, double mapheight, double cellw, double cellh) : cellw_(cellw), cellh_(cellh) {
  if (cellw <= 0 || cellh <= 0) return;
  columns_ = static_cast<int>(std::floor(mapwidth / cellw));
  rows_ = 2 * static_cast<int>(std::floor(mapheight / cellh));
  cells_.reserve(static_cast<size_t>(columns_ * rows_));
  for (int i = 0; i < rows_; ++i) {
    for (int j = 0; j < columns_; ++j) {
      const double x = i % 2 == 0 ? cellw / 2 + cellw * j : cellw + cellw * j;
      cells_.push_back({j, i, x, cellh + cellh / 2 * i});
    }
  }
}

std::optional<GridCell> VillageGrid::Find(int column, int row) const {
  // Without the column test, column -1 of row 2 would index the last cell of row 1.
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return std::nullopt;
  return cells_[static_cast<size_t>(row * columns_ + column)];
}

const std::vector<CellOffset>& VillageGrid::Offsets(int side, bool oddrow) {
  static const auto even = BuildOffsets(false);
  static const auto odd = BuildOffsets(true);
  // Side 0 is read as 1 and side 9 as 7.
  const int k = std::clamp(side, 1, MAX_SIDE);
  return (oddrow ? odd : even)[static_cast<size_t>(k)];
}

std::optional<std::vector<GridCell>> VillageGrid::Footprint(int side, int column, int row) const {
  std::vector<GridCell> cells;
  // Comparing with 0 also holds for negative odd rows, where the remainder is -1.
  for (const CellOffset& o : Offsets(side, row % 2 != 0)) {
    const auto cell = Find(column + o.dx, row + o.dy);
    if (!cell) return std::nullopt;
    cells.push_back(*cell);
  }
  return cells;
}

std::vector<GridCell> VillageGrid::ByDistance(double x, double y) const {
  // Sorts a copy; cells at equal distance keep their row order.
  std::vector<GridCell> sorted = cells_;
  std::stable_sort(sorted.begin(), sorted.end(), [x, y](const GridCell& a, const GridCell& b) {
    return std::hypot(a.x - x, a.y - y) < std::hypot(b.x - x, b.y - y);
  });
  return sorted;
}

CellOffset VillageGrid::DepthOffset(int side) {
  static constexpr std::array<CellOffset, MAX_SIDE + 1> OFFSETS = {
      {{1, 0}, {1, 0}, {1, 1}, {3, 1}, {4, 2}, {4, 2}, {4, 3}, {4, 4}}};
  return OFFSETS[static_cast<size_t>(std::clamp(side, 1, MAX_SIDE))];
}

}  // namespace villagemap
