// Util's pictures of display objects: snapshots through an object's own transform, pieces and
// tiles cut from them, bands for stretching, bitmaps of text fields, copied filters and
// plain rectangles.
#include <algorithm>
#include <cmath>
#include <optional>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Clip.h"
#include "runtime/display/DrawingList.h"
#include "runtime/display/Filter.h"
#include "runtime/display/Shape.h"
#include "runtime/loop/Loop.h"
#include "runtime/text/TextField.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

constexpr uint32_t OPAQUE_WHITE = 0xFFFFFFFF;
/// Tiles overlap their right and bottom neighbours by this much, so no seam shows.
constexpr int TILE_OVERLAP = 2;
/// A text field's bitmap is wider by this, half on each side, for glyphs that overhang.
constexpr double TEXT_MARGIN = 20;

/// Picture sizes come from the display tree: never more than the runtime can hold.
int PixelSize(double size) {
  constexpr double MAX_SIDE = 8192;
  if (!(size > 0)) return 0;
  return static_cast<int>(std::min(size, MAX_SIDE));
}

std::shared_ptr<rt::BitmapData> NewBitmap(double width, double height, bool transparent = true, uint32_t argb = 0) {
  const int w = PixelSize(width), h = PixelSize(height);
  if (w == 0 || h == 0) return nullptr;
  return std::make_shared<rt::BitmapData>(w, h, transparent, argb);
}

}  // namespace

Util::Shot Util::GetShot(const rt::DisplayObject& object) {
  const rt::Rect box = object.LocalBounds();
  const rt::Matrix own = object.GetMatrix();
  Shot shot;
  shot.scaleX = own.a;
  shot.scaleY = own.d;
  const StagePosition at = LocalToGlobal(object);
  shot.x = at.x + box.x * own.a;
  shot.y = at.y + box.y * own.d;
  shot.w = at.w;
  shot.h = at.h;
  shot.b = NewBitmap(std::round(box.width * own.a), std::round(box.height * own.d));
  if (shot.b) {
    rt::Matrix m = own;
    m.tx = -box.x * own.a;
    m.ty = -box.y * own.d;
    shot.b->Draw(object, m, {}, {}, true);
  }
  return shot;
}

std::vector<Util::Piece> Util::BreakUp(int width, int height, int spacing, const rt::DisplayObject& object) {
  std::vector<Piece> pieces;
  const Shot shot = GetShot(object);
  if (!shot.b || width <= 0 || height <= 0 || spacing < 0) return pieces;
  for (int x = 0; x < shot.w; x += width + spacing) {
    for (int y = 0; y < shot.h; y += height + spacing) {
      auto piece = std::make_shared<rt::BitmapData>(width, height, true, 0);
      piece->CopyPixels(*shot.b, {double(x), double(y), double(width), double(height)}, {0, 0});
      pieces.push_back({double(x), double(y), double(width), double(height), shot.x, shot.y, piece});
    }
  }
  return pieces;
}

namespace {

/// The tiles of a picture, column by column, before they are placed.
struct Tiles {
  std::vector<std::shared_ptr<rt::BitmapData>> pieces;
  int rows = 0;
};

Tiles CutTiles(const rt::BitmapData& whole, int tw, int th) {
  Tiles tiles;
  const int columns = (whole.Width() + tw - 1) / tw;
  tiles.rows = (whole.Height() + th - 1) / th;
  for (int i = 0; i < columns; ++i) {
    for (int n = 0; n < tiles.rows; ++n) {
      auto tile = std::make_shared<rt::BitmapData>(tw + TILE_OVERLAP, th + TILE_OVERLAP, false, OPAQUE_WHITE);
      tile->CopyPixels(whole, {double(tw * i), double(th * n), double(tw + TILE_OVERLAP), double(th + TILE_OVERLAP)},
                       {0, 0});
      tiles.pieces.push_back(std::move(tile));
    }
  }
  return tiles;
}

std::shared_ptr<rt::Clip> PlaceTiles(const Tiles& tiles, int tw, int th) {
  auto clip = rt::Make<rt::Clip>();
  for (size_t k = 0; k < tiles.pieces.size(); ++k) {
    auto bitmap = rt::Make<rt::Bitmap>(tiles.pieces[k]);
    bitmap->SetPosition(double(int(k) / tiles.rows * tw), double(int(k) % tiles.rows * th));
    clip->AddChild(bitmap);
  }
  return clip;
}

}  // namespace

