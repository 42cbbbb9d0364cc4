/*
 * Keeps vertex or index data in a GL buffer object; uploads, binds and deletion do nothing once
 * the context generation it was made in expires.
 */
#include "runtime/gpu/GpuBuffer.h"

#include <GLES2/gl2.h>

#include <stdexcept>

#include "runtime/gpu/GpuContext.h"

namespace rt {

namespace {
GLenum Target(GpuBuffer::Kind kind) {
  return kind == GpuBuffer::Kind::Vertex ? GL_ARRAY_BUFFER : GL_ELEMENT_ARRAY_BUFFER;
}
}  // namespace

GpuBuffer::GpuBuffer(GpuContext& context, Kind kind) : kind_(kind) {
  if (!context.Usable()) throw std::runtime_error("a buffer was asked of a lost GPU context");
  generation_ = context.Generation();
  glGenBuffers(1, &name_);
}

GpuBuffer::~GpuBuffer() {
  // After a loss the name is stale, and a rebuilt context may have given the same number to
  // another buffer.
  if (Live()) glDeleteBuffers(1, &name_);
}

void GpuBuffer::Upload(std::span<const float> vertices) {
  if (!Live() || kind_ != Kind::Vertex) return;
  // glBufferData fills whichever buffer is bound, so this one must be bound first.
  Bind();
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size_bytes()), vertices.data(), GL_STATIC_DRAW);
  size_ = vertices.size();
}

void GpuBuffer::Upload(std::span<const uint16_t> indexes) {
  if (!Live() || kind_ != Kind::Index) return;
  Bind();
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexes.size_bytes()), indexes.data(), GL_STATIC_DRAW);
  // Counts elements, not bytes: six indexes upload 12 bytes and give 6.
  size_ = indexes.size();
}

void GpuBuffer::Bind() const {
  if (Live()) glBindBuffer(Target(kind_), name_);
}

}  // namespace rt
