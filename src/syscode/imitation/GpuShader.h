// The two shader programs of the mirror's GPU path and their constants: every image is drawn as
// the facade's unit quad placed by a matrix, sampling a rectangle of its texture, with its
// colour multiplied channel by channel, blended over what lies below (premultiplied colours).
// Program 0 samples with nearest filtering, program 1 (the one drawing asks for) with linear.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "runtime/display/Geometry.h"

namespace rt {
class GpuContext;
class GpuProgram;
class GpuTexture;
}  // namespace rt

namespace syscode {

class GpuShader {
 public:
  GpuShader() = delete;

  /// Builds both programs for `context` and sets the initial constants; again for every new
  /// context.
  static void Init(rt::GpuContext& context);
  /// Drops the programs (the context goes away).
  static void Dispose();
  /// Program 1 (linear sampling) with the flag, else program 0.
  static void Select(bool filter);
  static void UseProgram(size_t program);
  /// Writes the matrix (object space to clip space) and the colour vector.
  static void SetMatrixAlpha(const rt::Matrix& m, const std::array<float, 4>& color);
  /// Puts the texture on sampler 0, sampling `scale` × the quad corner + `offset`.
  static void SetTexture(rt::GpuTexture& texture, double sx, double sy, double ox = 0, double oy = 0);
  /// The program in use, or null before `Init`.
  static rt::GpuProgram* Active();
  static bool Ready() { return active_ != nullptr; }

  /// The matrix constants, row by row (a, c, 0, tx / b, d, 0, ty / 0, 0, 1, 0 / 0, 0, 0, 1),
  /// and the texture-coordinate constants (scale x, scale y, offset x, offset y).
  static inline std::array<float, 16> matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static inline std::array<float, 4> texmap = {1, 1, 0, 0};

 private:
  static std::unique_ptr<rt::GpuProgram> CreateProgram(rt::GpuContext& context);
  static void Upload();

  static inline std::vector<std::unique_ptr<rt::GpuProgram>> programs_;
  static inline rt::GpuProgram* active_ = nullptr;
  static inline size_t active_index_ = 1;
};

}  // namespace syscode
