#include "runtime/device/Window.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "runtime/gpu/GpuQuad.h"
#include "runtime/gpu/GpuTexture.h"
#include "runtime/loop/Workers.h"

namespace rt {

namespace {
/// The density of the reference screen, and the stage size it is drawn for.
constexpr double BASE_DENSITY = 160;
constexpr double BASE_WIDTH = 800;
constexpr double BASE_HEIGHT = 480;
constexpr uint32_t BACKDROP = 0xff000000;
constexpr double MS_PER_S = 1000;
/// SDL's video drivers that show nothing; they serve only where asked for by name.
constexpr std::string_view HEADLESS_DRIVERS[] = {"offscreen", "dummy", "evdev"};

/// A copy of fewer pixels than this is not worth sharing out over the workers.
constexpr int64_t MIN_SHARED_COPY = 256 * 256;

/// Whether a surface of `format` holds pixels as the stage's picture does (opaque premultiplied
/// ARGB, with or without its alpha byte), taking them row by row as they are.
bool SameLayout(uint32_t format) { return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888; }

void CopyRows(const unsigned char* from, int from_pitch, unsigned char* to, int to_pitch, size_t bytes, int rows) {
  const auto copy = [&](int first, int last) {
    for (int row = first; row < last; ++row)
      std::memcpy(to + ptrdiff_t{row} * to_pitch, from + ptrdiff_t{row} * from_pitch, bytes);
  };
  const size_t parts = Workers::Width();
  if (int64_t(bytes / 4) * rows < MIN_SHARED_COPY || parts < 2) return copy(0, rows);
  Workers::ForEach(parts, [&](size_t part) {
    copy(int(int64_t(rows) * int64_t(part) / int64_t(parts)), int(int64_t(rows) * int64_t(part + 1) / int64_t(parts)));
  });
}

Rect RowsOf(const Rect& r, int height) {
  const double top = std::clamp(std::floor(r.y), 0.0, double(height));
  const double bottom = std::clamp(std::ceil(r.Bottom()), 0.0, double(height));
  return {0, top, 0, bottom - top};
}
}  // namespace

double Window::DensityFor(int width, int height) {
  return std::max(BASE_DENSITY, BASE_DENSITY * std::min(width / BASE_WIDTH, height / BASE_HEIGHT));
}

Window::Window(Loop& loop, const WindowOptions& options) : loop_(loop) {
  // No video driver that starts is no display to show the game on.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw NoDisplay(std::string("no display: ") + SDL_GetError());
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");        // losing the focus must not deactivate
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");           // compositions longer than an event's buffer
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");            // the window's surface is plain memory
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");  // a game in a window is composited as any other
  try {
    if (options.require_display) CheckDisplay();
    OpenSdlWindow(options);
    if (options.use_gpu && (SDL_GetWindowFlags(window_) & SDL_WINDOW_OPENGL)) OpenGpu(options);
    // Without a GPU, a window made for one shows its picture as any other: on its own surface.
    if (!gpu_ && !(options.use_surface && OpenSurface())) OpenRenderer();
    TakeFirstSize(options);
    if (options.min_width > 0 || options.min_height > 0)
      SDL_SetWindowMinimumSize(window_, std::max(1, options.min_width), std::max(1, options.min_height));
    SetIcon(options.icon);
  } catch (...) {
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw;
  }
  input_ = std::make_unique<InputRouter>(*stage_);
  Clipboard::Install(&clipboard_);
  loop_.AddSource(this);
  frame_ = loop_.AddFrameListener(Bind(this, &Window::OnFrame));
  stage_->SetFullScreenHandler([this](bool on) { return SetFullscreen(on); });
  if (options.fullscreen) SetFullscreen(true);
}

void Window::CheckDisplay() {
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string_view driver = current ? current : "";
  if (std::find(std::begin(HEADLESS_DRIVERS), std::end(HEADLESS_DRIVERS), driver) == std::end(HEADLESS_DRIVERS)) return;
  // SDL reads the environment's SDL_VIDEODRIVER as this hint: a list of names.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked && std::string_view(asked).find(driver) != std::string_view::npos) return;
  throw NoDisplay("no display");
}

void Window::SetIcon(const std::string& file) {
  if (file.empty()) return;
  cairo_surface_t* picture = cairo_image_surface_create_from_png(file.c_str());
  if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
    const int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    // Cairo keeps colours multiplied by their alpha; the desktop wants them straight.
    std::vector<uint32_t> straight(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        uint32_t p = 0;
        std::memcpy(&p, data + ptrdiff_t{y} * stride + ptrdiff_t{x} * 4, 4);
        const uint32_t a = p >> 24;
        const auto unmultiply = [a](uint32_t c) { return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
        straight[size_t(y) * size_t(w) + size_t(x)] = (a << 24) | (unmultiply((p >> 16) & 0xff) << 16) |
                                                      (unmultiply((p >> 8) & 0xff) << 8) | unmultiply(p & 0xff);
      }
    }
    if (SDL_Surface* icon =
            SDL_CreateRGBSurfaceWithFormatFrom(straight.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888)) {
      SDL_SetWindowIcon(window_, icon);  // SDL copies the pixels
      SDL_FreeSurface(icon);
    }
  }
  cairo_surface_destroy(picture);
}

