// The program's window: an SDL window that shows a stage and feeds it the player's input.
//
// The window resizes freely; the stage takes its size in pixels and sends "resize", and the
// window reports a density of 160 × min(width / 800, height / 480), at least 160, so that the
// game scales and stays sharp. Minimising deactivates the stage and restoring activates it;
// losing the focus does neither. Each frame the stage paints what changed into a picture,
// which the window shows through the GPU interface as a texture; on the plain-bitmap path the
// picture is the window's own surface, painted in place, and the window shows the repainted
// rectangles (a surface of another layout, or smaller than the stage, gets them copied in), and
// where neither can be had it goes through SDL's software renderer. The window is a source of
// the loop: it polls SDL's events at each turn, and the loop sleeps between them until
// something is due.
//
// F11 switches between the window and the full screen (the desktop's own size, so that the
// compositor keeps drawing it and the switch is quick); the stage knows which it is shown in.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/device/InputClipboard.h"
#include "runtime/device/InputRouter.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"
#include "runtime/gpu/GpuContext.h"
#include "runtime/loop/Loop.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace rt {

class GpuQuad;
class GpuTexture;

struct WindowOptions {
  std::string title = "Velmora";
  /// The first size in pixels.
  int width = 800;
  int height = 480;
  /// The largest size the window will take. A hidden window's drawing surface keeps the size it
  /// was made at (the desktop's video driver grows it, a headless one does not), so such a
  /// window is made this large and then takes its first size; growing later within it shows
  /// the whole stage. Ignored where smaller than the first size.
  int surface_width = 0;
  int surface_height = 0;
  /// False: never draw through the GPU interface.
  bool use_gpu = true;
  /// Without the GPU: false to draw through SDL's renderer rather than into the window's own
  /// surface.
  bool use_surface = true;
  GpuSettings gpu;
  /// Not shown on the desktop (tests, pictures made without a display).
  bool hidden = false;
  /// Starts on the full screen.
  bool fullscreen = false;
  /// The smallest size the player can drag the window to; 0 for none.
  int min_width = 0;
  int min_height = 0;
  /// A PNG picture that the desktop shows for the window; none when empty or unreadable.
  std::string icon;
  /// True: a video driver that shows nothing (SDL's offscreen or dummy one) is refused unless
  /// the environment asked for it by name, so that a program started without a display says so
  /// rather than running unseen.
  bool require_display = false;
};

/// Thrown by the window when there is no display to show it on.
class NoDisplay : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// How the window puts its picture on the screen: as a texture drawn on the GPU, copied in
/// repainted rectangles into the window's own surface, or as a texture of SDL's renderer.
enum class Presenter { Gpu, Surface, SdlRenderer };

class Window final : public LoopSource, public Owner {
 public:
  /// The density of a window of that many pixels.
  static double DensityFor(int width, int height);

  /// Opens the window on `loop` (which must outlive it) with a stage of its size. Throws
  /// std::runtime_error when SDL can make no window.
  explicit Window(Loop& loop, const WindowOptions& options = {});
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  Stage& GetStage() { return *stage_; }
  const std::shared_ptr<Stage>& StagePtr() const { return stage_; }
  int Width() const { return stage_->StageWidth(); }
  int Height() const { return stage_->StageHeight(); }
  double Density() const { return DensityFor(Width(), Height()); }
  bool Active() const { return active_; }

  /// The id that SDL's events for this window carry.
  uint32_t Id() const;

  Presenter GetPresenter() const { return presenter_; }
  /// The GPU context while the window draws through it, else null.
  GpuContext* Gpu() const { return gpu_.get(); }
  /// The driver in use: the GPU context's description, or that of SDL's renderer.
  std::string DriverDescription() const;
  InputRouter& Input() { return *input_; }

  /// Whether the window fills the screen.
  bool Fullscreen() const;
  /// Switches to the full screen or back to the window; false when the desktop refused.
  bool SetFullscreen(bool on);
  /// Called with the new state after each switch, by F11 or in code.
  Connection OnFullscreenChanged(std::function<void(bool)> fn) { return fullscreen_changed_.Add(std::move(fn)); }

  /// Called when the player closes the window; without a listener the loop quits.
  Connection OnCloseRequested(std::function<void()> fn) { return close_requested_.Add(std::move(fn)); }

