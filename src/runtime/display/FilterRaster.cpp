#include "runtime/display/FilterRaster.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

#include "runtime/loop/Workers.h"

namespace rt {

namespace {

constexpr double DEG = std::numbers::pi / 180.0;
constexpr float CHANNEL = 255.f;
/// The farthest a blur pass reaches, in pixels; wider than any raster.
constexpr double MAX_REACH = 1 << 16;

int Quality(const Filter& f) { return std::clamp(f.quality, 1, FilterRaster::MAX_QUALITY); }

double BlurSize(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, FilterRaster::MAX_BLUR) : 0; }

bool DrawsInsideOnly(const Filter& f) {
  switch (f.kind) {
    case Filter::Kind::Glow:
    case Filter::Kind::DropShadow:
    case Filter::Kind::GradientGlow:
    case Filter::Kind::GradientBevel: return f.inner;
    default: return false;
  }
}

bool Spreads(Filter::Kind k) { return k != Filter::Kind::ColorMatrix && k != Filter::Kind::Bevel; }

bool Shifts(Filter::Kind k) {
  return k == Filter::Kind::DropShadow || k == Filter::Kind::GradientGlow || k == Filter::Kind::GradientBevel;
}

double Distance(const Filter& f) { return std::isfinite(f.distance) ? std::clamp(f.distance, -1e4, 1e4) : 0; }

double Radians(const Filter& f) { return std::isfinite(f.angle) ? f.angle * DEG : 0; }

/// One channel of a raster as numbers from 0 to 1.
struct Plane {
  int width = 0;
  int height = 0;
  std::vector<float> values;
  Plane(int w, int h, float fill = 0) : width(w), height(h), values(size_t(w) * size_t(h), fill) {}
  float& At(int x, int y) { return values[size_t(y) * size_t(width) + size_t(x)]; }
};

/// The pixels of an image surface, premultiplied 0xAARRGGBB.
struct Pixels {
  explicit Pixels(cairo_surface_t* s)
      : data(cairo_image_surface_get_data(s)),
        width(cairo_image_surface_get_width(s)),
        height(cairo_image_surface_get_height(s)),
        stride(cairo_image_surface_get_stride(s)) {}
  uint32_t& At(int x, int y) { return reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride))[x]; }
  unsigned char* data;
  int width, height, stride;
};

/// A box average along one line over the samples within `reach` of each, the two farthest taken
/// in part when the reach falls between whole pixels; samples past the ends read `outside`.
void BoxLine(float* line, int count, int step, double reach, float outside, std::vector<float>& copy) {
  copy.resize(size_t(count));
  for (int i = 0; i < count; ++i) copy[size_t(i)] = line[size_t(i) * size_t(step)];
  auto sample = [&](int i) { return i < 0 || i >= count ? outside : copy[size_t(i)]; };
  const int whole = int(reach);
  const float part = float(reach - whole);
  const float norm = 1.f / (float(2 * whole + 1) + 2 * part);
  float sum = 0;
  for (int i = -whole; i <= whole; ++i) sum += sample(i);
  for (int i = 0; i < count; ++i) {
    const float edges = part > 0 ? part * (sample(i - whole - 1) + sample(i + whole + 1)) : 0.f;
    line[size_t(i) * size_t(step)] = (sum + edges) * norm;
    sum += sample(i + whole + 1) - sample(i - whole);
  }
}

/// The reach of one pass of a blur of `size` units, in pixels of a raster drawn at `scale` and
/// shown `oversample` times smaller: the whole units that the filter reaches (as in the widened
/// bounds), grown to the nearest whole pixel of the size shown, then to the raster's pixels. Cut
/// to whole units before the scale, a raster made a little below or above one pixel per unit
/// blurs as far as one made at exactly one; rounded where it shows, a raster made larger than it
/// is shown blurs as far on the screen as one made at the size shown.
double BoxReach(double size, double scale, double oversample) {
  const double reach = std::round(std::trunc(BlurSize(size) / 2) * scale / oversample) * oversample;
  return std::isfinite(reach) ? std::clamp(reach, 0.0, MAX_REACH) : 0;
}

