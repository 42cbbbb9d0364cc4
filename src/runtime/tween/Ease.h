// Easing curves: how a tween's progress through its time maps onto progress through its values.
// Each family comes in three forms: "in" starts slowly, "out" ends slowly, "in-out" does both.
#pragma once

namespace rt {

enum class Ease {
  Linear,
  QuadIn,
  QuadOut,
  QuadInOut,
  CubicIn,
  CubicOut,
  CubicInOut,
  QuartIn,
  QuartOut,
  QuartInOut,
  QuintIn,
  QuintOut,
  QuintInOut,
  SineIn,
  SineOut,
  SineInOut,
  ExpoIn,
  ExpoOut,
  ExpoInOut,
  CircIn,
  CircOut,
  CircInOut,
  BackIn,
  BackOut,
  BackInOut,
  ElasticIn,
  ElasticOut,
  ElasticInOut,
  BounceIn,
  BounceOut,
  BounceInOut,
};

/// The eased value of `t` in [0, 1]: 0 at 0 and 1 at 1; back and elastic curves overshoot in
/// between. Values of `t` outside [0, 1] are clamped.
double ApplyEase(Ease ease, double t);

}  // namespace rt
