// A recorded vector drawing: fills, strokes, lines, curves, rectangles, circles and gradients,
// drawn with Cairo when the owner is rendered.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/display/Geometry.h"

namespace rt {

class Canvas;

struct GradientStop {
  double ratio;    ///< 0 to 1
  uint32_t color;  ///< 0xRRGGBB
  double alpha = 1;
};

struct Gradient {
  enum class Type { Linear, Radial };
  Type type = Type::Linear;
  std::vector<GradientStop> stops;
  /// Maps the unit gradient box (-819.2..819.2 on x, as in a square of that size) into drawing
  /// space; build it with `Box`.
  Matrix matrix;
  /// A gradient filling the rectangle, at `angle` degrees (0: left to right; 90: top to bottom).
  static Matrix Box(double width, double height, double angle_degrees = 0, double x = 0, double y = 0);
};

enum class LineCap { Round, Butt, Square };
enum class LineJoin { Round, Miter, Bevel };

struct LineStyle {
  double thickness = 0;  ///< 0: no stroke
  uint32_t color = 0;
  double alpha = 1;
  LineCap cap = LineCap::Round;
  LineJoin join = LineJoin::Round;
};

class Graphics {
 public:
  Graphics();
  ~Graphics();
  Graphics(const Graphics&);
  Graphics& operator=(const Graphics&);
  void Clear();
  void BeginFill(uint32_t rgb, double alpha = 1);
  void BeginGradientFill(Gradient gradient);
  void EndFill();
  void SetLineStyle(const LineStyle& style);
  void LineStyleOff() { SetLineStyle({}); }
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  /// Quadratic curve through a control point.
  void CurveTo(double cx, double cy, double x, double y);
  void CubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
  void DrawRect(double x, double y, double w, double h);
  void DrawRoundRect(double x, double y, double w, double h, double radius);
  void DrawCircle(double x, double y, double radius);
  void DrawEllipse(double x, double y, double w, double h);

  bool Empty() const { return ops_.empty(); }
  /// Bounds of everything drawn, strokes included unless `strokes` is false (then a line counts
  /// by its path alone). Remembered until the drawing changes.
  Rect Bounds(bool strokes = true) const;
  /// True when the point lies in a fill or on a stroke.
  bool Hit(Point p) const;
  void Draw(Canvas& canvas) const;
  /// Counts changes, so that owners know when to repaint.
  uint64_t Version() const { return version_; }

 private:
  struct Op;
  struct Remembered {
    uint64_t version = UINT64_MAX;
    Rect bounds;
  };
  void Push(Op op);
  Rect Measure(bool strokes) const;
  std::vector<Op> ops_;
  uint64_t version_ = 0;
  mutable Remembered bounds_[2];
};

}  // namespace rt