/// Reaches below this blur nothing that a pixel's eight bits could show.
constexpr double LEAST_REACH = 1.0 / 512;

/// Planes of at least this many pixels have their lines blurred side by side on the workers:
/// below it sharing them out costs more than it saves.
constexpr size_t SHARED_BLUR_PIXELS = 128 * 128;

/// Runs `line(0)` to `line(count - 1)`, each with a buffer of its own thread's, side by side on
/// the workers when `shared`. Lines of one pass read and write only their own samples.
void EachLine(int count, bool shared, const std::function<void(int, std::vector<float>&)>& line) {
  if (!shared) {
    std::vector<float> copy;
    for (int i = 0; i < count; ++i) line(i, copy);
    return;
  }
  const size_t parts = std::min(2 * Workers::Width(), size_t(count));
  Workers::ForEach(parts, [&](size_t part) {
    std::vector<float> copy;
    const int from = int(size_t(count) * part / parts), to = int(size_t(count) * (part + 1) / parts);
    for (int i = from; i < to; ++i) line(i, copy);
  });
}

/// Box blur of `passes` passes, reaching `rx` and `ry` pixels to each side.
void Blur(Plane& p, double rx, double ry, int passes, float outside) {
  const bool shared = p.values.size() >= SHARED_BLUR_PIXELS;
  for (int pass = 0; pass < passes; ++pass) {
    if (rx >= LEAST_REACH) {
      EachLine(p.height, shared,
               [&](int y, std::vector<float>& copy) { BoxLine(&p.At(0, y), p.width, 1, rx, outside, copy); });
    }
    if (ry >= LEAST_REACH) {
      EachLine(p.width, shared,
               [&](int x, std::vector<float>& copy) { BoxLine(&p.At(x, 0), p.height, p.width, ry, outside, copy); });
    }
  }
}

float Channel(uint32_t px, int shift) { return float((px >> shift) & 255u) / CHANNEL; }

uint32_t Pack(float a, float r, float g, float b) {
  auto q = [](float v) { return uint32_t((v > 0 ? std::min(v, 1.f) : 0.f) * CHANNEL + 0.5f); };  // NaN gives 0
  const uint32_t qa = q(a);
  auto qc = [&](float v) { return std::min(q(v), qa); };  // premultiplied: no channel above alpha
  return qa << 24 | qc(r) << 16 | qc(g) << 8 | qc(b);
}

void ApplyBlur(Pixels& px, const Filter& f, double scale, double oversample) {
  const int shifts[4] = {24, 16, 8, 0};
  for (int shift : shifts) {
    Plane p(px.width, px.height);
    for (int y = 0; y < px.height; ++y) {
      for (int x = 0; x < px.width; ++x) p.At(x, y) = Channel(px.At(x, y), shift);
    }
    Blur(p, BoxReach(f.blurX, scale, oversample), BoxReach(f.blurY, scale, oversample), Quality(f), 0);
    for (int y = 0; y < px.height; ++y) {
      for (int x = 0; x < px.width; ++x) {
        uint32_t& v = px.At(x, y);
        const uint32_t c = uint32_t(std::clamp(p.At(x, y), 0.f, 1.f) * CHANNEL + 0.5f);
        v = (v & ~(255u << shift)) | c << shift;
      }
    }
  }
  for (int y = 0; y < px.height; ++y) {  // rounding may leave a channel above alpha
    for (int x = 0; x < px.width; ++x) {
      const uint32_t v = px.At(x, y);
      px.At(x, y) = Pack(Channel(v, 24), Channel(v, 16), Channel(v, 8), Channel(v, 0));
    }
  }
}

