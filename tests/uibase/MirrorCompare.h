// What the player sees against what the display tree holds: the mirror's picture of the stage
// beside a direct drawing of the mirror's root, over the stage colour, compared in one rectangle.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Geometry.h"
#include "runtime/display/Stage.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/imitation/Imitator.h"

namespace uibase {

/// How far, per channel of 0 to 255, a colour may lie from what it finds, and how many pixels
/// away it may find it: antialiasing and a text laid a pixel apart pass, a missing object fails.
inline constexpr int MIRROR_TOLERANCE = 48;
inline constexpr int MIRROR_SHIFT = 2;

/// The root of the mirror drawn directly by the runtime over the stage colour.
inline std::shared_ptr<rt::BitmapData> DirectDrawing(const rt::Stage& stage) {
  auto picture =
      std::make_shared<rt::BitmapData>(stage.StageWidth(), stage.StageHeight(), true, 0xFF000000u | stage.Background());
  picture->Draw(*syscode::Imitation::rootmc, syscode::Imitation::rootmc->GetMatrix());
  return picture;
}

/// True when `b` holds the colour of `a` at (x, y) within the shift.
inline bool FindsColour(const rt::BitmapData& a, const rt::BitmapData& b, int x, int y) {
  const uint32_t p = a.GetPixel32(x, y);
  for (int dy = -MIRROR_SHIFT; dy <= MIRROR_SHIFT; ++dy) {
    for (int dx = -MIRROR_SHIFT; dx <= MIRROR_SHIFT; ++dx) {
      const int qx = x + dx, qy = y + dy;
      if (qx < 0 || qy < 0 || qx >= b.Width() || qy >= b.Height()) continue;
      const uint32_t q = b.GetPixel32(qx, qy);
      bool near = true;
      for (int shift = 0; shift < 24 && near; shift += 8) {
        near = std::abs(int(p >> shift & 255) - int(q >> shift & 255)) <= MIRROR_TOLERANCE;
      }
      if (near) return true;
    }
  }
  return false;
}

/// The share of the pixels of `area` (stage pixels) where what the mirror shows now and the
/// direct drawing do not find each other's colour.
inline double MirrorMismatch(const rt::Stage& stage, const rt::Rect& area) {
  const std::shared_ptr<rt::BitmapData> shown = syscode::Imitation::Capture();
  const std::shared_ptr<rt::BitmapData> direct = DirectDrawing(stage);
  const int left = std::max(0, int(area.Left())), top = std::max(0, int(area.Top()));
  const int right = std::min(shown->Width(), int(std::ceil(area.Right())));
  const int bottom = std::min(shown->Height(), int(std::ceil(area.Bottom())));
  if (right <= left || bottom <= top) return 1;
  int bad = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (!FindsColour(*shown, *direct, x, y) || !FindsColour(*direct, *shown, x, y)) ++bad;
    }
  }
  return double(bad) / ((right - left) * (bottom - top));
}

/// How many images the mirror holds for the object and all below it; 0 for an object without a
/// mirror node.
inline int ImagesHeld(const rt::DisplayObject* object) {
  const auto count = [](const auto& self, const syscode::Imitator& node) -> int {
    int n = node.bitmapdata ? 1 : 0;
    for (const auto& child : node.children) n += self(self, *child);
    return n;
  };
  const syscode::Imitator* node = syscode::Imitator::FindImitator(object);
  return node ? count(count, *node) : 0;
}

/// How many pixels two pictures of the same size differ in.
inline int DifferingPixels(const rt::BitmapData& a, const rt::BitmapData& b) {
  int differing = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) differing += a.GetPixel32(x, y) != b.GetPixel32(x, y);
  return differing;
}

}  // namespace uibase
