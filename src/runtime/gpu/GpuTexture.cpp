/*
 * Holds one GL texture per object and moves cairo pictures into it. Construction fixes the sides,
 * the byte layout and the context generation; `Upload` and `UploadRows` clip their areas and share
 * `Copy`, which converts the pixels and sends them. A render target gets its framebuffer on the
 * first request. Uploads and filter changes bind the texture on whichever unit is active and leave
 * it bound there.
 */
#include "runtime/gpu/GpuTexture.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "runtime/gpu/GpuContext.h"

namespace rt {

// These counters are plain integers shared by all textures, so making, filling and destroying
// textures on several threads would need a lock.
uint32_t GpuTexture::count_ = 0;
uint64_t GpuTexture::bytes_ = 0;
uint64_t GpuTexture::uploaded_ = 0;

// A size of 100.5 rounds up to 101 and gives 128. When the limit stops the doubling, the result is
// the limit itself, which need not be a power of two: 2500 under a limit of 3000 gives 3000.
int GpuTexture::PowerOfTwo(double size, int limit) {
  const double n = std::ceil(size);
  int side = 1;
  while (side < n && side < limit) side *= 2;
  return std::min(side, std::max(limit, 1));
}

GpuTexture::GpuTexture(GpuContext& context, int width, int height, Sides sides, bool render_target)
    : context_(context), render_target_(render_target) {
  if (!context.Usable()) throw std::runtime_error("a texture was asked of a lost GPU context");
  const int limit = context.MaxTextureSize();
  // A request above the driver's limit is cut down without an error, so callers should read the
  // used size back.
  used_width_ = std::clamp(width, 1, limit);
  used_height_ = std::clamp(height, 1, limit);
  width_ = sides == Sides::PowerOfTwo ? PowerOfTwo(used_width_, limit) : used_width_;
  height_ = sides == Sides::PowerOfTwo ? PowerOfTwo(used_height_, limit) : used_height_;
  generation_ = context.Generation();
  glGenTextures(1, &name_);
  glBindTexture(GL_TEXTURE_2D, name_);
  // Sides need not be powers of two when nothing repeats and nothing is mipmapped.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Pictures upload fastest as BGRA; drawing into a texture needs the plain RGBA layout.
  bgra_ = context.HasBgra() && !render_target;
  // OpenGL ES 2 wants the internal format and the pixel format to be the same, so one value serves
  // for both.
  const GLenum format = bgra_ ? GL_BGRA_EXT : GL_RGBA;
  // Without data the texture's contents would be undefined, so zeros are sent to make it
  // transparent.
  const std::vector<uint8_t> clear(size_t(width_) * height_ * 4, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, format, width_, height_, 0, format, GL_UNSIGNED_BYTE, clear.data());
  ++count_;
  bytes_ += uint64_t(width_) * height_ * 4;
}

GpuTexture::~GpuTexture() {
  // The totals go down before the `Live` test, so textures that died with their context are
  // subtracted too.
  --count_;
  bytes_ -= uint64_t(width_) * height_ * 4;
  if (!Live()) return;  // the names died with their context
  // The context holds a plain pointer to its target, which must be cleared before this object goes
  // away.
  if (context_.RenderTarget() == this) context_.SetRenderTarget(nullptr);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &name_);
}

// A negative position skips picture pixels instead: x = -10 with a picture 50 wide and a texture
// 30 wide reads from column 10 and copies min(40, 30) = 30 columns. Without overlap a size is zero
// or less, and `Copy` returns.
void GpuTexture::Upload(const BitmapData& picture, int x, int y) {
  const int src_x = std::max(0, -x), src_y = std::max(0, -y);
  const int dst_x = std::max(0, x), dst_y = std::max(0, y);
  const int w = std::min(picture.Width() - src_x, width_ - dst_x);
  const int h = std::min(picture.Height() - src_y, height_ - dst_y);
  Copy(picture, src_x, src_y, dst_x, dst_y, w, h);
}

void GpuTexture::UploadRows(const BitmapData& picture, int top, int rows) {
  top = std::max(top, 0);
  // With top 90 and rows 20, a picture 100 high and a texture 128 high leave 10 rows to copy.
  rows = std::min({rows, picture.Height() - top, height_ - top});
  Copy(picture, 0, top, 0, top, std::min(picture.Width(), width_), rows);
}

void GpuTexture::Copy(const BitmapData& picture, int src_x, int src_y, int dst_x, int dst_y, int width, int height) {
  if (!Live() || width <= 0 || height <= 0) return;
  cairo_surface_t* surface = picture.Surface();
  // Cairo may still hold pending drawing; the flush must come before the pixels are read directly.
  cairo_surface_flush(surface);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const bool bgra = bgra_;
  // Forces alpha to 255 for an opaque picture, whatever its top byte holds.
  const uint32_t opaque = picture.Transparent() ? 0 : 0xFF000000u;
  // Pictures hold native-endian premultiplied ARGB words: B, G, R, A bytes on this machine.
  std::vector<uint32_t> pixels(size_t(width) * height);
  for (int row = 0; row < height; ++row) {
    // The stride counts bytes, so the row offset is added before the cast and the column offset
    // after it.
    const auto* src = reinterpret_cast<const uint32_t*>(data + size_t(src_y + row) * stride) + src_x;
    uint32_t* dst = &pixels[size_t(row) * width];
    for (int col = 0; col < width; ++col) {
      const uint32_t p = src[col] | opaque;
      // For RGBA, red and blue trade places while alpha and green stay: 0x80402010 becomes
      // 0x80102040.
      dst[col] = bgra ? p : (p & 0xFF00FF00u) | (p >> 16 & 0xFF) | (p & 0xFF) << 16;
    }
  }
  glBindTexture(GL_TEXTURE_2D, name_);
  const GLenum format = bgra ? GL_BGRA_EXT : GL_RGBA;
  glTexSubImage2D(GL_TEXTURE_2D, 0, dst_x, dst_y, width, height, format, GL_UNSIGNED_BYTE, pixels.data());
  uploaded_ += uint64_t(width) * height * 4;
}

void GpuTexture::SetFilter(Filter filter) {
  // Skipping equal filters works because `filter_` starts as Linear, which is what the constructor
  // sets in GL.
  if (!Live() || filter == filter_) return;
  filter_ = filter;
  const GLint f = filter == Filter::Linear ? GL_LINEAR : GL_NEAREST;
  glBindTexture(GL_TEXTURE_2D, name_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
}

void GpuTexture::Bind(int unit) const {
  if (!Live()) return;
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, name_);
}

// Only the first call binds the new framebuffer; later calls just return its name, so callers must
// bind it themselves.
unsigned GpuTexture::Framebuffer() {
  if (!render_target_ || !Live()) return 0;
  if (!framebuffer_) {
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      throw std::runtime_error("the driver cannot draw into a texture of " + std::to_string(width_) + " × " +
                               std::to_string(height_));
    }
  }
  return framebuffer_;
}

}  // namespace rt
