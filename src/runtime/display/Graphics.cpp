/*
 * Drawing calls append small operation records and raise a version count; no pixels are touched at
 * that point. Drawing, measuring and hit-testing each replay the records through Player, which
 * builds a Cairo path and hands it, with the fill and line style in force, to a callback. The
 * callback decides whether to paint, take extents or test a point. Draw replays onto the canvas's
 * own context, while the other two share one scratch context. Measured bounds are kept beside the
 * version they were taken at.
 */
#include "runtime/display/Graphics.h"

#include <cairo.h>

#include <cmath>
#include <numbers>
#include <variant>

#include "runtime/display/Canvas.h"

namespace rt {

namespace {
// The gradient box of the drawing API: a square of 1638.4 units centred on the origin.
constexpr double GRADIENT_HALF = 819.2;

// With `gradient` set, `grad` supplies the paint, and `color` and `alpha` are ignored. A default
// Fill has `on` false and so paints nothing.
struct Fill {
  bool on = false;
  bool gradient = false;
  uint32_t color = 0;
  double alpha = 1;
  Gradient grad;
};
struct MoveOp {
  double x, y;
};
struct LineOp {
  double x, y;
};
struct CurveOp {
  double cx, cy, x, y;
};
struct CubicOp {
  double c1x, c1y, c2x, c2y, x, y;
};
struct RectOp {
  double x, y, w, h, r;
};
// x and y are the top left of the surrounding box, not the centre.
struct EllipseOp {
  double x, y, w, h;
};
struct FillOp {
  Fill fill;
};
struct StrokeOp {
  LineStyle style;
};
struct EndOp {};

// Splits 0xRRGGBB into Cairo's 0 to 1 channels: 0xFF8000 gives 1, 128/255 and 0. Bits above the
// red byte are ignored.
void SetSource(cairo_t* cr, uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha);
}

// The caller owns the returned pattern and must destroy it.
cairo_pattern_t* MakeGradient(const Gradient& g) {
  cairo_pattern_t* p = g.type == Gradient::Type::Linear
                           ? cairo_pattern_create_linear(-GRADIENT_HALF, 0, GRADIENT_HALF, 0)
                           : cairo_pattern_create_radial(0, 0, 0, 0, 0, GRADIENT_HALF);
  for (const GradientStop& s : g.stops) {
    cairo_pattern_add_color_stop_rgba(p, std::clamp(s.ratio, 0.0, 1.0), ((s.color >> 16) & 255) / 255.0,
                                      ((s.color >> 8) & 255) / 255.0, (s.color & 255) / 255.0, s.alpha);
  }
  // Cairo maps user space to pattern space: the inverse of the gradient's matrix.
  const Matrix inv = g.matrix.Inverted();
  // A gradient matrix that cannot be inverted, such as a box of zero width, comes back from
  // Inverted as the identity, so Cairo still gets a matrix it accepts.
  cairo_matrix_t m;
  cairo_matrix_init(&m, inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty);
  cairo_pattern_set_matrix(p, &m);
  cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
  return p;
}
}  // namespace

struct Graphics::Op {
  std::variant<MoveOp, LineOp, CurveOp, CubicOp, RectOp, EllipseOp, FillOp, StrokeOp, EndOp> v;
};

// The header only declares Op, and a vector needs the complete type to copy or destroy its
// elements, so these four are defined below it. A copy takes operations, version and remembered
// bounds together, which keeps the bounds valid for it.
Graphics::Graphics() = default;
Graphics::~Graphics() = default;
Graphics::Graphics(const Graphics&) = default;
Graphics& Graphics::operator=(const Graphics&) = default;

Matrix Gradient::Box(double width, double height, double angle_degrees, double x, double y) {
  const double r = angle_degrees * std::numbers::pi / 180.0;
  // Scale, turn, then move: moving last keeps the rotation about the centre of the box. For width
  // 200, height 100, angle 0 at 10, 20, the gradient's start (-819.2, 0) becomes (-100, 0) and
  // then (10, 70), the middle of the left edge.
  Matrix m = Matrix::Scaling(width / (2 * GRADIENT_HALF), height / (2 * GRADIENT_HALF));
  m = m.Then(Matrix::Rotation(r));
  return m.Then(Matrix::Translation(x + width / 2, y + height / 2));
}

void Graphics::Push(Op op) {
  ops_.push_back(std::move(op));
  ++version_;
}

void Graphics::Clear() {
  ops_.clear();
  // The count goes on rather than back to 0; after a reset, bounds remembered for an earlier
  // drawing could match a new one with the same count.
  ++version_;
}

void Graphics::BeginFill(uint32_t rgb, double alpha) { Push({FillOp{Fill{true, false, rgb, alpha, {}}}}); }

void Graphics::BeginGradientFill(Gradient gradient) { Push({FillOp{Fill{true, true, 0, 1, std::move(gradient)}}}); }

void Graphics::EndFill() { Push({EndOp{}}); }

