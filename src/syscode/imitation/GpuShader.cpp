/*
 * Keeps two programs built from one pair of shaders, and the constants of the next draw. Init must
 * run first; then Select or UseProgram picks a program, and SetMatrixAlpha and SetTexture fill its
 * uniforms. The programs are alike: the difference lies in SetTexture, which sets the texture's
 * filter from the index in use. Choose the program before those two calls, as a switch copies no
 * uniforms to the new one.
 */
#include "syscode/imitation/GpuShader.h"

#include "runtime/gpu/GpuProgram.h"
#include "runtime/gpu/GpuTexture.h"

namespace syscode {

namespace {

// With texmap {0.5, 0.25, 0, 0} the corner (1, 1) samples at (0.5, 0.25).
constexpr const char* VERTEX = R"(
attribute vec3 position;
uniform mat4 matrix;
uniform vec4 texmap;
varying vec2 uv;
void main() {
  gl_Position = matrix * vec4(position.xy, 0.0, 1.0);
  uv = vec2(position.x * texmap.x + texmap.z, position.y * texmap.y + texmap.w);
}
)";

// The texel is premultiplied, so a fade needs red, green and blue in `color` scaled by the alpha
// too.
constexpr const char* FRAGMENT = R"(
precision mediump float;
uniform sampler2D texture0;
uniform vec4 color;
varying vec2 uv;
void main() {
  gl_FragColor = texture2D(texture0, uv) * color;
}
)";

constexpr size_t NEAREST = 0;
constexpr size_t LINEAR = 1;

}  // namespace

std::unique_ptr<rt::GpuProgram> GpuShader::CreateProgram(rt::GpuContext& context) {
  auto program = std::make_unique<rt::GpuProgram>(context, VERTEX, FRAGMENT);
  program->SetSampler("texture0", 0);
  return program;
}

void GpuShader::Init(rt::GpuContext& context) {
  Dispose();
  programs_.push_back(CreateProgram(context));
  programs_.push_back(CreateProgram(context));
  matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  texmap = {1, 1, 0, 0};
  active_ = nullptr;
  UseProgram(LINEAR);
  Upload();
}

void GpuShader::Dispose() {
  // `active_` points into `programs_`, so it is cleared before its owner.
  active_ = nullptr;
  programs_.clear();
}

void GpuShader::Select(bool filter) { UseProgram(filter ? LINEAR : NEAREST); }

void GpuShader::UseProgram(size_t program) {
  // Before `Init` the list is empty and a choice is ignored.
  if (program >= programs_.size()) return;
  if (active_ == programs_[program].get()) return;
  active_index_ = program;
  active_ = programs_[program].get();
  active_->Use();  // the program sets the blending as it becomes the one in use
}

rt::GpuProgram* GpuShader::Active() { return active_; }

void GpuShader::SetMatrixAlpha(const rt::Matrix& m, const std::array<float, 4>& color) {
  matrix[0] = float(m.a), matrix[1] = float(m.c), matrix[3] = float(m.tx);
  matrix[4] = float(m.b), matrix[5] = float(m.d), matrix[7] = float(m.ty);
  if (!active_) return;
  Upload();
  active_->SetUniform("color", color[0], color[1], color[2], color[3]);
}

void GpuShader::SetTexture(rt::GpuTexture& texture, double sx, double sy, double ox, double oy) {
  texmap = {float(sx), float(sy), float(ox), float(oy)};
  texture.SetFilter(active_index_ == NEAREST ? rt::GpuTexture::Filter::Nearest : rt::GpuTexture::Filter::Linear);
  texture.Bind(0);
  if (active_) active_->SetUniform("texmap", texmap[0], texmap[1], texmap[2], texmap[3]);
}

void GpuShader::Upload() {
  if (!active_) return;
  // The constants are kept row by row; the program takes its matrix column by column.
  std::array<float, 16> columns{};
  // Transposes: tx, kept at index 3 (row 0, column 3), lands at index 12.
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) columns[size_t(col * 4 + row)] = matrix[size_t(row * 4 + col)];
  }
  active_->SetUniformMatrix("matrix", columns);
}

}  // namespace syscode
