// The way one tweened value travels from its start to its end when the tween follows a curved
// path: a chain of cubic segments, sampled by the tween's eased progress.
#pragma once

#include <array>
#include <vector>

namespace rt {

class BezierPath {
 public:
  /// A curve from `start` to `end` that bends towards each of `controls` in turn without
  /// reaching them (one control: a plain quadratic curve).
  static BezierPath Controlled(double start, const std::vector<double>& controls, double end);
  /// A smooth curve from `start` to `end` that passes through each of `points`; the points are
  /// spread evenly over the progress.
  static BezierPath Through(double start, const std::vector<double>& points, double end);

  /// The value at progress `t`; back and elastic eases may pass values outside [0, 1], which
  /// extend the first or last segment.
  double At(double t) const;
  double End() const { return segments_.empty() ? 0 : segments_.back()[3]; }
  /// Moves the end of the path, keeping its shape near the start.
  void SetEnd(double end);

 private:
  using Segment = std::array<double, 4>;  // cubic control values
  std::vector<Segment> segments_;
};

}  // namespace rt
