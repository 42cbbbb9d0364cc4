#include "runtime/display/Stage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "runtime/display/FilterRaster.h"
#include "runtime/display/Renderer.h"
#include "runtime/loop/Workers.h"

namespace rt {

namespace {
/// Pixels that anti-aliasing may paint beyond an object's bounds.
constexpr double EDGE = 2;
/// A merged rectangle may hold this much more area than the two it replaces.
constexpr double MERGE_SLACK = 1.25;
/// More rectangles than this are not merged pair by pair but into one.
constexpr size_t MAX_MERGED = 32;
/// When the rectangles cover more than this share of the screen, the whole is repainted.
constexpr double WHOLE_SHARE = 0.7;
/// A repaint of fewer pixels than this is not worth sharing out.
constexpr double MIN_BANDED_AREA = 256 * 256;
/// The most bands a repaint is shared out in.
constexpr size_t MAX_BANDS = 8;
/// Units of an object's own space by which a point must lie outside its measured bounds to
/// count as away from it, for the rounding at their edges.
constexpr double MEASURE_MARGIN = 1;

Rect Outset(const Rect& r) {
  if (r.Empty()) return {};
  const double l = std::floor(r.x - EDGE), t = std::floor(r.y - EDGE);
  return {l, t, std::ceil(r.Right() + EDGE) - l, std::ceil(r.Bottom() + EDGE) - t};
}

double Area(const Rect& r) { return r.width * r.height; }
}  // namespace

Stage::Stage(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) { stage_ = this; }

void Stage::Resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  whole_ = true;
  Dispatch(events::RESIZE);
}

void Stage::SetBackground(uint32_t rgb) {
  background_ = rgb;
  whole_ = true;
}

void Stage::SetFocus(const std::shared_ptr<DisplayObject>& object) { focus_ = object; }

void Stage::NoteChange(DisplayObject& object) {
  if (whole_) return;
  NoteChangeBelow(object);  // also when noted already: it may have moved under other ancestors
  if (object.noted_paint_ == paint_serial_) return;
  object.noted_paint_ = paint_serial_;
  auto weak = object.weak_from_this();
  if (&object == this || weak.expired() || changed_.size() >= MAX_NOTED) {
    whole_ = true;
    changed_.clear();
    return;
  }
  changed_.push_back(std::move(weak));
}

void Stage::NoteRemoval(DisplayObject& object) {
  if (whole_) return;
  if (left_.size() >= MAX_NOTED) {
    whole_ = true;
    left_.clear();
    return;
  }
  if (Container* parent = object.Parent()) NoteChangeBelow(*parent);
  DisplayObject* root = EffectRoot(object);
  left_.push_back(root->stage_rect_);
  if (root != &object) NoteChange(*root);
}

DisplayObject* Stage::EffectRoot(DisplayObject& object) {
  DisplayObject* root = &object;
  for (Container* p = object.Parent(); p && p != this; p = p->Parent()) {
    if (!p->Filters().empty()) root = p;
  }
  return root;
}

void Stage::NoteChangeBelow(DisplayObject& object) {
  // Every ancestor of a marked object is marked in the same paint, so the walk ends at the first.
  object.changed_below_ = paint_serial_;
  for (DisplayObject* o = &object; o; o = o->Parent()) {
    if (o->IsMask()) measure_all_ = true;
    Container* up = o->Parent();
    if (!up || up->changed_below_ == paint_serial_) break;
    up->changed_below_ = paint_serial_;
  }
}

bool Stage::PaintsNothingAt(const DisplayObject& object, Point local) const {
  // Changes noted since the last paint carry its serial; the measure of an object with an older
  // mark still holds in its own space, whatever has moved above it.
  if (whole_ || measure_all_ || !object.measured_ || object.stage_ != this) return false;
  if (object.changed_below_ >= paint_serial_) return false;
  return !object.measured_bounds_.Inflated(MEASURE_MARGIN, MEASURE_MARGIN).Contains(local.x, local.y);
}

Rect Stage::RecordAreas(DisplayObject& object, const Matrix& to_stage, bool shown, bool all) {
  // Changes noted before this paint carry the serial before it; those noted meanwhile, its own.
  const bool changed = object.changed_below_ + 1 >= paint_serial_;
  if (!all && !changed && object.measured_ && object.measured_shown_ == shown &&
      object.measured_to_stage_ == to_stage) {
    return object.measured_bounds_;
  }
  Rect local = object.ContentBounds();
  if (local.Empty()) local = {};
  if (auto* c = dynamic_cast<Container*>(&object)) {
    for (const auto& child : c->Children()) {
      const bool drawn = child->Visible() && !child->IsMask();
      const Rect inner =
          RecordAreas(*child, child->GetMatrix().Then(to_stage), shown && (drawn || child->IsMask()), all);
      if (!drawn) continue;
      Rect b = child->GetMatrix().ApplyRect(inner);
      if (child->Mask()) b = b.Intersection(child->Mask()->GetBounds(&object));
      local = local.Union(b);
    }
  }
  local = FilterRaster::Widen(local, object.Filters());
  object.stage_rect_ = shown ? Outset(to_stage.ApplyRect(local)) : Rect{};
  object.measured_bounds_ = local;
  object.measured_to_stage_ = to_stage;
  object.measured_shown_ = shown;
  object.measured_ = true;
  return local;
}

