#include "Picture.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "runtime/display/DisplayObject.h"

namespace drive {

namespace {

constexpr uint32_t MARK = 0xFFFF2020;
constexpr double DIM = 0.35;

/// The average of each straight-alpha channel (alpha, red, green, blue) over a cell.
std::array<int, 4> Average(const rt::BitmapData& picture, int cx, int cy) {
  std::array<int, 4> sum{};
  int count = 0;
  for (int y = cy * Picture::CELL; y < std::min((cy + 1) * Picture::CELL, picture.Height()); ++y) {
    for (int x = cx * Picture::CELL; x < std::min((cx + 1) * Picture::CELL, picture.Width()); ++x) {
      const uint32_t argb = picture.GetPixel32(x, y);
      for (int c = 0; c < 4; ++c) sum[c] += static_cast<int>((argb >> (24 - 8 * c)) & 0xFF);
      ++count;
    }
  }
  for (int& channel : sum) channel = count ? channel / count : 0;
  return sum;
}

int Cells(int pixels) { return (pixels + Picture::CELL - 1) / Picture::CELL; }

}  // namespace

void Picture::Save(const rt::BitmapData& picture, const std::filesystem::path& file) {
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  const auto png = picture.EncodePng();
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!out) throw std::runtime_error(file.string() + ": cannot write the picture");
}

std::shared_ptr<rt::BitmapData> Picture::Draw(const rt::DisplayObject& root, int width, int height, uint32_t argb) {
  auto picture = std::make_shared<rt::BitmapData>(width, height, false, argb | 0xFF000000u);
  picture->Draw(root, root.GetMatrix());
  return picture;
}

bool Picture::CellDiffers(const rt::BitmapData& a, const rt::BitmapData& b, int cx, int cy) {
  const auto left = Average(a, cx, cy);
  const auto right = Average(b, cx, cy);
  for (int c = 0; c < 4; ++c)
    if (std::abs(left[c] - right[c]) > TOLERANCE) return true;
  return false;
}

Difference Picture::Compare(const rt::BitmapData& a, const rt::BitmapData& b) {
  Difference difference;
  if (a.Width() != b.Width() || a.Height() != b.Height()) {
    difference.sizes_differ = true;
    difference.cells = Cells(std::max(a.Width(), b.Width())) * Cells(std::max(a.Height(), b.Height()));
    difference.bounds = {0, 0, double(std::max(a.Width(), b.Width())), double(std::max(a.Height(), b.Height()))};
    return difference;
  }
  int left = a.Width(), top = a.Height(), right = 0, bottom = 0;
  for (int cy = 0; cy < Cells(a.Height()); ++cy) {
    for (int cx = 0; cx < Cells(a.Width()); ++cx) {
      if (!CellDiffers(a, b, cx, cy)) continue;
      ++difference.cells;
      left = std::min(left, cx * CELL);
      top = std::min(top, cy * CELL);
      right = std::max(right, std::min((cx + 1) * CELL, a.Width()));
      bottom = std::max(bottom, std::min((cy + 1) * CELL, a.Height()));
    }
  }
  if (difference.cells > 0) difference.bounds = {double(left), double(top), double(right - left), double(bottom - top)};
  return difference;
}

std::shared_ptr<rt::BitmapData> Picture::Marked(const rt::BitmapData& a, const rt::BitmapData& b) {
  auto marked = std::make_shared<rt::BitmapData>(a.Width(), a.Height(), false, 0xFF000000u);
  marked->DrawBitmap(a, {}, DIM);
  if (a.Width() != b.Width() || a.Height() != b.Height()) return marked;
  for (int cy = 0; cy < Cells(a.Height()); ++cy)
    for (int cx = 0; cx < Cells(a.Width()); ++cx)
      if (CellDiffers(a, b, cx, cy)) marked->FillRect({double(cx * CELL), double(cy * CELL), CELL, CELL}, MARK);
  return marked;
}

}  // namespace drive
