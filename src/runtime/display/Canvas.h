// What a display object draws its own content into: a Cairo context whose matrix already maps
// the object's coordinates to pixels. Only the runtime sees the Cairo context itself.
#pragma once

typedef struct _cairo cairo_t;

namespace rt {

class BitmapData;
class RowPicture;
struct Matrix;

class Canvas {
 public:
  Canvas(cairo_t* cr, double pixels_per_unit, bool smoothing = true)
      : cr_(cr), pixels_per_unit_(pixels_per_unit), smoothing_(smoothing) {}
  cairo_t* Cairo() const { return cr_; }
  /// Device pixels per unit of the object's coordinates (for text hinting and picture detail).
  double PixelsPerUnit() const { return pixels_per_unit_; }
  bool Smoothing() const { return smoothing_; }

  /// Draws `picture` through `place` (picture pixels to the object's coordinates), smoothed when
  /// both `smoothing` and the canvas ask for it. Its edge pixels reach outward, so that a scaled
  /// picture keeps a solid rim instead of fading into what lies beyond it.
  void DrawPicture(const BitmapData& picture, const Matrix& place, bool smoothing) const;
  /// The same for a picture of equal rows held as one, with the same pixels.
  void DrawPicture(const RowPicture& picture, const Matrix& place, bool smoothing) const;

 private:
  cairo_t* cr_;
  double pixels_per_unit_;
  bool smoothing_;
};

}  // namespace rt