std::shared_ptr<rt::Clip> Util::TileImage(const rt::DisplayObject& object, int tw, int th) {
  const auto whole = NewBitmap(std::floor(object.Width()), std::floor(object.Height()), false, OPAQUE_WHITE);
  if (!whole || tw <= 0 || th <= 0) return rt::Make<rt::Clip>();
  whole->Draw(object);
  return PlaceTiles(CutTiles(*whole, tw, th), tw, th);
}

namespace {

/// A picture that no drawing list holds (one with a mask), tiled a band at a time, a band a
/// frame: a picture as large as the village's ground painted whole is several frames' work.
class BandedTiling : public std::enable_shared_from_this<BandedTiling> {
 public:
  /// Each row of tiles is painted in this many bands: a band of the village's ground is some
  /// 30 ms on a slow machine's rasteriser, about a frame at 30 a second.
  static constexpr int BANDS_PER_ROW = 3;

  BandedTiling(const std::shared_ptr<rt::DisplayObject>& object, int w, int h, int tw, int th,
               std::function<void(std::shared_ptr<rt::Clip>)> done)
      : object_(object), w_(w), h_(h), tw_(tw), th_(th), done_(std::move(done)) {
    columns_ = (w + tw - 1) / tw;
    tiles_.rows = (h + th - 1) / th;
    tiles_.pieces.resize(size_t(columns_) * size_t(tiles_.rows));
  }

  void PaintNextBandAfterNextFrame() {
    rt::Loop::Current().AfterNextFrame([self = shared_from_this()] { self->PaintBand(); });
  }

 private:
  void PaintBand() {
    auto object = object_.lock();
    if (!object) return;  // gone meanwhile: nothing is handed
    const int row_height = th_ + TILE_OVERLAP;
    if (!row_) row_ = std::make_shared<rt::BitmapData>(w_, row_height, false, OPAQUE_WHITE);
    // The bands of a row split its height evenly; each paints the whole object, clipped.
    // The whole picture ends at its last full pixel row, and so do the bands.
    const int top = row_height * band_ / BANDS_PER_ROW;
    const int bottom = std::min(row_height * (band_ + 1) / BANDS_PER_ROW, h_ - th_ * row_index_);
    if (bottom > top)
      row_->Draw(*object, rt::Matrix::Translation(0, -double(th_ * row_index_)), {},
                 {0, double(top), double(w_), double(bottom - top)});
    if (++band_ == BANDS_PER_ROW) CutRow();
    if (row_index_ < tiles_.rows) return PaintNextBandAfterNextFrame();
    for (const auto& piece : tiles_.pieces) piece->MarkDirty();
    done_(PlaceTiles(tiles_, tw_, th_));
  }

  void CutRow() {
    for (int i = 0; i < columns_; ++i) {
      auto tile = std::make_shared<rt::BitmapData>(tw_ + TILE_OVERLAP, th_ + TILE_OVERLAP, false, OPAQUE_WHITE);
      tile->CopyPixels(*row_, {double(tw_ * i), 0, double(tw_ + TILE_OVERLAP), double(th_ + TILE_OVERLAP)}, {0, 0});
      tiles_.pieces[size_t(i) * size_t(tiles_.rows) + size_t(row_index_)] = std::move(tile);
    }
    row_.reset();
    band_ = 0;
    ++row_index_;
  }

  std::weak_ptr<rt::DisplayObject> object_;
  int w_, h_, tw_, th_, columns_ = 0;
  std::function<void(std::shared_ptr<rt::Clip>)> done_;
  Tiles tiles_;
  std::shared_ptr<rt::BitmapData> row_;
  int row_index_ = 0, band_ = 0;
};

/// The size of a picture to tile, and of its tiles, in pixels.
struct TileSize {
  int w, h, tw, th;
};

void TileAside(rt::DrawingList list, const std::weak_ptr<rt::DisplayObject>& object, const TileSize& size,
               std::function<void(std::shared_ptr<rt::Clip>)> done) {
  // Painted and cut on a worker; a failure there paints the object here, where it is reported as
  // any other.
  rt::Loop::Current().Offload<std::optional<Tiles>>(
      [list = std::move(list), size]() -> std::optional<Tiles> {
        try {
          rt::BitmapData whole(size.w, size.h, false, OPAQUE_WHITE);
          list.PaintOn(whole);
          return CutTiles(whole, size.tw, size.th);
        } catch (const std::exception&) {
          return std::nullopt;
        }
      },
      [object, tw = size.tw, th = size.th, done = std::move(done)](std::optional<Tiles> tiles) {
        if (tiles) {
          for (const auto& piece : tiles->pieces) piece->MarkDirty();
          return done(PlaceTiles(*tiles, tw, th));
        }
        if (auto alive = object.lock()) done(Util::TileImage(*alive, tw, th));
      });
}

}  // namespace

