/*
 * Shows at most one picture, either a raster or a row picture, through a matrix. Setting one kind
 * drops the other and invalidates the sprite, so bounds and drawing always agree on what is shown.
 */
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
  rows_.reset();
  place_ = place;
  smoothing_ = smoothing;
  Invalidate();
}

void FallbackSprite::SetRows(std::shared_ptr<const rt::RowPicture> rows, const rt::Matrix& place, bool smoothing) {
  raster_.reset();
  rows_ = std::move(rows);
  place_ = place;
  smoothing_ = smoothing;
  Invalidate();
}

// The picture is shared, not copied. When `other` shows nothing, a null raster is passed on, which
// clears this sprite too.
void FallbackSprite::ShowSameAs(const FallbackSprite& other) {
  if (other.rows_) {
    SetRows(other.rows_, other.place_, other.smoothing_);
  } else {
    SetRaster(other.raster_, other.place_, other.smoothing_);
  }
}

// A raster of 10 by 20 placed at scale 2 gives bounds of 20 by 40; without a picture they are
// empty.
rt::Rect FallbackSprite::ContentBounds() const {
  if (raster_) return place_.ApplyRect(raster_->GetRect());
  return rows_ ? place_.ApplyRect(rows_->GetRect()) : rt::Rect{};
}

void FallbackSprite::DrawContent(rt::Canvas& canvas) const {
  if (raster_) canvas.DrawPicture(*raster_, place_, smoothing_);
  if (rows_) canvas.DrawPicture(*rows_, place_, smoothing_);
}

}  // namespace syscode
