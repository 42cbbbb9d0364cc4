/*
 * Draws either kind of picture by multiplying its placement into the context between a save and a
 * restore, so the caller's matrix and source come back unchanged.
 */
#include "runtime/display/Canvas.h"

#include <cairo.h>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Geometry.h"
#include "runtime/display/RowPicture.h"

namespace rt {

void Canvas::DrawPicture(const BitmapData& picture, const Matrix& place, bool smoothing) const {
  cairo_save(cr_);
  cairo_matrix_t m;
  cairo_matrix_init(&m, place.a, place.b, place.c, place.d, place.tx, place.ty);
  cairo_transform(cr_, &m);
  cairo_surface_flush(picture.Surface());
  cairo_set_source_surface(cr_, picture.Surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr_),
                           smoothing && smoothing_ ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
  cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
  // PAD extends the edge pixels without end, so the fill is bounded by the picture's own
  // rectangle, given in picture pixels because the placement is already in the matrix.
  cairo_rectangle(cr_, 0, 0, picture.Width(), picture.Height());
  cairo_fill(cr_);
  cairo_restore(cr_);
}

void Canvas::DrawPicture(const RowPicture& picture, const Matrix& place, bool smoothing) const {
  cairo_save(cr_);
  cairo_matrix_t m;
  cairo_matrix_init(&m, place.a, place.b, place.c, place.d, place.tx, place.ty);
  cairo_transform(cr_, &m);
  picture.DrawOn(cr_, smoothing && smoothing_);
  cairo_restore(cr_);
}

}  // namespace rt
