/*
 * Keeps the bitmap listed as a viewer of whatever picture it holds, from constructor through swaps
 * to destructor, so that the picture's raw pointer to it does not outlive it.
 */
#include "runtime/display/Bitmap.h"

#include <cairo.h>

#include "runtime/display/Canvas.h"

namespace rt {

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smoothing) : data_(std::move(data)), smoothing_(smoothing) {
  if (data_) data_->AddViewer(this);
}

Bitmap::~Bitmap() {
  if (data_) data_->RemoveViewer(this);
}

void Bitmap::SetData(std::shared_ptr<BitmapData> data) {
  if (data == data_) return;
  if (data_) data_->RemoveViewer(this);
  data_ = std::move(data);
  if (data_) data_->AddViewer(this);
  Invalidate();
}

void Bitmap::DrawContent(Canvas& canvas) const {
  if (!data_) return;
  cairo_t* cr = canvas.Cairo();
  cairo_surface_flush(data_->Surface());
  cairo_set_source_surface(cr, data_->Surface(), 0, 0);
  // The filter belongs to the source pattern, which the call above has just replaced, so it has to
  // be set afterwards.
  cairo_pattern_set_filter(cairo_get_source(cr),
                           smoothing_ && canvas.Smoothing() ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, data_->Width(), data_->Height());
  cairo_fill(cr);
}

}  // namespace rt
