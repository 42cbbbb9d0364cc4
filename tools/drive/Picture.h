// The driver's pictures: saving a screen as PNG, drawing a display tree directly with the
// runtime's renderer, and comparing two pictures of one screen.
//
// The comparison looks at cells of CELL × CELL pixels, each the average of its pixels, so that
// antialiasing and a sub-pixel shift of an edge, which move a cell's average a little, pass,
// while a missing or misplaced object, a missing text or a wrong colour, which move it a lot,
// fail.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Geometry.h"

namespace rt {
class DisplayObject;
}

namespace drive {

/// Where two pictures differ.
struct Difference {
  int cells = 0;    ///< cells whose average differs by more than the tolerance
  rt::Rect bounds;  ///< the pixels those cells cover; empty when none
  bool sizes_differ = false;
};

class Picture {
 public:
  /// The side of a cell of the comparison, in pixels.
  static constexpr int CELL = 4;
  /// The largest difference of a cell's average, per colour channel of 0 to 255, that passes.
  static constexpr int TOLERANCE = 40;
  /// Two pictures differ when at least this many cells do; a lone cell is a stray pixel.
  static constexpr int MIN_CELLS = 3;

  /// Writes the picture as PNG, making its folder; throws std::runtime_error naming the file.
  static void Save(const rt::BitmapData& picture, const std::filesystem::path& file);
  /// Draws `root` and its subtree in its own coordinates, as the stage would with `root` at
  /// its top-left corner, over an opaque background of `argb`.
  static std::shared_ptr<rt::BitmapData> Draw(const rt::DisplayObject& root, int width, int height, uint32_t argb);
  static Difference Compare(const rt::BitmapData& a, const rt::BitmapData& b);
  /// `a` dimmed, with the cells where `b` differs in red: for a failure's picture.
  static std::shared_ptr<rt::BitmapData> Marked(const rt::BitmapData& a, const rt::BitmapData& b);

 private:
  static bool CellDiffers(const rt::BitmapData& a, const rt::BitmapData& b, int cx, int cy);
};

}  // namespace drive
