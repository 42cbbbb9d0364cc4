// The village map's staggered grid: cells in rows, every odd row shifted by half a cell, so that
// the cells form a diamond lattice seen at an angle. An item stands on a square footprint of N
// by N cells that rises from its anchor cell, the lowest one; the grid tells where a footprint
// lies, whether it fits on the map, and whether it meets another item's.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace villagemap {

struct GridCell {
  int xindex = 0;
  int yindex = 0;
  double x = 0;
  double y = 0;

  bool operator==(const GridCell& other) const { return xindex == other.xindex && yindex == other.yindex; }
};

/// A cell relative to an anchor.
struct CellOffset {
  int dx = 0;
  int dy = 0;
};

class VillageGrid {
 public:
  static constexpr int MAX_SIDE = 7;

  /// A grid over a map of `mapwidth` by `mapheight` units with cells of `cellw` by `cellh`:
  /// mapwidth / cellw columns and twice mapheight / cellh rows, both rounded down. A cell size
  /// of 0 or less gives no cells.
  VillageGrid(double mapwidth, double mapheight, double cellw, double cellh);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  const std::vector<GridCell>& Cells() const { return cells_; }

  /// The cell at a column and row; none outside the grid.
  std::optional<GridCell> Find(int column, int row) const;
  /// The cells of a footprint of `side` cells a side (clamped to 1..7) anchored at (column,
  /// row), the anchor first, in the order of the cumulative tables; none when a cell lies off
  /// the grid.
  std::optional<std::vector<GridCell>> Footprint(int side, int column, int row) const;
  /// The relative cells of a footprint for an anchor on an even or odd row: those of the next
  /// smaller size, then the cells whose larger index is side - 1.
  static const std::vector<CellOffset>& Offsets(int side, bool oddrow);
  /// The cells in order of their distance from a map point, the nearest first.
  std::vector<GridCell> ByDistance(double x, double y) const;
  /// The depth offsets of a footprint for the stacking order, by its side.
  static CellOffset DepthOffset(int side);

 private:
  int columns_ = 0;
  int rows_ = 0;
  double cellw_ = 0;
  double cellh_ = 0;
  std::vector<GridCell> cells_;
};

}  // namespace villagemap
