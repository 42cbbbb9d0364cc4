/*
 * Keeps a picture's pixels in a cairo surface and reads, writes and draws them there. The methods
 * here get the surface through Pixels, which first finishes a paint left for later. Those that
 * change pixels end in MarkDirty, which tells cairo, raises the version and invalidates the
 * viewers. Paints left for later wait in a list of the loop's thread until TakeLaterPaints empties
 * it or an unpainted picture is used. RunLaterPaint then lets one thread paint while others that
 * need the same picture wait.
 */
#include "runtime/display/BitmapData.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <new>
#include <stdexcept>
#include <utility>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Canvas.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/ImageSurface.h"
#include "runtime/display/PictureCodec.h"
#include "runtime/display/Renderer.h"
#include "runtime/loop/Workers.h"

namespace rt {

// The state only moves forward, from WAITING through PAINTING to PAINTED; the mutex guards just
// the last step, for threads asleep on `painted`.
struct BitmapData::LaterPaint {
  enum State { WAITING, PAINTING, PAINTED };
  std::function<void(cairo_t*)> paint;
  cairo_surface_t* surface = nullptr;  // a reference of its own: the picture may go first
  int64_t cost = 0;
  std::atomic<int> state{WAITING};
  std::atomic<bool> handed_out{false};  // to a repaint's workers, which may run it from then on
  std::mutex mutex;
  std::condition_variable painted;
  ~LaterPaint() { cairo_surface_destroy(surface); }
};

namespace {
/// The paints left for later and not handed out yet; the loop's thread alone uses the list.
std::vector<std::shared_ptr<BitmapData::LaterPaint>>& LaterPaints() {
  static std::vector<std::shared_ptr<BitmapData::LaterPaint>> paints;
  return paints;
}
}  // namespace

void BitmapData::PaintLater(std::function<void(cairo_t*)> paint, int64_t cost) {
  Pixels();  // one left before is painted first
  auto later = std::make_shared<LaterPaint>();
  later->paint = std::move(paint);
  later->surface = cairo_surface_reference(surface_);
  later->cost = cost;
  // The picture and the list share the paint, so it can still be run after the picture is gone.
  later_ = later;
  LaterPaints().push_back(std::move(later));
  // Viewers are told here because the paint itself ends without a MarkDirty.
  MarkDirty();
}

bool BitmapData::PaintPending() const { return later_ && later_->state.load() != LaterPaint::PAINTED; }

std::vector<std::shared_ptr<BitmapData::LaterPaint>> BitmapData::TakeLaterPaints() {
  auto paints = std::exchange(LaterPaints(), {});
  // Equal costs keep the order in which they were left: 5, 9, 5 comes out as 9, then the first 5,
  // then the second.
  std::stable_sort(paints.begin(), paints.end(), [](const auto& a, const auto& b) { return a->cost > b->cost; });
  // From here on Pixels runs or awaits this one paint by itself, as the list no longer has it.
  for (const auto& paint : paints) paint->handed_out = true;
  return paints;
}

void BitmapData::RunLaterPaint(LaterPaint& later) {
  int waiting = LaterPaint::WAITING;
  // The exchange succeeds for one thread only; a later caller finds PAINTING or PAINTED and goes
  // on to the wait below.
  if (later.state.compare_exchange_strong(waiting, LaterPaint::PAINTING)) {
    // Whatever happens, the threads that wait for the paint are let go.
    struct Painted {
      LaterPaint& later;
      ~Painted() {
        // The closure is dropped before the state changes, so what it captured is released by the
        // time a waiter returns.
        later.paint = nullptr;
        {
          // Changing the state under the mutex keeps a waiter from testing it, missing the
          // notification and then sleeping for good.
          std::lock_guard lock(later.mutex);
          later.state = LaterPaint::PAINTED;
        }
        later.painted.notify_all();
      }
    } painted{later};
    cairo_t* cr = cairo_create(later.surface);
    later.paint(cr);
    cairo_destroy(cr);
    // Flushed before `painted` leaves scope and publishes PAINTED, since waiters may read the
    // pixel memory directly.
    cairo_surface_flush(later.surface);
    return;
  }
  std::unique_lock lock(later.mutex);
  later.painted.wait(lock, [&] { return later.state.load() == LaterPaint::PAINTED; });
}

void BitmapData::RunLaterPaints() {
  const auto paints = TakeLaterPaints();
  Workers::ForEach(paints.size(), [&](size_t i) { RunLaterPaint(*paints[i]); });
}

cairo_surface_t* BitmapData::Pixels() const {
  if (!later_ || later_->state.load() == LaterPaint::PAINTED) return surface_;
  // One not handed out yet is asked for on the loop's thread: those left with it are painted
  // too, side by side, as the update would have painted them.
  if (later_->handed_out) {
    RunLaterPaint(*later_);
  } else {
    RunLaterPaints();
  }
  return surface_;
}

uint32_t BitmapData::Premultiply(uint32_t argb) {
  const uint32_t a = argb >> 24;
  // Adding 127 rounds to the nearest value: 0x80FF0000 has alpha 128, so red becomes (255 * 128 +
  // 127) / 255 = 128 and the result is 0x80800000.
  auto ch = [a](uint32_t c) { return (c * a + 127) / 255; };
  return a << 24 | ch((argb >> 16) & 255) << 16 | ch((argb >> 8) & 255) << 8 | ch(argb & 255);
}

uint32_t BitmapData::Unpremultiply(uint32_t p) {
  const uint32_t a = p >> 24;
  if (a == 0) return 0;
  // The way back is rounded too, and capped because a channel may exceed its alpha: 128 at alpha
  // 128 gives 255, while 200 at alpha 100 would give 510. Low alpha loses detail, as at alpha 1 a
  // channel can only come back as 0 or 255.
  auto ch = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return a << 24 | ch((p >> 16) & 255) << 16 | ch((p >> 8) & 255) << 8 | ch(p & 255);
}

std::shared_ptr<BitmapData> BitmapData::Decode(std::span<const uint8_t> bytes, const std::string& source) {
  return PictureCodec::Decode(bytes, source);
}

std::vector<uint8_t> BitmapData::EncodePng() const { return PictureCodec::EncodePng(*this); }

void BitmapData::SavePng(const std::filesystem::path& file) const {
  std::error_code ignored;  // a folder that cannot be made shows as a file that cannot be written
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  // Encoded before the file is opened, so an encoder that throws leaves an existing file as it
  // was.
  const std::vector<uint8_t> png = EncodePng();
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A stream that failed to open stays failed through the write, so this one test covers both
  // cases.
  if (!out) throw std::runtime_error(file.string() + ": cannot write the picture");
}

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t argb)
    : width_(std::clamp(width, 1, MAX_SIDE)), height_(std::clamp(height, 1, MAX_SIDE)), transparent_(transparent) {
  surface_ = MakeImageSurface(transparent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width_, height_);
  // Cairo reports failure through an error surface, not a null pointer. The destructor does not
  // run when a constructor throws, so the surface is released here.
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface_);
    throw std::bad_alloc();
  }
  // With alpha forced on, an opaque picture is always filled, even for `argb` 0; a transparent one
  // asked for 0 keeps the surface as MakeImageSurface made it.
  if (!transparent) argb |= 0xFF000000u;
  if (argb != 0) FillRect(GetRect(), argb);
}

