/*
 * Holds one picture as a GPU texture and draws it as a quad. Paint borrows an upload bitmap from a
 * shared pool, lets a painter fill it, uploads it, and notes in `drawmatrix` where the picture
 * lies in object units. Render then crops that area by the texture offset and clip size, and
 * applies the caller's matrix. Shared counters track live textures, their bytes and the work done;
 * constructor and Dispose must change them by equal amounts.
 */
#include "syscode/imitation/GpuImage.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/DisplayObject.h"
#include "runtime/gpu/GpuContext.h"
#include "runtime/gpu/GpuProgram.h"
#include "runtime/gpu/GpuTexture.h"
#include "runtime/loop/Loop.h"
#include "syscode/imitation/GpuShader.h"
#include "syscode/imitation/Imitation.h"

namespace syscode {

namespace {

/// Upload bitmaps up to this many pixels are kept for the next upload of their size.
constexpr int POOL_MAX_PIXELS = 131072;
/// The margin right and below the used area that is cleared before an upload.
constexpr int POOL_MARGIN = 2;
/// Below this horizontal scale, or from this scale of the object itself, rasters are stretched
/// by one texel so that no seam shows at their edge.
constexpr double TINY_SCALE = 0.1;
constexpr double HUGE_OWN_SCALE = 10;
/// Parts smaller than this many object units both ways are not drawn.
constexpr double MIN_VISIBLE = 1.5;

// Width fills the upper 16 bits and height the lower, so both must stay below 65536.
uint32_t PoolKey(int w, int h) { return uint32_t(w) << 16 | uint32_t(h); }

int64_t NowMs() { return rt::Loop::HasCurrent() ? rt::Loop::Current().NowMs() : 0; }

}  // namespace

// Needs a live context, which is dereferenced here. Until the first Paint, `drawmatrix` maps the
// unit quad to the plain image size.
GpuImage::GpuImage(double width, double height, bool target) : rendertarget(target) {
  imagewidth = width;
  imageheight = height;
  texwidth = std::max(1, CalculatePot(width));
  texheight = std::max(1, CalculatePot(height));
  tex = std::make_unique<rt::GpuTexture>(*Imitation::Context(), texwidth, texheight, rt::GpuTexture::Sides::Exact,
                                         rendertarget);
  drawmatrix = {width, 0, 0, height, 0, 0};
  clipwidth = width;
  clipheight = height;
  textureCount += 1;
  textureSurface += uint32_t(texwidth * texheight * 4);
}

GpuImage::~GpuImage() { Dispose(); }

// Rounds up to a power of two within the texture limit: 100.2 gives 128, and 3000 under a limit of
// 2048 gives 2048.
int GpuImage::CalculatePot(double size) {
  const double n = std::ceil(size);
  int pot = 1;
  while (pot < n && pot < Imitation::maxtexturesize) pot <<= 1;
  return std::min(pot, std::max(1, Imitation::maxtexturesize));
}

std::shared_ptr<rt::BitmapData> GpuImage::AllocateBitmapData(int tw, int th, double uw, double uh) {
  auto found = bdpool_.find(PoolKey(tw, th));
  if (found == bdpool_.end()) return std::make_shared<rt::BitmapData>(tw, th, true, 0);
  // Clears the area about to be used, not the whole bitmap: 100.2 by 50 clears 103 by 52. The
  // bitmap stays in the pool while lent out, so paints of one texture size must not overlap.
  found->second->FillRect({0, 0, std::ceil(uw) + POOL_MARGIN, std::ceil(uh) + POOL_MARGIN}, 0);
  return found->second;
}

void GpuImage::ReleaseBitmapData(std::shared_ptr<rt::BitmapData> bitmap) {
  // 512 by 256 is exactly the limit and is kept; 512 by 512 is let go. The pool holds one bitmap
  // per size.
  if (!bitmap || bitmap->Width() * bitmap->Height() > POOL_MAX_PIXELS) return;
  const uint32_t key = PoolKey(bitmap->Width(), bitmap->Height());
  bdpool_[key] = std::move(bitmap);
}

void GpuImage::ClearPool() { bdpool_.clear(); }

void GpuImage::Dispose() {
  // Makes a second call harmless, as when the destructor follows an explicit Dispose, and keeps
  // the counters from dropping twice.
  if (!tex) return;
  tex.reset();
  textureCount -= 1;
  textureSurface -= uint32_t(texwidth * texheight * 4);
}

// Changes neither the texture nor the clip size; the offsets in `drawmatrix` also stay until the
// next Paint.
void GpuImage::SetImageSize(double width, double height) {
  imagewidth = width;
  imageheight = height;
  drawmatrix.a = width;
  drawmatrix.d = height;
}

void GpuImage::DrawObj(const rt::DisplayObject& object, const rt::Matrix& matrix, const rt::ColorTransform* color,
                       const rt::Rect* clip, bool smoothing) {
  const rt::ColorTransform look = color ? *color : rt::ColorTransform{};
  const rt::Rect area = clip ? *clip : rt::Rect{};
  Paint([&](rt::BitmapData& target, const rt::Matrix& m) { target.Draw(object, m, look, area, smoothing); }, matrix,
        object.ScaleX() >= HUGE_OWN_SCALE);
}

void GpuImage::Paint(const Painter& painter, const rt::Matrix& matrix, bool stretch) {
  if (!tex || !tex->Live()) return;
  const int64_t start = NowMs();
  auto bitmap = AllocateBitmapData(texwidth, texheight, imagewidth, imageheight);
  rt::Matrix m = matrix;
  if (m.a <= TINY_SCALE || stretch) {
    // On a texture 128 wide the factor is 129/128, so content that filled it reaches one texel
    // further.
    m = m.Then(rt::Matrix::Scaling(1 + 1.0 / texwidth, 1 + 1.0 / texheight));
  }
  painter(*bitmap, m);
  tex->Upload(*bitmap);
  ReleaseBitmapData(std::move(bitmap));
  // Uses the unstretched matrix, so the extra texel does not alter where the quad is placed.
  UpdateDrawMatrix(matrix);
  generateCount += 1;
  generateTime += uint32_t(std::max<int64_t>(0, NowMs() - start));
}

// Inverts scale and offset, ignoring rotation: an image 100 wide painted at scale 2 and offset 10
// gets width 50 and offset -5, so it covers object units -5 to 45. A zero scale keeps the previous
// matrix.
void GpuImage::UpdateDrawMatrix(const rt::Matrix& m) {
  if (m.a == 0 || m.d == 0) return;
  drawmatrix = {imagewidth / m.a, 0, 0, imageheight / m.d, -m.tx / m.a, -m.ty / m.d};
}

void GpuImage::Render(const rt::Matrix& matrix, const Color& color, bool animated) {
  if (!tex || !tex->Live() || imagewidth <= 0 || imageheight <= 0) return;
  rt::Matrix t = drawmatrix;
  t.tx += texx * t.a / imagewidth;
  t.ty += texy * t.d / imageheight;
  // `clipwidth` is the right edge of the part, not its width: with an image of 100 covering 50
  // units, texx 20 and clipwidth 60 give a part 20 units wide, shifted by 10.
  const double sx = (clipwidth - texx) / imagewidth * t.a;
  const double sy = (clipheight - texy) / imageheight * t.d;
  if (sx < 0 || sy < 0 || (sx < MIN_VISIBLE && sy < MIN_VISIBLE)) return;
  t.a = sx;
  t.d = sy;
  t = t.Then(matrix);
  const double aw = Imitation::ActiveRenderHalfWidth(), ah = Imitation::ActiveRenderHalfHeight();
  const double pix = Imitation::ActiveRenderPix();
  // Snaps to whole pixels just those quads that are upright, not animated and drawn at their own
  // pixel size. The height is compared with a plus sign because it is negative in the target's
  // upward axis.
  if (t.b == 0 && t.c == 0 && aw > 0 && ah > 0 && std::abs(t.a - clipwidth / aw) <= pix &&
      std::abs(t.d + clipheight / ah) <= pix && !animated) {
    // An odd target width puts the centre on a half pixel: with a half width of 400.5, an offset
    // of 10.3 pixels becomes 9.5, which is pixel edge 410.
    const double mw = aw - std::floor(aw), mh = ah - std::floor(ah);
    t.tx = (std::floor(t.tx * aw + 0.5) - mw) / aw;
    t.ty = (std::floor(t.ty * ah + 0.5) - mh) / ah;
  }
  GpuShader::Select(true);
  GpuShader::SetMatrixAlpha(t, color);
  // Divides by the texture size, not the image size: an image 100 wide in a texture of 128 ends at
  // 0.78.
  GpuShader::SetTexture(*tex, (clipwidth - texx) / texwidth, (clipheight - texy) / texheight, texx / texwidth,
                        texy / texheight);
  Imitation::DrawQuad();
  if (renderCollect) {
    renderCount += 1;
    renderSurface += uint32_t(std::max(0.0, clipwidth * clipheight));
  }
}

}  // namespace syscode