bool Window::Fullscreen() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

bool Window::SetFullscreen(bool on) {
  if (on == Fullscreen()) return true;
  if (on) SDL_GetWindowSize(window_, &windowed_width_, &windowed_height_);
  // The desktop's own size: no change of video mode, and the compositor keeps drawing.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0 || Fullscreen() != on) return false;
  if (!on) RestoreWindowedSize();
  stage_->NoteFullScreen(on);
  upload_all_ = true;
  fullscreen_changed_.Emit(on);
  return true;
}

void Window::RestoreWindowedSize() {
  // Without a window manager to grant the full screen, the window kept its size while SDL took it
  // for the screen's; asking for the old size again brings the two back together.
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  if (windowed_width_ > 0 && (width != windowed_width_ || height != windowed_height_))
    SDL_SetWindowSize(window_, windowed_width_, windowed_height_);
}

void Window::OpenSdlWindow(const WindowOptions& options) {
  const uint32_t flags = SDL_WINDOW_RESIZABLE | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  // A headless surface cannot grow: make it as large as the window will ever be.
  const int surface_width = std::max(options.width, options.surface_width);
  const int surface_height = std::max(options.height, options.surface_height);
  const auto open = [&](uint32_t extra) {
    return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, surface_width,
                            surface_height, flags | extra);
  };
  if (options.use_gpu) window_ = open(SDL_WINDOW_OPENGL);
  if (!window_) window_ = open(0);  // no OpenGL at all: SDL's renderer will draw
  if (!window_) throw std::runtime_error(std::string("no window: ") + SDL_GetError());
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  stage_ = Make<Stage>(w, h);
  picture_ = std::make_unique<BitmapData>(stage_->StageWidth(), stage_->StageHeight(), false);
}

void Window::TakeFirstSize(const WindowOptions& options) {
  if (options.surface_width <= options.width && options.surface_height <= options.height) return;
  // Only now: a renderer may make the window anew, and would make its surface at the size then.
  SDL_SetWindowSize(window_, options.width, options.height);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  stage_->Resize(w, h);
  FitPicture();
}

Window::~Window() {
  stage_->SetFullScreenHandler(nullptr);
  loop_.RemoveSource(this);
  frame_.Disconnect();
  rebuilt_.Disconnect();
  if (&Clipboard::Current() == &clipboard_) Clipboard::Install(nullptr);
  input_.reset();
  quad_.reset();
  over_texture_.reset();
  texture_.reset();
  gpu_.reset();
  if (renderer_texture_) SDL_DestroyTexture(renderer_texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::OpenGpu(const WindowOptions& options) {
  try {
    gpu_ = std::make_unique<GpuContext>(window_, options.gpu);
  } catch (const std::runtime_error&) {
    return;  // no GPU: SDL's renderer shows the picture
  }
  if (!gpu_->Accepted()) {
    gpu_.reset();
    return;
  }
  MakeGpuResources();
  rebuilt_ = gpu_->OnRebuilt(Bind(this, &Window::MakeGpuResources));
  presenter_ = Presenter::Gpu;
}

void Window::MakeGpuResources() {
  texture_.reset();
  quad_ = std::make_unique<GpuQuad>(*gpu_);
  upload_all_ = true;
}

void Window::OpenRenderer() {
  // The picture is already drawn on the processor, so SDL's software renderer shows it with no
  // graphics driver loaded, where a software one alone holds some ninety megabytes of code and
  // buffers and is slower at the copy besides.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) throw std::runtime_error(std::string("no way to draw into the window: ") + SDL_GetError());
  presenter_ = Presenter::SdlRenderer;
}

bool Window::OpenSurface() {
  // The video driver's own surface (the hint set at the start keeps SDL from streaming it through
  // a renderer of its own).
  surface_ = SDL_GetWindowSurface(window_);
  if (!surface_) return false;
  presenter_ = Presenter::Surface;
  return true;
}

uint32_t Window::Id() const { return SDL_GetWindowID(window_); }

std::string Window::DriverDescription() const {
  if (gpu_) return gpu_->Description();
  if (presenter_ == Presenter::Surface) return std::string("surface of ") + SDL_GetCurrentVideoDriver();
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  return std::string("renderer ") + (info.name ? info.name : "unknown");
}

int64_t Window::MaxSleepMs() const {
  return std::max<int64_t>(1, static_cast<int64_t>(std::ceil(MS_PER_S / loop_.FrameRate())));
}

void Window::Poll() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    HandleEvent(event);
    if (event.type == SDL_TEXTEDITING_EXT) SDL_free(event.editExt.text);  // polled events are ours to free
  }
}

