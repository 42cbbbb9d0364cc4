/*
 * Computes easing curves from one "in" formula per family. ApplyEase clamps the progress, FamilyOf
 * splits the enumerator into family and shape by its position in the enum, and InCurve is then
 * evaluated directly, mirrored, or in two half-size pieces.
 */
#include "runtime/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt {
namespace {

constexpr double BACK_OVERSHOOT = 1.70158;
constexpr double ELASTIC_PERIOD = 0.3;
constexpr double EXPO_BASE = 2;
constexpr double EXPO_STEEPNESS = 10;

enum class Shape { In, Out, InOut };

// The "in" form of each family; the other forms are derived from it.
double InCurve(Ease family, double t) {
  using std::numbers::pi;
  // Expects t in [0, 1]; beyond 1 the root in CircIn would be of a negative number.
  switch (family) {
    case Ease::QuadIn: return t * t;
    case Ease::CubicIn: return t * t * t;
    case Ease::QuartIn: return t * t * t * t;
    case Ease::QuintIn: return t * t * t * t * t;
    case Ease::SineIn: return 1 - std::cos(t * pi / 2);
    // The power alone would give 2^-10, about 0.001, at t = 0 instead of 0.
    case Ease::ExpoIn: return t <= 0 ? 0 : std::pow(EXPO_BASE, EXPO_STEEPNESS * (t - 1));
    case Ease::CircIn: return 1 - std::sqrt(1 - t * t);
    case Ease::BackIn: return t * t * ((BACK_OVERSHOOT + 1) * t - BACK_OVERSHOOT);
    case Ease::ElasticIn: {
      // The ends are returned exactly, as the damped sine is slightly off zero at t = 0.
      if (t <= 0 || t >= 1) return t;
      const double s = ELASTIC_PERIOD / 4;
      return -std::pow(EXPO_BASE, EXPO_STEEPNESS * (t - 1)) * std::sin((t - 1 - s) * 2 * pi / ELASTIC_PERIOD);
    }
    case Ease::BounceIn: {
      // Mirror of the bouncing landing: four arcs of falling height.
      double u = 1 - t;
      constexpr double K = 7.5625, D = 2.75;
      double out = 0;
      if (u < 1 / D) {
        out = K * u * u;
      } else if (u < 2 / D) {
        u -= 1.5 / D;
        out = K * u * u + 0.75;
      } else if (u < 2.5 / D) {
        u -= 2.25 / D;
        out = K * u * u + 0.9375;
      } else {
        u -= 2.625 / D;
        out = K * u * u + 0.984375;
      }
      return 1 - out;
    }
    default: return t;
  }
}

// The enumerators after Linear come in threes, in, out, in-out, in the order of Shape.
Ease FamilyOf(Ease ease, Shape& shape) {
  if (ease == Ease::Linear) {
    shape = Shape::In;
    return ease;
  }
  // CubicOut has index 4: 4 % 3 = 1 selects Out and 4 / 3 * 3 = 3 leads back to CubicIn.
  // Reordering the enum or adding a family without all three forms breaks this.
  const int index = static_cast<int>(ease) - static_cast<int>(Ease::QuadIn);
  shape = static_cast<Shape>(index % 3);
  return static_cast<Ease>(static_cast<int>(Ease::QuadIn) + index / 3 * 3);
}

}  // namespace

double ApplyEase(Ease ease, double t) {
  t = std::clamp(t, 0.0, 1.0);
  Shape shape = Shape::In;
  const Ease family = FamilyOf(ease, shape);
  switch (shape) {
    case Shape::In: return InCurve(family, t);
    case Shape::Out: return 1 - InCurve(family, 1 - t);
    // Each half runs the curve at double speed and half height: QuadInOut at 0.75 is 1 - 0.5 * 0.5
    // / 2 = 0.875.
    case Shape::InOut: return t < 0.5 ? InCurve(family, 2 * t) / 2 : 1 - InCurve(family, 2 - 2 * t) / 2;
  }
  return t;
}

}  // namespace rt