/// The shadow's or glow's coverage: the shape's alpha (inverted for an inner one) moved by the
/// offset, blurred, multiplied by the strength and the filter's alpha. It is worked out on a
/// plane wide enough that the blur and the offset read the true surroundings of the raster
/// (nothing around it, which an inner shadow counts as outside the shape), then cut to size.
Plane Coverage(Pixels& px, const Filter& f, double scale, double oversample) {
  // Past the raster's own size a larger shift or blur changes nothing more, so both are held
  // to it, which also bounds the plane.
  const bool shifted = f.kind == Filter::Kind::DropShadow || f.kind == Filter::Kind::Bevel;
  const double d = shifted ? Distance(f) * scale : 0;
  const double reach_x = px.width + 1.0, reach_y = px.height + 1.0;
  const int dx = int(std::clamp(std::round(d * std::cos(Radians(f))), -reach_x, reach_x));
  const int dy = int(std::clamp(std::round(d * std::sin(Radians(f))), -reach_y, reach_y));
  const double rx = std::min(BoxReach(f.blurX, scale, oversample), reach_x);
  const double ry = std::min(BoxReach(f.blurY, scale, oversample), reach_y);
  const int pad_x = int(std::ceil(rx)) * Quality(f) + std::abs(dx) + 1;
  const int pad_y = int(std::ceil(ry)) * Quality(f) + std::abs(dy) + 1;
  const float outside = f.inner ? 1.f : 0.f;
  Plane p(px.width + 2 * pad_x, px.height + 2 * pad_y, outside);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const int sx = x - pad_x - dx, sy = y - pad_y - dy;
      if (sx < 0 || sy < 0 || sx >= px.width || sy >= px.height) continue;
      const float a = Channel(px.At(sx, sy), 24);
      p.At(x, y) = f.inner ? 1.f - a : a;
    }
  }
  Blur(p, rx, ry, Quality(f), outside);
  const float strength = std::isfinite(f.strength) ? float(std::max(0.0, f.strength)) : 0.f;
  const float alpha = std::isfinite(f.alpha) ? float(std::clamp(f.alpha, 0.0, 1.0)) : 0.f;
  Plane cover(px.width, px.height);
  for (int y = 0; y < px.height; ++y) {
    for (int x = 0; x < px.width; ++x) cover.At(x, y) = std::min(1.f, p.At(x + pad_x, y + pad_y) * strength) * alpha;
  }
  return cover;
}

void ApplyShadow(Pixels& px, const Filter& f, double scale, double oversample) {
  Plane cover = Coverage(px, f, scale, oversample);
  const float cr = Channel(f.color, 16), cg = Channel(f.color, 8), cb = Channel(f.color, 0);
  const bool alone = f.knockout || (f.kind == Filter::Kind::DropShadow && f.hideObject);
  for (int y = 0; y < px.height; ++y) {
    for (int x = 0; x < px.width; ++x) {
      uint32_t& v = px.At(x, y);
      const float a = Channel(v, 24), r = Channel(v, 16), g = Channel(v, 8), b = Channel(v, 0);
      const float c = cover.At(x, y);
      if (f.inner) {
        const float s = c * a;  // the inner shadow lies on the shape only
        v = alone ? Pack(s, cr * s, cg * s, cb * s)
                  : Pack(a, r * (1 - c) + cr * s, g * (1 - c) + cg * s, b * (1 - c) + cb * s);
      } else if (f.knockout) {
        const float s = c * (1 - a);
        v = Pack(s, cr * s, cg * s, cb * s);
      } else if (alone) {
        v = Pack(c, cr * c, cg * c, cb * c);
      } else {
        const float s = c * (1 - a);  // the shape over its shadow
        v = Pack(a + s, r + cr * s, g + cg * s, b + cb * s);
      }
    }
  }
}