void Util::TileImageAside(const std::shared_ptr<rt::DisplayObject>& object, int tw, int th,
                          std::function<void(std::shared_ptr<rt::Clip>)> done) {
  const int w = PixelSize(std::floor(object->Width())), h = PixelSize(std::floor(object->Height()));
  if (!rt::Loop::HasCurrent()) return done(TileImage(*object, tw, th));
  std::weak_ptr<rt::DisplayObject> weak = object;
  if (w <= 0 || h <= 0 || tw <= 0 || th <= 0) {
    rt::Loop::Current().AfterNextFrame([weak, tw, th, done = std::move(done)] {
      if (auto alive = weak.lock()) done(TileImage(*alive, tw, th));
    });
    return;
  }
  if (std::optional<rt::DrawingList> list = rt::DrawingList::Of(*object, rt::Matrix()))
    return TileAside(std::move(*list), weak, {w, h, tw, th}, std::move(done));
  // A large picture that also holds texts (the village's ground, with its buildings' captions):
  // the texts painted in the next frame, which the frame that asked has its own work, and the
  // rest with them on a worker. Painted here a band a frame, the ground's drawings took some
  // 10 ms of each of a dozen frames.
  rt::Loop::Current().AfterNextFrame([weak, size = TileSize{w, h, tw, th}, done = std::move(done)]() mutable {
    auto alive = weak.lock();
    if (!alive) return;  // gone meanwhile: nothing is handed
    if (std::optional<rt::DrawingList> list = rt::DrawingList::OfPictureLeavesPainted(*alive, rt::Matrix()))
      return TileAside(std::move(*list), weak, size, std::move(done));
    // What no list holds (a mask) is painted here, a band a frame.
    auto banded = std::make_shared<BandedTiling>(alive, size.w, size.h, size.tw, size.th, std::move(done));
    banded->PaintNextBandAfterNextFrame();
  });
}

std::vector<std::shared_ptr<rt::BitmapData>> Util::VerticalSliceImage(rt::Container& owner, rt::DisplayObject& object,
                                                                      std::vector<double>& positions, double shadow) {
  std::vector<std::shared_ptr<rt::BitmapData>> bands;
  const rt::Rect box = object.LocalBounds();
  const double left = std::trunc(box.x), width = object.Width(), height = object.Height();
  const auto picture = NewBitmap(width + shadow, height + shadow);
  positions.push_back(height);
  if (picture) picture->Draw(object, rt::Matrix::Translation(-left, -box.y));
  double previous = 0;
  for (size_t i = 0; i < positions.size(); ++i) {
    const double band_height = positions[i] - previous + (i + 1 == positions.size() ? shadow : 0);
    auto band = NewBitmap(width, band_height);
    if (band && picture) band->CopyPixels(*picture, {0, previous, width, band_height}, {0, 0});
    if (band) {
      auto bitmap = rt::Make<rt::Bitmap>(band);
      bitmap->SetPosition(left - 1, box.y + previous - 1);
      owner.AddChild(bitmap);
      bands.push_back(band);
    }
    previous = positions[i];
  }
  object.SetVisible(false);
  return bands;
}

std::shared_ptr<rt::DisplayObject> Util::RenderText(const rt::TextField& field) {
  auto data = NewBitmap(field.Width() + TEXT_MARGIN, field.Height());
  auto bitmap = rt::Make<rt::Bitmap>(data, true);
  if (data) data->Draw(field, {}, {}, {}, true);
  bitmap->SetPosition(field.X() - TEXT_MARGIN / 2, field.Y());
  return bitmap;
}

std::shared_ptr<rt::Shape> Util::DrawRectangleWithoutLine(uint32_t colour, double alpha, double x, double y,
                                                          double width, double height) {
  auto shape = rt::Make<rt::Shape>();
  rt::Graphics& g = shape->GetGraphics();
  g.LineStyleOff();
  g.BeginFill(colour, alpha);
  g.DrawRect(x, y, width, height);
  g.EndFill();
  return shape;
}

}  // namespace syscode
