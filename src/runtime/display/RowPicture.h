// A picture held as its runs of equal rows, where it has few: a flat area as large as a window (a
// hit area drawn faintly over what lies under it, a shade) takes a handful of rows of pixels, or a
// single one, rather than a whole picture, and draws exactly as the whole picture would. A picture
// of many different rows is kept whole.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/display/Geometry.h"

typedef struct _cairo cairo_t;

namespace rt {

class BitmapData;

class RowPicture {
 public:
  /// The most runs of equal rows a picture is held as; one of more is kept whole.
  static constexpr int MAX_RUNS = 8;

  /// A clear picture of `width` × `height`, sides clamped as a `BitmapData`'s.
  RowPicture(int width, int height);
  RowPicture(const RowPicture&) = delete;
  RowPicture& operator=(const RowPicture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rect GetRect() const { return {0, 0, double(width_), double(height_)}; }
  /// How many runs of equal rows the picture is held as: 0 when it is kept whole or not painted.
  int Runs() const { return int(run_starts_.size()); }
  /// The bytes its pixels take.
  size_t Bytes() const;

  /// Paints the picture: `paint` draws into a context whose device space is the picture's pixels,
  /// a band of rows at a time, each cleared first; once its rows are found to fall in more than
  /// MAX_RUNS runs, the picture is painted again whole. On any thread, given that nothing reads the
  /// picture meanwhile; without the memory for it, the picture stays clear.
  void Paint(const std::function<void(cairo_t*)>& paint);
  /// Draws the picture through `cr`'s current matrix, over the rectangle of its pixels, sampled
  /// with `smoothing` and its edge pixels reaching outward: the same pixels as the whole picture
  /// drawn so (`Canvas::DrawPicture`). A picture of several runs makes the rows that the clip's
  /// rows sample for the while.
  void DrawOn(cairo_t* cr, bool smoothing) const;
  /// Straight-alpha 0xAARRGGBB; 0 outside the picture or before it is painted.
  uint32_t GetPixel32(int x, int y) const;

 private:
  /// The row of pixels (premultiplied) of picture row `y`.
  const uint32_t* Row(int y) const;
  /// The picture's rows that the rows of the clip sample through `cr`'s matrix, with a row's
  /// reach on either side.
  void SampledRows(cairo_t* cr, int& first, int& last) const;

  int width_;
  int height_;
  /// The first row of each run and the run's row of pixels, in order; or the whole picture.
  std::vector<int> run_starts_;
  std::vector<uint32_t> runs_;
  std::shared_ptr<BitmapData> whole_;
};

}  // namespace rt
