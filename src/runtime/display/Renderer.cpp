#include "runtime/display/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

#include "runtime/display/BitmapCache.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Canvas.h"
#include "runtime/display/Container.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/FilterRaster.h"
#include "runtime/display/ImageSurface.h"
#include "runtime/display/Stage.h"

namespace rt {

namespace {

/// Pixels that anti-aliasing may paint beyond an object's bounds.
constexpr double EDGE = 2;
/// How near to one to one a raster must be drawn to be drawn pixel for pixel.
constexpr double SNAP = 1e-6;

struct Pass {
  bool smoothing = true;
  bool cull = false;  // skip subtrees outside `area`, by the stage rectangles of this paint
  Rect area;
  double oversample = 1;                          // the picture is made this many times larger than it will be shown
  std::span<const DisplayObject* const> skipped;  // sorted; drawn apart by the caller
  bool kept = true;                               // kept pictures may be laid down (not inside one)
  bool shared = false;                          // other threads draw meanwhile: parts kept as one raster are only read
  std::span<const DisplayObject* const> ready;  // sorted; when shared, those whose kept rasters were made ahead
};

void SetMatrix(cairo_t* cr, const Matrix& m) {
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  cairo_set_matrix(cr, &cm);
}

double PixelsPerUnit(const Matrix& m) { return std::sqrt(std::abs(m.Determinant())); }

uint64_t Mix(uint64_t h, uint64_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }

/// Changes whenever anything that a cached raster of `o` shows has changed; with `pixels`, also
/// when a picture that the subtree shows is painted again in place.
uint64_t SubtreeKey(const DisplayObject& o, bool pixels = false) {
  uint64_t h = Mix(0, o.ContentVersion());
  if (pixels) h = Mix(h, o.PixelsVersion());
  if (auto* c = dynamic_cast<const Container*>(&o)) {
    for (const auto& child : c->Children()) {
      h = Mix(h, reinterpret_cast<uintptr_t>(child.get()));
      h = Mix(h, child->Version());
      h = Mix(h, SubtreeKey(*child, pixels));
      if (const auto& mask = child->Mask()) h = Mix(Mix(h, mask->Version()), SubtreeKey(*mask, pixels));
    }
  }
  return h;
}

}  // namespace

void Renderer::ApplyColor(cairo_surface_t* s, const ColorTransform& ct) {
  if (!s || cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) {
    return;
  }
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  // A transform that leaves the colours alone and an opaque pixel opaque (a group made brighter
  // than opaque) leaves opaque pixels as they are; neighbours of one colour give one result.
  ColorTransform colours = ct;
  colours.alphaMultiplier = 1;
  colours.alphaOffset = 0;
  const bool keeps_opaque = colours.IsIdentity() && 255 * ct.alphaMultiplier + ct.alphaOffset >= 255;
  uint32_t last_in = 0, last_out = 0;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];
      if (!(p >> 24) || (keeps_opaque && p >> 24 == 255)) continue;
      if (p != last_in) {
        last_in = p;
        last_out = BitmapData::Premultiply(ct.Apply(BitmapData::Unpremultiply(p)));
      }
      row[x] = last_out;
    }
  }
  cairo_surface_mark_dirty(s);
}

bool Renderer::Tints(const ColorTransform& ct) { return !ct.IsAlphaOnly() || ct.alphaMultiplier > 1; }

double Renderer::ReadyGroup(cairo_surface_t* pixels, const ColorTransform& ct) {
  if (!Tints(ct)) return std::clamp(ct.alphaMultiplier, 0.0, 1.0);
  if (pixels) ApplyColor(pixels, ct);
  return 1.0;
}

