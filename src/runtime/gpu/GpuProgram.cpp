/*
 * Turns two GLSL sources into a linked program and issues indexed triangle draws with it. The
 * constructor keeps the context's generation token; the setters, the draw and the destructor test
 * it first, so no GL name is used after its context is gone. Setters and draws pass through `Use`,
 * because glUniform calls write into whichever program is current.
 */
#include "runtime/gpu/GpuProgram.h"

#include <GLES2/gl2.h>

#include <stdexcept>
#include <string>

#include "runtime/gpu/GpuBuffer.h"
#include "runtime/gpu/GpuContext.h"

namespace rt {

uint64_t GpuProgram::draw_calls_ = 0;

namespace {
constexpr GLuint POSITION_ATTRIBUTE = 0;

// The driver's length counts the closing null and is 0 without a log, so the buffer holds at least
// one byte. Returning through `c_str` cuts the text at the first null.
std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string log(size_t(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  return log.c_str();
}

// The length is passed explicitly because a string_view need not end in a null. The caller owns
// the returned shader name.
GLuint Compile(GLenum stage, std::string_view source) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.data();
  const GLint length = GLint(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    const std::string log = ShaderLog(shader);
    glDeleteShader(shader);
    throw std::runtime_error(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                             " shader does not compile: " + log);
  }
  return shader;
}
}  // namespace

GpuProgram::GpuProgram(GpuContext& context, std::string_view vertex_source, std::string_view fragment_source)
    : context_(context) {
  if (!context.Usable()) throw std::runtime_error("a program was asked of a lost GPU context");
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertex_source);
  GLuint fragment = 0;
  try {
    fragment = Compile(GL_FRAGMENT_SHADER, fragment_source);
  } catch (...) {
    // The vertex shader is a bare GL name that no destructor frees, so it is deleted before the
    // error travels on.
    glDeleteShader(vertex);
    throw;
  }
  name_ = glCreateProgram();
  glAttachShader(name_, vertex);
  glAttachShader(name_, fragment);
  // Attribute locations take effect at link time, so this must come before glLinkProgram;
  // `DrawTriangles` relies on the fixed slot.
  glBindAttribLocation(name_, POSITION_ATTRIBUTE, "position");
  glLinkProgram(name_);
  // Attached shaders are only marked here; GL frees them together with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(name_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(name_, GL_INFO_LOG_LENGTH, &length);
    std::string log(size_t(std::max(length, 1)), '\0');
    glGetProgramInfoLog(name_, length, nullptr, log.data());
    // A constructor that throws runs no destructor, so the program is deleted here, after its log
    // is read.
    glDeleteProgram(name_);
    throw std::runtime_error("shader program does not link: " + std::string(log.c_str()));
  }
  generation_ = context.Generation();
}

GpuProgram::~GpuProgram() {
  if (!Live()) return;  // the program died with its context, which forgot it then
  context_.Forget(this);
  glDeleteProgram(name_);
}

void GpuProgram::Use() {
  if (Live()) context_.Use(this, name_);
}

// Needs a live program. A name the program lacks is cached as -1, which the glUniform calls
// ignore, so the driver is asked once per name.
int GpuProgram::Location(const std::string& name) {
  auto it = locations_.find(name);
  if (it == locations_.end()) it = locations_.emplace(name, glGetUniformLocation(name_, name.c_str())).first;
  return it->second;
}

void GpuProgram::SetUniform(const std::string& name, float x, float y, float z, float w) {
  if (!Live()) return;
  Use();
  glUniform4f(Location(name), x, y, z, w);
}

void GpuProgram::SetUniformMatrix(const std::string& name, const std::array<float, 16>& columns) {
  if (!Live()) return;
  Use();
  glUniformMatrix4fv(Location(name), 1, GL_FALSE, columns.data());
}

void GpuProgram::SetSampler(const std::string& name, int unit) {
  if (!Live()) return;
  Use();
  glUniform1i(Location(name), unit);
}

void GpuProgram::DrawTriangles(const GpuBuffer& vertices, int components, const GpuBuffer& indexes) {
  if (!Live() || !vertices.Live() || !indexes.Live() || components <= 0) return;
  Use();
  vertices.Bind();
  glEnableVertexAttribArray(POSITION_ATTRIBUTE);
  // The attribute takes the vertex buffer bound at this moment, so `vertices` is bound first. The
  // stride is in bytes: 3 components give 12. The null pointer means offset 0 in that buffer.
  glVertexAttribPointer(POSITION_ATTRIBUTE, components, GL_FLOAT, GL_FALSE, components * GLsizei(sizeof(float)),
                        nullptr);
  indexes.Bind();
  glDrawElements(GL_TRIANGLES, GLsizei(indexes.Size()), GL_UNSIGNED_SHORT, nullptr);
  ++draw_calls_;
}

}  // namespace rt
