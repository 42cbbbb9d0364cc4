#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapCache.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Canvas.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Workers.h"

namespace rt {
namespace {

constexpr int W = 200, H = 100;
constexpr uint32_t BACKGROUND = 0x204060;

std::shared_ptr<Shape> Box(double w, double h, uint32_t rgb) {
  auto s = Make<Shape>();
  s->GetGraphics().BeginFill(rgb);
  s->GetGraphics().DrawRect(0, 0, w, h);
  return s;
}

bool Covers(const std::vector<Rect>& rects, double x, double y) {
  for (const Rect& r : rects) {
    if (r.Contains(x, y)) return true;
  }
  return false;
}

double Area(const std::vector<Rect>& rects) {
  double a = 0;
  for (const Rect& r : rects) a += r.width * r.height;
  return a;
}

// A stage with a few objects, painted once, and a check that each later partial paint leaves
// exactly the pixels that a paint of everything gives.
class RepaintTest : public testing::Test {
 protected:
  void SetUp() override {
    stage->SetBackground(BACKGROUND);
    stage->AddChild(left);
    stage->AddChild(panel);
    panel->AddChild(right);
    panel->SetPosition(120, 20);
    left->SetPosition(10, 10);
    ASSERT_EQ(stage->Paint(screen), screen.GetRect());
    ASSERT_EQ(stage->PaintedRects().size(), 1u);
  }

  void ExpectSameAsWholePaint() {
    BitmapData whole(W, H, false, 0xff000000 | BACKGROUND);
    whole.Draw(*stage, stage->GetMatrix());
    int wrong = 0;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) wrong += screen.GetPixel32(x, y) != whole.GetPixel32(x, y);
    }
    EXPECT_EQ(wrong, 0) << "pixels that differ from a paint of everything";
  }

  std::shared_ptr<Stage> stage = Make<Stage>(W, H);
  std::shared_ptr<Shape> left = Box(20, 20, 0xff0000);
  std::shared_ptr<Sprite> panel = Make<Sprite>();
  std::shared_ptr<Shape> right = Box(30, 30, 0x00ff00);
  BitmapData screen{W, H, false};
};

TEST_F(RepaintTest, AMoveRepaintsTheOldAndTheNewPlaceOnly) {
  EXPECT_TRUE(stage->Paint(screen).Empty()) << "nothing changed";
  left->SetPosition(60, 50);
  stage->Paint(screen);
  const auto& rects = stage->PaintedRects();
  EXPECT_TRUE(Covers(rects, 11, 11)) << "where it was";
  EXPECT_TRUE(Covers(rects, 79, 69)) << "where it is";
  EXPECT_FALSE(Covers(rects, 130, 30)) << "the panel did not change";
  EXPECT_LT(Area(rects), W * H / 4);
  ExpectSameAsWholePaint();
}

TEST_F(RepaintTest, ChildrenAddedRemovedAndHiddenLeaveNoTrace) {
  stage->RemoveChild(left.get());
  auto extra = Box(10, 10, 0xffffff);
  extra->SetPosition(5, 70);
  panel->AddChild(extra);  // the panel's space: stage (125, 90)
  right->SetVisible(false);
  stage->Paint(screen);
  EXPECT_TRUE(Covers(stage->PaintedRects(), 15, 15));
  EXPECT_TRUE(Covers(stage->PaintedRects(), 130, 95));
  EXPECT_FALSE(Covers(stage->PaintedRects(), 60, 60));
  ExpectSameAsWholePaint();
}

TEST_F(RepaintTest, AChangeInsideAFilteredObjectRepaintsItsWholeGlow) {
  panel->SetFilters({Filter::Glow(0xffff00, 1, 16, 16, 2)});
  stage->Paint(screen);
  ExpectSameAsWholePaint();
  right->SetScaleX(0.5);  // the glow's right edge moves in with it
  stage->Paint(screen);
  EXPECT_TRUE(Covers(stage->PaintedRects(), 155, 35)) << "the old right edge of the glow";
  EXPECT_TRUE(Covers(stage->PaintedRects(), 113, 35)) << "the left edge of the glow";
  ExpectSameAsWholePaint();
}

