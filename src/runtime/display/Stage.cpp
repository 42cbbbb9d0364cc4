#include "runtime/display/Stage.h"

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <numeric>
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
/// Group pictures from this size on are made over memory kept between paints; smaller ones come
/// from the heap, which keeps its memory anyway.
constexpr size_t KEPT_GROUP_BYTES = size_t(256) << 10;
/// New kept memory holds this many times the picture asked for, up to the stage's size.
constexpr size_t GROUP_ROOM = 2;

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
  if (whole) ++whole_paints_;
  std::vector<std::shared_ptr<DisplayObject>> roots, waiting;
  for (const auto& weak : noted) {
    auto object = std::static_pointer_cast<DisplayObject>(weak.lock());
    if (whole || !object || object->GetStage() != this) continue;
    DisplayObject* root = EffectRoot(*object);
    dirty.push_back(root->stage_rect_);
    roots.push_back(std::static_pointer_cast<DisplayObject>(root->shared_from_this()));
    if (object->PicturePending()) waiting.push_back(std::move(object));
  }
  const bool measure_all = std::exchange(measure_all_, false) || whole;
  RecordAreas(*this, GetMatrix(), true, measure_all);
  for (const auto& root : roots) dirty.push_back(root->stage_rect_);
  waiting_.clear();
  for (const auto& object : waiting) waiting_.push_back(object->stage_rect_);
  const Rect screen = target.GetRect();
  painted_ = whole ? std::vector<Rect>{screen} : Merge(dirty, screen);
  Repaint(target);
  Rect all;
  for (const Rect& r : painted_) all = all.Union(r);
  return all;
}

void Stage::Repaint(BitmapData& target) {
  bands_ = 0;
  after_.clear();
  ready_.clear();
  groups_.clear();
  after_painted_ = groups_painted_ = 0;
  if (painted_.empty()) return;
  cairo_surface_t* surface = target.Surface();
  const size_t bands = bands_ = PlanRepaint();
  if (bands <= 1) {
    spare_pixels_.clear();
    BitmapData::RunLaterPaints();
    PaintRows(surface, 0, height_, {}, false);
    target.MarkDirty();
    return;
  }
  std::vector<const DisplayObject*> skipped;
  for (const Later& later : after_) skipped.push_back(later.object);
  std::sort(skipped.begin(), skipped.end(), std::less<>());
  after_painted_ = after_.size();
  groups_painted_ = groups_.size();
  for (Group& group : groups_) MakeGroupPictures(group);
  // Each band is painted through a surface of its own over the same pixels, drawn with the same
  // matrices and clipped to its rows, so that its pixels are those of a repaint in one piece (but
  // for a picture scaled with the bilinear filter and cut by a band's edge, whose sampling Cairo
  // fits to the area drawn: a level in a channel along a few rows); so are the bands of each
  // group's pictures.
  cairo_surface_flush(surface);
  Rect rows;
  for (const Rect& r : painted_) rows = rows.Union(r);
  const int height = cairo_image_surface_get_height(surface);
  const int top = std::clamp(int(rows.y), 0, height), bottom = std::clamp(int(rows.Bottom()), top, height);
  // The pictures left to be painted go first, side by side with the bands that do not show
  // them, so that the bands that do wait for them the least.
  auto later = std::exchange(later_, {});
  for (auto& paint : BitmapData::TakeLaterPaints()) later.push_back(std::move(paint));
  const auto rows_of = [&](size_t band) {
    return std::pair{top + int(int64_t(bottom - top) * int64_t(band) / int64_t(bands)),
                     top + int(int64_t(bottom - top) * int64_t(band + 1) / int64_t(bands))};
  };
  // A repaint of the same rows as the last one (a map moved under the same screen) takes its
  // bands in the order of what each took then, the longest first, so that no thread is left
  // with a long one at the end.
  const bool same_rows = band_ms_.size() == bands && band_rows_ == std::pair{top, bottom};
  if (!same_rows) band_ms_.assign(bands, 0);
  band_rows_ = {top, bottom};
  std::vector<size_t> order(bands);
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return band_ms_[a] > band_ms_[b]; });
  std::stable_partition(order.begin(), order.end(), [&](size_t band) {
    const auto [from, to] = rows_of(band);
    return std::none_of(waiting_.begin(), waiting_.end(),
                        [&](const Rect& r) { return r.y < double(to) && r.Bottom() > double(from); });
  });
  Workers::ForEach(later.size() + bands, [&](size_t job) {
    if (job < later.size()) return BitmapData::RunLaterPaint(*later[job]);
    const size_t band = order[job - later.size()];
    const auto start = std::chrono::steady_clock::now();
    const auto [from, to] = rows_of(band);
    cairo_surface_t* alias = Alias(surface);
    PaintRows(alias, from, to, skipped, true);
    cairo_surface_destroy(alias);
    for (const Group& group : groups_) PaintGroupRows(group, from, to);
    band_ms_[band] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  });
  cairo_surface_mark_dirty(surface);
  PaintAfter(surface);
  for (Group& group : groups_) {
    for (cairo_surface_t* picture : group.pictures) cairo_surface_destroy(picture);
  }
  // What this paint used serves the next one; what it left unused goes.
  spare_pixels_ = std::move(used_pixels_);
  used_pixels_.clear();
  groups_.clear();
  after_.clear();
  target.MarkDirty();
}