namespace {

/// The pixels of a popped group, null when the pattern holds none.
cairo_surface_t* PixelsOf(cairo_pattern_t* group) {
  cairo_surface_t* s = nullptr;
  return cairo_pattern_get_surface(group, &s) == CAIRO_STATUS_SUCCESS ? s : nullptr;
}

/// The object's colour transform with its opacity, as it lays down its group.
ColorTransform OwnColor(const DisplayObject& o) {
  ColorTransform ct = o.GetColorTransform();
  ct.alphaMultiplier *= o.Alpha();
  return ct;
}

/// Whole pixels of the group of `o` within the device rectangle `clip`.
Rect GroupPixels(const DisplayObject& o, const Matrix& m, const Rect& clip) {
  return Renderer::GroupArea(m.ApplyRect(o.PaintedBounds()), clip);
}

void DrawNode(const DisplayObject& o, cairo_t* cr, const Matrix& m, const ColorTransform& given, const Pass& pass,
              bool top);

void DrawTree(const DisplayObject& o, cairo_t* cr, const Matrix& m, const Pass& pass) {
  cairo_save(cr);
  SetMatrix(cr, m);
  Canvas canvas(cr, PixelsPerUnit(m), pass.smoothing);
  o.DrawContent(canvas);
  cairo_restore(cr);
  if (auto* c = dynamic_cast<const Container*>(&o)) {
    for (const auto& child : c->Children()) DrawNode(*child, cr, child->GetMatrix().Then(m), {}, pass, false);
  }
}

uint64_t RasterKey(const DisplayObject& o, const Pass& pass) {
  return Mix(Mix(SubtreeKey(o, true), pass.smoothing ? 1 : 0), std::bit_cast<uint64_t>(pass.oversample));
}

/// Makes the object's raster at `scale` in `cache` unless it still holds one of the subtree.
const BitmapCache* Rasterise(const DisplayObject& o, double scale, const Pass& pass, BitmapCache& cache) {
  const std::optional<Renderer::RasterArea> made = Renderer::RasterOf(o, scale);
  if (!made) {
    cache.Clear();
    return nullptr;
  }
  scale = made->scale;
  const uint64_t key = RasterKey(o, pass);
  if (cache.Holds(key, scale)) return &cache;
  const int left = made->left, top = made->top, width = made->width, height = made->height;
  cairo_surface_t* surface = MakeImageSurface(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {  // no memory for it: not drawn this time
    cairo_surface_destroy(surface);
    cache.Clear();
    return nullptr;
  }
  cairo_t* raster = cairo_create(surface);
  DrawTree(o, raster, Matrix::Scaling(scale, scale).Then(Matrix::Translation(-left, -top)),
           {.smoothing = pass.smoothing, .oversample = pass.oversample, .shared = pass.shared, .ready = pass.ready});
  cairo_destroy(raster);
  FilterRaster::Apply(surface, o.Filters(), scale, pass.oversample);
  cache.Store(surface, left, top, scale, key);
  return &cache;
}

void DrawCached(const DisplayObject& o, cairo_t* cr, const Matrix& m, const Pass& pass, BitmapCache& kept) {
  // Side by side with other threads a kept raster made ahead for this draw is only read, as it
  // stands; one not made ahead is made for this draw alone.
  BitmapCache once;
  const BitmapCache* cache = nullptr;
  if (!pass.shared) {
    cache = Rasterise(o, PixelsPerUnit(m), pass, kept);
  } else if (std::binary_search(pass.ready.begin(), pass.ready.end(), &o, std::less<>())) {
    cache = kept.Surface() ? &kept : nullptr;
  } else {
    cache = Rasterise(o, PixelsPerUnit(m), pass, once);
  }
  if (!cache) return;
  bool aligned = false;
  const Matrix place = Renderer::RasterPlace({cache->Left(), cache->Top(), 0, 0, cache->Scale()}, m, aligned);
  cairo_save(cr);
  SetMatrix(cr, place);
  cairo_set_source_surface(cr, cache->Surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), aligned ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
  cairo_paint(cr);
  cairo_restore(cr);
}

/// `top`: the object asked for is drawn into a picture of its own by whoever asked, who keeps
/// that picture; its raster is not kept a second time.
void DrawBody(const DisplayObject& o, cairo_t* cr, const Matrix& m, const Pass& pass, bool top) {
  if (!o.CacheAsBitmap()) {
    DrawTree(o, cr, m, pass);
  } else if (top) {
    BitmapCache once;
    DrawCached(o, cr, m, pass, once);
  } else {
    DrawCached(o, cr, m, pass, o.RasterCache());
  }
}

/// The coverage of a mask, drawn whole whatever its own visibility and opacity. A mask kept as
/// one raster keeps it between paints, as any other part does: made for the coverage alone and
/// let go at once, it was most of the repaint of a list masked by it (a mask of some 950 × 170
/// pixels rasterised at some 560 pixels square at every frame of a window opening over the list).
cairo_pattern_t* MaskPattern(const DisplayObject& mask, cairo_t* cr, const Matrix& m, const Pass& pass) {
  cairo_push_group(cr);
  const Pass inside{
      .smoothing = pass.smoothing, .oversample = pass.oversample, .shared = pass.shared, .ready = pass.ready};
  const double det = m.Determinant();
  if (!mask.CacheAsBitmap()) {
    DrawNode(mask, cr, m, {}, inside, true);
  } else if (det != 0 && std::isfinite(det)) {
    DrawCached(mask, cr, m, inside, mask.RasterCache());
  }
  return cairo_pop_group(cr);
}

/// Draws the object into a group of its own, then lays the group down through its colour
/// transform (or plain opacity), its mask and its opacity.
void DrawGrouped(const DisplayObject& o, cairo_t* cr, const Matrix& m, const ColorTransform& ct,
                 const DisplayObject* mask, const Pass& pass, bool top) {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  double x1, y1, x2, y2;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  const Rect area = GroupPixels(o, m, {x1, y1, x2 - x1, y2 - y1});
  if (area.Empty()) {  // nothing of it would show
    cairo_restore(cr);
    return;
  }
  cairo_rectangle(cr, area.x, area.y, area.width, area.height);
  cairo_clip(cr);
  cairo_push_group(cr);
  DrawBody(o, cr, m, pass, top);
  cairo_pattern_t* picture = cairo_pop_group(cr);
  const double opacity = Renderer::ReadyGroup(PixelsOf(picture), ct);
  if (mask) {
    cairo_pattern_t* coverage = MaskPattern(*mask, cr, mask->TransformTo(&o).Then(m), pass);
    cairo_push_group(cr);
    cairo_set_source(cr, picture);
    cairo_mask(cr, coverage);
    cairo_pattern_destroy(picture);
    cairo_pattern_destroy(coverage);
    picture = cairo_pop_group(cr);
  }
  cairo_set_source(cr, picture);
  cairo_paint_with_alpha(cr, opacity);
  cairo_pattern_destroy(picture);
  cairo_restore(cr);
}

/// Whether anything in the subtree still waits for its picture, is drawn apart by the caller, or
/// is drawn through a picture of its own (a raster kept between paints, a mask).
bool WaitsOrSkipped(const DisplayObject& o, const Pass& pass) {
  if (o.PicturePending() || o.CacheAsBitmap() || o.Mask() || !o.DrawsOnAnyThread()) return true;
  if (!pass.skipped.empty() && std::binary_search(pass.skipped.begin(), pass.skipped.end(), &o, std::less<>()))
    return true;
  if (auto* c = dynamic_cast<const Container*>(&o)) {
    for (const auto& child : c->Children())
      if (WaitsOrSkipped(*child, pass)) return true;
  }
  return false;
}

/// Lays down the kept picture of an object that keeps one, made again first when its subtree or
/// its place changed; false where the subtree is to be drawn as it stands. The picture covers
/// the screen's pixels of the object's stage rectangle and is used only where the clip holds
/// all of them: each picture in the subtree is then drawn into it over the same pixels as it
/// would be onto the screen (Cairo fits a scaled picture's sampling to the area drawn), and
/// laid down onto what lies below it in one step where the object's own drawing would lay its
/// parts down one by one, which comes to the same pixels wherever one part, or an opaque one,
/// lies under the others.
bool DrawKept(const DisplayObject& o, cairo_t* cr, const Matrix& m, const Pass& pass) {
  cairo_surface_t* target = cairo_get_target(cr);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  double ox = 0, oy = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cairo_surface_get_device_offset(target, &ox, &oy);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  cairo_restore(cr);
  const Rect screen{-ox, -oy, double(cairo_image_surface_get_width(target)),
                    double(cairo_image_surface_get_height(target))};
  const Rect area = o.PaintedStageRect().Intersection(screen);
  if (area.Empty() || area.x < x1 || area.y < y1 || area.Right() > x2 || area.Bottom() > y2) return false;
  if (WaitsOrSkipped(o, pass)) return false;
  // The stage's marks of change besides the subtree's own counts: an object made anew where one
  // went may come back with the address and the counts of the one before.
  const Stage* stage = o.GetStage();
  if (!stage) return false;
  uint64_t key = RasterKey(o, pass);
  key = Mix(Mix(key, o.ChangedBelowPaint()), stage->WholePaints());
  for (const double v : {m.a, m.b, m.c, m.d, m.tx, m.ty, area.x, area.y, area.width, area.height})
    key = Mix(key, std::bit_cast<uint64_t>(v));
  BitmapCache& kept = o.RasterCache();
  const int left = int(area.x), top = int(area.y);
  if (!kept.Holds(key, 1)) {
    cairo_surface_t* surface = MakeImageSurface(CAIRO_FORMAT_ARGB32, int(area.width), int(area.height));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {  // no memory for it: drawn as it stands
      cairo_surface_destroy(surface);
      kept.Clear();
      return false;
    }
    cairo_t* picture = cairo_create(surface);
    Pass inside = pass;
    inside.kept = false;
    DrawTree(o, picture, m.Then(Matrix::Translation(-left, -top)), inside);
    cairo_destroy(picture);
    kept.Store(surface, left, top, 1, key);
  }
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, kept.Surface(), left, top);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, area.x, area.y, area.width, area.height);
  cairo_fill(cr);
  cairo_restore(cr);
  return true;
}