TEST_F(RepaintTest, AClipGoingToAnotherFrameRepaintsWhatItsChildrenChanged) {
  auto timeline = std::make_shared<Timeline>();
  timeline->placements = {{.name = "BACK", .make = [] { return Box(80, 60, 0xffffff); }},
                          {.name = "DOT", .make = [] { return Box(8, 8, 0x000000); }}};
  const PlacedState back{0};
  timeline->frames = {{{back, {1, Matrix::Translation(4, 4)}}}, {{back, {1, Matrix::Translation(60, 40)}}}};
  auto clip = Make<Clip>();
  clip->SetTimeline(timeline);
  clip->SetPosition(40, 30);
  stage->AddChild(clip);
  stage->Paint(screen);
  clip->GotoAndStop(2);
  stage->Paint(screen);
  EXPECT_TRUE(Covers(stage->PaintedRects(), 48, 38));
  EXPECT_TRUE(Covers(stage->PaintedRects(), 104, 74));
  EXPECT_FALSE(Covers(stage->PaintedRects(), 60, 80)) << "the part of the back that nothing crossed";
  ExpectSameAsWholePaint();
}

TEST_F(RepaintTest, NewPixelsOfAPictureShowWhereverItIsShown) {
  auto picture = std::make_shared<BitmapData>(4, 4, true, 0xff000000);
  auto a = Make<Bitmap>(picture), b = Make<Bitmap>(picture);
  a->SetPosition(4, 60);
  b->SetPosition(150, 60);
  stage->AddChild(a);
  stage->AddChild(b);
  stage->Paint(screen);
  picture->SetPixel32(1, 1, 0xffffffff);
  stage->Paint(screen);
  EXPECT_EQ(screen.GetPixel32(5, 61), 0xffffffffu);
  EXPECT_EQ(screen.GetPixel32(151, 61), 0xffffffffu);
  EXPECT_FALSE(Covers(stage->PaintedRects(), 80, 30));
  b.reset();  // a bitmap that is gone is no longer told
  stage->RemoveChildAt(stage->NumChildren() - 1);
  picture->SetPixel32(2, 2, 0xffffffff);
  stage->Paint(screen);
  ExpectSameAsWholePaint();
}

// The stage measures again only the subtrees that changed; each step below changes what an
// untouched ancestor or sibling covers, and every paint must still draw what a whole paint does.
TEST_F(RepaintTest, WhatChangedDeepOrElsewhereIsMeasuredAgain) {
  auto inner = Make<Sprite>(), deep = Make<Sprite>(), other = Make<Sprite>();
  auto dot = Box(6, 6, 0xffffff), spare = Box(8, 8, 0x0000ff);
  panel->AddChild(inner);
  inner->AddChild(deep);
  deep->AddChild(dot);
  stage->AddChild(other);
  other->SetPosition(100, 0);
  stage->Paint(screen);
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"a move three levels down, out of the panel's old bounds", [&] { dot->SetPosition(-100, 50); }},
      {"a child moved twice within one paint, to another parent",
       [&] {
         dot->SetX(-90);
         other->AddChild(dot);
       }},
      {"a subtree changed while off the stage, then shown again",
       [&] {
         panel->RemoveChild(inner.get());
         deep->AddChild(spare);
         spare->SetPosition(-60, 40);
         panel->AddChild(inner);
       }},
      {"an ancestor moved: everything below it is seen elsewhere", [&] { inner->SetPosition(-30, 10); }},
      {"a hidden ancestor shown again",
       [&] {
         panel->SetVisible(false);
         stage->Paint(screen);
         panel->SetVisible(true);
       }},
      {"a mask outside the masked subtree moved",
       [&] {
         auto mask = Box(40, 40, 0);
         stage->AddChild(mask);
         panel->SetMask(mask);
         stage->Paint(screen);
         mask->SetPosition(100, 20);
       }},
  };
  for (const auto& [what, step] : steps) {
    SCOPED_TRACE(what);
    step();
    stage->Paint(screen);
    ExpectSameAsWholePaint();
  }
}

TEST_F(RepaintTest, AResizeOrANewBackgroundRepaintsEverything) {
  stage->Resize(W, H);
  EXPECT_TRUE(stage->Paint(screen).Empty()) << "the same size changes nothing";
  stage->Resize(W / 2, H);
  BitmapData smaller(W / 2, H, false);
  EXPECT_EQ(stage->Paint(smaller), smaller.GetRect());
  stage->SetBackground(0x000000);
  EXPECT_EQ(stage->Paint(smaller), smaller.GetRect());
}

TEST_F(RepaintTest, ManySmallChangesMergeIntoFewRectangles) {
  std::vector<std::shared_ptr<Shape>> dots;
  for (int i = 0; i < 40; ++i) {
    dots.push_back(Box(2, 2, 0xffffff));
    dots.back()->SetPosition(4 + i * 4, 90);
    stage->AddChild(dots.back());
  }
  stage->Paint(screen);
  EXPECT_LE(stage->PaintedRects().size(), Stage::MAX_RECTS);
  for (auto& d : dots) d->SetY(92);
  stage->Paint(screen);
  EXPECT_LE(stage->PaintedRects().size(), Stage::MAX_RECTS);
  ExpectSameAsWholePaint();
  for (size_t i = 0; i <= Stage::MAX_NOTED; ++i) stage->AddChild(Box(1, 1, 0xffffff))->SetPosition(double(i % W), 0);
  EXPECT_EQ(stage->Paint(screen), screen.GetRect()) << "past so many changes, everything is repainted";
  stage->RemoveChildren();
  EXPECT_EQ(stage->Paint(screen), screen.GetRect());
  ExpectSameAsWholePaint();
}

