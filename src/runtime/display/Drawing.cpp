#include "runtime/display/Drawing.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "runtime/display/Canvas.h"
#include "runtime/display/Container.h"
#include "runtime/display/ImageSurface.h"

namespace rt {

namespace {
// One axis of the nine-slice grid: where the three bands lie in the drawing, and where they go
// on screen so that the outer two keep their size whatever the scale.
struct Bands {
  std::array<double, 4> from;  // drawing units: start, grid start, grid end, end
  std::array<double, 4> to;    // the same edges after stretching, in local units
  bool corners = false;        // whether the axis has outer bands that keep their size
  double picture = 0;          // local units a drawing unit on the drawing's one picture
};

/// The longest side and the most pixels of the one picture that a nine-slice drawing is made on;
/// a larger one is drawn cell by cell from the vector drawing.
constexpr double MAX_PICTURE_SIDE = 4096;
constexpr double MAX_PICTURE_PIXELS = 1 << 20;
/// Below this scale, a cell is laid down with a filter that averages the pixels it drops.
constexpr double SHRINK = 0.75;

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
  // The picture is made at the corners' scale, where the axis has corners, so that they are laid
  // down pixel for pixel; an axis without them is only stretched, and made at its stretch.
  b.corners = lead + trail > 0;
  b.picture = b.corners ? k : (b.to[2] - b.to[1]) / std::max(grid_end - grid_start, 1e-9);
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

// The drawing made once, upright, at `sx` × `sy` pixels a unit along its own axes, with its view
// box's origin at the picture's; its cells are laid down from it.
class SlicePicture {
 public:
  SlicePicture(const SvgDocument& document, double sx, double sy, cairo_antialias_t antialias)
      : box_(document.ViewBox()), sx_(sx), sy_(sy) {
    const double width = std::ceil(box_.width * sx), height = std::ceil(box_.height * sy);
    if (!(width >= 1 && height >= 1 && width <= MAX_PICTURE_SIDE && height <= MAX_PICTURE_SIDE &&
          width * height <= MAX_PICTURE_PIXELS))
      return;
    surface_ = MakeImageSurface(CAIRO_FORMAT_ARGB32, int(width), int(height));
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface_);
      surface_ = nullptr;
      return;
    }
    cairo_t* cr = cairo_create(surface_);
    cairo_set_antialias(cr, antialias);
    cairo_scale(cr, sx, sy);
    cairo_translate(cr, -box_.x, -box_.y);
    document.Render(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
  }
  ~SlicePicture() {
    if (surface_) cairo_surface_destroy(surface_);
  }
  SlicePicture(const SlicePicture&) = delete;
  SlicePicture& operator=(const SlicePicture&) = delete;

  /// False when the picture would be too large or could not be made.
  bool Made() const { return surface_ != nullptr; }
  int Width() const { return cairo_image_surface_get_width(surface_); }
  int Height() const { return cairo_image_surface_get_height(surface_); }

  /// The edges of an axis's bands on the picture, in whole pixels, each band at least one.
  std::array<int, 4> Edges(const Bands& b, double origin, double scale, int limit) const {
    std::array<int, 4> edges{};
    for (size_t i = 0; i < edges.size(); ++i) {
      const int at = std::clamp(int(std::lround((b.from[i] - origin) * scale)), 0, limit);
      edges[i] = i == 0 || b.from[i] <= b.from[i - 1] ? at : std::min(limit, std::max(at, edges[i - 1] + 1));
    }
    return edges;
  }
  std::array<int, 4> EdgesX(const Bands& b) const { return Edges(b, box_.x, sx_, Width()); }
  std::array<int, 4> EdgesY(const Bands& b) const { return Edges(b, box_.y, sy_, Height()); }

  /// Lays the picture's pixels from `left`, `top` to `right`, `bottom` (a cell) down through
  /// `sample`, which takes the target's pixels to the cell's, within the current clip. The cell is sampled from its own
  /// pixels alone, so that a stretched cell does not smear its neighbours' edges into it.
  void Lay(cairo_t* cr, int left, int top, int right, int bottom, const cairo_matrix_t& sample) const {
    if (right <= left || bottom <= top) return;
    const int stride = cairo_image_surface_get_stride(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_) + ptrdiff_t(top) * stride + ptrdiff_t(left) * 4;
    cairo_surface_t* pixels =
        cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, right - left, bottom - top, stride);
    // Copied as they stand where the target's pixels are the cell's, moved by whole pixels.
    const bool copy = sample.xx == 1 && sample.yy == 1 && sample.xy == 0 && sample.yx == 0;
    const double shrink = std::max(std::hypot(sample.xx, sample.yx), std::hypot(sample.xy, sample.yy));
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(pixels);
    cairo_pattern_set_matrix(pattern, &sample);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, copy                  ? CAIRO_FILTER_NEAREST
                                      : shrink > 1 / SHRINK ? CAIRO_FILTER_GOOD
                                                            : CAIRO_FILTER_BILINEAR);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
    cairo_surface_destroy(pixels);
  }

  /// Lays the cell in column `col` and row `row` of the bands `xs` and `ys` (from Edges) down
  /// through the current transform, which takes drawing units to the target, within the clip.
  void LayCell(cairo_t* cr, const std::array<int, 4>& xs, const std::array<int, 4>& ys, int col, int row) const {
    cairo_matrix_t sample;  // the target's pixels to the cell's
    cairo_get_matrix(cr, &sample);
    cairo_matrix_invert(&sample);
    cairo_matrix_t to_pixels;
    cairo_matrix_init_translate(&to_pixels, -xs[col], -ys[row]);
    cairo_matrix_scale(&to_pixels, sx_, sy_);
    cairo_matrix_translate(&to_pixels, -box_.x, -box_.y);
    cairo_matrix_multiply(&sample, &sample, &to_pixels);
    Lay(cr, xs[col], ys[row], xs[col + 1], ys[row + 1], sample);
  }

 private:
  Rect box_;
  double sx_, sy_;
  cairo_surface_t* surface_ = nullptr;
};