void DrawNode(const DisplayObject& o, cairo_t* cr, const Matrix& m, const ColorTransform& given, const Pass& pass,
              bool top) {
  if (!top && (!o.Visible() || o.IsMask())) return;
  if (!top && pass.cull && !o.PaintedStageRect().Intersects(pass.area)) return;
  if (!top && !pass.skipped.empty() &&
      std::binary_search(pass.skipped.begin(), pass.skipped.end(), &o, std::less<>())) {
    return;
  }
  // An object scaled to nothing covers no pixel; drawing it would put the context in error.
  const double det = m.Determinant();
  if (det == 0 || !std::isfinite(det)) return;
  const ColorTransform ct = top ? given : OwnColor(o);
  const bool tinted = Renderer::Tints(ct);
  if (!tinted && ct.alphaMultiplier <= 0) return;
  const DisplayObject* mask = top ? nullptr : o.Mask().get();
  if (!tinted && ct.alphaMultiplier >= 1 && !mask) {
    if (!top && pass.cull && pass.kept && o.KeepsPicture() && !o.CacheAsBitmap() && DrawKept(o, cr, m, pass)) return;
    DrawBody(o, cr, m, pass, top);
  } else {
    DrawGrouped(o, cr, m, ct, mask, pass, top);
  }
}

}  // namespace

