// A sprite of the sprite fallback's parallel tree: a plain container that the real stage shows,
// carrying its object's transform, opacity and visibility, and showing the node's raster (a
// picture, or one of equal rows held as one) below its children, placed over the object's bounds.
#pragma once

#include <memory>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Container.h"
#include "runtime/display/RowPicture.h"

namespace syscode {

class FallbackSprite : public rt::Container {
 public:
  FallbackSprite();

  /// Shows `raster` through `place` (raster pixels to the sprite's space), or nothing for null.
  void SetRaster(std::shared_ptr<rt::BitmapData> raster, const rt::Matrix& place, bool smoothing = true);
  const std::shared_ptr<rt::BitmapData>& Raster() const { return raster_; }
  /// The same for a picture of equal rows held as one, or kept whole where its rows differ.
  void SetRows(std::shared_ptr<const rt::RowPicture> rows, const rt::Matrix& place, bool smoothing = true);
  const std::shared_ptr<const rt::RowPicture>& Rows() const { return rows_; }
  bool ShowsPicture() const { return raster_ || rows_; }
  /// Shows what `other` shows, through the same place.
  void ShowSameAs(const FallbackSprite& other);
  const rt::Matrix& Place() const { return place_; }

  rt::Rect ContentBounds() const override;
  void DrawContent(rt::Canvas& canvas) const override;
  /// Its raster is only read, and never drawn into while it shows.
  bool DrawsOnAnyThread() const override { return true; }
  bool PicturePending() const override { return raster_ && raster_->PaintPending(); }
  uint64_t PixelsVersion() const override { return raster_ ? raster_->Version() : 0; }

 private:
  std::shared_ptr<rt::BitmapData> raster_;
  std::shared_ptr<const rt::RowPicture> rows_;
  rt::Matrix place_;
  bool smoothing_ = true;
};

}  // namespace syscode
