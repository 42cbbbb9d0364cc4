// What a display object draws its own content into: a Cairo context whose matrix already maps
// the object's coordinates to pixels. Only the runtime sees the Cairo context itself.
#pragma once

typedef struct _cairo cairo_t;

namespace rt {

class Canvas {
 public:
  Canvas(cairo_t* cr, double pixels_per_unit, bool smoothing = true)
      : cr_(cr), pixels_per_unit_(pixels_per_unit), smoothing_(smoothing) {}
  cairo_t* Cairo() const { return cr_; }
  /// Device pixels per unit of the object's coordinates (for text hinting and picture detail).
  double PixelsPerUnit() const { return pixels_per_unit_; }
  bool Smoothing() const { return smoothing_; }

 private:
  cairo_t* cr_;
  double pixels_per_unit_;
  bool smoothing_;
};

}  // namespace rt
