// A colour transform: each channel is multiplied, then offset (offsets in 0..255 units).
#pragma once

#include <algorithm>
#include <cstdint>

namespace rt {

struct ColorTransform {
  double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
  double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

  /// A transform that paints everything in one colour (0xRRGGBB), keeping alpha.
  static ColorTransform Tint(uint32_t rgb) {
    return {0, 0, 0, 1, double((rgb >> 16) & 255), double((rgb >> 8) & 255), double(rgb & 255), 0};
  }
  bool IsIdentity() const { return *this == ColorTransform{}; }
  /// Only the alpha multiplier differs from the identity.
  bool IsAlphaOnly() const {
    ColorTransform t = *this;
    t.alphaMultiplier = 1;
    return t.IsIdentity();
  }
  /// `inner` applied first, then this.
  ColorTransform Concat(const ColorTransform& inner) const {
    return {redMultiplier * inner.redMultiplier,
            greenMultiplier * inner.greenMultiplier,
            blueMultiplier * inner.blueMultiplier,
            alphaMultiplier * inner.alphaMultiplier,
            redOffset + redMultiplier * inner.redOffset,
            greenOffset + greenMultiplier * inner.greenOffset,
            blueOffset + blueMultiplier * inner.blueOffset,
            alphaOffset + alphaMultiplier * inner.alphaOffset};
  }
  /// Applies the transform to one straight-alpha 0xAARRGGBB colour.
  uint32_t Apply(uint32_t argb) const {
    auto ch = [](double v) { return static_cast<uint32_t>((v > 0 ? std::min(v, 255.0) : 0.0) + 0.5); };  // NaN: 0
    const uint32_t a = ch(((argb >> 24) & 255) * alphaMultiplier + alphaOffset);
    const uint32_t r = ch(((argb >> 16) & 255) * redMultiplier + redOffset);
    const uint32_t g = ch(((argb >> 8) & 255) * greenMultiplier + greenOffset);
    const uint32_t b = ch((argb & 255) * blueMultiplier + blueOffset);
    return a << 24 | r << 16 | g << 8 | b;
  }
  bool operator==(const ColorTransform&) const = default;
};

}  // namespace rt
