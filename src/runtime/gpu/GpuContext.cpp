#include "runtime/gpu/GpuContext.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "runtime/gpu/GpuTexture.h"

namespace rt {

namespace {
constexpr const char* SOFTWARE_PREFIX = "software ";
/// Renderer names of the drivers that draw on the processor.
constexpr std::string_view SOFTWARE_RENDERERS[] = {"llvmpipe", "softpipe", "swrast", "software"};

std::string GlString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "";
}

bool NamesSoftware(std::string renderer) {
  std::transform(renderer.begin(), renderer.end(), renderer.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::any_of(std::begin(SOFTWARE_RENDERERS), std::end(SOFTWARE_RENDERERS),
                     [&](std::string_view name) { return renderer.find(name) != std::string::npos; });
}
}  // namespace

GpuContext::GpuContext(SDL_Window* window, GpuSettings settings) : window_(window), settings_(settings) {
  MakeContext();
  ReadDriver();
}

GpuContext::~GpuContext() {
  generation_.reset();
  if (gl_) SDL_GL_DeleteContext(gl_);
}

void GpuContext::MakeContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  gl_ = SDL_GL_CreateContext(window_);
  if (!gl_) throw std::runtime_error(std::string("no OpenGL ES 2 context: ") + SDL_GetError());
  SDL_GL_MakeCurrent(window_, gl_);
  generation_ = std::make_shared<char>();
  lost_ = false;
  target_ = nullptr;
  program_ = nullptr;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

void GpuContext::ReadDriver() {
  const std::string renderer = GlString(GL_RENDERER);
  software_ = NamesSoftware(renderer);
  description_ = (software_ ? SOFTWARE_PREFIX : "") + renderer + ", " + GlString(GL_VERSION);
  bgra_ = GlString(GL_EXTENSIONS).find("GL_EXT_texture_format_BGRA8888") != std::string::npos;
  GLint max = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
  max_texture_ = std::max(max, 64);
}

void GpuContext::SimulateLoss() {
  if (lost_) return;
  lost_ = true;
  generation_.reset();  // every resource of this generation is dead from here on
  SDL_GL_DeleteContext(gl_);
  gl_ = nullptr;
  target_ = nullptr;
  program_ = nullptr;
}

bool GpuContext::Rebuild() {
  if (!lost_) return true;
  clip_.reset();  // a new context clips nothing
  try {
    MakeContext();
  } catch (const std::runtime_error&) {
    lost_ = true;
    return false;
  }
  ReadDriver();
  rebuilt_.Emit();
  return true;
}

void GpuContext::SetRenderTarget(GpuTexture* target) {
  if (lost_) return;
  if (target && target->Live()) {
    glBindFramebuffer(GL_FRAMEBUFFER, target->Framebuffer());
    target_ = target;
    Viewport(0, 0, target->Width(), target->Height());
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  target_ = nullptr;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  Viewport(0, 0, w, h);
}

void GpuContext::Viewport(int x, int y, int width, int height) {
  if (!lost_) glViewport(x, y, width, height);
}

void GpuContext::Clear(uint32_t argb) {
  if (lost_) return;
  const float a = (argb >> 24) / 255.0f;
  // The colour lands premultiplied, as every pixel of the context is.
  glClearColor(((argb >> 16) & 255) / 255.0f * a, ((argb >> 8) & 255) / 255.0f * a, (argb & 255) / 255.0f * a, a);
  if (clip_) glDisable(GL_SCISSOR_TEST);
  glClear(GL_COLOR_BUFFER_BIT);
  if (clip_) glEnable(GL_SCISSOR_TEST);
}

void GpuContext::SetClip(const std::optional<GpuClip>& area) {
  clip_ = area;
  if (lost_) return;
  if (!area) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glScissor(area->x, area->y, std::max(0, area->width), std::max(0, area->height));
  glEnable(GL_SCISSOR_TEST);
}

Matrix GpuContext::PixelProjection(int width, int height) const {
  const double w = std::max(width, 1), h = std::max(height, 1);
  // A texture's first row is its top, as in an uploaded picture; the window's first row is its
  // bottom, so the window is drawn with y flipped.
  if (target_) return {2 / w, 0, 0, 2 / h, -1, -1};
  return {2 / w, 0, 0, -2 / h, -1, 1};
}

std::shared_ptr<BitmapData> GpuContext::ReadPixels(int x, int y, int width, int height) const {
  auto picture = std::make_shared<BitmapData>(width, height);
  if (lost_) return picture;
  width = picture->Width();
  height = picture->Height();
  int full_height = 0;
  if (target_) {
    full_height = target_->Height();
  } else {
    int w = 0;
    SDL_GL_GetDrawableSize(window_, &w, &full_height);
  }
  std::vector<uint8_t> rgba(size_t(width) * height * 4);
  const int gl_y = target_ ? y : full_height - y - height;
  glReadPixels(x, gl_y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  cairo_surface_t* surface = picture->Surface();
  cairo_surface_flush(surface);
  uint8_t* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int row = 0; row < height; ++row) {
    const int from = target_ ? row : height - 1 - row;
    const uint8_t* src = &rgba[size_t(from) * width * 4];
    auto* dst = reinterpret_cast<uint32_t*>(data + size_t(row) * stride);
    for (int col = 0; col < width; ++col, src += 4) {
      dst[col] = uint32_t(src[3]) << 24 | uint32_t(src[0]) << 16 | uint32_t(src[1]) << 8 | src[2];
    }
  }
  picture->MarkDirty();
  return picture;
}

void GpuContext::Present() {
  if (!lost_ && !target_) SDL_GL_SwapWindow(window_);
}

void GpuContext::Use(const GpuProgram* program, unsigned name) {
  if (lost_ || program == program_) return;
  program_ = program;
  glUseProgram(name);
  // Every colour is premultiplied by its alpha: source over destination.
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace rt

#if defined(__SANITIZE_ADDRESS__)
// The GL driver's shader compiler is loaded at run time and keeps thread-local data, which the
// C library places in blocks from the ordinary heap. When tracking those blocks, the sanitizer
// runtime of this toolchain takes one that starts 16 bytes past a page boundary for an older C
// library's layout, reads the heap's own record in front of it as a start and a size, and the
// leak check at exit then crashes on the range it made up. Such blocks need no tracking: the
// thread's own storage points to them, so the leak check still reaches what they hold.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
