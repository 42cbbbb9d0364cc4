#include "runtime/display/Drawing.h"

#include <cairo.h>

#include <array>
#include <cmath>

#include "runtime/display/Canvas.h"
#include "runtime/display/Container.h"

namespace rt {

namespace {
// One axis of the nine-slice grid: where the three bands lie in the drawing, and where they go
// on screen so that the outer two keep their size whatever the scale.
struct Bands {
  std::array<double, 4> from;  // drawing units: start, grid start, grid end, end
  std::array<double, 4> to;    // the same edges after stretching, in local units
};

Bands Slice(double start, double size, double grid_start, double grid_end, double scale) {
  Bands b;
  b.from = {start, grid_start, grid_end, start + size};
  const double lead = grid_start - start, trail = start + size - grid_end;
  scale = std::abs(scale);
  // Corners keep their size; when the object is smaller than its corners, they shrink together
  // so that nothing overlaps.
  const double fit = std::min(1.0, size * scale / std::max(lead + trail, 1e-9));
  const double k = scale > 1e-9 ? fit / scale : 0;
  b.to = {start, start + lead * k, start + size - trail * k, start + size};
  return b;
}
// Clips to a cell with its edges on whole device pixels, so that neighbouring cells meet without
// a seam of half-covered pixels.
void ClipToPixels(cairo_t* cr, const Rect& cell) {
  double x0 = cell.x, y0 = cell.y, x1 = cell.Right(), y1 = cell.Bottom();
  cairo_user_to_device(cr, &x0, &y0);
  cairo_user_to_device(cr, &x1, &y1);
  cairo_matrix_t saved;
  cairo_get_matrix(cr, &saved);
  cairo_identity_matrix(cr);
  const double l = std::round(std::min(x0, x1)), r = std::round(std::max(x0, x1));
  const double t = std::round(std::min(y0, y1)), b = std::round(std::max(y0, y1));
  cairo_rectangle(cr, l, t, r - l, b - t);
  cairo_clip(cr);
  cairo_set_matrix(cr, &saved);
}
}  // namespace

Drawing::Drawing(std::shared_ptr<const SvgDocument> document) : document_(std::move(document)) {}

void Drawing::SetDocument(std::shared_ptr<const SvgDocument> document) {
  document_ = std::move(document);
  Invalidate();
}

void Drawing::SetScale9Grid(std::optional<Rect> grid, int depth) {
  grid_ = grid;
  grid_depth_ = std::max(0, depth);
  Invalidate();
}

Rect Drawing::ContentBounds() const {
  if (!document_) return {};
  return grid_ ? document_->ViewBox() : document_->InkBounds();
}

bool Drawing::ContentHit(Point local) const {
  if (!document_) return false;
  if (grid_) return document_->ViewBox().Contains(local.x, local.y);
  return document_->Hit(local);
}

void Drawing::DrawContent(Canvas& canvas) const {
  if (!document_) return;
  cairo_t* cr = canvas.Cairo();
  const Rect box = document_->ViewBox();
  if (!grid_ || grid_->Empty()) {
    document_->Render(cr);
    return;
  }
  // The stretch that the corners undo: this object's own scale and that of the ancestors that
  // carry its grid.
  const DisplayObject* reference = Parent();
  for (int i = 0; i < grid_depth_ && reference; ++i) reference = reference->Parent();
  const Matrix m = TransformTo(reference);
  const Rect g = grid_->Intersection(box);
  const Bands h = Slice(box.x, box.width, g.x, g.Right(), std::hypot(m.a, m.b));
  const Bands v = Slice(box.y, box.height, g.y, g.Bottom(), std::hypot(m.c, m.d));
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const double fw = h.from[col + 1] - h.from[col], fh = v.from[row + 1] - v.from[row];
      const double tw = h.to[col + 1] - h.to[col], th = v.to[row + 1] - v.to[row];
      if (fw <= 0 || fh <= 0 || tw <= 0 || th <= 0) continue;
      cairo_save(cr);
      ClipToPixels(cr, {h.to[col], v.to[row], tw, th});
      cairo_translate(cr, h.to[col], v.to[row]);
      cairo_scale(cr, tw / fw, th / fh);
      cairo_translate(cr, -h.from[col], -v.from[row]);
      document_->Render(cr);
      cairo_restore(cr);
    }
  }
}

}  // namespace rt
