#include "runtime/display/Bitmap.h"

#include <cairo.h>

#include "runtime/display/Canvas.h"

namespace rt {

void Bitmap::DrawContent(Canvas& canvas) const {
  if (!data_) return;
  cairo_t* cr = canvas.Cairo();
  cairo_surface_flush(data_->Surface());
  cairo_set_source_surface(cr, data_->Surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr),
                           smoothing_ && canvas.Smoothing() ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, data_->Width(), data_->Height());
  cairo_fill(cr);
}

}  // namespace rt
