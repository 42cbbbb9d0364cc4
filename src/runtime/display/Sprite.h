// A container with a vector drawing of its own, drawn below its children.
#pragma once

#include "runtime/display/Container.h"
#include "runtime/display/Graphics.h"

namespace rt {

class Sprite : public Container {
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
  /// Routes pointer input for the whole subtree to this object.
  bool ButtonMode() const { return button_mode_; }
  void SetButtonMode(bool on) { button_mode_ = on; }

 private:
  Graphics graphics_;
  bool button_mode_ = false;
};

}  // namespace rt
