// Gives a display object a vector drawing of its own, drawn below any children it has: the one
// piece behind Shape (a leaf) and Sprite (a container).
#pragma once

#include "runtime/display/Graphics.h"

namespace rt {

template <class Base>
class WithGraphics : public Base {
 public:
  /// The drawing, to change it: asking for it marks the object changed.
  Graphics& GetGraphics() {
    this->Invalidate();
    return graphics_;
  }
  const Graphics& GetGraphics() const { return graphics_; }
  Rect ContentBounds() const override { return graphics_.Bounds(); }
  Rect ContentRect() const override { return graphics_.Bounds(false); }
  bool ContentHit(Point local) const override { return graphics_.Hit(local); }
  void DrawContent(Canvas& canvas) const override { graphics_.Draw(canvas); }
  bool DrawsOnAnyThread() const override { return graphics_.Empty(); }

 private:
  Graphics graphics_;
};

}  // namespace rt