/// Lit and shaded inner edges: the shape's outline moved toward and away from the light.
void ApplyBevel(Pixels& px, const Filter& f, double scale, double oversample) {
  Filter lit = f;
  lit.inner = true;
  lit.alpha = f.highlightAlpha;
  Filter shade = f;
  shade.inner = true;
  shade.angle = f.angle + 180;
  const Plane light = Coverage(px, lit, scale, oversample), dark = Coverage(px, shade, scale, oversample);
  const float lr = Channel(f.highlightColor, 16), lg = Channel(f.highlightColor, 8), lb = Channel(f.highlightColor, 0);
  const float sr = Channel(f.color, 16), sg = Channel(f.color, 8), sb = Channel(f.color, 0);
  for (int y = 0; y < px.height; ++y) {
    for (int x = 0; x < px.width; ++x) {
      uint32_t& v = px.At(x, y);
      const float a = Channel(v, 24);
      const float l = light.values[size_t(y) * size_t(px.width) + size_t(x)];
      const float d = dark.values[size_t(y) * size_t(px.width) + size_t(x)];
      const float keep = f.knockout ? 0.f : (1 - l) * (1 - d);  // the shape under both edges
      const float la = l * (1 - d) * a, da = d * a;
      v = Pack(f.knockout ? la + da : a, Channel(v, 16) * keep + lr * la + sr * da,
               Channel(v, 8) * keep + lg * la + sg * da, Channel(v, 0) * keep + lb * la + sb * da);
    }
  }
}

void ApplyColorMatrix(Pixels& px, const Filter& f) {
  const auto& m = f.matrix;
  for (int y = 0; y < px.height; ++y) {
    for (int x = 0; x < px.width; ++x) {
      uint32_t& v = px.At(x, y);
      const float a = Channel(v, 24);
      const float in[4] = {a > 0 ? Channel(v, 16) / a : 0, a > 0 ? Channel(v, 8) / a : 0, a > 0 ? Channel(v, 0) / a : 0,
                           a};
      float out[4];
      for (int row = 0; row < 4; ++row) {
        const double* w = &m[size_t(row) * 5];
        out[row] = float(w[0] * in[0] + w[1] * in[1] + w[2] * in[2] + w[3] * in[3] + w[4] / CHANNEL);
        out[row] = out[row] > 0 ? std::min(out[row], 1.f) : 0.f;  // NaN gives 0
      }
      v = Pack(out[3], out[0] * out[3], out[1] * out[3], out[2] * out[3]);
    }
  }
}

}  // namespace

Rect FilterRaster::Widen(const Rect& bounds, const std::vector<Filter>& filters) {
  if (bounds.width == 0 || bounds.height == 0) return bounds;
  Rect r = bounds;
  for (const Filter& f : filters) {
    if (DrawsInsideOnly(f) || !Spreads(f.kind)) continue;
    double left = std::trunc(BlurSize(f.blurX) / 2 * Quality(f)), right = left;
    double top = std::trunc(BlurSize(f.blurY) / 2 * Quality(f)), bottom = top;
    double fx = 0, fy = 0;
    if (Shifts(f.kind)) {
      fx = std::trunc(Distance(f) * std::cos(Radians(f)));
      fy = std::trunc(Distance(f) * std::sin(Radians(f)));
    }
    left = std::max(0.0, left - fx);
    right = std::max(0.0, right + fx);
    top = std::max(0.0, top - fy);
    bottom = std::max(0.0, bottom + fy);
    r = {r.x - left, r.y - top, r.width + left + right, r.height + top + bottom};
  }
  return r;
}

void FilterRaster::Apply(cairo_surface_t* surface, const std::vector<Filter>& filters, double scale,
                         double oversample) {
  if (!std::isfinite(oversample) || oversample <= 0) oversample = 1;
  if (filters.empty() || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
    return;
  }
  cairo_surface_flush(surface);
  Pixels px(surface);
  for (const Filter& f : filters) {
    switch (f.kind) {
      case Filter::Kind::Blur: ApplyBlur(px, f, scale, oversample); break;
      case Filter::Kind::Glow:
      case Filter::Kind::DropShadow: ApplyShadow(px, f, scale, oversample); break;
      case Filter::Kind::ColorMatrix: ApplyColorMatrix(px, f); break;
      case Filter::Kind::Bevel: ApplyBevel(px, f, scale, oversample); break;
      case Filter::Kind::GradientGlow:
      case Filter::Kind::GradientBevel: break;  // reach only: their looks are not drawn
    }
  }
  cairo_surface_mark_dirty(surface);
}

}  // namespace rt