  /// Handles one SDL event as if it had been polled.
  void HandleEvent(const union SDL_Event& event);
  /// Paints what changed and shows it; the frame event does this by itself.
  void Present();
  /// How many pictures `Present` has shown; a frame in which nothing changed shows none.
  uint64_t ShownPictures() const { return shown_; }
  /// Paints at most one frame in every `ms` of the loop's clock (0, the default: every frame),
  /// for a run that nobody watches: what changed meanwhile is painted at the next frame that
  /// paints, and `Capture` paints first. The frames themselves, and all that the game does in
  /// them, keep their rate.
  void SetPaintInterval(int64_t ms) { paint_interval_ms_ = ms; }
  /// The picture the window shows now, as drawn by its presenter.
  std::shared_ptr<BitmapData> Capture();
  /// Saves the picture the window shows now to a PNG file; throws std::runtime_error that
  /// names the file when it cannot be written.
  void Screenshot(const std::string& path);

  /// Lets a client draw the whole back buffer itself on the GPU: while `draw` is set, the
  /// window no longer shows the stage's picture at its frames; the client draws with `Gpu()` and
  /// calls `PresentDrawn`, and `Capture` calls `draw` for a fresh picture. Whatever the stage
  /// itself holds is laid over the client's drawing, so objects placed on the real stage (input
  /// fields) still show. False, and nothing changes, without a GPU presenter; a null `draw`
  /// gives the back buffer back to the stage.
  bool SetGpuDraw(std::function<void()> draw);
  /// Lays the stage's own objects over what the client drew and shows the back buffer.
  void PresentDrawn();

  void Poll() override;
  /// Input is read at every turn, and a turn comes with every frame event: the window asks for
  /// no turns of its own between them.
  int64_t MaxSleepMs() const override;

 private:
  void OpenSdlWindow(const WindowOptions& options);
  /// Throws NoDisplay when the video driver shows nothing and was not asked for.
  static void CheckDisplay();
  void SetIcon(const std::string& file);
  /// After the full screen: the window as large as it was before it.
  void RestoreWindowedSize();
  void OpenGpu(const WindowOptions& options);
  void OpenRenderer();
  /// True when the window has a surface of its own to draw into.
  bool OpenSurface();
  /// Shrinks a window made at its surface size to the first size.
  void TakeFirstSize(const WindowOptions& options);
  void MakeGpuResources();
  void WindowEvent(const union SDL_Event& event);
  void Resized(int width, int height);
  /// Makes the picture the stage's size again.
  void FitPicture();
  void SetActive(bool on);
  void OnFrame();
  /// Puts the picture on the back buffer; `changed` is the band of rows to upload.
  void Draw(const Rect& changed);
  /// Makes the picture the window's own surface where the two share a layout, so that the stage
  /// paints straight into what the window shows; false where the picture must be copied.
  bool PaintOnSurface();
  /// Shows the rectangles the stage has just painted into the window's surface.
  bool ShowPainted();
  /// Adds the rectangles the stage last repainted, in whole pixels within `w` × `h`, to those shown.
  void AddPaintedRects(int w, int h);
  /// Copies the repainted rectangles (everything after `upload_all_`) into the window's surface
  /// and shows them; false when the window has no surface now.
  bool ShowOnSurface();
  /// The window's surface as it is shown now.
  std::shared_ptr<BitmapData> CaptureSurface();
  /// Draws the stage's objects, without its background, over the back buffer.
  void DrawStageOver();

  Loop& loop_;
  SDL_Window* window_ = nullptr;
  std::shared_ptr<Stage> stage_;
  std::unique_ptr<BitmapData> picture_;
  std::unique_ptr<InputRouter> input_;
  InputClipboard clipboard_;
  Presenter presenter_ = Presenter::SdlRenderer;
  std::unique_ptr<GpuContext> gpu_;
  std::unique_ptr<GpuTexture> texture_;
  std::unique_ptr<GpuQuad> quad_;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* renderer_texture_ = nullptr;
  SDL_Surface* surface_ = nullptr;          // the window's own surface, owned by SDL; valid until a resize
  SDL_Surface* painted_surface_ = nullptr;  // the surface whose pixels the picture is, or null
  std::vector<SDL_Rect> shown_rects_;       // kept from frame to frame, so that a frame allocates nothing
  bool upload_all_ = true;
  uint64_t shown_ = 0;
  int64_t paint_interval_ms_ = 0;
  int64_t painted_at_ms_ = 0;
  std::function<void()> gpu_draw_;
  std::unique_ptr<BitmapData> over_;  // the stage's objects on transparent pixels, while a client draws
  std::unique_ptr<GpuTexture> over_texture_;
  bool active_ = true;
  ScopedConnection frame_;
  ScopedConnection rebuilt_;
  Signal<> close_requested_;
  Signal<bool> fullscreen_changed_;
  int windowed_width_ = 0;  // the window's size when it last went to the full screen
  int windowed_height_ = 0;
};

}  // namespace rt
