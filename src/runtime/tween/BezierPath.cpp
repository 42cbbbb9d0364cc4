/*
 * Builds a chain of cubic Bezier segments for one number and samples it. Controlled and Through
 * fill segments_ so that each segment starts where the one before ends; At gives every segment an
 * equal share of the progress, and SetEnd alters only the last one.
 */
#include "runtime/tween/BezierPath.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {

constexpr double TWO_THIRDS = 2.0 / 3.0;
constexpr double CATMULL_SIXTH = 1.0 / 6.0;

}  // namespace

BezierPath BezierPath::Controlled(double start, const std::vector<double>& controls, double end) {
  BezierPath path;
  if (controls.empty()) {
    // Evenly spaced control values make the cubic a straight line: 0 to 9 gives {0, 3, 6, 9},
    // worth 9t at t.
    path.segments_.push_back({start, start + (end - start) / 3, end - (end - start) / 3, end});
    return path;
  }
  double from = start;
  for (size_t i = 0; i < controls.size(); ++i) {
    const double c = controls[i];
    // Joining halfway between two controls keeps the slope continuous: controls 10 and 20 meet at
    // 15.
    const double to = i + 1 < controls.size() ? (c + controls[i + 1]) / 2 : end;
    // A quadratic segment (from, c, to), raised to cubic form.
    path.segments_.push_back({from, from + TWO_THIRDS * (c - from), to + TWO_THIRDS * (c - to), to});
    from = to;
  }
  return path;
}

BezierPath BezierPath::Through(double start, const std::vector<double>& points, double end) {
  std::vector<double> knots;
  knots.reserve(points.size() + 2);
  knots.push_back(start);
  knots.insert(knots.end(), points.begin(), points.end());
  knots.push_back(end);
  BezierPath path;
  const size_t last = knots.size() - 1;
  for (size_t i = 0; i < last; ++i) {
    // At either end the missing neighbour is replaced by the end knot itself.
    const double p0 = i == 0 ? knots[0] : knots[i - 1];
    const double p1 = knots[i], p2 = knots[i + 1];
    const double p3 = i + 1 == last ? knots[last] : knots[i + 2];
    path.segments_.push_back({p1, p1 + (p2 - p0) * CATMULL_SIXTH, p2 - (p3 - p1) * CATMULL_SIXTH, p2});
  }
  return path;
}

double BezierPath::At(double t) const {
  if (segments_.empty()) return 0;
  const double scaled = t * static_cast<double>(segments_.size());
  const auto index = static_cast<size_t>(std::clamp(std::floor(scaled), 0.0, double(segments_.size() - 1)));
  const Segment& s = segments_[index];
  // Only the index is clamped, so with two segments t = 1.1 gives u = 1.2 on the last.
  const double u = scaled - static_cast<double>(index);
  const double v = 1 - u;
  return v * v * v * s[0] + 3 * v * v * u * s[1] + 3 * v * u * u * s[2] + u * u * u * s[3];
}

void BezierPath::SetEnd(double end) {
  if (segments_.empty()) return;
  Segment& s = segments_.back();
  // Must run before s[3] changes; the equal shift keeps the slope at the end.
  s[2] += end - s[3];
  s[3] = end;
}

}  // namespace rt
