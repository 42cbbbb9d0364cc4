#include "Picture.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Shape.h"
#include "runtime/text/TextField.h"

namespace drive {

namespace {

constexpr uint32_t MARK = 0xFFFF2020;
constexpr double DIM = 0.35;

/// One channel of a picture (alpha, red, green or blue, straight), a byte a pixel.
struct Plane {
  int width = 0, height = 0;
  std::vector<uint8_t> values;
  uint8_t* Row(int y) { return values.data() + size_t(y) * width; }
  const uint8_t* Row(int y) const { return values.data() + size_t(y) * width; }
};

std::array<Plane, 4> Split(const rt::BitmapData& picture) {
  std::array<Plane, 4> planes;
  for (Plane& plane : planes)
    plane = {picture.Width(), picture.Height(), std::vector<uint8_t>(size_t(picture.Width()) * picture.Height())};
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const uint32_t argb = picture.GetPixel32(x, y);
      for (int c = 0; c < 4; ++c) planes[c].Row(y)[x] = uint8_t(argb >> (24 - 8 * c));
    }
  }
  return planes;
}

/// Applies `reduce` over every run of 2 × radius + 1 pixels along the rows, then the columns.
template <class Reduce>
Plane Filtered(const Plane& source, int radius, Reduce reduce) {
  Plane across = source, out = source;
  for (int y = 0; y < source.height; ++y) {
    const uint8_t* in = source.Row(y);
    uint8_t* to = across.Row(y);
    for (int x = 0; x < source.width; ++x)
      to[x] = reduce(in, std::max(x - radius, 0), std::min(x + radius, source.width - 1), 1);
  }
  for (int y = 0; y < source.height; ++y) {
    const int first = std::max(y - radius, 0), last = std::min(y + radius, source.height - 1);
    uint8_t* to = out.Row(y);
    for (int x = 0; x < source.width; ++x) to[x] = reduce(across.Row(0) + x, first, last, size_t(source.width));
  }
  return out;
}

uint8_t Mean(const uint8_t* line, int first, int last, size_t step) {
  int sum = 0;
  for (int i = first; i <= last; ++i) sum += line[size_t(i) * step];
  return uint8_t(sum / (last - first + 1));
}

/// The least (or, with `most`, the greatest) value of every run of 2 × radius + 1 pixels along
/// the rows, then the columns, the runs cut short at the borders. Each pass pads its lines with
/// the value that changes nothing and folds runs of doubling length into each other, so that a
/// pixel costs a few steps whatever the radius, in loops over whole rows that the compiler can
/// widen.
Plane Extreme(const Plane& source, int radius, bool most) {
  const uint8_t neutral = most ? 0 : 255;
  const auto fold = [most](uint8_t* to, const uint8_t* with, size_t count) {
    if (most) {
      for (size_t i = 0; i < count; ++i) to[i] = std::max(to[i], with[i]);
    } else {
      for (size_t i = 0; i < count; ++i) to[i] = std::min(to[i], with[i]);
    }
  };
  const int run = 2 * radius + 1;
  int span = 1;  // the longest power of two within a run
  while (span * 2 <= run) span *= 2;
  const int w = source.width, h = source.height;
  Plane out{w, h, std::vector<uint8_t>(source.values.size())};
  // Along the rows: a padded copy of each row, folded in place from its start.
  std::vector<uint8_t> line(size_t(w) + 2 * size_t(radius));
  Plane across{w, h, std::vector<uint8_t>(source.values.size())};
  for (int y = 0; y < h; ++y) {
    std::fill(line.begin(), line.end(), neutral);
    std::copy_n(source.Row(y), w, line.begin() + radius);
    // After the pass of length `s`, line[i] holds the extreme of line[i .. i + 2s - 1].
    for (int s = 1; s < span; s *= 2) fold(line.data(), line.data() + s, line.size() - size_t(s));
    uint8_t* to = across.Row(y);
    std::copy_n(line.begin(), w, to);
    fold(to, line.data() + (run - span), size_t(w));
  }
  // Along the columns: the same with whole rows for values.
  const size_t row = size_t(w);
  std::vector<uint8_t> rows((size_t(h) + 2 * size_t(radius)) * row, neutral);
  std::copy(across.values.begin(), across.values.end(), rows.begin() + ptrdiff_t(radius) * ptrdiff_t(row));
  const int total = h + 2 * radius;
  for (int s = 1; s < span; s *= 2)
    for (int y = 0; y + s < total; ++y) fold(rows.data() + size_t(y) * row, rows.data() + size_t(y + s) * row, row);
  for (int y = 0; y < h; ++y) {
    uint8_t* to = out.Row(y);
    std::copy_n(rows.data() + size_t(y) * row, row, to);
    fold(to, rows.data() + size_t(y + run - span) * row, row);
  }
  return out;
}

/// The plane softened by a box of 3 × 3 pixels, BLUR times over: what a raster made at a lower
/// scale and drawn larger looks like, so that such a raster and a sharp drawing compare.
Plane Softened(Plane plane) {
  for (int pass = 0; pass < Picture::BLUR; ++pass) plane = Filtered(plane, 1, Mean);
  return plane;
}

/// Marks the pixels of `a` whose value lies outside the values that `b` has within SHIFT
/// pixels by more than the tolerance.
void MarkStrays(const Plane& a, const Plane& b, std::vector<uint8_t>& strays) {
  const Plane low = Extreme(b, Picture::SHIFT, false), high = Extreme(b, Picture::SHIFT, true);
  for (size_t i = 0; i < strays.size(); ++i) {
    const int v = a.values[i];
    if (v < low.values[i] - Picture::TOLERANCE || v > high.values[i] + Picture::TOLERANCE) strays[i] = 1;
  }
}

