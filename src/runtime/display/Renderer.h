// Draws a display subtree with Cairo: content, children in order, opacity, colour transforms,
// masks, filters and objects cached as one bitmap.
//
// An object with a colour transform other than plain opacity, or with a mask, is drawn into a
// group first, so that its transform and mask apply to its whole subtree as one picture; nested
// transforms thus concatenate. An object cached as a bitmap (every object with filters is) is
// drawn from the raster kept in its `RasterCache`, made again only when something in its
// subtree changed or when it is drawn at another scale; the object handed to a draw is
// rasterised afresh instead, since the caller keeps what it draws.
#pragma once

#include "runtime/display/ColorTransform.h"
#include "runtime/display/Geometry.h"

typedef struct _cairo cairo_t;

namespace rt {

class DisplayObject;

class Renderer {
 public:
  /// The largest side of a cached raster, in pixels; an object that would need more is cached
  /// at a lower resolution.
  static constexpr int MAX_CACHE_SIDE = 2048;

  /// Draws `object` (in its own coordinates, its own matrix ignored) and its subtree into `cr`
  /// through `matrix` (object space to the context's device space) and `color`. The object's
  /// own visibility, opacity and mask do not apply; those of its descendants do. A picture that
  /// will be shown `oversample` times smaller than it is drawn gives its filters the reach they
  /// have at the size shown.
  static void Draw(const DisplayObject& object, cairo_t* cr, const Matrix& matrix, const ColorTransform& color = {},
                   bool smoothing = true, double oversample = 1);

  /// Draws a stage's tree through the stage's own matrix, skipping every subtree whose painted
  /// stage rectangle, as recorded at this paint, misses `area` (in device pixels).
  static void DrawPart(const DisplayObject& stage, cairo_t* cr, const Rect& area);
};

}  // namespace rt