/// A leaf that shows a raster scaled over its place, as the mirror's plain-bitmap tree does, and
/// may be drawn on any thread.
class Picture : public Container {
 public:
  Picture(std::shared_ptr<BitmapData> raster, double scale) : raster_(std::move(raster)), scale_(scale) {}
  Rect ContentBounds() const override { return Place().ApplyRect(raster_->GetRect()); }
  void DrawContent(Canvas& canvas) const override { canvas.DrawPicture(*raster_, Place(), true); }
  bool DrawsOnAnyThread() const override { return true; }
  bool PicturePending() const override { return raster_->PaintPending(); }
  uint64_t PixelsVersion() const override { return raster_->Version(); }
  const BitmapData* Raster() const { return raster_.get(); }

 private:
  Matrix Place() const { return Matrix::Scaling(scale_, scale_); }
  std::shared_ptr<BitmapData> raster_;
  double scale_;
};

TEST(BandedRepaintTest, ALargeRepaintSharedOutInBandsGivesThePixelsOfOnePiece) {
  constexpr int SW = 640, SH = 400;
  auto stage = Make<Stage>(SW, SH);
  stage->SetBackground(BACKGROUND);
  auto map = Make<Sprite>();
  stage->AddChild(map);
  // Tiles scaled up and pieces scaled slightly down, at fractional places, overlapping across
  // the bands' edges.
  for (int i = 0; i < 12; ++i) {
    auto raster = std::make_shared<BitmapData>(64, 64, true, 0);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x)
        raster->SetPixel32(x, y, 0xc0000000u | uint32_t(x * 4 << 16) | uint32_t(y * 4 << 8) | uint32_t(i * 20));
    }
    auto picture = std::make_shared<Picture>(raster, i % 2 ? 1.5 : 0.9815);
    picture->SetPosition(i % 4 * 150.3 + 0.37, i / 4 * 121.7 + 0.61);
    map->AddChild(picture);
  }
  BitmapData screen(SW, SH, false);
  const auto expect_one_piece = [&](const char* when) {
    BitmapData whole(SW, SH, false, 0xff000000 | BACKGROUND);
    whole.Draw(*stage, stage->GetMatrix());
    int wrong = 0;
    for (int y = 0; y < SH; ++y) {
      for (int x = 0; x < SW; ++x) wrong += screen.GetPixel32(x, y) != whole.GetPixel32(x, y);
    }
    EXPECT_EQ(wrong, 0) << when << ": pixels that differ from a paint in one piece";
  };
  const size_t most = Workers::Width() > 1 ? 2 : 1;
  stage->Paint(screen);
  EXPECT_GE(stage->PaintedBands(), most);
  expect_one_piece("the first paint");
  map->SetPosition(-37.35, 12.8);  // a swipe moves everything by a fraction of a pixel
  stage->Paint(screen);
  EXPECT_GE(stage->PaintedBands(), most);
  expect_one_piece("after a swipe");
  // A drawing of its own is painted on the loop's thread, over the bands.
  auto box = Box(SW / 2.0, 30, 0xffffff);
  box->SetPosition(5.5, 200.25);
  map->AddChild(box);
  map->SetX(-20.1);
  stage->Paint(screen);
  EXPECT_GE(stage->PaintedBands(), most);
  EXPECT_EQ(stage->PaintedAfterBands(), most > 1 ? 1u : 0u);
  expect_one_piece("with a drawing");
  // A small change is not shared out.
  box->SetVisible(false);
  map->ChildAt(0)->SetAlpha(0.5);
  stage->Paint(screen);
  EXPECT_EQ(stage->PaintedBands(), 1u);
}