void Renderer::Draw(const DisplayObject& object, cairo_t* cr, const Matrix& matrix, const ColorTransform& color,
                    bool smoothing, double oversample) {
  cairo_save(cr);
  DrawNode(object, cr, matrix, color, {.smoothing = smoothing, .oversample = oversample}, true);
  cairo_restore(cr);
}

void Renderer::DrawPart(const DisplayObject& stage, cairo_t* cr, const Rect& area,
                        std::span<const DisplayObject* const> skipped) {
  DrawPart(stage, cr, stage.GetMatrix(), area, skipped);
}

void Renderer::DrawPart(const DisplayObject& root, cairo_t* cr, const Matrix& matrix, const Rect& area,
                        std::span<const DisplayObject* const> skipped, const std::vector<const DisplayObject*>* ready) {
  cairo_save(cr);
  Pass pass{.cull = true, .area = area, .skipped = skipped, .shared = ready != nullptr};
  if (ready) pass.ready = *ready;
  DrawNode(root, cr, matrix, {}, pass, true);
  cairo_restore(cr);
}

void Renderer::PrepareRaster(const DisplayObject& object, const Matrix& matrix) {
  const double det = matrix.Determinant();
  if (det == 0 || !std::isfinite(det)) return;
  Rasterise(object, PixelsPerUnit(matrix), {}, object.RasterCache());
}

