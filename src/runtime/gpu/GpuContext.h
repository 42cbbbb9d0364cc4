// The GPU drawing context of a window: an OpenGL ES 2 context made through SDL, with what the
// drawing code needs of it (render target, viewport, clear, read-back, present), a description
// of the driver, and the loss and rebuild of the context.
//
// A software renderer is described as "software ..." and is not accepted unless the settings
// allow it; a lost context is described as "Disposed". Every texture, buffer and program belongs
// to one generation of the context: after a loss they are dead and do nothing, and the owners
// make them anew when `OnRebuilt` fires.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Geometry.h"
#include "runtime/loop/Signal.h"

struct SDL_Window;

namespace rt {

class GpuTexture;
class GpuProgram;

/// A rectangle of a target's pixels, counted from its bottom left corner as the GPU does.
struct GpuClip {
  int x = 0, y = 0, width = 0, height = 0;
};

struct GpuSettings {
  /// Use a software renderer as if it were a GPU (tests, machines without one).
  bool allow_software = false;
};

class GpuContext {
 public:
  /// The description of a lost context.
  static constexpr const char* DISPOSED = "Disposed";

  /// Makes a context for `window` (created with SDL_WINDOW_OPENGL) and makes it current.
  /// Throws std::runtime_error when the platform refuses one.
  /// The window must outlive the context.
  GpuContext(SDL_Window* window, GpuSettings settings = {});
  ~GpuContext();
  GpuContext(const GpuContext&) = delete;
  GpuContext& operator=(const GpuContext&) = delete;

  /// The renderer and version, "software ..." for a software renderer, "Disposed" while lost.
  const std::string& Description() const { return lost_ ? lost_description_ : description_; }
  bool Software() const { return software_; }
  /// True when the drawing code should use this context: a GPU, or a software renderer that the
  /// settings allow.
  bool Accepted() const { return !software_ || settings_.allow_software; }
  bool Lost() const { return lost_; }
  /// Usable for drawing: not lost.
  bool Usable() const { return !lost_; }
  int MaxTextureSize() const { return max_texture_; }

  /// Drops the context as a driver reset would: every resource dies, the description reads
  /// "Disposed", and nothing is drawn until `Rebuild`.
  void SimulateLoss();
  /// Makes a new context after a loss and fires `OnRebuilt`; false (still lost) when the
  /// platform refuses one.
  bool Rebuild();
  /// Called after each rebuild, when the owners of resources must make them again.
  Connection OnRebuilt(std::function<void()> fn) { return rebuilt_.Add(std::move(fn)); }

  /// A token that lives as long as the current generation of the context.
  std::weak_ptr<void> Generation() const { return generation_; }

  /// Draws into `target` (made as a render target) from now on, or into the window for null.
  /// Sets the viewport to the whole target.
  void SetRenderTarget(GpuTexture* target);
  GpuTexture* RenderTarget() const { return target_; }
  void Viewport(int x, int y, int width, int height);
  /// Fills the whole current target with a straight-alpha 0xAARRGGBB colour, whatever clip holds.
  void Clear(uint32_t argb);
  /// Lets the draws that follow touch only the pixels of `area` (x, y from the bottom left, as
  /// the target's pixels count), or every pixel again for none.
  void SetClip(const std::optional<GpuClip>& area);
  const std::optional<GpuClip>& Clip() const { return clip_; }
  /// Maps pixels of the current target (y down, origin at the top left) to clip space.
  Matrix PixelProjection(int width, int height) const;
  /// The pixels of a rectangle of the current target, top row first.
  std::shared_ptr<BitmapData> ReadPixels(int x, int y, int width, int height) const;
  /// Shows what was drawn into the window.
  void Present();

  /// Called by programs: makes `program` the one in use and sets the blending, when it changes.
  void Use(const GpuProgram* program, unsigned name);
  /// Called by a program that goes away.
  void Forget(const GpuProgram* program) {
    if (program_ == program) program_ = nullptr;
  }
  /// True when the driver takes BGRA pixels as they lie in a picture.
  bool HasBgra() const { return bgra_; }

 private:
  void MakeContext();
  void ReadDriver();

  SDL_Window* window_;
  GpuSettings settings_;
  void* gl_ = nullptr;
  std::shared_ptr<char> generation_;
  std::string description_;
  std::string lost_description_ = DISPOSED;
  bool software_ = false;
  bool lost_ = false;
  std::optional<GpuClip> clip_;
  bool bgra_ = false;
  int max_texture_ = 0;
  GpuTexture* target_ = nullptr;
  const GpuProgram* program_ = nullptr;
  Signal<> rebuilt_;
};

}  // namespace rt
