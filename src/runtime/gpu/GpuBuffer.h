// A vertex or index buffer of the GPU context: floats for vertices, 16-bit indexes for
// triangles. Like every GPU resource it dies with the generation of its context.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace rt {

class GpuContext;

class GpuBuffer {
 public:
  enum class Kind { Vertex, Index };

  /// The context must outlive the buffer. Throws std::runtime_error while the context is lost.
  GpuBuffer(GpuContext& context, Kind kind);
  ~GpuBuffer();
  GpuBuffer(const GpuBuffer&) = delete;
  GpuBuffer& operator=(const GpuBuffer&) = delete;

  Kind GetKind() const { return kind_; }
  bool Live() const { return !generation_.expired(); }
  /// Replaces the contents (vertex buffers).
  void Upload(std::span<const float> vertices);
  /// Replaces the contents (index buffers).
  void Upload(std::span<const uint16_t> indexes);
  /// Floats or indexes held.
  size_t Size() const { return size_; }
  void Bind() const;

 private:
  std::weak_ptr<void> generation_;
  Kind kind_;
  unsigned name_ = 0;
  size_t size_ = 0;
};

}  // namespace rt