cairo_surface_t* Stage::Alias(cairo_surface_t* surface) {
  cairo_surface_t* alias = cairo_image_surface_create_for_data(
      cairo_image_surface_get_data(surface), cairo_image_surface_get_format(surface),
      cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
      cairo_image_surface_get_stride(surface));
  double x = 0, y = 0;
  cairo_surface_get_device_offset(surface, &x, &y);
  cairo_surface_set_device_offset(alias, x, y);
  return alias;
}

void Stage::PaintRows(cairo_surface_t* surface, int top, int bottom, std::span<const DisplayObject* const> skipped,
                      bool shared) const {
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
    Renderer::DrawPart(*this, cr, GetMatrix(), r, skipped, shared ? &ready_ : nullptr);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
}

cairo_surface_t* Stage::GroupPicture(int width, int height) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  const size_t bytes = stride > 0 && height > 0 ? size_t(stride) * size_t(height) : 0;
  if (bytes < KEPT_GROUP_BYTES) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // The smallest kept memory that holds it; new memory with room for a window still growing,
  // as one zooming in is larger at every frame, up to the stage's own size.
  auto kept = std::min_element(spare_pixels_.begin(), spare_pixels_.end(), [bytes](const auto& a, const auto& b) {
    return (a.bytes >= bytes ? a.bytes : SIZE_MAX) < (b.bytes >= bytes ? b.bytes : SIZE_MAX);
  });
  KeptPixels pixels;
  if (kept != spare_pixels_.end() && kept->bytes >= bytes) {
    pixels = std::move(*kept);
    spare_pixels_.erase(kept);
  } else {
    const size_t stage = size_t(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width_)) * size_t(height_);
    pixels.bytes = std::max(bytes, std::min(bytes * GROUP_ROOM, stage));
    pixels.data.reset(new (std::nothrow) unsigned char[pixels.bytes]);
    if (!pixels.data) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  }
  std::memset(pixels.data.get(), 0, bytes);
  cairo_surface_t* picture =
      cairo_image_surface_create_for_data(pixels.data.get(), CAIRO_FORMAT_ARGB32, width, height, stride);
  used_pixels_.push_back(std::move(pixels));
  return picture;
}

void Stage::MakeGroupPictures(Group& group) {
  for (const Later& later : group.after) group.skipped.push_back(later.object);
  std::sort(group.skipped.begin(), group.skipped.end(), std::less<>());
  for (const Rect& r : painted_) {
    const Rect area = Renderer::GroupArea(*group.object, group.to_device, r);
    cairo_surface_t* picture = nullptr;
    if (!area.Empty()) {
      picture = GroupPicture(int(area.width), int(area.height));
      if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_set_device_offset(picture, -area.x, -area.y);
      } else {  // no memory for it: not drawn this time
        cairo_surface_destroy(picture);
        picture = nullptr;
      }
    }
    group.areas.push_back(area);
    group.pictures.push_back(picture);
  }
}