int Cells(int pixels) { return (pixels + Picture::CELL - 1) / Picture::CELL; }

/// The cells that hold a solid stray: a pixel that either picture shows and the other has
/// nowhere near, most of whose neighbours are strays too. Lone strays and thin seams of them
/// are the traces of antialiasing and of edges laid a pixel apart.
std::vector<bool> DifferingCells(const rt::BitmapData& a, const rt::BitmapData& b) {
  const int w = a.Width(), h = a.Height();
  std::vector<uint8_t> strays(size_t(w) * h);
  const auto pa = Split(a), pb = Split(b);
  const int columns = Cells(w);
  std::vector<bool> cells(size_t(columns) * Cells(h));
  // Two drawings by one renderer are often alike to the pixel: nothing strays then.
  if (std::equal(pa.begin(), pa.end(), pb.begin(), [](const Plane& x, const Plane& y) { return x.values == y.values; }))
    return cells;
  for (int c = 0; c < 4; ++c) {
    const Plane sa = Softened(pa[c]), sb = Softened(pb[c]);
    MarkStrays(sa, sb, strays);
    MarkStrays(sb, sa, strays);
  }
  for (int y = 1; y + 1 < h; ++y) {
    for (int x = 1; x + 1 < w; ++x) {
      if (!strays[size_t(y) * w + x]) continue;
      int around = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) around += strays[size_t(y + dy) * w + x + dx];
      if (around >= Picture::SOLID) cells[size_t(y / Picture::CELL) * columns + x / Picture::CELL] = true;
    }
  }
  return cells;
}

}  // namespace

void Picture::Save(const rt::BitmapData& picture, const std::filesystem::path& file) { picture.SavePng(file); }

std::shared_ptr<rt::BitmapData> Picture::Draw(const rt::DisplayObject& root, int width, int height, uint32_t argb) {
  auto picture = std::make_shared<rt::BitmapData>(width, height, false, argb | 0xFF000000u);
  picture->Draw(root, root.GetMatrix());
  return picture;
}

void Picture::Overlay(rt::BitmapData& picture, const std::vector<std::shared_ptr<rt::DisplayObject>>& objects) {
  for (const auto& object : objects) {
    if (!object || !object->VisibleInTree()) continue;
    rt::ColorTransform opacity;
    opacity.alphaMultiplier = object->Alpha();
    picture.Draw(*object, object->ConcatenatedMatrix(), opacity);
  }
}

void Picture::Carets(rt::BitmapData& picture, const std::vector<std::shared_ptr<rt::DisplayObject>>& objects) {
  for (const auto& object : objects) {
    const auto* field = dynamic_cast<const rt::TextField*>(object.get());
    if (!field || !field->VisibleInTree() || !field->CaretShown()) continue;
    rt::Shape caret;
    const rt::Rect r = field->CaretRect();
    caret.GetGraphics().BeginFill(field->DefaultFormat().color);
    caret.GetGraphics().DrawRect(r.x, r.y, r.width, r.height);
    rt::ColorTransform opacity;
    opacity.alphaMultiplier = field->Alpha();
    picture.Draw(caret, field->ConcatenatedMatrix(), opacity);
  }
}

Difference Picture::Compare(const rt::BitmapData& a, const rt::BitmapData& b) {
  Difference difference;
  if (a.Width() != b.Width() || a.Height() != b.Height()) {
    difference.sizes_differ = true;
    difference.cells = Cells(std::max(a.Width(), b.Width())) * Cells(std::max(a.Height(), b.Height()));
    difference.bounds = {0, 0, double(std::max(a.Width(), b.Width())), double(std::max(a.Height(), b.Height()))};
    return difference;
  }
  const std::vector<bool> differs = DifferingCells(a, b);
  const int columns = Cells(a.Width());
  int left = a.Width(), top = a.Height(), right = 0, bottom = 0;
  for (size_t i = 0; i < differs.size(); ++i) {
    if (!differs[i]) continue;
    const int cx = static_cast<int>(i % columns), cy = static_cast<int>(i / columns);
    ++difference.cells;
    left = std::min(left, cx * CELL);
    top = std::min(top, cy * CELL);
    right = std::max(right, std::min((cx + 1) * CELL, a.Width()));
    bottom = std::max(bottom, std::min((cy + 1) * CELL, a.Height()));
  }
  if (difference.cells > 0) difference.bounds = {double(left), double(top), double(right - left), double(bottom - top)};
  return difference;
}

std::shared_ptr<rt::BitmapData> Picture::Marked(const rt::BitmapData& a, const rt::BitmapData& b) {
  auto marked = std::make_shared<rt::BitmapData>(a.Width(), a.Height(), false, 0xFF000000u);
  marked->DrawBitmap(a, {}, DIM);
  if (a.Width() != b.Width() || a.Height() != b.Height()) return marked;
  const std::vector<bool> differs = DifferingCells(a, b);
  const int columns = Cells(a.Width());
  for (size_t i = 0; i < differs.size(); ++i) {
    if (!differs[i]) continue;
    const double x = double(i % columns) * CELL, y = double(i / columns) * CELL;
    marked->FillRect({x, y, CELL, CELL}, MARK);
  }
  return marked;
}

}  // namespace drive