void Graphics::SetLineStyle(const LineStyle& style) { Push({StrokeOp{style}}); }

void Graphics::MoveTo(double x, double y) { Push({MoveOp{x, y}}); }

void Graphics::LineTo(double x, double y) { Push({LineOp{x, y}}); }

void Graphics::CurveTo(double cx, double cy, double x, double y) { Push({CurveOp{cx, cy, x, y}}); }

void Graphics::CubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  Push({CubicOp{c1x, c1y, c2x, c2y, x, y}});
}

void Graphics::DrawRect(double x, double y, double w, double h) { Push({RectOp{x, y, w, h, 0}}); }

void Graphics::DrawRoundRect(double x, double y, double w, double h, double radius) {
  Push({RectOp{x, y, w, h, radius}});
}

void Graphics::DrawCircle(double x, double y, double radius) {
  Push({EllipseOp{x - radius, y - radius, 2 * radius, 2 * radius}});
}

void Graphics::DrawEllipse(double x, double y, double w, double h) { Push({EllipseOp{x, y, w, h}}); }

namespace {
// Replays the recorded operations. A path is painted (fill, then stroke) whenever the fill
// changes, the fill ends, or the drawing ends, as a drawing API user expects.
class Player {
 public:
  explicit Player(cairo_t* cr) : cr_(cr) {}

  // `paint` must leave the path in place, because a change of line style reads the current point
  // after painting.
  template <class OnPaint>
  void Run(const auto& ops, OnPaint&& paint) {
    for (const auto& op : ops) {
      std::visit([&](const auto& o) { Step(o, paint); }, op.v);
    }
    // Paints what is still pending, so a fill that was never ended is drawn too.
    paint(fill_, line_);
    cairo_new_path(cr_);
  }

 private:
  template <class P>
  void Step(const MoveOp& o, P&) {
    cairo_move_to(cr_, o.x, o.y);
    has_point_ = true;
  }
  template <class P>
  void Step(const LineOp& o, P&) {
    // Cairo would treat a line without a current point as a mere move, so the start at the origin
    // is set explicitly.
    if (!has_point_) cairo_move_to(cr_, 0, 0);
    cairo_line_to(cr_, o.x, o.y);
    has_point_ = true;
  }
  template <class P>
  void Step(const CurveOp& o, P&) {
    // These stay 0, 0 when there is no point yet, matching the move to the origin below. From 0, 0
    // with control 30, 0 and end 30, 30, the cubic's control points are 20, 0 and 30, 10.
    double x0 = 0, y0 = 0;
    if (has_point_)
      cairo_get_current_point(cr_, &x0, &y0);
    else
      cairo_move_to(cr_, 0, 0);
    // A quadratic curve as the cubic with control points two thirds of the way.
    cairo_curve_to(cr_, x0 + 2.0 / 3 * (o.cx - x0), y0 + 2.0 / 3 * (o.cy - y0), o.x + 2.0 / 3 * (o.cx - o.x),
                   o.y + 2.0 / 3 * (o.cy - o.y), o.x, o.y);
    has_point_ = true;
  }
  template <class P>
  void Step(const CubicOp& o, P&) {
    if (!has_point_) cairo_move_to(cr_, 0, 0);
    cairo_curve_to(cr_, o.c1x, o.c1y, o.c2x, o.c2y, o.x, o.y);
    has_point_ = true;
  }
  template <class P>
  void Step(const RectOp& o, P&) {
    // Corners cannot take more than half of the shorter side: a radius of 50 on a 100 by 40
    // rectangle becomes 20.
    const double r = std::min({o.r, std::abs(o.w) / 2, std::abs(o.h) / 2});
    if (r <= 0) {
      cairo_rectangle(cr_, o.x, o.y, o.w, o.h);
    } else {
      const double pi = std::numbers::pi;
      // Without a new sub-path, Cairo would join the first arc to the previous point with a line.
      // The arcs run from the top right corner round to the top left, and Cairo adds the straight
      // edges between them.
      cairo_new_sub_path(cr_);
      cairo_arc(cr_, o.x + o.w - r, o.y + r, r, -pi / 2, 0);
      cairo_arc(cr_, o.x + o.w - r, o.y + o.h - r, r, 0, pi / 2);
      cairo_arc(cr_, o.x + r, o.y + o.h - r, r, pi / 2, pi);
      cairo_arc(cr_, o.x + r, o.y + r, r, pi, 3 * pi / 2);
      cairo_close_path(cr_);
    }
    has_point_ = false;
  }
  template <class P>
  void Step(const EllipseOp& o, P&) {
    // Scaling by zero would put the Cairo context into an error state and stop all later drawing
    // on it.
    if (o.w <= 0 || o.h <= 0) return;
    cairo_save(cr_);
    cairo_translate(cr_, o.x + o.w / 2, o.y + o.h / 2);
    cairo_scale(cr_, o.w / 2, o.h / 2);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr_);
    // The path keeps its shape after the restore, since points are transformed as they are added.
    // Undoing the scale here keeps it from stretching the pen of a later stroke.
    cairo_restore(cr_);
    has_point_ = false;
  }
  template <class P>
  void Step(const FillOp& o, P& paint) {
    paint(fill_, line_);
    cairo_new_path(cr_);
    fill_ = o.fill;
    has_point_ = false;
  }
  template <class P>
  void Step(const EndOp&, P& paint) {
    paint(fill_, line_);
    cairo_new_path(cr_);
    // The line style is left alone, so strokes go on after the fill has ended.
    fill_ = {};
    has_point_ = false;
  }
  template <class P>
  void Step(const StrokeOp& o, P& paint) {
    // A new line style applies to the lines that follow; what came before is painted first.
    paint(fill_, line_);
    // The pen position has to be read before the path is cleared, then set again, so that the next
    // line continues from it.
    double x = 0, y = 0;
    const bool had = has_point_;
    if (had) cairo_get_current_point(cr_, &x, &y);
    cairo_new_path(cr_);
    if (had) cairo_move_to(cr_, x, y);
    line_ = o.style;
  }