// A new picture's pixels may be left for the repaint that first shows it to paint, as the
// mirror leaves the images it makes in a frame: the bands that show it wait for it, and the
// screen is the same as with every picture painted first.
TEST(BandedRepaintTest, PicturesLeftToBePaintedShowAsIfPaintedFirst) {
  constexpr int SW = 640, SH = 400, SIDE = 96;
  const auto paint = [](int i) {
    return [i](cairo_t* cr) {
      cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, SIDE, SIDE / 2.0);
      cairo_pattern_add_color_stop_rgba(shade, 0, 0.9, 0.1 * i, 0.2, 0.8);
      cairo_pattern_add_color_stop_rgba(shade, 1, 0.1, 0.5, 0.05 * i, 1);
      cairo_set_source(cr, shade);
      cairo_arc(cr, SIDE / 2.0, SIDE / 2.0, SIDE / 2.5, 0, 6.3);
      cairo_fill(cr);
      cairo_pattern_destroy(shade);
    };
  };
  const auto stage_of = [&](bool later, std::vector<std::shared_ptr<BitmapData>>& rasters) {
    auto stage = Make<Stage>(SW, SH);
    stage->SetBackground(BACKGROUND);
    for (int i = 0; i < 10; ++i) {
      auto raster = std::make_shared<BitmapData>(SIDE, SIDE, true, 0);
      if (later) {
        raster->PaintLater(paint(i), i);
      } else {
        cairo_t* cr = cairo_create(raster->Surface());
        paint(i)(cr);
        cairo_destroy(cr);
        raster->MarkDirty();
      }
      auto picture = std::make_shared<Picture>(raster, i % 3 ? 1.5 : 0.97);
      picture->SetPosition(i % 5 * 121.3 + 0.4, i / 5 * 180.6 + 10.7);
      stage->AddChild(picture);
      rasters.push_back(std::move(raster));
    }
    return stage;
  };
  std::vector<std::shared_ptr<BitmapData>> first, later;
  auto painted_first = stage_of(false, first);
  BitmapData expected(SW, SH, false);
  painted_first->Paint(expected);
  auto painted_later = stage_of(true, later);
  for (const auto& raster : later) EXPECT_TRUE(raster->PaintPending());
  BitmapData screen(SW, SH, false);
  painted_later->Paint(screen);
  EXPECT_GE(painted_later->PaintedBands(), Workers::Width() > 1 ? 2u : 1u);
  int wrong = 0;
  for (int y = 0; y < SH; ++y) {
    for (int x = 0; x < SW; ++x) wrong += screen.GetPixel32(x, y) != expected.GetPixel32(x, y);
  }
  EXPECT_EQ(wrong, 0) << "pixels that differ from the pictures painted first";
  for (const auto& raster : later) EXPECT_FALSE(raster->PaintPending());
  // Read before any repaint, one is painted there and then, with the others left with it.
  std::vector<std::shared_ptr<BitmapData>> read;
  for (int i = 0; i < 3; ++i) {
    read.push_back(std::make_shared<BitmapData>(SIDE, SIDE, true, 0));
    read.back()->PaintLater(paint(i), i);
  }
  EXPECT_EQ(read[1]->GetPixel32(SIDE / 2, SIDE / 2), first[1]->GetPixel32(SIDE / 2, SIDE / 2));
  for (const auto& raster : read) EXPECT_FALSE(raster->PaintPending());
  // Those that nothing asks for are painted by whoever asks for them all.
  auto hidden = std::make_shared<BitmapData>(SIDE, SIDE, true, 0);
  hidden->PaintLater(paint(2), 1);
  auto gone = std::make_shared<BitmapData>(SIDE, SIDE, true, 0);
  gone->PaintLater(paint(1), 1);
  gone.reset();  // a picture let go before its paint ran leaves nothing behind
  BitmapData::RunLaterPaints();
  EXPECT_FALSE(hidden->PaintPending());
  EXPECT_EQ(hidden->GetPixel32(SIDE / 2, SIDE / 2), first[2]->GetPixel32(SIDE / 2, SIDE / 2));
}

/// How many pixels of `screen`, painted by the stage, differ from the stage painted in one piece.
int PixelsOffOnePiece(Stage& stage, const BitmapData& screen) {
  BitmapData whole(screen.Width(), screen.Height(), false, 0xff000000 | BACKGROUND);
  whole.Draw(stage, stage.GetMatrix());
  int wrong = 0;
  for (int y = 0; y < screen.Height(); ++y) {
    for (int x = 0; x < screen.Width(); ++x) wrong += screen.GetPixel32(x, y) != whole.GetPixel32(x, y);
  }
  return wrong;
}

std::shared_ptr<Picture> Gradient(int side, uint32_t blue, double scale) {
  auto raster = std::make_shared<BitmapData>(side, side, true, 0);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x)
      raster->SetPixel32(x, y, 0xa0000000u | uint32_t(x * 3 << 16) | uint32_t(y * 3 << 8) | blue);
  }
  return std::make_shared<Picture>(raster, scale);
}