void Renderer::DrawPartOf(const DisplayObject& object, cairo_t* cr, const Matrix& matrix, const Rect& area) {
  cairo_save(cr);
  DrawNode(object, cr, matrix, {}, {.cull = true, .area = area}, false);
  cairo_restore(cr);
}

std::optional<Renderer::RasterArea> Renderer::RasterOf(const DisplayObject& o, double scale) {
  const Rect area = o.PaintedBounds();
  if (area.Empty() || !std::isfinite(scale) || scale <= 0) return std::nullopt;
  scale = std::min({scale, MAX_CACHE_SIDE / area.width, MAX_CACHE_SIDE / area.height});
  RasterArea raster;
  raster.scale = scale;
  raster.left = int(std::floor(area.x * scale));
  raster.top = int(std::floor(area.y * scale));
  raster.width = std::clamp(int(std::ceil(area.Right() * scale)) - raster.left, 1, MAX_CACHE_SIDE);
  raster.height = std::clamp(int(std::ceil(area.Bottom() * scale)) - raster.top, 1, MAX_CACHE_SIDE);
  return raster;
}

Matrix Renderer::RasterPlace(const RasterArea& raster, const Matrix& m, bool& aligned) {
  const double s = raster.scale;
  Matrix place = Matrix::Translation(raster.left, raster.top).Then(Matrix::Scaling(1 / s, 1 / s)).Then(m);
  // A raster drawn one to one lands on whole pixels, so that it stays as crisp as it was made.
  aligned = std::abs(place.a - 1) < SNAP && std::abs(place.d - 1) < SNAP && std::abs(place.b) < SNAP &&
            std::abs(place.c) < SNAP;
  if (aligned) place = Matrix::Translation(std::floor(place.tx + 0.5), std::floor(place.ty + 0.5));
  return place;
}

Renderer::Grouping Renderer::GroupingOf(const DisplayObject& object, const Matrix& matrix) {
  const double det = matrix.Determinant();
  const ColorTransform ct = OwnColor(object);
  if (det == 0 || !std::isfinite(det) || (!Renderer::Tints(ct) && ct.alphaMultiplier <= 0)) return Grouping::NOT_DRAWN;
  if (Renderer::Tints(ct) || ct.alphaMultiplier < 1 || object.Mask()) return Grouping::GROUPED;
  return Grouping::PLAIN;
}

Rect Renderer::GroupArea(const DisplayObject& object, const Matrix& matrix, const Rect& clip) {
  return GroupPixels(object, matrix, clip);
}

Rect Renderer::GroupArea(const Rect& drawn, const Rect& clip) {
  // Only what can show: an object scaled far beyond the target gets a group of the target's size.
  const Rect area = drawn.Inflated(EDGE, EDGE).Intersection(clip);
  if (area.Empty()) return {};
  return Rect{std::floor(area.x), std::floor(area.y), std::ceil(area.width) + 1, std::ceil(area.height) + 1}
      .Intersection(clip);
}

void Renderer::LayGroup(const DisplayObject& object, cairo_t* cr, cairo_surface_t* group) {
  const double opacity = ReadyGroup(group, OwnColor(object));
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, group, 0, 0);
  cairo_paint_with_alpha(cr, opacity);
  cairo_restore(cr);
}

}  // namespace rt
