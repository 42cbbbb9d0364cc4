#include "runtime/display/RowPicture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "runtime/display/BitmapData.h"

namespace rt {

namespace {

/// The rows painted at a time while the runs are found.
constexpr int BAND_ROWS = 32;
/// The picture's rows that a device row may sample beyond the one under its centre, on either
/// side, smoothed or not.
constexpr int SAMPLED_REACH = 1;

}  // namespace

RowPicture::RowPicture(int width, int height)
    : width_(std::clamp(width, 1, BitmapData::MAX_SIDE)), height_(std::clamp(height, 1, BitmapData::MAX_SIDE)) {}

size_t RowPicture::Bytes() const {
  return whole_ ? size_t(width_) * size_t(height_) * sizeof(uint32_t) : runs_.size() * sizeof(uint32_t);
}

void RowPicture::Paint(const std::function<void(cairo_t*)>& paint) {
  run_starts_.clear();
  runs_.clear();
  whole_.reset();
  cairo_surface_t* band = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, BAND_ROWS);
  if (cairo_surface_status(band) != CAIRO_STATUS_SUCCESS) {  // no memory for it: not painted, as by the renderer
    cairo_surface_destroy(band);
    return;
  }
  const int stride = cairo_image_surface_get_stride(band);
  const size_t row_bytes = size_t(width_) * sizeof(uint32_t);
  bool few = true;
  for (int top = 0; top < height_ && few; top += BAND_ROWS) {
    cairo_surface_flush(band);
    std::memset(cairo_image_surface_get_data(band), 0, size_t(stride) * BAND_ROWS);
    cairo_surface_mark_dirty(band);
    // The band's pixels are the picture's from row `top` on: painted through the same matrix,
    // moved by whole pixels, they come out as the whole picture's rows.
    cairo_surface_set_device_offset(band, 0, -top);
    cairo_t* cr = cairo_create(band);
    paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(band);
    const unsigned char* data = cairo_image_surface_get_data(band);
    for (int k = 0; k < BAND_ROWS && top + k < height_; ++k) {
      const unsigned char* row = data + size_t(k) * size_t(stride);
      if (!runs_.empty() && std::memcmp(row, &runs_[runs_.size() - size_t(width_)], row_bytes) == 0) continue;
      if (run_starts_.size() == size_t(MAX_RUNS)) {
        few = false;
        break;
      }
      run_starts_.push_back(top + k);
      const auto* pixels = reinterpret_cast<const uint32_t*>(row);
      runs_.insert(runs_.end(), pixels, pixels + width_);
    }
  }
  cairo_surface_destroy(band);
  if (few) return;
  run_starts_.clear();
  runs_ = {};
  try {
    whole_ = std::make_shared<BitmapData>(width_, height_, true, 0);
  } catch (const std::bad_alloc&) {
    return;  // painted on a worker, where nothing would catch it: not painted, as above
  }
  cairo_t* cr = cairo_create(whole_->Surface());
  paint(cr);
  cairo_destroy(cr);
  cairo_surface_mark_dirty(whole_->Surface());
}

const uint32_t* RowPicture::Row(int y) const {
  const auto after = std::upper_bound(run_starts_.begin(), run_starts_.end(), y);
  return &runs_[size_t(after - run_starts_.begin() - 1) * size_t(width_)];
}

uint32_t RowPicture::GetPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  if (whole_) return whole_->GetPixel32(x, y);
  return runs_.empty() ? 0 : BitmapData::Unpremultiply(Row(y)[x]);
}

void RowPicture::SampledRows(cairo_t* cr, int& first, int& last) const {
  first = 0;
  last = height_ - 1;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  if (m.xy != 0 || m.yx != 0 || m.yy == 0) return;  // turned: every row
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  cairo_restore(cr);
  // The rows under the centres of the clip's first and last device rows, the mapping being
  // straight.
  const double a = std::floor((std::floor(y1) + 0.5 - m.y0) / m.yy);
  const double b = std::floor((std::ceil(y2) - 0.5 - m.y0) / m.yy);
  first = int(std::clamp(std::min(a, b) - SAMPLED_REACH, 0.0, double(height_ - 1)));
  last = int(std::clamp(std::max(a, b) + SAMPLED_REACH, 0.0, double(height_ - 1)));
}

void RowPicture::DrawOn(cairo_t* cr, bool smoothing) const {
  if (!whole_ && runs_.empty()) return;
  // One operation over the same area as the whole picture's, as the compositor fits its sampling
  // to the area drawn; its source moved by whole rows samples the same. One row, its edge
  // reaching outward, samples the same as the rows it stands for.
  int first = 0, last = 0;
  std::vector<uint32_t> made;
  cairo_surface_t* source = nullptr;
  cairo_extend_t extend = CAIRO_EXTEND_PAD;
  if (whole_) {
    source = cairo_surface_reference(whole_->Surface());
  } else if (run_starts_.size() == 1) {
    // A row of one colour is drawn as that pixel repeated, which the compositor lays down as a
    // plain colour, with the same pixels and some ten times as fast as one row stretched over all.
    const bool flat = std::all_of(runs_.begin(), runs_.end(), [this](uint32_t pixel) { return pixel == runs_[0]; });
    if (flat) extend = CAIRO_EXTEND_REPEAT;
    source =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(runs_.data())),
                                            CAIRO_FORMAT_ARGB32, flat ? 1 : width_, 1, width_ * int(sizeof(uint32_t)));
  } else {
    SampledRows(cr, first, last);
    made.resize(size_t(last - first + 1) * size_t(width_));
    for (int y = first; y <= last; ++y) std::copy_n(Row(y), width_, made.begin() + ptrdiff_t(y - first) * width_);
    source = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(made.data()), CAIRO_FORMAT_ARGB32,
                                                 width_, last - first + 1, width_ * int(sizeof(uint32_t)));
  }
  cairo_surface_flush(source);
  cairo_save(cr);
  cairo_set_source_surface(cr, source, 0, first);
  cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
  cairo_pattern_set_extend(cairo_get_source(cr), extend);
  cairo_rectangle(cr, 0, 0, width_, height_);
  cairo_fill(cr);
  cairo_restore(cr);  // the source is let go with the state
  if (!whole_) cairo_surface_finish(source);
  cairo_surface_destroy(source);
}

}  // namespace rt
