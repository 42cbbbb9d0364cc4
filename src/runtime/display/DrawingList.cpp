#include "runtime/display/DrawingList.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Container.h"
#include "runtime/display/Drawing.h"
#include "runtime/display/FilterRaster.h"
#include "runtime/display/ImageSurface.h"
#include "runtime/display/Renderer.h"
#include "runtime/display/SvgDocument.h"

namespace rt {

namespace {

void SetMatrix(cairo_t* cr, const Matrix& m) {
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  cairo_set_matrix(cr, &cm);
}

/// Drawn as it stands rather than into a group: neither tinted nor faded.
bool Plain(const ColorTransform& color) { return !Renderer::Tints(color) && color.alphaMultiplier >= 1; }

/// Covers no pixel, as the renderer leaves it out.
bool Transparent(const ColorTransform& color) { return !Renderer::Tints(color) && color.alphaMultiplier <= 0; }

}  // namespace

/// An object kept as one raster, as the renderer draws it: its subtree painted on a raster of
/// its own, its filters applied, the raster laid down in its place.
struct DrawingList::Raster {
  DrawingList inside;  // in the raster's pixels
  std::vector<Filter> filters;
  Renderer::RasterArea area;
  Matrix place;
  bool aligned = false;
};

/// A leaf painted as the list was made, on the whole device pixels from (`left`, `top`).
struct DrawingList::Painted {
  std::shared_ptr<cairo_surface_t> pixels;
  double left = 0, top = 0;
};

/// A tinted or faded object, as the renderer draws it: drawn into a group that covers its
/// painted bounds on the device, the group laid down through its colour.
struct DrawingList::Group {
  DrawingList inside;
  ColorTransform color;
  Rect drawn;
};

std::optional<DrawingList> DrawingList::Of(const DisplayObject& root, const Matrix& matrix) {
  DrawingList list;
  if (!list.Add(root, matrix, true)) return std::nullopt;
  return list;
}

std::optional<DrawingList> DrawingList::OfPicture(const DisplayObject& root, const Matrix& matrix,
                                                  const ColorTransform& color, double oversample) {
  return Picture(root, matrix, color, oversample, false);
}

std::optional<DrawingList> DrawingList::OfPictureLeavesPainted(const DisplayObject& root, const Matrix& matrix) {
  return Picture(root, matrix, ColorTransform{}, 1, true);
}

std::optional<DrawingList> DrawingList::Picture(const DisplayObject& root, const Matrix& matrix,
                                                const ColorTransform& color, double oversample, bool leaves) {
  DrawingList list;
  list.pictures_ = true;
  list.leaves_ = leaves;
  list.oversample_ = std::isfinite(oversample) && oversample > 0 ? oversample : 1;
  const double det = matrix.Determinant();
  if (det == 0 || !std::isfinite(det) || Transparent(color)) return list;
  if (!(Plain(color) ? list.AddBody(root, matrix) : list.AddGroup(root, matrix, color))) return std::nullopt;
  return list;
}

DrawingList DrawingList::Inner() const {
  DrawingList inner;
  inner.pictures_ = pictures_;
  inner.leaves_ = leaves_;
  inner.oversample_ = oversample_;
  return inner;
}

bool DrawingList::Add(const DisplayObject& object, const Matrix& matrix, bool root) {
  const double det = matrix.Determinant();
  if (root) return det == 0 || !std::isfinite(det) || AddBody(object, matrix);
  // What is not drawn adds nothing; what is drawn through more than its place is not for here.
  if (!object.Visible() || object.IsMask()) return true;
  if (object.Mask()) return false;
  ColorTransform color = object.GetColorTransform();
  color.alphaMultiplier *= object.Alpha();
  if (!pictures_ && !(object.GetColorTransform().IsIdentity() && object.Alpha() == 1)) return false;
  if (det == 0 || !std::isfinite(det)) return true;  // scaled to nothing: covers no pixel
  if (Transparent(color)) return true;
  return Plain(color) ? AddBody(object, matrix) : AddGroup(object, matrix, color);
}

bool DrawingList::AddBody(const DisplayObject& object, const Matrix& matrix) {
  // Such a leaf is painted whole, through its own filters, as the renderer draws it.
  if (leaves_ && !dynamic_cast<const Drawing*>(&object) && !dynamic_cast<const Container*>(&object))
    return AddPainted(object, matrix);
  if (object.CacheAsBitmap()) return pictures_ && AddRaster(object, matrix);
  return AddTree(object, matrix);
}

bool DrawingList::AddTree(const DisplayObject& object, const Matrix& matrix) {
  if (const auto* drawing = dynamic_cast<const Drawing*>(&object)) {
    const bool sliced = drawing->Scale9Grid() && !drawing->Scale9Grid()->Empty();
    if (sliced && !pictures_) return false;
    if (!drawing->Document()) return true;
    drawings_.push_back({drawing->Document(), matrix, nullptr, nullptr});
    if (sliced) {
      drawings_.back().grid = drawing->Scale9Grid();
      drawings_.back().stretch = drawing->GridStretch();
    }
    return true;
  }
  const auto* container = dynamic_cast<const Container*>(&object);
  if (!container || !object.ContentBounds().Empty()) return false;
  for (const auto& child : container->Children())
    if (!Add(*child, child->GetMatrix().Then(matrix), false)) return false;
  return true;
}

bool DrawingList::AddRaster(const DisplayObject& object, const Matrix& matrix) {
  const std::optional<Renderer::RasterArea> area =
      Renderer::RasterOf(object, std::sqrt(std::abs(matrix.Determinant())));
  if (!area) return true;  // covers nothing
  auto raster = std::make_shared<Raster>();
  raster->inside = Inner();
  const Matrix inside = Matrix::Scaling(area->scale, area->scale).Then(Matrix::Translation(-area->left, -area->top));
  if (!raster->inside.AddTree(object, inside)) return false;
  raster->filters = object.Filters();
  raster->area = *area;
  raster->place = Renderer::RasterPlace(*area, matrix, raster->aligned);
  drawings_.push_back({nullptr, {}, std::move(raster), nullptr});
  return true;
}

bool DrawingList::AddGroup(const DisplayObject& object, const Matrix& matrix, const ColorTransform& color) {
  auto group = std::make_shared<Group>();
  group->inside = Inner();
  if (!group->inside.AddBody(object, matrix)) return false;
  group->color = color;
  group->drawn = matrix.ApplyRect(object.PaintedBounds());
  drawings_.push_back({nullptr, {}, nullptr, std::move(group)});
  return true;
}

bool DrawingList::AddPainted(const DisplayObject& object, const Matrix& matrix) {
  // The whole pixels the leaf covers, with one to spare on each side for its edges' smoothing.
  const Rect drawn = matrix.ApplyRect(object.PaintedBounds());
  if (drawn.Empty() || !std::isfinite(drawn.x) || !std::isfinite(drawn.y)) return true;
  const double left = std::floor(drawn.x) - 1, top = std::floor(drawn.y) - 1;
  const int width = int(std::ceil(drawn.Right()) + 1 - left), height = int(std::ceil(drawn.Bottom()) + 1 - top);
  if (width <= 0 || height <= 0) return true;
  cairo_surface_t* surface = MakeImageSurface(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {  // no memory for it: not drawn, as by the renderer
    cairo_surface_destroy(surface);
    return true;
  }
  cairo_t* cr = cairo_create(surface);
  Renderer::Draw(object, cr, matrix.Then(Matrix::Translation(-left, -top)));
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  auto painted = std::make_shared<Painted>();
  painted->pixels.reset(surface, &cairo_surface_destroy);
  painted->left = left;
  painted->top = top;
  drawings_.push_back({nullptr, {}, nullptr, nullptr, std::move(painted)});
  return true;
}

size_t DrawingList::Rasters() const {
  size_t n = 0;
  for (const Placed& placed : drawings_) {
    if (placed.raster) n += 1 + placed.raster->inside.Rasters();
    if (placed.group) n += 1 + placed.group->inside.Rasters();
  }
  return n;
}

void DrawingList::PaintOn(BitmapData& target) const {
  cairo_t* cr = cairo_create(target.Surface());
  PaintItems(cr);
  cairo_destroy(cr);
}

void DrawingList::PaintOn(cairo_t* cr) const {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  PaintItems(cr);
  cairo_restore(cr);
}

void DrawingList::PaintItems(cairo_t* cr) const {
  for (const Placed& placed : drawings_) {
    if (placed.raster) {
      PaintRaster(cr, *placed.raster);
    } else if (placed.group) {
      PaintGroup(cr, *placed.group);
    } else if (placed.painted) {
      // Whole pixels onto whole pixels: laid down as they were painted.
      cairo_save(cr);
      cairo_identity_matrix(cr);
      cairo_set_source_surface(cr, placed.painted->pixels.get(), placed.painted->left, placed.painted->top);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
      cairo_paint(cr);
      cairo_restore(cr);
    } else {
      cairo_save(cr);
      SetMatrix(cr, placed.matrix);
      if (placed.grid) {
        Drawing::DrawSliced(cr, *placed.document, *placed.grid, placed.stretch);
      } else {
        placed.document->Render(cr);
      }
      cairo_restore(cr);
    }
  }
}

void DrawingList::PaintRaster(cairo_t* cr, const Raster& raster) const {
  cairo_surface_t* surface = MakeImageSurface(CAIRO_FORMAT_ARGB32, raster.area.width, raster.area.height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {  // no memory for it: not drawn, as by the renderer
    cairo_surface_destroy(surface);
    return;
  }
  cairo_t* inside = cairo_create(surface);
  raster.inside.PaintItems(inside);
  cairo_destroy(inside);
  FilterRaster::Apply(surface, raster.filters, raster.area.scale, oversample_);
  cairo_save(cr);
  SetMatrix(cr, raster.place);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), raster.aligned ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(surface);
}

void DrawingList::PaintGroup(cairo_t* cr, const Group& group) {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  double x1, y1, x2, y2;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  const Rect area = Renderer::GroupArea(group.drawn, {x1, y1, x2 - x1, y2 - y1});
  if (area.Empty()) {  // nothing of it would show
    cairo_restore(cr);
    return;
  }
  cairo_rectangle(cr, area.x, area.y, area.width, area.height);
  cairo_clip(cr);
  cairo_push_group(cr);
  group.inside.PaintItems(cr);
  cairo_pattern_t* picture = cairo_pop_group(cr);
  cairo_surface_t* pixels = nullptr;
  const double opacity = Renderer::ReadyGroup(
      cairo_pattern_get_surface(picture, &pixels) == CAIRO_STATUS_SUCCESS ? pixels : nullptr, group.color);
  cairo_set_source(cr, picture);
  cairo_paint_with_alpha(cr, opacity);
  cairo_pattern_destroy(picture);
  cairo_restore(cr);
}

}  // namespace rt
