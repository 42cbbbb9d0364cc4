// Draws textures as one unit quad each: the quad's buffers and the textured program, made once
// per context. A draw places the unit square with a matrix, samples a rectangle of the texture
// and multiplies the colour channel by channel.
#pragma once

#include <array>
#include <memory>

#include "runtime/display/Geometry.h"
#include "runtime/gpu/GpuTexture.h"

namespace rt {

class GpuContext;
class GpuBuffer;
class GpuProgram;

class GpuQuad {
 public:
  /// Multipliers of red, green, blue and alpha, the colour premultiplied as the pixels are.
  using Color = std::array<float, 4>;
  static constexpr Color WHITE = {1, 1, 1, 1};

  /// The context must outlive the quad. Throws std::runtime_error while the context is lost.
  explicit GpuQuad(GpuContext& context);
  ~GpuQuad();

  /// Draws the `source` rectangle (texture pixels) of `texture` onto the unit square placed by
  /// `placement` in clip space (see GpuContext::PixelProjection).
  void Draw(GpuTexture& texture, const Matrix& placement, const Rect& source, const Color& color = WHITE,
            GpuTexture::Filter filter = GpuTexture::Filter::Linear);
  /// Draws the used part of `texture` over the rectangle `place` of a target of `width` × `height`
  /// pixels.
  void DrawAt(GpuTexture& texture, const Rect& place, int width, int height, const Color& color = WHITE);

 private:
  GpuContext& context_;
  std::unique_ptr<GpuBuffer> vertices_;
  std::unique_ptr<GpuBuffer> indexes_;
  std::unique_ptr<GpuProgram> program_;
};

}  // namespace rt
