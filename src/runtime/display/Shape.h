// A leaf that shows a vector drawing made in code.
#pragma once

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Graphics.h"

namespace rt {

class Shape : public DisplayObject {
 public:
  /// The drawing, to change it: asking for it marks the object changed.
  Graphics& GetGraphics() {
    Invalidate();
    return graphics_;
  }
  const Graphics& GetGraphics() const { return graphics_; }
  Rect ContentBounds() const override { return graphics_.Bounds(); }
  Rect ContentRect() const override { return graphics_.Bounds(false); }
  bool ContentHit(Point local) const override { return graphics_.Hit(local); }
  void DrawContent(Canvas& canvas) const override { graphics_.Draw(canvas); }

 private:
  Graphics graphics_;
};

}  // namespace rt
