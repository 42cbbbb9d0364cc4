// A picture in memory: premultiplied 32-bit pixels that can be read, written, drawn into, drawn
// from, decoded from PNG, JPEG or GIF and encoded as PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/display/ColorTransform.h"
#include "runtime/display/Geometry.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace rt {

class Bitmap;
class DisplayObject;

class BitmapData {
 public:
  /// The largest side a picture may have; larger requests are refused.
  static constexpr int MAX_SIDE = 8192;

  /// A picture of `width` × `height` filled with `argb` (straight alpha, 0xAARRGGBB); sides are
  /// clamped to 1..MAX_SIDE.
  BitmapData(int width, int height, bool transparent = true, uint32_t argb = 0);
  /// An opaque picture over `pixels`, rows of `stride` bytes that its owner keeps for as long
  /// as the picture lives, and which the picture never frees: another's memory, such as a
  /// window's surface, drawn into in place. Sides are clamped as above.
  static std::unique_ptr<BitmapData> Over(unsigned char* pixels, int width, int height, int stride);
  ~BitmapData();
  BitmapData(const BitmapData&) = delete;
  BitmapData& operator=(const BitmapData&) = delete;

  /// Decodes PNG, JPEG or GIF bytes (the first frame of a GIF). Throws std::runtime_error that
  /// names `source` for anything else, for damaged or truncated data, and for pictures over
  /// MAX_SIDE or PictureCodec's byte and pixel limits.
  static std::shared_ptr<BitmapData> Decode(std::span<const uint8_t> bytes, const std::string& source);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Transparent() const { return transparent_; }
  Rect GetRect() const { return {0, 0, double(width_), double(height_)}; }

  /// Straight-alpha 0xAARRGGBB; 0 outside the picture.
  uint32_t GetPixel32(int x, int y) const;
  void SetPixel32(int x, int y, uint32_t argb);
  void FillRect(const Rect& r, uint32_t argb);
  std::shared_ptr<BitmapData> Clone() const;

  /// Draws `source` and its subtree into this picture, through `matrix` (source space to
  /// pixels), colour transform, clip rectangle (in pixels; none when empty) and smoothing; a
  /// picture to be shown `oversample` times smaller gives its filters the reach they have there.
  void Draw(const DisplayObject& source, const Matrix& matrix = {}, const ColorTransform& color = {},
            const Rect& clip = {}, bool smoothing = true, double oversample = 1);
  /// Replaces the pixels at `to` with those of `area` of `source`, alpha included; an opaque
  /// picture, which holds no alpha, gets them laid over its own. What lies outside either
  /// picture is left alone.
  void CopyPixels(const BitmapData& source, const Rect& area, Point to);
  /// Draws another picture into this one.
  void DrawBitmap(const BitmapData& source, const Matrix& matrix = {}, double alpha = 1, bool smoothing = true);
  /// Draws only what `source` draws itself, without its children, through `matrix` (source space
  /// to pixels), smoothed.
  void DrawOwnContent(const DisplayObject& source, const Matrix& matrix);
  /// Passes the painted pixels through `color`; pixels with no paint at all stay clear.
  void ApplyColorTransform(const ColorTransform& color);

  /// The picture as PNG bytes.
  std::vector<uint8_t> EncodePng() const;
  /// Writes the picture to a PNG file, making its folder first; throws std::runtime_error, naming
  /// the file, when it cannot be written.
  void SavePng(const std::filesystem::path& file) const;

  /// Straight-alpha 0xAARRGGBB to the premultiplied form kept in memory, and back.
  static uint32_t Premultiply(uint32_t argb);
  static uint32_t Unpremultiply(uint32_t premultiplied);

  /// The Cairo surface behind the picture (runtime only), its pixels painted. Call `MarkDirty`
  /// after drawing into it.
  cairo_surface_t* Surface() const { return Pixels(); }
  void MarkDirty();

  /// A paint of a new picture's pixels left for later, so that it may be run side by side with
  /// other work that does not show the picture.
  struct LaterPaint;
  /// Leaves the painting of the pixels to `paint`, which draws through the context it is given
  /// and reads nothing that may change meanwhile: any use of the picture first waits for it, or
  /// runs it itself where no thread has begun it, and the paints left are run together by
  /// `TakeLaterPaints`'s caller or `RunLaterPaints`. `cost` orders them, the costliest first.
  /// The loop's thread only, like `MarkDirty`, which tells the bitmaps now.
  void PaintLater(std::function<void(cairo_t*)> paint, int64_t cost);
  /// True while a paint left for later may not have ended.
  bool PaintPending() const;
  /// The paints left for later that were not handed out yet, the costliest first; each must be
  /// run (`RunLaterPaint`, on any thread) before the loop's thread takes any more.
  static std::vector<std::shared_ptr<LaterPaint>> TakeLaterPaints();
  /// Runs the paint unless a thread has begun it, in which case it waits for its end.
  static void RunLaterPaint(LaterPaint& paint);
  /// Runs every paint left for later, side by side on the workers.
  static void RunLaterPaints();
  /// Counts changes of the pixels.
  uint64_t Version() const { return version_; }
  /// The bitmaps showing this picture, told of every change of its pixels. A bitmap enters
  /// itself while it shows the picture.
  void AddViewer(Bitmap* viewer);
  void RemoveViewer(Bitmap* viewer);

 private:
  BitmapData(cairo_surface_t* surface, int width, int height);
  /// The surface, once a paint left for later has ended.
  cairo_surface_t* Pixels() const;

  int width_;
  int height_;
  bool transparent_;
  cairo_surface_t* surface_;
  uint64_t version_ = 1;
  std::vector<Bitmap*> viewers_;
  std::shared_ptr<LaterPaint> later_;
};

}  // namespace rt
