// Bitmap filters of a display object. One plain record serves every kind, so that filters can
// be written in layout files and tweened field by field. Sizes and distances are in the units of
// the object's own space, so a filter grows with the object and with the screen's density.
// A bevel is drawn inside the shape, as it reaches no further; gradient filters take their place
// in the filtered bounds but draw nothing yet.
#pragma once

#include <array>
#include <cstdint>

namespace rt {

struct Filter {
  enum class Kind { Blur, DropShadow, Glow, ColorMatrix, Bevel, GradientGlow, GradientBevel };

  Kind kind = Kind::Blur;
  double blurX = 4, blurY = 4;
  int quality = 1;            ///< passes of the box blur, 1 to 3
  uint32_t color = 0x000000;  ///< 0xRRGGBB; a bevel's shaded side
  double alpha = 1;
  uint32_t highlightColor = 0xffffff;  ///< a bevel's lit side
  double highlightAlpha = 1;
  /// Multiplies the shadow's or glow's coverage; above 1 it saturates into a hard outline.
  double strength = 1;
  bool inner = false;       ///< glow and shadow drawn inside the shape only
  bool knockout = false;    ///< the object itself is left out: only its glow or shadow shows
  bool hideObject = false;  ///< drop shadow: draw the shadow alone
  double distance = 4;      ///< drop shadow offset; a bevel's depth
  double angle = 45;        ///< drop shadow direction, degrees; a bevel is lit from the opposite side
  /// Colour matrix: a 4 × 5 matrix, rows red, green, blue, alpha; offsets in 0..255 units.
  std::array<double, 20> matrix = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

  static Filter Blur(double bx, double by, int q = 1) {
    Filter f;
    f.blurX = bx, f.blurY = by, f.quality = q;
    return f;
  }
  static Filter Glow(uint32_t rgb, double a, double bx, double by, double s = 2, int q = 1, bool in = false) {
    Filter f;
    f.kind = Kind::Glow, f.color = rgb, f.alpha = a, f.blurX = bx, f.blurY = by, f.strength = s, f.quality = q;
    f.inner = in;
    return f;
  }
  static Filter DropShadow(double dist, double ang, uint32_t rgb, double a, double bx, double by, double s = 1,
                           int q = 1, bool in = false) {
    Filter f;
    f.kind = Kind::DropShadow, f.distance = dist, f.angle = ang, f.color = rgb, f.alpha = a, f.blurX = bx;
    f.blurY = by, f.strength = s, f.quality = q, f.inner = in;
    return f;
  }
  static Filter BevelOf(double dist, double ang, uint32_t light, double light_alpha, uint32_t shade, double shade_alpha,
                        double bx, double by, double s = 1, int q = 1) {
    Filter f;
    f.kind = Kind::Bevel, f.distance = dist, f.angle = ang, f.highlightColor = light, f.highlightAlpha = light_alpha;
    f.color = shade, f.alpha = shade_alpha, f.blurX = bx, f.blurY = by, f.strength = s, f.quality = q;
    return f;
  }
  static Filter ColorMatrixOf(const std::array<double, 20>& m) {
    Filter f;
    f.kind = Kind::ColorMatrix, f.matrix = m;
    return f;
  }
  bool operator==(const Filter&) const = default;
};

}  // namespace rt