void Window::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      if (close_requested_.Empty()) loop_.Quit(0);
      close_requested_.Emit();
      return;
    case SDL_WINDOWEVENT:
      if (event.window.windowID == SDL_GetWindowID(window_)) WindowEvent(event);
      return;
    case SDL_RENDER_DEVICE_RESET:  // the renderer's textures are gone
      if (renderer_texture_) SDL_DestroyTexture(renderer_texture_);
      renderer_texture_ = nullptr;
      upload_all_ = true;
      return;
    case SDL_RENDER_TARGETS_RESET: upload_all_ = true; return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // F11 is the window's own: the game never sees it.
      if (event.key.keysym.sym == SDLK_F11) {
        if (event.type == SDL_KEYDOWN && !event.key.repeat) SetFullscreen(!Fullscreen());
        return;
      }
      input_->Handle(event);
      return;
    default: input_->Handle(event);
  }
}

void Window::WindowEvent(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: Resized(event.window.data1, event.window.data2); break;
    case SDL_WINDOWEVENT_MINIMIZED: SetActive(false); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: SetActive(true); break;
    case SDL_WINDOWEVENT_EXPOSED: upload_all_ = true; break;
    case SDL_WINDOWEVENT_LEAVE: input_->PointerLeft(); break;
    // Losing the focus leaves the game running, as the player expects of a desktop window.
    case SDL_WINDOWEVENT_FOCUS_LOST: break;
    default: break;
  }
}

void Window::Resized(int width, int height) {
  stage_->Resize(width, height);
  FitPicture();
  if (presenter_ == Presenter::Surface) upload_all_ = true;  // SDL makes the surface anew
}

void Window::FitPicture() {
  if (picture_->Width() == stage_->StageWidth() && picture_->Height() == stage_->StageHeight()) return;
  picture_ = std::make_unique<BitmapData>(stage_->StageWidth(), stage_->StageHeight(), false);
  painted_surface_ = nullptr;
  upload_all_ = true;
}

void Window::SetActive(bool on) {
  if (on == active_) return;
  active_ = on;
  stage_->Dispatch(on ? events::ACTIVATE : events::DEACTIVATE);
}

void Window::OnFrame() {
  if (gpu_ && gpu_->Lost()) gpu_->Rebuild();
  input_->Frame();
  // The new pictures left for the repaint that no repaint showed are painted in their own frame
  // all the same, rather than added to the next one.
  struct Leftovers {
    ~Leftovers() { BitmapData::RunLaterPaints(); }
  } leftovers;
  if (!active_) return;
  if (paint_interval_ms_ > 0 && loop_.NowMs() - painted_at_ms_ < paint_interval_ms_) return;
  Present();
}

void Window::Present() {
  if (gpu_draw_) return;  // the client draws and presents at its own pace
  FitPicture();           // the stage may have been resized in code
  if (presenter_ == Presenter::Surface && PaintOnSurface()) {
    if (stage_->Paint(*picture_).Empty()) return;  // the screen still shows the last picture
    painted_at_ms_ = loop_.NowMs();
    if (ShowPainted()) ++shown_;
    return;
  }
  const Rect changed = stage_->Paint(*picture_);
  if (changed.Empty() && !upload_all_) return;  // the screen still shows the last picture
  painted_at_ms_ = loop_.NowMs();
  if (presenter_ == Presenter::Surface) {
    if (ShowOnSurface()) ++shown_;
    return;
  }
  Draw(changed);
  ++shown_;
  if (gpu_) {
    gpu_->Present();
  } else {
    SDL_RenderPresent(renderer_);
  }
}

