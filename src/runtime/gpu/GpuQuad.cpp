/*
 * Draws textures by stretching one unit square with a matrix. The buffers and the program are
 * filled once at construction, so a draw changes only uniforms and the texture binding; `DrawAt`
 * works out the matrix, source and filter from a pixel rectangle and hands them to `Draw`. All
 * three resources belong to the context generation they were made in, so a quad that went through
 * a loss draws nothing even after a rebuild and must be made anew.
 */
#include "runtime/gpu/GpuQuad.h"

#include "runtime/gpu/GpuBuffer.h"
#include "runtime/gpu/GpuContext.h"
#include "runtime/gpu/GpuProgram.h"

namespace rt {

namespace {
// The corner position doubles as the texture coordinate: `texmap` holds the scale in xy and the
// offset in zw.
constexpr const char* VERTEX_SOURCE = R"(
attribute vec3 position;
uniform mat4 placement;
uniform vec4 texmap;
varying vec2 uv;
void main() {
  uv = position.xy * texmap.xy + texmap.zw;
  gl_Position = placement * vec4(position.xy, 0.0, 1.0);
}
)";

constexpr const char* FRAGMENT_SOURCE = R"(
precision mediump float;
uniform sampler2D picture;
uniform vec4 color;
varying vec2 uv;
void main() {
  gl_FragColor = texture2D(picture, uv) * color;
}
)";

// The unit square as two triangles.
constexpr float QUAD_VERTICES[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
// Both triangles share the diagonal from (0,0) to (1,1) but wind in opposite directions, so face
// culling would drop one of them.
constexpr uint16_t QUAD_INDEXES[] = {0, 1, 2, 0, 3, 2};
constexpr int QUAD_COMPONENTS = 3;

/// The affine matrix as a 4 × 4 one, column by column.
std::array<float, 16> Columns(const Matrix& m) {
  // The translation goes in the fourth column, where the shader's w of 1 picks it up.
  return {float(m.a), float(m.b), 0, 0, float(m.c), float(m.d), 0, 0, 0, 0, 1, 0, float(m.tx), float(m.ty), 0, 1};
}
}  // namespace

GpuQuad::GpuQuad(GpuContext& context)
    : context_(context),
      vertices_(std::make_unique<GpuBuffer>(context, GpuBuffer::Kind::Vertex)),
      indexes_(std::make_unique<GpuBuffer>(context, GpuBuffer::Kind::Index)),
      program_(std::make_unique<GpuProgram>(context, VERTEX_SOURCE, FRAGMENT_SOURCE)) {
  vertices_->Upload(std::span<const float>(QUAD_VERTICES));
  indexes_->Upload(std::span<const uint16_t>(QUAD_INDEXES));
  // The value stays in the program, so it is set once; it must match the unit that `Draw` binds.
  program_->SetSampler("picture", 0);
}

GpuQuad::~GpuQuad() = default;

void GpuQuad::Draw(GpuTexture& texture, const Matrix& placement, const Rect& source, const Color& color,
                   GpuTexture::Filter filter) {
  if (!context_.Usable() || !texture.Live()) return;
  texture.SetFilter(filter);
  texture.Bind(0);
  const double w = texture.Width(), h = texture.Height();
  program_->SetUniformMatrix("placement", Columns(placement));
  // Texture pixels become fractions of the full sides, not of the used size. A source 32 wide at x
  // 16 in a 64 wide texture gives scale 0.5 and offset 0.25, so u runs from 0.25 to 0.75.
  program_->SetUniform("texmap", float(source.width / w), float(source.height / h), float(source.x / w),
                       float(source.y / h));
  program_->SetUniform("color", color[0], color[1], color[2], color[3]);
  program_->DrawTriangles(*vertices_, QUAD_COMPONENTS, *indexes_);
}

void GpuQuad::DrawAt(GpuTexture& texture, const Rect& place, int width, int height, const Color& color) {
  const Matrix unit_to_place{place.width, 0, 0, place.height, place.x, place.y};
  const Rect used{0, 0, double(texture.UsedWidth()), double(texture.UsedHeight())};
  // Only the sizes are compared: 100 × 50 used pixels drawn over 100 × 50 take Nearest, over 200 ×
  // 100 Linear.
  const auto filter = place.width == used.width && place.height == used.height ? GpuTexture::Filter::Nearest
                                                                               : GpuTexture::Filter::Linear;
  Draw(texture, unit_to_place.Then(context_.PixelProjection(width, height)), used, color, filter);
}

}  // namespace rt
