// The root of what is shown in the window: its size in pixels, the keyboard focus, the stage
// events, and the repaint of whatever changed since the last paint.
#pragma once

#include <memory>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Container.h"

namespace rt {

class Stage : public Container {
 public:
  Stage(int width, int height);

  int StageWidth() const { return width_; }
  int StageHeight() const { return height_; }
  /// Changes the size and sends "resize".
  void Resize(int width, int height);

  uint32_t Background() const { return background_; }
  void SetBackground(uint32_t rgb);

  /// The object that receives the keys, or null.
  std::shared_ptr<DisplayObject> Focus() const { return focus_.lock(); }
  void SetFocus(const std::shared_ptr<DisplayObject>& object);

  /// Called by every object on this stage whose looks change.
  void NoteChange(const DisplayObject& object);
  bool NeedsRepaint() const { return dirty_; }
  /// Repaints what changed since the last paint into `target` (of the stage's size) and returns
  /// the rectangle repainted; empty when nothing changed.
  Rect Paint(BitmapData& target);

 private:
  int width_;
  int height_;
  uint32_t background_ = 0x000000;
  std::weak_ptr<DisplayObject> focus_;
  bool dirty_ = true;
};

}  // namespace rt