/// A list of `rows` pictures kept as one raster, under a mask kept as one (a picture half as wide
/// again as a row, drawn twice as large), added to `window` at (`x`, `y`), as the lists of the
/// game's windows are. Gives the list and its mask.
std::pair<std::shared_ptr<Sprite>, std::shared_ptr<Sprite>> CachedList(Container& window, int rows, int side, double x,
                                                                       double y) {
  auto list = Make<Sprite>();
  for (int row = 0; row < rows; ++row) {
    auto face = Gradient(side, uint32_t(40 + row * 40), 1.0);
    face->SetPosition(0.3, row * (side + 2.6));
    list->AddChild(face);
  }
  list->SetCacheAsBitmap(true);
  auto mask = Make<Sprite>();
  mask->AddChild(Gradient(side * 3 / 2, 255, 2.0));
  mask->SetCacheAsBitmap(true);
  list->SetPosition(x, y);
  mask->SetPosition(x, y + 9.4);
  window.AddChild(list);
  window.AddChild(mask);
  list->SetMask(mask);
  return {list, mask};
}

// What must be drawn on the loop's thread (a drawing, a raster of what holds one) is drawn after
// the bands, and whatever lies over it after it, so that a window sliding in over pictures
// repaints its pixels as one piece would; so is a masked part whose mask holds a drawing. A faded
// part is painted in bands of its own, what in it needs the loop's thread drawn into its picture
// after them. The rasters of parts and masks kept as one raster that hold only pictures are made
// ahead and drawn in the bands.
// The pictures are drawn one to one or twice as large: a band's edge through a picture scaled
// otherwise may move the filter's sampling of a row by a rounding step.
TEST(BandedRepaintTest, PartsLeftForTheLoopsThreadKeepTheirPlaceInTheOrder) {
  constexpr int SW = 640, SH = 400;
  auto stage = Make<Stage>(SW, SH);
  stage->SetBackground(BACKGROUND);
  auto ground = Make<Sprite>();
  stage->AddChild(ground);
  for (int i = 0; i < 8; ++i) {
    auto picture = Gradient(64, uint32_t(i * 30), 2.0);
    picture->SetPosition(i % 4 * 160.3 + 0.37, i / 4 * 200.7 + 0.61);
    ground->AddChild(picture);
  }
  auto window = Make<Sprite>();
  stage->AddChild(window);
  auto panel = Gradient(160, 200, 2.0);  // below the drawings, drawn in the bands
  window->AddChild(panel);
  auto frame = Box(200, 120, 0xffe0c0);  // a drawing, with pictures laid over it
  frame->SetPosition(20.5, 10.25);
  frame->SetAlpha(0.8);
  window->AddChild(frame);
  auto over = Gradient(40, 90, 1.0);
  over->SetPosition(60.2, 40.7);
  window->AddChild(over);
  auto masked = Gradient(48, 150, 1.0);  // a face under a round mask
  auto round = Make<Shape>();
  round->GetGraphics().BeginFill(0xffffff);
  round->GetGraphics().DrawCircle(24, 24, 20);
  masked->SetPosition(180.6, 150.3);
  round->SetPosition(180.6, 150.3);
  window->AddChild(masked);
  window->AddChild(round);
  masked->SetMask(round);
  auto list = Make<Sprite>();  // a list's rows, a drawing among them, under a mask kept as one raster
  for (int row = 0; row < 3; ++row) {
    auto face = Gradient(24, uint32_t(row * 70), 1.0);
    face->SetPosition(0.4, row * 26.3);
    list->AddChild(face);
  }
  auto rowbox = Box(60, 10, 0x40a0ff);
  rowbox->SetPosition(20.2, 30.6);
  list->AddChild(rowbox);
  auto listmask = Make<Sprite>();
  listmask->AddChild(Box(70, 52, 0xffffff));
  listmask->SetCacheAsBitmap(true);
  list->SetPosition(240.3, 20.7);
  listmask->SetPosition(240.3, 30.2);
  window->AddChild(list);
  window->AddChild(listmask);
  list->SetMask(listmask);
  CachedList(*window, 3, 24, 100.4, 260.3);
  auto cached = Make<Sprite>();  // kept as one raster
  cached->AddChild(Gradient(32, 60, 2.0));
  cached->SetCacheAsBitmap(true);
  cached->SetPosition(30.3, 190.9);
  window->AddChild(cached);
  auto faded = Make<Sprite>();  // a faded group holding a drawing goes whole
  faded->AddChild(Gradient(30, 10, 1.0));
  faded->AddChild(Box(20, 20, 0x00ffff));
  faded->SetAlpha(0.6);
  faded->SetPosition(150.1, 30.8);
  window->AddChild(faded);
  auto field = Box(180, 24, 0xffffff);  // a field laid over everything, as the mirror lays one
  stage->AddChild(field);

  BitmapData screen(SW, SH, false);
  const size_t most = Workers::Width() > 1 ? 2 : 1;
  // Opaque; fading in, painted in bands of its own; then brighter than opaque, as an opening's
  // ease overshoots, which applies its colour transform to its picture.
  for (const double alpha : {1.0, 0.7, 1.12}) {
    window->SetAlpha(alpha);
    for (int step = 0; step < 4; ++step) {  // the window slides in over the ground
      window->SetPosition(100 + 27.1 * (3 - step) + 0.13, 40 + 0.29 * step);
      field->SetPosition(window->X() + 40.4, window->Y() + 150.6);
      stage->Paint(screen);
      EXPECT_GE(stage->PaintedBands(), most) << "step " << step << " at " << alpha;
      if (most > 1 && alpha == 1) {
        // The drawing, the picture over it, the masked face, the list, the faded group, the field.
        EXPECT_EQ(stage->PaintedAfterBands(), 6u) << "step " << step;
        EXPECT_EQ(stage->PaintedGroups(), 1u) << "step " << step;
      } else if (most > 1) {
        EXPECT_EQ(stage->PaintedAfterBands(), 2u) << "step " << step << " at " << alpha << ": the window and the field";
        EXPECT_EQ(stage->PaintedGroups(), 1u) << "step " << step << " at " << alpha;
      }
      // The raster, the cached list and its mask.
      if (most > 1) {
        EXPECT_EQ(stage->PaintedRastersAhead(), 3u) << "step " << step << " at " << alpha;
      }
      EXPECT_EQ(PixelsOffOnePiece(*stage, screen), 0)
          << "step " << step << " at " << alpha << ": pixels that differ from a paint in one piece";
    }
  }
}