// Takes over the caller's reference to `surface`; the sides must already be clamped.
BitmapData::BitmapData(cairo_surface_t* surface, int width, int height)
    : width_(width), height_(height), transparent_(false), surface_(surface) {}

std::unique_ptr<BitmapData> BitmapData::Over(unsigned char* pixels, int width, int height, int stride) {
  width = std::clamp(width, 1, MAX_SIDE);
  height = std::clamp(height, 1, MAX_SIDE);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_RGB24, width, height, stride);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw std::invalid_argument("a picture over memory of rows too short for its width");
  }
  // The constructor is private, out of reach of std::make_unique, hence the plain `new`.
  return std::unique_ptr<BitmapData>(new BitmapData(surface, width, height));
}

BitmapData::~BitmapData() { cairo_surface_destroy(surface_); }

uint32_t BitmapData::GetPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  cairo_surface_flush(Pixels());
  // The stride counts bytes, so the row is found on the byte pointer before the cast to 32-bit
  // pixels.
  const auto* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
  uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
  if (!transparent_) return p | 0xFF000000u;
  return Unpremultiply(p);
}

void BitmapData::SetPixel32(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  cairo_surface_flush(Pixels());
  auto* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
  reinterpret_cast<uint32_t*>(row)[x] = transparent_ ? Premultiply(argb) : (argb | 0xFF000000u);
  MarkDirty();
}

