// The driver's pictures: saving a screen as PNG, drawing a display tree directly with the
// runtime's renderer, and comparing two pictures of one screen.
//
// The comparison lets every pixel find its colour in the other picture up to SHIFT pixels
// away, within a tolerance: antialiasing, whose shades lie between their neighbours', and a text
// or an edge laid a pixel or two apart pass. A pixel that finds nothing is a stray; strays that
// crowd together, as a missing, moved or recoloured object, a missing text or a stale frame
// leave them, fail. The cells of CELL × CELL pixels that hold them say where.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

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
  /// The side of the cells that a difference is counted and shown in, in pixels.
  static constexpr int CELL = 4;
  /// How often both pictures are softened by a box of 3 × 3 pixels before they are compared.
  static constexpr int BLUR = 2;
  /// How far a pixel may find its colour in the other picture, in pixels each way.
  static constexpr int SHIFT = 4;
  /// How far, per channel of 0 to 255, a colour may lie outside what it finds there.
  static constexpr int TOLERANCE = 32;
  /// Of a stray's 3 × 3 neighbourhood, itself included, how many must be strays for it to count.
  static constexpr int SOLID = 6;
  /// Two pictures differ when at least this many cells hold counted strays.
  static constexpr int MIN_CELLS = 4;

  /// Writes the picture as PNG, making its folder; throws std::runtime_error naming the file.
  static void Save(const rt::BitmapData& picture, const std::filesystem::path& file);
  /// Draws `root` and its subtree in its own coordinates, as the stage would with `root` at
  /// its top-left corner, over an opaque background of `argb`.
  static std::shared_ptr<rt::BitmapData> Draw(const rt::DisplayObject& root, int width, int height, uint32_t argb);
  /// Draws the objects over the picture where the stage shows them, with their opacity.
  static void Overlay(rt::BitmapData& picture, const std::vector<std::shared_ptr<rt::DisplayObject>>& objects);
  /// Draws the caret of each text field among the objects that shows one, where the stage shows
  /// it, and nothing else of them: a focused field draws its caret, and the copy of it that
  /// another drawing of the screen holds, having no focus, does not.
  static void Carets(rt::BitmapData& picture, const std::vector<std::shared_ptr<rt::DisplayObject>>& objects);
  static Difference Compare(const rt::BitmapData& a, const rt::BitmapData& b);
  /// `a` dimmed, with the cells where `b` differs in red: for a failure's picture.
  static std::shared_ptr<rt::BitmapData> Marked(const rt::BitmapData& a, const rt::BitmapData& b);
};

}  // namespace drive