// A window zooming open over lists kept as one raster under a mask kept as one, as the lists of
// the game's windows are: the rasters are made again at each new scale, ahead of the bands and
// side by side, the mask's once, and kept while the scale stays; the pixels are those of a paint in one piece,
// but for a level along the bands' edges through the pictures scaled.
TEST(BandedRepaintTest, AListKeptAsOneRasterIsMadeAheadAtEachScaleOfAZoom) {
  constexpr int SW = 640, SH = 400;
  auto stage = Make<Stage>(SW, SH);
  stage->SetBackground(BACKGROUND);
  for (int i = 0; i < 4; ++i) {
    auto picture = Gradient(64, uint32_t(i * 50), 2.0);
    picture->SetPosition(i * 160.3 + 0.37, 100.61);
    stage->AddChild(picture);
  }
  auto window = Make<Sprite>();
  stage->AddChild(window);
  window->AddChild(Gradient(150, 90, 2.0));
  const auto [list, mask] = CachedList(*window, 6, 40, 40.2, 20.7);
  // A second list beside it under the same mask, whose raster is made once.
  const auto [beside, own_mask] = CachedList(*window, 4, 30, 60.7, 30.4);
  beside->SetMask(mask);
  window->RemoveChild(own_mask.get());
  BitmapData screen(SW, SH, false);
  const bool banded = Workers::Width() > 1;
  double last = 0;
  for (const double scale : {0.9, 1.3, 1.07, 1.0, 1.0}) {
    window->SetScale(scale);
    // At the same scale the window moves, so that the stage repaints it.
    window->SetPosition(320 - 150 * scale + (scale == last ? 3 : 0), 200 - 150 * scale);
    const int builds = list->RasterCache().Builds(), mask_builds = mask->RasterCache().Builds();
    stage->Paint(screen);
    if (banded) {
      EXPECT_EQ(stage->PaintedRastersAhead(), 3u) << "at " << scale << ": the two lists and their mask";
      EXPECT_EQ(stage->PaintedAfterBands(), 0u) << "at " << scale << ": everything is drawn in the bands";
    }
    const int made = scale == last ? 0 : 1;
    EXPECT_EQ(list->RasterCache().Builds(), builds + made) << "at " << scale;
    EXPECT_EQ(mask->RasterCache().Builds(), mask_builds + made) << "at " << scale;
    last = scale;
    BitmapData whole(SW, SH, false, 0xff000000 | BACKGROUND);
    whole.Draw(*stage, stage->GetMatrix());
    int wrong = 0;
    for (int y = 0; y < SH; ++y) {
      for (int x = 0; x < SW; ++x) {
        const uint32_t a = screen.GetPixel32(x, y), b = whole.GetPixel32(x, y);
        for (int shift = 0; shift < 32; shift += 8)
          wrong += std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 1;
      }
    }
    EXPECT_EQ(wrong, 0) << "at " << scale << ": channels more than a level off a paint in one piece";
  }
}

