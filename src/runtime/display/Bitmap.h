// A leaf that shows a picture, shared with any number of other bitmaps; a change of the
// picture's pixels repaints every bitmap that shows it.
#pragma once

#include <memory>

#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"

namespace rt {

class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = true);
  ~Bitmap() override;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  const std::shared_ptr<BitmapData>& Data() const { return data_; }
  void SetData(std::shared_ptr<BitmapData> data);
  bool Smoothing() const { return smoothing_; }
  void SetSmoothing(bool on) {
    smoothing_ = on;
    Invalidate();
  }

  Rect ContentBounds() const override { return data_ ? data_->GetRect() : Rect{}; }
  bool ContentHit(Point p) const override { return data_ && (data_->GetPixel32(int(p.x), int(p.y)) >> 24) != 0; }
  void DrawContent(Canvas& canvas) const override;
  bool PicturePending() const override { return data_ && data_->PaintPending(); }

 private:
  std::shared_ptr<BitmapData> data_;
  bool smoothing_;
};

}  // namespace rt
