#include "runtime/display/Stage.h"

#include <cairo.h>

#include <algorithm>

#include "runtime/display/Renderer.h"

namespace rt {

Stage::Stage(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) { stage_ = this; }

void Stage::Resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  dirty_ = true;
  Dispatch(events::RESIZE);
}

void Stage::SetBackground(uint32_t rgb) {
  background_ = rgb;
  dirty_ = true;
}

void Stage::SetFocus(const std::shared_ptr<DisplayObject>& object) { focus_ = object; }

void Stage::NoteChange(const DisplayObject& /*object*/) { dirty_ = true; }

Rect Stage::Paint(BitmapData& target) {
  if (!dirty_) return {};
  dirty_ = false;
  cairo_t* cr = cairo_create(target.Surface());
  cairo_set_source_rgb(cr, ((background_ >> 16) & 255) / 255.0, ((background_ >> 8) & 255) / 255.0,
                       (background_ & 255) / 255.0);
  cairo_paint(cr);
  Renderer::Draw(*this, cr, GetMatrix());
  cairo_destroy(cr);
  target.MarkDirty();
  return target.GetRect();
}

}  // namespace rt