// A faded window as large as an opening one is painted in bands into memory kept from one paint
// to the next: as it grows it needs more at every step, as it shrinks less, and nothing of an
// earlier paint shows through. Its pictures are drawn twice as large, as above.
TEST(BandedRepaintTest, AFadedWindowGrowingAndShrinkingLeavesNothingOfTheLastPaint) {
  constexpr int SW = 640, SH = 400;
  auto stage = Make<Stage>(SW, SH);
  stage->SetBackground(BACKGROUND);
  auto window = Make<Sprite>();
  stage->AddChild(window);
  window->AddChild(Gradient(160, 200, 2.0));
  auto frame = Box(200, 120, 0xffe0c0);  // a drawing, which the loop's thread draws into it
  frame->SetPosition(20.5, 10.25);
  window->AddChild(frame);
  auto side = Gradient(64, 40, 2.0);  // its place sets the window's size
  window->AddChild(side);
  window->SetAlpha(0.7);
  BitmapData screen(SW, SH, false);
  const size_t most = Workers::Width() > 1 ? 2 : 1;
  for (const double reach : {0.0, 60.0, 150.0, 20.0, 100.0}) {
    window->SetPosition(20.3 + reach / 10, 30.6);  // moving in as it grows, repainted whole
    side->SetPosition(320 + reach, 100.4 + reach / 3);
    side->SetAlpha(0.5 + reach / 300);  // what the window shows changes too
    stage->Paint(screen);
    EXPECT_GE(stage->PaintedBands(), most) << "at " << reach;
    if (most > 1) {
      EXPECT_EQ(stage->PaintedGroups(), 1u) << "at " << reach;
    }
    EXPECT_EQ(PixelsOffOnePiece(*stage, screen), 0)
        << "at " << reach << ": pixels that differ from a paint in one piece";
  }
}

// A bar that keeps its picture over a map that moves under it, as the village's header does: the
// screen is the one that the bar's parts drawn again at every paint give, and the picture is made
// again only when something in the bar changes, its pixels repainted in place among them.
TEST(BandedRepaintTest, AKeptPictureOverAMovingMapGivesThePixelsOfItsPartsDrawnAgain) {
  static constexpr int SW = 640, SH = 400;
  struct Scene {
    std::shared_ptr<Stage> stage = Make<Stage>(SW, SH);
    std::shared_ptr<Sprite> map = Make<Sprite>(), bar = Make<Sprite>();
    std::shared_ptr<BitmapData> badge = std::make_shared<BitmapData>(16, 16, true, 0x80f0c020);
    BitmapData screen{SW, SH, false};
  };
  const auto make = [](Scene& s, bool keeps) {
    s.stage->SetBackground(BACKGROUND);
    s.stage->AddChild(s.map);
    // The ground covers the screen, so that a swipe repaints all of it, as over the village.
    s.map->AddChild(Gradient(64, 0x10, 11.5))->SetPosition(-30.3, -40.6);
    for (int i = 0; i < 8; ++i) {
      auto tile = Gradient(64, uint32_t(i * 30), 1.5);
      tile->SetPosition(i % 4 * 150.3 + 0.37, i / 4 * 130.7 - 20.4);
      s.map->AddChild(tile);
    }
    // An opaque base, translucent parts over it, and one below it over the map alone; the bar
    // stands within the first band of rows however many bands the workers make.
    auto base = std::make_shared<BitmapData>(424, 16, true, 0);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 424; ++x) base->SetPixel32(x, y, 0xff000000u | uint32_t(x / 2 << 16) | uint32_t(y * 9 << 8));
    }
    s.bar->AddChild(std::make_shared<Picture>(base, 1.5))->SetPosition(0.2, 0.3);
    s.bar->AddChild(Gradient(12, 0x40, 1.5))->SetPosition(30.6, 4.1);
    s.bar->AddChild(std::make_shared<Picture>(s.badge, 0.75))->SetPosition(300.45, 6.2);
    s.bar->AddChild(Gradient(12, 0xc0, 1.5))->SetPosition(200.7, 27.35);
    s.stage->AddChild(s.bar);
    s.bar->SetKeepsPicture(keeps);
  };
  Scene kept, drawn;
  make(kept, true);
  make(drawn, false);
  const auto paint = [&](const char* when) {
    kept.stage->Paint(kept.screen);
    drawn.stage->Paint(drawn.screen);
    int wrong = 0;
    for (int y = 0; y < SH; ++y) {
      for (int x = 0; x < SW; ++x) wrong += kept.screen.GetPixel32(x, y) != drawn.screen.GetPixel32(x, y);
    }
    EXPECT_EQ(wrong, 0) << when << ": pixels that differ from the bar drawn part by part";
  };
  const auto both = [&](const std::function<void(Scene&)>& change) {
    change(kept);
    change(drawn);
  };
  paint("the first paint");
  for (const double x : {-17.35, -33.8, -41.05}) {
    both([x](Scene& s) { s.map->SetPosition(x, x / 3); });
    paint("a swipe");
  }
  EXPECT_EQ(kept.bar->RasterCache().Builds(), 1) << "made once while only the map moved";
  both([](Scene& s) { s.bar->ChildAt(1)->SetX(31.9); });
  both([](Scene& s) { s.map->SetX(-45.2); });
  paint("a part of the bar moved");
  EXPECT_EQ(kept.bar->RasterCache().Builds(), 2);
  both([](Scene& s) {
    for (int y = 0; y < 16; ++y) s.badge->SetPixel32(y, y, 0xff20a040);
    s.map->SetX(-50.7);
  });
  paint("a part's pixels painted again in place");
  EXPECT_EQ(kept.bar->RasterCache().Builds(), 3);
}