void Stage::PaintGroupRows(const Group& group, int top, int bottom) const {
  for (size_t i = 0; i < painted_.size(); ++i) {
    const Rect r =
        group.areas[i].Intersection({group.areas[i].x, double(top), group.areas[i].width, double(bottom - top)});
    if (!group.pictures[i] || r.Empty()) continue;
    cairo_surface_t* alias = Alias(group.pictures[i]);
    cairo_t* cr = cairo_create(alias);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
    Renderer::DrawPart(*group.object, cr, group.to_device, painted_[i], group.skipped, &ready_);
    cairo_destroy(cr);
    cairo_surface_flush(alias);
    cairo_surface_destroy(alias);
  }
}

void Stage::PaintAfter(cairo_surface_t* surface) const {
  if (after_.empty()) return;
  cairo_t* cr = cairo_create(surface);
  // The rectangles do not overlap, so each pixel has the parts drawn over it once.
  for (size_t i = 0; i < painted_.size(); ++i) {
    const Rect& r = painted_[i];
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
    for (const Later& later : after_) DrawLater(cr, later, i);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
}

void Stage::DrawLater(cairo_t* cr, const Later& later, size_t i) const {
  const Rect& r = painted_[i];
  if (later.group < 0) return Renderer::DrawPartOf(*later.object, cr, later.to_device, r);
  const Group& group = groups_[size_t(later.group)];
  cairo_surface_t* picture = group.pictures[i];
  if (!picture) return;
  const Rect& area = group.areas[i];
  cairo_surface_mark_dirty(picture);
  if (!group.after.empty()) {
    cairo_t* inside = cairo_create(picture);
    cairo_rectangle(inside, area.x, area.y, area.width, area.height);
    cairo_clip(inside);
    for (const Later& part : group.after) DrawLater(inside, part, i);
    cairo_destroy(inside);
    cairo_surface_flush(picture);
  }
  cairo_save(cr);
  cairo_rectangle(cr, area.x, area.y, area.width, area.height);
  cairo_clip(cr);
  Renderer::LayGroup(*group.object, cr, picture);
  cairo_restore(cr);
}

namespace {

/// Whether everything that a raster of `o` or a mask drawn from `o` holds may be drawn on any
/// thread, sharing nothing with what else is drawn: nothing in it is kept as a raster of its
/// own (nor filtered), masked, or drawn on the loop's thread alone.
bool DrawsApart(const DisplayObject& o, bool top = true) {
  if (!o.DrawsOnAnyThread() || (!top && (o.CacheAsBitmap() || o.Mask()))) return false;
  const auto* c = dynamic_cast<const Container*>(&o);
  if (!c) return true;
  return std::all_of(c->Children().begin(), c->Children().end(), [](const auto& child) {
    return !child->Visible() || child->IsMask() || DrawsApart(*child, false);
  });
}

bool MeetsAny(const Rect& on, const std::vector<Rect>& rects) {
  return std::any_of(rects.begin(), rects.end(), [&](const Rect& r) { return on.Intersects(r); });
}

}  // namespace

bool Stage::DrawnNow(const DisplayObject& child) const {
  return child.Visible() && !child.IsMask() && MeetsAny(child.PaintedStageRect(), painted_);
}

bool Stage::Ready(const DisplayObject& object) const {
  return std::binary_search(ready_.begin(), ready_.end(), &object, std::less<>());
}

bool Stage::OwnLoopOnly(const DisplayObject& object) const {
  return !object.DrawsOnAnyThread() || (object.CacheAsBitmap() && !Ready(object));
}

bool Stage::LoopOnly(const DisplayObject& object) const {
  const auto& mask = object.Mask();
  return OwnLoopOnly(object) || (mask && !(mask->CacheAsBitmap() ? Ready(*mask) : DrawsApart(*mask)));
}

void Stage::PrepareRasters() {
  ready_.clear();
  std::vector<std::pair<const DisplayObject*, Matrix>> rasters;
  const auto keep = [&](const DisplayObject& object, const Matrix& to_device) {
    if (!DrawsApart(object)) return;
    object.RasterCache();  // made here, so that the bands only read it
    rasters.emplace_back(&object, to_device);
  };
  const std::function<void(const Container&, const Matrix&)> walk = [&](const Container& c, const Matrix& to_device) {
    for (const auto& child : c.Children()) {
      if (!DrawnNow(*child)) continue;
      const Matrix m = child->GetMatrix().Then(to_device);
      if (Renderer::GroupingOf(*child, m) == Renderer::Grouping::NOT_DRAWN) continue;
      if (const auto& mask = child->Mask(); mask && mask->CacheAsBitmap())
        keep(*mask, mask->TransformTo(child.get()).Then(m));
      if (child->CacheAsBitmap()) {
        keep(*child, m);
      } else if (const auto* inner = dynamic_cast<const Container*>(child.get())) {
        walk(*inner, m);
      }
    }
  };
  walk(*this, GetMatrix());
  // A mask may mask several parts: its raster is made once, for the first.
  std::stable_sort(rasters.begin(), rasters.end(),
                   [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
  rasters.erase(
      std::unique(rasters.begin(), rasters.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
      rasters.end());
  // Each raster holds a part of its own, so they are made side by side; a list kept as one
  // raster is made again at every frame of a window zooming open over it. The pictures left to be
  // painted are handed out first: a worker drawing one then paints it or waits for it, where one
  // not handed out yet would be painted with all the others as on the loop's thread, by two
  // workers at once, and one of them would draw the picture before its pixels were there. Those
  // that no raster shows are painted beside the bands, as before.
  if (rasters.empty()) return;
  later_ = BitmapData::TakeLaterPaints();
  Workers::ForEach(rasters.size(), [&](size_t i) { Renderer::PrepareRaster(*rasters[i].first, rasters[i].second); });
  for (const auto& [object, matrix] : rasters) ready_.push_back(object);
}

bool Stage::AnyThread(const DisplayObject& object) const {
  if (LoopOnly(object)) return false;
  // A raster made ahead is all the bands draw of its subtree.
  if (object.CacheAsBitmap()) return true;
  const auto* c = dynamic_cast<const Container*>(&object);
  if (!c) return true;
  return std::all_of(c->Children().begin(), c->Children().end(),
                     [&](const auto& child) { return !DrawnNow(*child) || AnyThread(*child); });
}

void Stage::PlanPart(const DisplayObject& object, const Matrix& to_device, std::vector<Rect>& later,
                     std::vector<Later>& after, bool groups) {
  const Renderer::Grouping grouping = Renderer::GroupingOf(object, to_device);
  if (grouping == Renderer::Grouping::NOT_DRAWN) return;
  // Whatever is drawn after a part left for the loop's thread and overlaps it must follow it.
  const bool over = MeetsAny(object.PaintedStageRect(), later);
  const auto* c = dynamic_cast<const Container*>(&object);
  const bool grouped = grouping == Renderer::Grouping::GROUPED;
  if (c && !LoopOnly(object) && !object.CacheAsBitmap() && !grouped && (!over || object.ContentBounds().Empty())) {
    for (const auto& child : c->Children()) {
      if (DrawnNow(*child)) PlanPart(*child, child->GetMatrix().Then(to_device), later, after, groups);
    }
    return;
  }
  if (!over && AnyThread(object)) return;
  later.push_back(object.PaintedStageRect());
  if (!groups || !c || !grouped || LoopOnly(object) || object.CacheAsBitmap() || object.Mask()) {
    after.push_back({&object, to_device});
    return;
  }
  // A faded or tinted part (a window fading in): its own picture is painted in bands as well,
  // what in it needs the loop's thread drawn into that picture after them, and the picture laid
  // down in its place.
  Group group{&object, to_device};
  std::vector<Rect> inner;
  for (const auto& child : c->Children()) {
    if (DrawnNow(*child)) PlanPart(*child, child->GetMatrix().Then(to_device), inner, group.after, false);
  }
  after.push_back({&object, to_device, int(groups_.size())});
  groups_.push_back(std::move(group));
}

size_t Stage::PlanRepaint() {
  double area = 0;
  for (const Rect& r : painted_) area += Area(r);
  if (area < MIN_BANDED_AREA || Workers::Width() < 2) return 1;
  // Only what is drawn in this repaint matters: what the rectangles miss is culled before it
  // is drawn. The parts that must be drawn on the loop's thread are drawn there over the bands,
  // in their order, and with them whatever would be drawn over them.
  PrepareRasters();
  std::vector<Rect> later;
  for (const auto& child : Children()) {
    if (DrawnNow(*child)) PlanPart(*child, child->GetMatrix().Then(GetMatrix()), later, after_, true);
  }
  // More bands than threads, so that a thread done early takes another band.
  return std::min(2 * Workers::Width(), MAX_BANDS);
}

}  // namespace rt
