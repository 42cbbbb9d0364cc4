// A shader program of the GPU context, built from GLSL ES 1.0 sources, with named uniforms and
// an indexed draw call. The vertex position is attribute 0, named "position". A program in use
// blends premultiplied colours: source over destination.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rt {

class GpuContext;
class GpuBuffer;

class GpuProgram {
 public:
  /// Compiles and links the program. Throws std::runtime_error with the driver's log when a
  /// source does not compile or the program does not link, and while the context is lost.
  /// The context must outlive the program.
  GpuProgram(GpuContext& context, std::string_view vertex_source, std::string_view fragment_source);
  ~GpuProgram();
  GpuProgram(const GpuProgram&) = delete;
  GpuProgram& operator=(const GpuProgram&) = delete;

  bool Live() const { return !generation_.expired(); }
  /// Makes this the program in use (and sets the blending) when it is not already.
  void Use();

  /// Setting a uniform the program does not have does nothing. Each setter uses the program.
  void SetUniform(const std::string& name, float x, float y = 0, float z = 0, float w = 0);
  /// A 4 × 4 matrix, given column by column.
  void SetUniformMatrix(const std::string& name, const std::array<float, 16>& columns);
  void SetSampler(const std::string& name, int unit);

  /// Draws the triangles of `indexes` over `vertices` of `components` floats each.
  void DrawTriangles(const GpuBuffer& vertices, int components, const GpuBuffer& indexes);

  /// The draw calls made so far, over all programs and contexts.
  static uint64_t DrawCalls() { return draw_calls_; }

 private:
  int Location(const std::string& name);

  GpuContext& context_;
  std::weak_ptr<void> generation_;
  unsigned name_ = 0;
  std::unordered_map<std::string, int> locations_;
  static uint64_t draw_calls_;
};

}  // namespace rt
