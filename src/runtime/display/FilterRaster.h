// The bitmap filters at work: how far each widens the picture of an object, and what it does to
// the pixels of a raster of that object drawn at some scale.
#pragma once

#include <vector>

#include "runtime/display/Filter.h"
#include "runtime/display/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace rt {

class FilterRaster {
 public:
  /// The largest blur, in units of the filter, and the most box-blur passes.
  static constexpr double MAX_BLUR = 255;
  static constexpr int MAX_QUALITY = 3;

  /// `bounds` widened by `filters`, in the units of the filter sizes: a blur, glow or drop shadow
  /// reaches half its blur times its quality on each side, a drop shadow shifts that reach along
  /// its angle, and filters drawn inside the shape widen nothing. Each amount is cut to a whole
  /// number. Empty bounds stay as they are.
  static Rect Widen(const Rect& bounds, const std::vector<Filter>& filters);

  /// Applies `filters` in order to a premultiplied 32-bit image surface that was drawn at
  /// `scale` pixels per unit, to be shown `oversample` times smaller; the filter sizes grow with
  /// the scale. A blur reaches the whole units of its widening, each grown to the nearest whole
  /// pixel of the size shown, so that rasters of one object made at nearby scales, or made
  /// larger than they are shown, show glows and shadows of the same thickness on the screen (a
  /// reach between the raster's pixels takes the farthest ones in part).
  static void Apply(cairo_surface_t* surface, const std::vector<Filter>& filters, double scale, double oversample = 1);
};

}  // namespace rt
