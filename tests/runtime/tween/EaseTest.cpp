/*
 * Checks the easing curves by their end points, by values worked out by hand and by the symmetry
 * between In and Out forms, then checks BezierPath at points where its value is known exactly.
 */
#include "runtime/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/tween/BezierPath.h"

namespace rt {
namespace {

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Walks the enum by number, so it relies on Linear being first, BounceInOut last and the values
  // between them having no gaps. A curve placed outside that range would go untested.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::BounceInOut); ++e) {
    SCOPED_TRACE(e);
    EXPECT_NEAR(ApplyEase(static_cast<Ease>(e), 0), 0, 1e-9);
    EXPECT_NEAR(ApplyEase(static_cast<Ease>(e), 1), 1, 1e-9);
    EXPECT_NEAR(ApplyEase(static_cast<Ease>(e), -3), 0, 1e-9);  // clamped
    EXPECT_NEAR(ApplyEase(static_cast<Ease>(e), 7), 1, 1e-9);
  }
}

TEST(EaseTest, ValuesAtKnownPoints) {
  struct Case {
    Ease ease;
    double t, expected;
  };
  // Expected values follow from the usual formulas. QuadInOut at 0.25 is 2 * 0.25² = 0.125,
  // ExpoOut at 0.5 is 1 - 2^-5, and BounceIn at 0.5 is 1 - 0.765625 = 0.234375.
  const Case cases[] = {
      {Ease::Linear, 0.5, 0.5},
      {Ease::QuadIn, 0.5, 0.25},
      {Ease::QuadOut, 0.5, 0.75},
      {Ease::QuadInOut, 0.25, 0.125},
      {Ease::QuadInOut, 0.75, 0.875},
      {Ease::CubicIn, 0.5, 0.125},
      {Ease::CubicOut, 0.5, 0.875},
      {Ease::QuartIn, 0.5, 0.0625},
      {Ease::QuintOut, 0.5, 1 - 1.0 / 32},
      {Ease::SineIn, 0.5, 1 - std::cos(M_PI / 4)},
      {Ease::SineInOut, 0.5, 0.5},
      {Ease::ExpoOut, 0.5, 1 - 1.0 / 32},
      {Ease::CircOut, 0.5, std::sqrt(0.75)},
      {Ease::BackIn, 0.5, 0.25 * (2.70158 * 0.5 - 1.70158)},  // dips below zero first
      {Ease::BackOut, 0.5, 1 - 0.25 * (2.70158 * 0.5 - 1.70158)},
      {Ease::BounceOut, 0.5, 0.765625},
      {Ease::BounceOut, 1 / 2.75, 1},  // the first landing
      {Ease::BounceIn, 0.5, 0.234375},
      {Ease::ElasticOut, 0.5, 1 + std::pow(2, -5) * std::sin((0.5 - 0.075) * 2 * M_PI / 0.3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(ApplyEase(c.ease, c.t), c.expected, 1e-6);
  }
}

TEST(EaseTest, OutCurvesMirrorInCurves) {
  for (double t : {0.1, 0.3, 0.6, 0.9}) {
    // An Out curve is its In curve turned by half a turn: out(t) = 1 - in(1 - t).
    EXPECT_NEAR(ApplyEase(Ease::CubicOut, t), 1 - ApplyEase(Ease::CubicIn, 1 - t), 1e-12);
    EXPECT_NEAR(ApplyEase(Ease::ElasticOut, t), 1 - ApplyEase(Ease::ElasticIn, 1 - t), 1e-12);
  }
}

TEST(BezierPathTest, ControlPointsPullAndThroughPointsAreReached) {
  const BezierPath pulled = BezierPath::Controlled(0, {100}, 0);
  EXPECT_NEAR(pulled.At(0.5), 50, 1e-9);  // a quadratic curve reaches half way to its control
  EXPECT_NEAR(pulled.At(0), 0, 1e-9);
  EXPECT_NEAR(pulled.At(1), 0, 1e-9);
  const BezierPath through = BezierPath::Through(0, {100, -50}, 30);
  // Two inner points make three stretches of equal time, so the points are reached at 1/3 and 2/3.
  EXPECT_NEAR(through.At(1.0 / 3), 100, 1e-9);
  EXPECT_NEAR(through.At(2.0 / 3), -50, 1e-9);
  EXPECT_NEAR(through.At(1), 30, 1e-9);
  // Two controls make two quadratic pieces that meet at (100 + 100) / 2 = 100, half way in time.
  const BezierPath chain = BezierPath::Controlled(0, {100, 100}, 0);
  EXPECT_NEAR(chain.At(0.5), 100, 1e-9);  // the midpoint between two controls is on the curve
}

}  // namespace
}  // namespace rt
