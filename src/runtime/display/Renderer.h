// Draws a display subtree with Cairo: content, children in order, opacity, colour transforms,
// masks, filters and cached bitmaps.
#pragma once

#include "runtime/display/ColorTransform.h"
#include "runtime/display/Geometry.h"

typedef struct _cairo cairo_t;

namespace rt {

class DisplayObject;

class Renderer {
 public:
  /// Draws `object` (in its own coordinates, its own matrix ignored) and its subtree into `cr`
  /// through `matrix` (object space to the context's user space) and `color`.
  static void Draw(const DisplayObject& object, cairo_t* cr, const Matrix& matrix, const ColorTransform& color = {},
                   bool smoothing = true);
};

}  // namespace rt