void Window::Draw(const Rect& changed) {
  const int w = picture_->Width(), h = picture_->Height();
  const Rect rows = upload_all_ ? Rect{0, 0, 0, double(h)} : RowsOf(changed, h);
  if (gpu_) {
    if (!gpu_->Usable()) return;
    if (!texture_ || texture_->Width() != w || texture_->Height() != h) {
      texture_ = std::make_unique<GpuTexture>(*gpu_, w, h);
      texture_->Upload(*picture_);
    } else if (rows.height > 0) {
      texture_->UploadRows(*picture_, int(rows.y), int(rows.height));
    }
    gpu_->SetRenderTarget(nullptr);
    gpu_->Clear(BACKDROP);
    quad_->DrawAt(*texture_, {0, 0, double(w), double(h)}, w, h);
  } else {
    int tw = 0, th = 0;
    if (renderer_texture_) SDL_QueryTexture(renderer_texture_, nullptr, nullptr, &tw, &th);
    if (!renderer_texture_ || tw != w || th != h) {
      if (renderer_texture_) SDL_DestroyTexture(renderer_texture_);
      renderer_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
      if (!renderer_texture_) return;
      SDL_SetTextureBlendMode(renderer_texture_, SDL_BLENDMODE_NONE);
    }
    if (rows.height > 0) {
      cairo_surface_t* surface = picture_->Surface();
      cairo_surface_flush(surface);
      const int stride = cairo_image_surface_get_stride(surface);
      const SDL_Rect band{0, int(rows.y), w, int(rows.height)};
      SDL_UpdateTexture(renderer_texture_, &band, cairo_image_surface_get_data(surface) + ptrdiff_t{band.y} * stride,
                        stride);
    }
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, renderer_texture_, nullptr, nullptr);
  }
  upload_all_ = false;
}

bool Window::PaintOnSurface() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  const int w = stage_->StageWidth(), h = stage_->StageHeight();
  const uint32_t format = surface ? surface->format->format : 0;
  // The picture holds opaque premultiplied pixels, ARGB for SDL: a surface of the same layout, in
  // plain memory and as large as the stage, is painted in place.
  const bool in_place = surface && SameLayout(format) && !SDL_MUSTLOCK(surface) && surface->w >= w && surface->h >= h;
  if (!in_place) {
    if (painted_surface_) {
      painted_surface_ = nullptr;
      picture_ = std::make_unique<BitmapData>(w, h, false);
      upload_all_ = true;
    }
    return false;
  }
  // A new surface, or one that SDL may have made anew at the same place, holds none of the last
  // picture: the stage paints it whole.
  if (surface != painted_surface_ || upload_all_) {
    picture_ = BitmapData::Over(static_cast<unsigned char*>(surface->pixels), w, h, surface->pitch);
    painted_surface_ = surface;
    surface_ = surface;
    stage_->RepaintWhole();
    upload_all_ = false;
  }
  return true;
}

void Window::AddPaintedRects(int w, int h) {
  for (const Rect& r : stage_->PaintedRects()) {
    const int left = std::clamp(int(std::floor(r.x)), 0, w), top = std::clamp(int(std::floor(r.y)), 0, h);
    const int right = std::clamp(int(std::ceil(r.Right())), 0, w);
    const int bottom = std::clamp(int(std::ceil(r.Bottom())), 0, h);
    if (right > left && bottom > top) shown_rects_.push_back({left, top, right - left, bottom - top});
  }
}

bool Window::ShowPainted() {
  const int w = picture_->Width(), h = picture_->Height();
  shown_rects_.clear();
  AddPaintedRects(w, h);
  cairo_surface_flush(picture_->Surface());
  if (shown_rects_.empty()) return false;
  return SDL_UpdateWindowSurfaceRects(window_, shown_rects_.data(), int(shown_rects_.size())) == 0;
}