// A list kept as one raster shows a row's picture painted again in place (a portrait that comes
// in after the list was made) at the next paint over it, however its raster is made.
TEST(BandedRepaintTest, AListKeptAsOneRasterShowsARowsPicturePaintedAgainInPlace) {
  constexpr int SW = 320, SH = 240;
  auto stage = Make<Stage>(SW, SH);
  stage->SetBackground(BACKGROUND);
  auto ground = Gradient(64, 0x10, 6.0);
  stage->AddChild(ground);
  auto window = Make<Sprite>();
  stage->AddChild(window);
  auto [list, mask] = CachedList(*window, 3, 40, 20.0, 10.0);
  auto row = std::static_pointer_cast<Picture>(list->ChildAt(1));
  BitmapData screen(SW, SH);
  stage->Paint(screen);
  const int x = 21 + 20, y = 10 + 42 + 20;  // within the second row, under the mask
  const uint32_t before = screen.GetPixel32(x, y);
  // The row's raster painted again in place, then a paint over the list (the ground moves).
  auto* raster = const_cast<BitmapData*>(row->Raster());
  for (int py = 0; py < 40; ++py) {
    for (int px = 0; px < 40; ++px) raster->SetPixel32(px, py, 0xff10e020);
  }
  ground->SetX(-3.5);
  stage->Paint(screen);
  const uint32_t after = screen.GetPixel32(x, y);
  EXPECT_NE(after, before);
  const uint32_t red = after >> 16 & 0xff, green = after >> 8 & 0xff, blue = after & 0xff;
  EXPECT_TRUE(green > red && green > blue) << std::hex << after << ": the row's new green, through the mask";
}

// Lists kept as one raster whose rows' pictures are left to be painted (a window's portraits
// coming in) are made side by side with those paints: each shows its rows painted, as a list
// painted in one piece does. Painted through its shared paints by every worker at once, a list
// was made before its row's pixels were there and kept so.
TEST(BandedRepaintTest, ListsKeptAsOneRasterShowTheirRowsLeftToBePainted) {
  constexpr int SW = 640, SH = 400, SIDE = 40, LISTS = 12;
  for (int round = 0; round < 20; ++round) {
    auto stage = Make<Stage>(SW, SH);
    stage->SetBackground(BACKGROUND);
    std::vector<std::shared_ptr<BitmapData>> rows;
    for (int i = 0; i < LISTS; ++i) {
      auto list = Make<Sprite>();
      for (int r = 0; r < 2; ++r) {
        auto raster = std::make_shared<BitmapData>(SIDE, SIDE, true, 0);
        raster->PaintLater(
            [](cairo_t* cr) {
              cairo_set_source_rgb(cr, 0.1, 0.9, 0.2);
              cairo_paint(cr);
            },
            SIDE * SIDE);
        auto row = std::make_shared<Picture>(raster, 1.0);
        row->SetPosition(0, r * (SIDE + 4));
        list->AddChild(row);
        rows.push_back(std::move(raster));
      }
      list->SetCacheAsBitmap(true);
      list->SetPosition(i % 6 * 100 + 10, i / 6 * 150 + 20);
      stage->AddChild(list);
    }
    BitmapData screen(SW, SH, false);
    stage->Paint(screen);
    ASSERT_GE(stage->PaintedBands(), Workers::Width() > 1 ? 2u : 1u);
    for (const auto& raster : rows) EXPECT_FALSE(raster->PaintPending());
    int unpainted = 0;
    for (int i = 0; i < LISTS; ++i) {
      for (int r = 0; r < 2; ++r)
        unpainted +=
            screen.GetPixel32(i % 6 * 100 + 10 + SIDE / 2, i / 6 * 150 + 20 + r * (SIDE + 4) + SIDE / 2) != 0xff19e633u;
    }
    EXPECT_EQ(unpainted, 0) << "rows shown unpainted in round " << round;
  }
}

}  // namespace
}  // namespace rt