std::vector<Rect> Stage::Merge(const std::vector<Rect>& rects, const Rect& screen) {
  std::vector<Rect> out;
  for (const Rect& r : rects) {
    const Rect on = r.Intersection(screen);
    if (!on.Empty()) out.push_back(on);
  }
  if (out.size() > MAX_MERGED) {  // too many to sort out one by one
    Rect all;
    for (const Rect& r : out) all = all.Union(r);
    return {all};
  }
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < out.size() && !merged; ++i) {
      for (size_t j = i + 1; j < out.size() && !merged; ++j) {
        const Rect u = out[i].Union(out[j]);
        if (out[i].Intersects(out[j]) || Area(u) <= (Area(out[i]) + Area(out[j])) * MERGE_SLACK) {
          out[i] = u;
          out.erase(out.begin() + std::ptrdiff_t(j));
          merged = true;
        }
      }
    }
  }
  double total = 0;
  Rect all;
  for (const Rect& r : out) total += Area(r), all = all.Union(r);
  if (total > Area(screen) * WHOLE_SHARE) return {screen};
  if (out.size() > MAX_RECTS) return {all};
  return out;
}

Rect Stage::Paint(BitmapData& target) {
  painted_.clear();
  const bool whole = whole_ || target.Width() != width_ || target.Height() != height_;
  if (!whole && changed_.empty() && left_.empty()) return {};
  // Changes noted while this paint measures and draws belong to the next one.
  const auto noted = std::exchange(changed_, {});
  std::vector<Rect> dirty = std::exchange(left_, {});
  whole_ = false;
  ++paint_serial_;
  std::vector<std::shared_ptr<DisplayObject>> roots;
  for (const auto& weak : noted) {
    auto object = std::static_pointer_cast<DisplayObject>(weak.lock());
    if (whole || !object || object->GetStage() != this) continue;
    DisplayObject* root = EffectRoot(*object);
    dirty.push_back(root->stage_rect_);
    roots.push_back(std::static_pointer_cast<DisplayObject>(root->shared_from_this()));
  }
  const bool measure_all = std::exchange(measure_all_, false) || whole;
  RecordAreas(*this, GetMatrix(), true, measure_all);
  for (const auto& root : roots) dirty.push_back(root->stage_rect_);
  const Rect screen = target.GetRect();
  painted_ = whole ? std::vector<Rect>{screen} : Merge(dirty, screen);
  Repaint(target);
  Rect all;
  for (const Rect& r : painted_) all = all.Union(r);
  return all;
}

void Stage::Repaint(BitmapData& target) {
  bands_ = 0;
  if (painted_.empty()) return;
  cairo_surface_t* surface = target.Surface();
  const size_t bands = bands_ = RepaintBands();
  if (bands <= 1) {
    PaintRows(surface, 0, height_);
    target.MarkDirty();
    return;
  }
  // Each band is painted through a surface of its own over the same pixels, drawn with the same
  // matrices and clipped to its rows, so that its pixels are those of a repaint in one piece.
  cairo_surface_flush(surface);
  unsigned char* pixels = cairo_image_surface_get_data(surface);
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  Rect rows;
  for (const Rect& r : painted_) rows = rows.Union(r);
  const int top = std::clamp(int(rows.y), 0, height), bottom = std::clamp(int(rows.Bottom()), top, height);
  Workers::ForEach(bands, [&](size_t band) {
    const int from = top + int(int64_t(bottom - top) * int64_t(band) / int64_t(bands));
    const int to = top + int(int64_t(bottom - top) * int64_t(band + 1) / int64_t(bands));
    cairo_surface_t* alias = cairo_image_surface_create_for_data(pixels, format, width, height, stride);
    PaintRows(alias, from, to);
    cairo_surface_flush(alias);
    cairo_surface_destroy(alias);
  });
  target.MarkDirty();
}

void Stage::PaintRows(cairo_surface_t* surface, int top, int bottom) const {
  cairo_t* cr = cairo_create(surface);
  for (const Rect& whole : painted_) {
    const Rect r = whole.Intersection({whole.x, double(top), whole.width, double(bottom - top)});
    if (r.Empty()) continue;
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, ((background_ >> 16) & 255) / 255.0, ((background_ >> 8) & 255) / 255.0,
                         (background_ & 255) / 255.0);
    cairo_paint(cr);
    Renderer::DrawPart(*this, cr, r);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
}

size_t Stage::RepaintBands() const {
  double area = 0;
  for (const Rect& r : painted_) area += Area(r);
  if (area < MIN_BANDED_AREA || Workers::Width() < 2) return 1;
  // Only what is drawn in this repaint needs to be drawable anywhere: what the rectangles miss
  // is culled before it is drawn.
  std::vector<const DisplayObject*> open{this};
  while (!open.empty()) {
    const DisplayObject* o = open.back();
    open.pop_back();
    if (!o->DrawsOnAnyThread() || o->CacheAsBitmap() || o->Mask()) return 1;
    const auto* c = dynamic_cast<const Container*>(o);
    if (!c) continue;
    for (const auto& child : c->Children()) {
      if (!child->Visible() || child->IsMask()) continue;
      const Rect on = child->PaintedStageRect();
      if (std::none_of(painted_.begin(), painted_.end(), [&](const Rect& r) { return on.Intersects(r); })) continue;
      open.push_back(child.get());
    }
  }
  // More bands than threads, so that a thread done early takes another band.
  return std::min(2 * Workers::Width(), MAX_BANDS);
}

}  // namespace rt