bool Window::ShowOnSurface() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return false;
  if (surface != surface_) upload_all_ = true;
  surface_ = surface;
  const int w = std::min(picture_->Width(), surface->w), h = std::min(picture_->Height(), surface->h);
  shown_rects_.clear();
  if (upload_all_) {
    shown_rects_.push_back({0, 0, w, h});
  } else {
    AddPaintedRects(w, h);
  }
  cairo_surface_t* picture = picture_->Surface();
  cairo_surface_flush(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  const unsigned char* pixels = cairo_image_surface_get_data(picture);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  // The picture holds opaque premultiplied pixels, ARGB for SDL: a surface of the same layout,
  // with or without its alpha byte, takes them row by row as they are, which SDL's converter
  // would do pixel by pixel.
  const bool same_layout = SameLayout(surface->format->format);
  for (const SDL_Rect& r : shown_rects_) {
    if (same_layout) {
      CopyRows(pixels + ptrdiff_t{r.y} * stride + ptrdiff_t{r.x} * 4, stride,
               static_cast<unsigned char*>(surface->pixels) + ptrdiff_t{r.y} * surface->pitch + ptrdiff_t{r.x} * 4,
               surface->pitch, size_t(r.w) * 4, r.h);
      continue;
    }
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, pixels + ptrdiff_t{r.y} * stride + ptrdiff_t{r.x} * 4, stride,
                      surface->format->format,
                      static_cast<unsigned char*>(surface->pixels) + ptrdiff_t{r.y} * surface->pitch +
                          ptrdiff_t{r.x} * surface->format->BytesPerPixel,
                      surface->pitch);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  upload_all_ = false;
  if (shown_rects_.empty()) return false;
  return SDL_UpdateWindowSurfaceRects(window_, shown_rects_.data(), int(shown_rects_.size())) == 0;
}

std::shared_ptr<BitmapData> Window::CaptureSurface() {
  const int w = picture_->Width(), h = picture_->Height();
  auto shot = std::make_shared<BitmapData>(w, h, false);
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return shot;
  cairo_surface_t* target = shot->Surface();
  cairo_surface_flush(target);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return shot;
  SDL_ConvertPixels(std::min(w, surface->w), std::min(h, surface->h), surface->format->format, surface->pixels,
                    surface->pitch, SDL_PIXELFORMAT_ARGB8888, cairo_image_surface_get_data(target),
                    cairo_image_surface_get_stride(target));
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  shot->MarkDirty();
  return shot;
}

std::shared_ptr<BitmapData> Window::Capture() {
  if (gpu_draw_) {
    if (!gpu_->Usable()) return nullptr;
    gpu_draw_();
    DrawStageOver();
    return gpu_->ReadPixels(0, 0, Width(), Height());
  }
  Present();
  if (presenter_ == Presenter::Surface) return CaptureSurface();
  Draw({});  // the back buffer is undefined after a swap: draw it again and read it before the next
  const int w = picture_->Width(), h = picture_->Height();
  if (gpu_) return gpu_->ReadPixels(0, 0, w, h);
  auto shot = std::make_shared<BitmapData>(w, h);
  cairo_surface_t* surface = shot->Surface();
  cairo_surface_flush(surface);
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, cairo_image_surface_get_data(surface),
                       cairo_image_surface_get_stride(surface));
  shot->MarkDirty();
  return shot;
}

bool Window::SetGpuDraw(std::function<void()> draw) {
  if (!gpu_) return false;
  gpu_draw_ = std::move(draw);
  over_.reset();
  over_texture_.reset();
  upload_all_ = true;
  return true;
}

void Window::PresentDrawn() {
  if (!gpu_draw_ || !gpu_->Usable()) return;
  DrawStageOver();
  gpu_->Present();
}

void Window::DrawStageOver() {
  if (stage_->NumChildren() == 0) return;
  FitPicture();
  const int w = Width(), h = Height();
  bool redraw = !over_ || over_->Width() != w || over_->Height() != h || !over_texture_ || !over_texture_->Live();
  if (!over_ || over_->Width() != w || over_->Height() != h) over_ = std::make_unique<BitmapData>(w, h);
  redraw = !stage_->Paint(*picture_).Empty() || redraw;  // keeps the stage's bookkeeping of changes
  if (redraw) {
    over_->FillRect(over_->GetRect(), 0);
    for (const auto& child : stage_->Children()) {
      if (!child->Visible()) continue;
      ColorTransform look = child->GetColorTransform();
      look.alphaMultiplier *= child->Alpha();
      over_->Draw(*child, child->GetMatrix(), look);
    }
    if (!over_texture_ || !over_texture_->Live() || over_texture_->Width() != w || over_texture_->Height() != h) {
      over_texture_ = std::make_unique<GpuTexture>(*gpu_, w, h);
    }
    over_texture_->Upload(*over_);
  }
  gpu_->SetRenderTarget(nullptr);
  quad_->DrawAt(*over_texture_, {0, 0, double(w), double(h)}, w, h);
}

void Window::Screenshot(const std::string& path) {
  const auto shot = Capture();
  if (!shot) throw std::runtime_error("cannot read the window back for the screenshot " + path);
  if (cairo_surface_write_to_png(shot->Surface(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write the screenshot " + path);
  }
}

}  // namespace rt