// Where an upright axis's bands land on the target, in its pixels. The outer bands are the
// picture's own pixels moved by a whole number of pixels, each the nearest to its exact place,
// so that the corners stay as sharp as the picture; the middle spans what lies between them.
// An axis without corners is only stretched, to its exact place.
std::array<double, 4> Landing(const Bands& b, const std::array<int, 4>& pixels, double scale, double offset,
                              double picture_scale, double origin) {
  std::array<double, 4> at{};
  for (size_t i = 0; i < at.size(); ++i) at[i] = offset + scale * b.to[i];
  if (!b.corners) return at;
  const double lead = std::round(at[0] - (b.from[0] - origin) * picture_scale);
  const double trail = std::round(at[3] - (b.from[3] - origin) * picture_scale);
  const std::array<double, 4> exact = at;
  at[0] = pixels[0] + lead;
  at[1] = pixels[1] + lead;
  at[2] = pixels[2] + trail;
  at[3] = pixels[3] + trail;
  if (at[2] < at[1]) at[1] = at[2] = std::round((exact[1] + exact[2]) / 2);
  return at;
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
  if (!grid_ || grid_->Empty()) {
    document_->Render(canvas.Cairo());
    return;
  }
  DrawSliced(canvas.Cairo(), *document_, *grid_, GridStretch());
}

Matrix Drawing::GridStretch() const {
  // This object's own scale and that of the ancestors that carry its grid.
  const DisplayObject* reference = Parent();
  for (int i = 0; i < grid_depth_ && reference; ++i) reference = reference->Parent();
  return TransformTo(reference);
}

void Drawing::DrawSliced(cairo_t* cr, const SvgDocument& document, const Rect& grid, const Matrix& m) {
  const Rect box = document.ViewBox();
  const Rect g = grid.Intersection(box);
  const Bands h = Slice(box.x, box.width, g.x, g.Right(), std::hypot(m.a, m.b));
  const Bands v = Slice(box.y, box.height, g.y, g.Bottom(), std::hypot(m.c, m.d));
  // The drawing is made once, on a picture at the corners' scale on the target, and each cell is
  // laid down from it, stretched where the cell is: nine renderings of the vector drawing, each of
  // which costs about the whole drawing's, come to one.
  cairo_matrix_t target;
  cairo_get_matrix(cr, &target);
  const double sx = std::hypot(target.xx, target.yx) * h.picture;
  const double sy = std::hypot(target.xy, target.yy) * v.picture;
  const SlicePicture picture(document, sx, sy, cairo_get_antialias(cr));
  if (picture.Made() && target.xy == 0 && target.yx == 0 && target.xx > 0 && target.yy > 0) {
    const std::array<int, 4> xs = picture.EdgesX(h), ys = picture.EdgesY(v);
    const std::array<double, 4> left = Landing(h, xs, target.xx, target.x0, sx, box.x);
    const std::array<double, 4> top = Landing(v, ys, target.yy, target.y0, sy, box.y);
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        if (h.from[col + 1] <= h.from[col] || v.from[row + 1] <= v.from[row]) continue;
        const double l = std::round(left[col]), r = std::round(left[col + 1]);
        const double t = std::round(top[row]), b = std::round(top[row + 1]);
        if (r <= l || b <= t) continue;
        // The target's pixels to the cell's: the cell's span of the picture over its span on the
        // target, along each axis.
        const double ax = (xs[col + 1] - xs[col]) / (left[col + 1] - left[col]);
        const double ay = (ys[row + 1] - ys[row]) / (top[row + 1] - top[row]);
        const cairo_matrix_t sample{ax, 0, 0, ay, -left[col] * ax, -top[row] * ay};
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, l, t, r - l, b - t);
        cairo_clip(cr);
        picture.Lay(cr, xs[col], ys[row], xs[col + 1], ys[row + 1], sample);
        cairo_restore(cr);
      }
    }
    return;
  }
  // Turned or mirrored, each cell goes exactly where the transform takes it.
  std::array<int, 4> xs{}, ys{};
  if (picture.Made()) xs = picture.EdgesX(h), ys = picture.EdgesY(v);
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
      if (picture.Made())
        picture.LayCell(cr, xs, ys, col, row);
      else
        document.Render(cr);
      cairo_restore(cr);
    }
  }
}

}  // namespace rt
