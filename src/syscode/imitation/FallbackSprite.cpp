#include "syscode/imitation/FallbackSprite.h"

#include <cairo.h>

#include "runtime/display/Canvas.h"

namespace syscode {

FallbackSprite::FallbackSprite() {
  // The mirroring does its own hit-testing: the parallel tree never takes the pointer.
  SetMouseEnabled(false);
  SetMouseChildren(false);
}

void FallbackSprite::SetRaster(std::shared_ptr<rt::BitmapData> raster, const rt::Matrix& place, bool smoothing) {
  raster_ = std::move(raster);
  place_ = place;
  smoothing_ = smoothing;
  Invalidate();
}

rt::Rect FallbackSprite::ContentBounds() const { return raster_ ? place_.ApplyRect(raster_->GetRect()) : rt::Rect{}; }

void FallbackSprite::DrawContent(rt::Canvas& canvas) const {
  if (!raster_) return;
  cairo_t* cr = canvas.Cairo();
  cairo_save(cr);
  cairo_matrix_t m;
  cairo_matrix_init(&m, place_.a, place_.b, place_.c, place_.d, place_.tx, place_.ty);
  cairo_transform(cr, &m);
  cairo_surface_flush(raster_->Surface());
  cairo_set_source_surface(cr, raster_->Surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr),
                           smoothing_ && canvas.Smoothing() ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_rectangle(cr, 0, 0, raster_->Width(), raster_->Height());
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace syscode