void BitmapData::FillRect(const Rect& r, uint32_t argb) {
  cairo_t* cr = cairo_create(Pixels());
  // SOURCE replaces what was there, alpha included; the default operator would blend a translucent
  // colour over the old pixels. Cairo takes the colour with straight alpha and premultiplies it
  // itself.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, ((argb >> 16) & 255) / 255.0, ((argb >> 8) & 255) / 255.0, (argb & 255) / 255.0,
                        transparent_ ? (argb >> 24) / 255.0 : 1.0);
  cairo_rectangle(cr, std::floor(r.x), std::floor(r.y), std::ceil(r.width), std::ceil(r.height));
  cairo_fill(cr);
  cairo_destroy(cr);
  MarkDirty();
}

std::shared_ptr<BitmapData> BitmapData::Clone() const {
  auto copy = std::make_shared<BitmapData>(width_, height_, transparent_);
  // Only pixels are carried over: the copy has its own version count and starts with no viewers.
  copy->DrawBitmap(*this, {}, 1, false);
  return copy;
}

void BitmapData::Draw(const DisplayObject& source, const Matrix& matrix, const ColorTransform& color, const Rect& clip,
                      bool smoothing, double oversample) {
  cairo_t* cr = cairo_create(Pixels());
  // The context still has its identity matrix here, which is what makes the clip count in pixels
  // of this picture rather than in source units.
  if (!clip.Empty()) {
    cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
    cairo_clip(cr);
  }
  Renderer::Draw(source, cr, matrix, color, smoothing, oversample);
  cairo_destroy(cr);
  MarkDirty();
}

void BitmapData::CopyPixels(const BitmapData& source, const Rect& area, Point to) {
  const Rect from = area.Intersection(source.GetRect());
  if (from.Empty()) return;
  cairo_t* cr = cairo_create(Pixels());
  cairo_set_operator(cr, transparent_ ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
  // The target moves by as much as the area was cut at its left and top. An area at x = -2, 10
  // wide, copied to x = 5 keeps 8 columns from source column 0 and puts them at 5 + 0 + 2 = 7.
  const double x = std::round(to.x + from.x - area.x), y = std::round(to.y + from.y - area.y);
  cairo_surface_flush(source.Pixels());
  cairo_set_source_surface(cr, source.Pixels(), x - std::round(from.x), y - std::round(from.y));
  cairo_rectangle(cr, x, y, std::round(from.width), std::round(from.height));
  cairo_fill(cr);
  cairo_destroy(cr);
  MarkDirty();
}

void BitmapData::DrawBitmap(const BitmapData& source, const Matrix& m, double alpha, bool smoothing) {
  cairo_t* cr = cairo_create(Pixels());
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  cairo_transform(cr, &cm);
  cairo_surface_flush(source.Pixels());
  cairo_set_source_surface(cr, source.Pixels(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
  cairo_paint_with_alpha(cr, alpha);
  cairo_destroy(cr);
  MarkDirty();
}

void BitmapData::DrawOwnContent(const DisplayObject& source, const Matrix& m) {
  cairo_t* cr = cairo_create(Pixels());
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  cairo_set_matrix(cr, &cm);
  // The root of the determinant is the mean scale: stretching by 2 across and 8 down gives
  // sqrt(16) = 4 pixels per unit. A mirroring matrix has a negative determinant, hence the
  // absolute value.
  Canvas canvas(cr, std::sqrt(std::abs(m.Determinant())), true);
  source.DrawContent(canvas);
  cairo_destroy(cr);
  MarkDirty();
}

void BitmapData::ApplyColorTransform(const ColorTransform& color) {
  if (color.IsIdentity()) return;
  cairo_surface_flush(Pixels());
  unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < height_; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < width_; ++x) {
      // The transform works on straight colour, so each pixel is unpremultiplied for it and
      // premultiplied again.
      if (row[x] >> 24) row[x] = Premultiply(color.Apply(Unpremultiply(row[x])));
    }
  }
  MarkDirty();
}

void BitmapData::MarkDirty() {
  cairo_surface_mark_dirty(surface_);
  ++version_;
  // Invalidate must not add or remove viewers of this picture, as that would upset the loop over
  // the vector.
  for (Bitmap* viewer : viewers_) viewer->Invalidate();
}

void BitmapData::AddViewer(Bitmap* viewer) { viewers_.push_back(viewer); }

// Viewers are raw pointers, so each must be removed before it dies; removing one that is not
// listed does nothing.
void BitmapData::RemoveViewer(Bitmap* viewer) { std::erase(viewers_, viewer); }

}  // namespace rt
