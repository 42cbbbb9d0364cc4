#include "syscode/imitation/FallbackSprite.h"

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
  if (raster_) canvas.DrawPicture(*raster_, place_, smoothing_);
}

}  // namespace syscode
