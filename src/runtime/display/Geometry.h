// Points, rectangles and 2D affine matrices of the display tree.
#pragma once

#include <algorithm>
#include <cmath>

namespace rt {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double Left() const { return x; }
  double Top() const { return y; }
  double Right() const { return x + width; }
  double Bottom() const { return y + height; }
  bool Empty() const { return width <= 0 || height <= 0; }
  bool Contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
  bool Intersects(const Rect& o) const {
    return !Empty() && !o.Empty() && o.x < Right() && x < o.Right() && o.y < Bottom() && y < o.Bottom();
  }
  /// The smallest rectangle holding both; an empty side is ignored.
  Rect Union(const Rect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    const double l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(Right(), o.Right()) - l, std::max(Bottom(), o.Bottom()) - t};
  }
  Rect Intersection(const Rect& o) const {
    const double l = std::max(x, o.x), t = std::max(y, o.y);
    const double r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
  }
  Rect Inflated(double dx, double dy) const { return {x - dx, y - dy, width + 2 * dx, height + 2 * dy}; }
  bool operator==(const Rect&) const = default;
};

/// The affine matrix (a, b, c, d, tx, ty): x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix Translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Matrix Scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Matrix Rotation(double radians) {
    const double co = std::cos(radians), si = std::sin(radians);
    return {co, si, -si, co, 0, 0};
  }

  Point Apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Point ApplyVector(Point p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
  /// This matrix followed by `then`.
  Matrix Then(const Matrix& then) const {
    return {a * then.a + b * then.c,
            a * then.b + b * then.d,
            c * then.a + d * then.c,
            c * then.b + d * then.d,
            tx * then.a + ty * then.c + then.tx,
            tx * then.b + ty * then.d + then.ty};
  }
  double Determinant() const { return a * d - b * c; }
  /// The inverse; a singular matrix gives the identity.
  Matrix Inverted() const {
    const double det = Determinant();
    if (det == 0 || !std::isfinite(det)) return {};
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
  }
  /// The axis-aligned bounds of a rectangle after this matrix.
  Rect ApplyRect(const Rect& r) const {
    const Point p[4] = {Apply({r.x, r.y}), Apply({r.Right(), r.y}), Apply({r.x, r.Bottom()}),
                        Apply({r.Right(), r.Bottom()})};
    double l = p[0].x, t = p[0].y, rt = p[0].x, bt = p[0].y;
    for (const Point& q : p) {
      l = std::min(l, q.x), t = std::min(t, q.y), rt = std::max(rt, q.x), bt = std::max(bt, q.y);
    }
    return {l, t, rt - l, bt - t};
  }
  bool operator==(const Matrix&) const = default;
};

}  // namespace rt
