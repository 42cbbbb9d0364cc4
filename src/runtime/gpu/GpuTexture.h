// A texture of the GPU context: 32-bit premultiplied pixels uploaded from a picture, sampled
// with nearest or linear filtering, and, when made as a render target, drawn into.
//
// Sides are the asked size or the powers of two that hold it, never above the driver's limit.
// A texture dies with the generation of the context that made it: after a loss it does nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/display/BitmapData.h"

namespace rt {

class GpuContext;

class GpuTexture {
 public:
  enum class Sides { Exact, PowerOfTwo };
  enum class Filter { Nearest, Linear };

  /// A transparent texture that holds `width` × `height` pixels (the used size). Throws
  /// std::runtime_error while the context is lost. The context must outlive the texture.
  GpuTexture(GpuContext& context, int width, int height, Sides sides = Sides::Exact, bool render_target = false);
  ~GpuTexture();
  GpuTexture(const GpuTexture&) = delete;
  GpuTexture& operator=(const GpuTexture&) = delete;

  /// The smallest power of two that holds `size` (1 for sizes up to 1), at most `limit`.
  static int PowerOfTwo(double size, int limit);

  /// The texture's sides.
  int Width() const { return width_; }
  int Height() const { return height_; }
  /// The part of the texture in use, from its top left corner.
  int UsedWidth() const { return used_width_; }
  int UsedHeight() const { return used_height_; }
  bool RenderTarget() const { return render_target_; }
  /// False once the context that made the texture is lost.
  bool Live() const { return !generation_.expired(); }

  /// Copies `picture` into the texture with its top left corner at (x, y); what falls outside
  /// the texture is cut off.
  void Upload(const BitmapData& picture, int x = 0, int y = 0);
  /// Copies the rows [top, top + rows) of `picture` to the same rows of the texture.
  void UploadRows(const BitmapData& picture, int top, int rows);
  void SetFilter(Filter filter);
  /// Binds the texture to texture unit `unit`.
  void Bind(int unit = 0) const;
  /// The framebuffer that draws into the texture (render targets only; 0 otherwise).
  unsigned Framebuffer();

  /// Live textures and their bytes (4 per texel), over all contexts.
  static uint32_t Count() { return count_; }
  static uint64_t Bytes() { return bytes_; }
  /// The bytes copied into textures so far, over all contexts (made blank ones not counted).
  static uint64_t UploadedBytes() { return uploaded_; }

 private:
  void Copy(const BitmapData& picture, int src_x, int src_y, int dst_x, int dst_y, int width, int height);

  GpuContext& context_;
  std::weak_ptr<void> generation_;
  unsigned name_ = 0;
  unsigned framebuffer_ = 0;
  int width_, height_;
  int used_width_, used_height_;
  bool render_target_;
  bool bgra_ = false;
  Filter filter_ = Filter::Linear;
  static uint32_t count_;
  static uint64_t bytes_;
  static uint64_t uploaded_;
};

}  // namespace rt