  cairo_t* cr_;
  Fill fill_;
  LineStyle line_;
  // False at the start and after a shape or fill change, even where Cairo itself has a current
  // point; the next line or curve then starts from 0, 0.
  bool has_point_ = false;
};

void ApplyLine(cairo_t* cr, const LineStyle& l) {
  cairo_set_line_width(cr, l.thickness);
  cairo_set_line_cap(cr, l.cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                         : l.cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                    : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, l.join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                          : l.join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                      : CAIRO_LINE_JOIN_MITER);
}

// A scratch context for measuring and hit-testing without a target.
cairo_t* ScratchContext() {
  // Made on first use and kept. One pixel is enough, because Cairo's extents and hit tests ignore
  // the surface's size. All drawings share the context, so one replay must finish before another
  // begins.
  static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  static cairo_t* cr = cairo_create(surface);
  cairo_identity_matrix(cr);
  cairo_new_path(cr);
  return cr;
}
}  // namespace

void Graphics::Draw(Canvas& canvas) const {
  cairo_t* cr = canvas.Cairo();
  cairo_save(cr);
  // Overlaps within one fill cancel out: a circle drawn inside a rectangle leaves a hole.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  Player(cr).Run(ops_, [cr](const Fill& fill, const LineStyle& line) {
    if (fill.on) {
      if (fill.gradient) {
        cairo_pattern_t* p = MakeGradient(fill.grad);
        cairo_set_source(cr, p);
        // The context holds its own reference to the pattern by now.
        cairo_pattern_destroy(p);
      } else {
        SetSource(cr, fill.color, fill.alpha);
      }
      // Preserving keeps the path for the stroke, which goes over the fill.
      cairo_fill_preserve(cr);
    }
    if (line.thickness > 0) {
      SetSource(cr, line.color, line.alpha);
      ApplyLine(cr, line);
      cairo_stroke_preserve(cr);
    }
  });
  // Restores source, pen and fill rule; the path is not part of Cairo's saved state, which is why
  // Run clears it itself.
  cairo_restore(cr);
}

Rect Graphics::Bounds(bool strokes) const {
  Remembered& known = bounds_[strokes ? 1 : 0];
  // A slot starts with version UINT64_MAX, so the first call measures.
  if (known.version != version_) known = {version_, Measure(strokes)};
  return known.bounds;
}

Rect Graphics::Measure(bool strokes) const {
  if (ops_.empty()) return {};
  cairo_t* cr = ScratchContext();
  Rect r;
  Player(cr).Run(ops_, [&](const Fill& fill, const LineStyle& line) {
    double x1, y1, x2, y2;
    // The stroke runs along the edge of the fill, so its extents stand for both.
    if (line.thickness > 0 && strokes) {
      ApplyLine(cr, line);
      cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
    } else if (fill.on) {
      cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    } else if (line.thickness > 0) {
      cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    } else {
      return;
    }
    // A stretch without a path reports zeros. Union ignores that empty rectangle, so the origin is
    // not drawn into the bounds.
    r = r.Union({x1, y1, x2 - x1, y2 - y1});
  });
  return r;
}

bool Graphics::Hit(Point p) const {
  if (ops_.empty()) return false;
  cairo_t* cr = ScratchContext();
  // The same rule as in Draw, so a point in a hole misses the fill.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  bool hit = false;
  Player(cr).Run(ops_, [&](const Fill& fill, const LineStyle& line) {
    // Alpha plays no part: a fully transparent fill is still hit.
    if (fill.on && cairo_in_fill(cr, p.x, p.y)) hit = true;
    if (line.thickness > 0) {
      ApplyLine(cr, line);
      if (cairo_in_stroke(cr, p.x, p.y)) hit = true;
    }
  });
  return hit;
}

}  // namespace rt
