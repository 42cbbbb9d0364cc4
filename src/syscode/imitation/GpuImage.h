// One image of the mirror on the GPU: a texture whose sides are powers of two within the
// texture size limit, the used part of it from the top left corner, where that part lies in its
// object's coordinates, and the clip rectangle of the next draw. Images are filled by
// rasterising into a pooled upload bitmap, or, as render targets, by drawing other images into
// them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "runtime/display/BitmapData.h"
#include "runtime/display/ColorTransform.h"
#include "runtime/display/Geometry.h"

namespace rt {
class DisplayObject;
class GpuTexture;
}  // namespace rt

namespace syscode {

class GpuImage {
 public:
  /// Paints into an upload bitmap through a matrix (object space to image pixels).
  using Painter = std::function<void(rt::BitmapData& target, const rt::Matrix& matrix)>;
  /// The colour vector of a draw: red, green, blue and alpha multipliers, alpha included.
  using Color = std::array<float, 4>;

  /// Creates the texture for an image of `width` × `height` pixels; needs a usable context
  /// (the callers check it). Throws std::runtime_error from the runtime when the context refuses.
  GpuImage(double width, double height, bool rendertarget = false);
  ~GpuImage();
  GpuImage(const GpuImage&) = delete;
  GpuImage& operator=(const GpuImage&) = delete;

  /// The texture side for a size: the smallest power of two that holds it, 1 at least, at most
  /// the texture size limit.
  static int CalculatePot(double size);
  /// The pooled upload bitmap of that texture size, cleared over the used size and a 2-pixel
  /// margin, or a new transparent one.
  static std::shared_ptr<rt::BitmapData> AllocateBitmapData(int texwidth, int texheight, double usedwidth,
                                                            double usedheight);
  /// Keeps a bitmap of up to 131072 pixels for the next upload of its size; drops larger ones.
  static void ReleaseBitmapData(std::shared_ptr<rt::BitmapData> bitmap);
  /// Empties the pool (a new run).
  static void ClearPool();

  /// Releases the texture; drawing a disposed image does nothing.
  void Dispose();
  bool Disposed() const { return !tex; }
  /// Sets the used size and the draw matrix's width and height to it.
  void SetImageSize(double width, double height);
  /// Rasterises `object` through `matrix` into the texture (see `Paint`).
  void DrawObj(const rt::DisplayObject& object, const rt::Matrix& matrix, const rt::ColorTransform* color = nullptr,
               const rt::Rect* clip = nullptr, bool smoothing = false);
  /// Paints into a pooled bitmap through a copy of `matrix` (stretched slightly for tiny scales
  /// or `stretch`), uploads the bitmap and places the image from `matrix`.
  void Paint(const Painter& painter, const rt::Matrix& matrix, bool stretch = false);
  /// Derives the draw matrix from the matrix that maps object space to image pixels.
  void UpdateDrawMatrix(const rt::Matrix& m);
  /// Draws the clipped part of the image through `matrix` (object space to clip space).
  void Render(const rt::Matrix& matrix, const Color& color, bool animated);

  // ---- Counters ----
  static inline uint32_t textureCount = 0;
  static inline uint32_t textureSurface = 0;
  static inline uint32_t renderCount = 0;
  static inline uint32_t renderSurface = 0;
  static inline bool renderCollect = false;
  static inline uint32_t generateCount = 0;
  static inline uint32_t generateTime = 0;

  // ---- State ----
  std::unique_ptr<rt::GpuTexture> tex;
  bool rendertarget = false;
  int texwidth = 1;
  int texheight = 1;
  double texx = 0;
  double texy = 0;
  double imagewidth = 0;
  double imageheight = 0;
  double clipwidth = 0;
  double clipheight = 0;
  rt::Matrix drawmatrix;

 private:
  static inline std::map<uint32_t, std::shared_ptr<rt::BitmapData>> bdpool_;
};

}  // namespace syscode
