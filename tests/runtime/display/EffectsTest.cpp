/*
 * Draws small display trees into BitmapData pictures, or runs FilterRaster on bare cairo surfaces,
 * and reads single pixels back to check colour transforms, masks, cached rasters and filters. Box
 * supplies the solid rectangles and FilteredSquare puts one under a list of filters. CountingShape
 * and the raster cache's build count tell a reused raster from one made again, which the pixels
 * alone cannot show.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "runtime/display/BitmapCache.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Canvas.h"
#include "runtime/display/FilterRaster.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"

namespace rt {
namespace {

constexpr uint32_t RED = 0xff0000;
constexpr uint32_t GREEN = 0x00ff00;

uint32_t A(uint32_t p) { return p >> 24; }
uint32_t R(uint32_t p) { return (p >> 16) & 255; }
uint32_t G(uint32_t p) { return (p >> 8) & 255; }
uint32_t B(uint32_t p) { return p & 255; }

std::shared_ptr<Shape> Box(double x, double y, double w, double h, uint32_t rgb) {
  auto s = Make<Shape>();
  s->GetGraphics().BeginFill(rgb);
  s->GetGraphics().DrawRect(x, y, w, h);
  return s;
}

/// A 20 × 20 red square at (20, 20) inside a holder, drawn with the holder's filters.
std::shared_ptr<BitmapData> FilteredSquare(std::vector<Filter> filters) {
  // The square covers pixels 20 to 39 on both axes, which leaves 20 clear pixels on every side for
  // a filter to spread into.
  auto holder = Make<Sprite>();
  holder->AddChild(Box(20, 20, 20, 20, RED));
  holder->SetFilters(std::move(filters));
  auto root = Make<Sprite>();
  root->AddChild(holder);
  auto out = std::make_shared<BitmapData>(60, 60);
  out->Draw(*root);
  return out;
}

TEST(EffectsTest, ColourTransformsTintAndConcatenateDownTheTree) {
  auto root = Make<Sprite>();
  auto outer = Make<Sprite>();
  auto inner = Box(0, 0, 10, 10, 0xc86432);  // 200, 100, 50
  auto plain = Box(20, 0, 10, 10, 0xc86432);
  root->AddChild(outer);
  root->AddChild(plain);
  outer->AddChild(inner);
  // Four multipliers come first, then four offsets, each in the order red, green, blue, alpha. The
  // inner transform takes 200, 100, 50 to 100, 100, 50; the outer one then drops green and adds
  // 100 to blue: 100, 0, 150.
  inner->SetColorTransform({0.5, 1, 1, 1, 0, 0, 0, 0});
  outer->SetColorTransform({1, 0, 1, 1, 0, 0, 100, 0});
  BitmapData out(40, 10);
  out.Draw(*root);
  const uint32_t tinted = out.GetPixel32(5, 5);
  EXPECT_EQ(A(tinted), 255u);
  EXPECT_NEAR(R(tinted), 100, 1);
  EXPECT_NEAR(G(tinted), 0, 1);
  EXPECT_NEAR(B(tinted), 150, 1);
  EXPECT_EQ(out.GetPixel32(25, 5), 0xffc86432u) << "a sibling keeps its own colours";
  EXPECT_EQ(out.GetPixel32(15, 5), 0u) << "the offset does not paint outside the shape";

  BitmapData silhouette(40, 10);
  silhouette.Draw(*root, {}, ColorTransform::Tint(0x0000ff));
  EXPECT_EQ(silhouette.GetPixel32(25, 5), 0xff0000ffu) << "the transform given to a draw applies to all";
}

TEST(EffectsTest, AMaskClipsByItsPaintedPixelsAndIsNotDrawn) {
  auto root = Make<Sprite>();
  auto content = Box(0, 0, 40, 40, 0x0000ff);
  auto mask = Make<Shape>();
  mask->GetGraphics().BeginFill(RED);
  mask->GetGraphics().DrawCircle(20, 20, 10);
  root->AddChild(content);
  root->AddChild(mask);
  // The mask stays a child of the root, above the content, so its red would cover the blue at (20,
  // 20) if it were drawn like other children.
  content->SetMask(mask);
  BitmapData out(40, 40);
  out.Draw(*root);
  EXPECT_EQ(out.GetPixel32(20, 20), 0xff0000ffu);
  EXPECT_EQ(out.GetPixel32(2, 2), 0u) << "outside the circle, inside the mask's box";
  // This corner of the circle's 10 to 30 box is about 13 pixels from the centre, beyond the
  // radius, so it tells a clip by painted pixels from one by bounds.
  EXPECT_EQ(out.GetPixel32(10, 10), 0u);

  EXPECT_EQ(root->ObjectUnderPoint(20, 20), content);
  EXPECT_EQ(root->ObjectUnderPoint(2, 2), nullptr) << "a masked-out point takes no pointer";
  content->SetVisible(false);
  EXPECT_EQ(root->ObjectUnderPoint(20, 20), nullptr) << "an invisible object takes no pointer";
  EXPECT_FALSE(root->HitTestPoint(20, 20, true));
}

// Counts how often its content is drawn. The counter is mutable because DrawContent is const.
class CountingShape : public Shape {
 public:
  void DrawContent(Canvas& canvas) const override {
    ++draws;
    Shape::DrawContent(canvas);
  }
  mutable int draws = 0;
};

TEST(EffectsTest, ACachedSubtreeIsReusedUntilSomethingInItChanges) {
  auto root = Make<Sprite>();
  auto cached = Make<Sprite>();
  auto a = Make<CountingShape>();
  auto b = Make<CountingShape>();
  a->GetGraphics().BeginFill(RED);
  a->GetGraphics().DrawRect(0, 0, 10, 10);
  b->GetGraphics().BeginFill(GREEN);
  b->GetGraphics().DrawRect(0, 0, 10, 10);
  b->SetX(10);
  cached->AddChild(a);
  cached->AddChild(b);
  cached->SetCacheAsBitmap(true);
  root->AddChild(cached);
  BitmapData out(40, 20);
  out.Draw(*root);
  out.Draw(*root);
  cached->SetPosition(15, 5);  // moving, fading or tinting the cached object keeps its raster
  cached->SetAlpha(0.5);
  out.Draw(*root);
  EXPECT_EQ(a->draws, 1);
  EXPECT_EQ(cached->RasterCache().Builds(), 1);
  // Moved to (15, 5), the green half covers x 25 to 34. The two earlier draws reached only x 19,
  // so this pixel holds the third draw alone: 0.5 × 255 is about 128.
  EXPECT_NEAR(A(out.GetPixel32(30, 10)), 128, 2) << "the raster is drawn at its new place and opacity";

  // The raster holds the whole subtree, so moving b draws a once more as well, though a itself did
  // not change.
  b->SetY(2);  // a change in the subtree remakes it
  out.Draw(*root);
  EXPECT_EQ(a->draws, 2);
  EXPECT_EQ(cached->RasterCache().Builds(), 2);
  out.Draw(*root, Matrix::Scaling(2, 2));  // so does drawing at another scale
  EXPECT_EQ(cached->RasterCache().Builds(), 3);
}

TEST(EffectsTest, AMaskKeptAsOneRasterKeepsItBetweenDrawsAndClipsTheSame) {
  // A list's scroll area masked by a raster-kept mask, drawn at every frame of a window opening
  // over it: the mask's raster is made once, and clips as one made anew at each draw.
  auto root = Make<Sprite>();
  auto content = Box(0, 0, 40, 40, 0x0000ff);
  auto mask = Make<Sprite>();
  auto disc = Make<CountingShape>();
  disc->GetGraphics().BeginFill(RED);
  disc->GetGraphics().DrawCircle(20, 20, 10);
  mask->AddChild(disc);
  mask->SetCacheAsBitmap(true);
  root->AddChild(content);
  root->AddChild(mask);
  content->SetMask(mask);
  BitmapData first(40, 40), again(40, 40);
  first.Draw(*root);
  again.Draw(*root);
  EXPECT_EQ(mask->RasterCache().Builds(), 1);
  EXPECT_EQ(disc->draws, 1);
  EXPECT_EQ(first.GetPixel32(20, 20), 0xff0000ffu);
  EXPECT_EQ(first.GetPixel32(2, 2), 0u);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(again.GetPixel32(x, y), first.GetPixel32(x, y)) << x << "," << y;
  disc->SetX(10);  // a change of the mask remakes its raster, and the clip follows it
  BitmapData moved(40, 40);
  moved.Draw(*root);
  EXPECT_EQ(mask->RasterCache().Builds(), 2);
  // The disc now spans x 20 to 40 instead of 10 to 30, so x 12 leaves the clip and x 32 enters it.
  EXPECT_EQ(moved.GetPixel32(12, 20), 0u);
  EXPECT_EQ(moved.GetPixel32(32, 20), 0xff0000ffu);
}

TEST(EffectsTest, ACachedRasterDrawnOneToOneStaysCrisp) {
  auto root = Make<Sprite>();
  auto cached = Make<Sprite>();
  cached->AddChild(Box(0, 0, 4, 4, RED));
  cached->SetCacheAsBitmap(true);
  cached->SetX(2.3);  // lands on whole pixels rather than blurred across them
  root->AddChild(cached);
  BitmapData out(8, 4);
  out.Draw(*root);
  // Placed at 2, the raster fills pixels 2 to 5 whole. Drawn at 2.3, pixel 2 would be about 70%
  // covered and pixel 6 about 30%, and these exact checks would not hold.
  EXPECT_EQ(out.GetPixel32(1, 1), 0u);
  EXPECT_EQ(out.GetPixel32(2, 1), 0xffff0000u);
  EXPECT_EQ(out.GetPixel32(5, 1), 0xffff0000u);
  EXPECT_EQ(out.GetPixel32(6, 1), 0u);
}

TEST(EffectsTest, FilteredBoundsFollowTheirRule) {
  struct Case {
    const char* what;
    Filter filter;
    Rect expected;  // of a 100 × 50 rectangle at the origin
  };
  // The expected boxes follow from a reach of half the blur times the quality, cut to whole units:
  // 10 at quality 2 gives 10, and 5 by 3 at the default quality gives 2 and 1. A shadow's moved
  // box is joined with the shape's, so 6 at 180° gives x -6 and width 106; at 45° with blur 4,
  // 2.83 + 2 ends as 4. Inner filters add nothing.
  const Case cases[] = {
      {"blur 10 at quality 2", Filter::Blur(10, 10, 2), {-10, -10, 120, 70}},
      {"drop shadow 4 at 45°", Filter::DropShadow(4, 45, 0, 1, 4, 4), {0, 0, 104, 54}},
      {"drop shadow 6 at 180°, no blur", Filter::DropShadow(6, 180, 0, 1, 0, 0), {-6, 0, 106, 50}},
      {"inner glow", Filter::Glow(0, 1, 8, 8, 2, 1, true), {0, 0, 100, 50}},
      {"inner drop shadow", Filter::DropShadow(4, 45, 0, 1, 4, 4, 1, 1, true), {0, 0, 100, 50}},
      {"glow 5 (cut to whole units)", Filter::Glow(0, 1, 5, 3), {-2, -1, 104, 52}},
      {"colour matrix", Filter::ColorMatrixOf({}), {0, 0, 100, 50}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilterRaster::Widen({0, 0, 100, 50}, {c.filter}), c.expected) << c.what;
  }
  EXPECT_EQ(FilterRaster::Widen({0, 0, 0, 50}, {Filter::Blur(10, 10)}), (Rect{0, 0, 0, 50})) << "empty stays empty";
  auto box = Box(0, 0, 100, 50, RED);
  // The blur first gives {-2, -2, 104, 54}; the shadow, 6 to the right, is taken of that wider box
  // and makes the width 110.
  box->SetFilters({Filter::Blur(4, 4), Filter::DropShadow(6, 0, 0, 1, 0, 0)});
  EXPECT_EQ(box->FilteredBounds(), (Rect{-2, -2, 110, 54})) << "filters widen one after the other";
}

TEST(EffectsTest, AStrongGlowSaturatesIntoAHardOutline) {
  auto soft = FilteredSquare({Filter::Glow(GREEN, 1, 4, 4, 1)});
  auto hard = FilteredSquare({Filter::Glow(GREEN, 1, 4, 4, 8)});
  // Column 19 is the first outside the square. Strength 1 leaves the glow partly clear there,
  // while strength 8 lifts the same blur to full opacity over its whole reach, columns 18 and 19.
  EXPECT_LT(A(soft->GetPixel32(19, 30)), 200u);
  for (int x : {18, 19}) {
    EXPECT_EQ(hard->GetPixel32(x, 30), 0xff00ff00u) << "an opaque outline at x " << x;
    // 59 - x turns 18 and 19 into rows 41 and 40, just below the square, so a second edge is
    // checked too.
    EXPECT_EQ(hard->GetPixel32(30, 59 - x), 0xff00ff00u);
  }
  EXPECT_EQ(A(hard->GetPixel32(15, 30)), 0u) << "no further than the blur reaches";
  EXPECT_EQ(hard->GetPixel32(30, 30), 0xffff0000u) << "the shape stays over its glow";

  auto knocked = FilteredSquare({[] {
    Filter f = Filter::Glow(GREEN, 1, 4, 4, 8);
    f.knockout = true;
    return f;
  }()});
  EXPECT_EQ(knocked->GetPixel32(30, 30), 0u) << "knockout removes the shape";
  EXPECT_EQ(knocked->GetPixel32(19, 30), 0xff00ff00u);
}

// A glow's reach is rounded to whole pixels where the raster shows: a raster made larger than
// it will be shown gives its glow the reach of the size shown, so that a glow too thin to show
// there does not appear in the larger raster either.
TEST(EffectsTest, AGlowTakesTheReachOfTheSizeItShowsAt) {
  // Puts a glow round a square on pixels 10 to 29 and returns the alpha of (9, 20), the first
  // pixel left of it. The square keeps its pixel size; scale and oversample go only to the filter.
  auto glow_beside_edge = [](double scale, double oversample) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 40);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 10, 10, 20, 20);
    cairo_fill(cr);
    cairo_destroy(cr);
    FilterRaster::Apply(s, {Filter::Glow(GREEN, 1, 4, 4, 1)}, scale, oversample);
    // cairo wants a flush before its memory is read directly. The stride counts bytes, so the row
    // is found on the byte pointer before the cast to pixels.
    cairo_surface_flush(s);
    const int stride = cairo_image_surface_get_stride(s);
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + 20 * stride);
    const uint32_t alpha = A(row[9]);
    cairo_surface_destroy(s);
    return alpha;
  };
  struct Case {
    double scale, oversample;
    bool glows;
  };
  // The reach in shown pixels is 2 × scale / oversample, rounded: 0.4 gives 0 and 0.6 gives 1. So
  // 0.3 glows when shown at its own size but not at 1.5 times smaller, where it counts as 0.2.
  for (const Case& c : {Case{0.2, 1, false}, Case{0.3, 1, true}, Case{0.3, 1.5, false}, Case{0.45, 1.5, true}}) {
    EXPECT_EQ(glow_beside_edge(c.scale, c.oversample) > 0, c.glows)
        << "a raster at " << c.scale << " pixels a unit, shown " << c.oversample << " times smaller";
  }
}

// A large raster's lines are blurred side by side on the workers: each must come out as the
// same line blurred alone. Stripes along one axis, blurred along the other only, make every row
// (or column) of the large raster a copy of one small raster a line long.
TEST(EffectsTest, ALargeRasterBlursLineForLineAsASmallOne) {
  constexpr int SIDE = 300;
  // Draws a 3-pixel stripe every 7 pixels. The remainders vary red, blue and alpha from stripe to
  // stripe, so a pixel taken from the wrong place is unlikely to match.
  const auto stripes = [](int width, int height, bool across) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(s);
    for (int i = 0; i < SIDE; i += 7) {
      cairo_set_source_rgba(cr, (i % 3) / 2.0, 0.3, 1 - (i % 5) / 4.0, 0.4 + (i % 4) / 6.0);
      if (across) {
        cairo_rectangle(cr, i, 0, 3, height);
      } else {
        cairo_rectangle(cr, 0, i, width, 3);
      }
      cairo_fill(cr);
    }
    cairo_destroy(cr);
    return s;
  };
  const auto pixel = [](cairo_surface_t* s, int x, int y) {
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                             y * cairo_image_surface_get_stride(s))[x];
  };
  for (const bool across : {true, false}) {
    SCOPED_TRACE(across ? "rows" : "columns");
    cairo_surface_t* large = stripes(SIDE, SIDE, across);
    cairo_surface_t* line = across ? stripes(SIDE, 1, true) : stripes(1, SIDE, false);
    // The other axis gets a blur of 0, so no line mixes with its neighbours and the one-line
    // raster can stand for each of them.
    const Filter blur = across ? Filter::Blur(9, 0, 3) : Filter::Blur(0, 9, 3);
    FilterRaster::Apply(large, {blur}, 1);
    FilterRaster::Apply(line, {blur}, 1);
    cairo_surface_flush(large);
    cairo_surface_flush(line);
    int differing = 0;
    for (int k = 0; k < SIDE; k += 13) {
      for (int i = 0; i < SIDE; ++i) {
        const uint32_t want = across ? pixel(line, i, 0) : pixel(line, 0, i);
        if ((across ? pixel(large, i, k) : pixel(large, k, i)) != want) ++differing;
      }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_NE(pixel(large, 1, 1), pixel(large, 5, 5));  // blurred, not flat
    cairo_surface_destroy(large);
    cairo_surface_destroy(line);
  }
}

TEST(EffectsTest, AnInnerShadowStaysInsideTheShape) {
  auto out = FilteredSquare({Filter::DropShadow(4, 45, 0x000000, 1, 4, 4, 2, 1, true)});
  for (int i = 0; i < 60; ++i) {
    EXPECT_EQ(out->GetPixel32(i, 18), 0u);
    EXPECT_EQ(out->GetPixel32(42, i), 0u);
  }
  // At 45° the shadow moves right and down, so inside the shape it darkens the left and top edges
  // and leaves the lower right corner pure red.
  EXPECT_LT(R(out->GetPixel32(21, 30)), 100u) << "the left inner edge is shaded";
  EXPECT_EQ(A(out->GetPixel32(21, 30)), 255u);
  EXPECT_EQ(out->GetPixel32(38, 38), 0xffff0000u) << "the lit side keeps its colour";
}

TEST(EffectsTest, ShadowsBlursAndColourMatricesChangeThePixels) {
  // Without blur, the shadow of columns 20 to 39 covers exactly 26 to 45: x 21 shows that the
  // square is hidden, and x 44 lies past its right edge.
  auto shadow_only = FilteredSquare({[] {
    Filter f = Filter::DropShadow(6, 0, 0x0000ff, 1, 0, 0);
    f.hideObject = true;
    return f;
  }()});
  EXPECT_EQ(shadow_only->GetPixel32(30, 30), 0xff0000ffu) << "the shadow shows without its object";
  EXPECT_EQ(shadow_only->GetPixel32(21, 30), 0u) << "the shadow is moved right by 6";
  EXPECT_EQ(shadow_only->GetPixel32(44, 30), 0xff0000ffu);

  auto blurred = FilteredSquare({Filter::Blur(8, 8)});
  EXPECT_GT(A(blurred->GetPixel32(17, 30)), 0u);
  EXPECT_LT(A(blurred->GetPixel32(21, 30)), 255u);
  EXPECT_EQ(A(blurred->GetPixel32(30, 30)), 255u);

  std::array<double, 20> grey{};
  // The matrix has four rows of five, one row for each output channel. The loop sets the red and
  // green weights of the three colour rows, and index 18 (row 3, column 3) keeps alpha. A pure red
  // square needs no blue weight: 255 × 0.3 = 76.5, hence 77 within 1.
  for (int row = 0; row < 3; ++row) grey[size_t(row) * 5] = 0.3, grey[size_t(row) * 5 + 1] = 0.59;
  grey[18] = 1;
  auto bevelled = FilteredSquare({Filter::BevelOf(3, 45, 0xffffff, 1, 0x000000, 1, 3, 3, 2)});
  // The square has no green of its own, so green here can come only from the white highlight.
  EXPECT_GT(G(bevelled->GetPixel32(21, 30)), 150u) << "the edge toward the light is lit";
  EXPECT_LT(R(bevelled->GetPixel32(38, 30)), 100u) << "the edge away from it is shaded";
  EXPECT_EQ(bevelled->GetPixel32(30, 30), 0xffff0000u);
  EXPECT_EQ(bevelled->GetPixel32(19, 30), 0u) << "a bevel stays inside";

  auto greyed = FilteredSquare({Filter::ColorMatrixOf(grey)});
  const uint32_t p = greyed->GetPixel32(30, 30);
  EXPECT_NEAR(R(p), 77, 1);
  EXPECT_NEAR(G(p), 77, 1);
  EXPECT_EQ(A(p), 255u);
}

// A picture of the filters side by side, to look at.
TEST(EffectsTest, SamplerPictureIsWritten) {
  auto root = Make<Sprite>();
  Filter knock = Filter::Glow(0xffe27a, 1, 8, 8, 3);
  knock.knockout = true;
  const std::vector<std::vector<Filter>> rows = {
      {},
      {Filter::Blur(6, 6, 2)},
      {Filter::DropShadow(5, 45, 0x33200f, 0.6, 6, 6)},
      {Filter::Glow(0xffe27a, 1, 10, 10, 2)},
      {Filter::Glow(0x33200f, 1, 4, 4, 8)},
      {Filter::Glow(0x33200f, 0.8, 10, 10, 2, 1, true)},
      {Filter::DropShadow(4, 45, 0x000000, 0.7, 6, 6, 1, 1, true)},
      {knock},
      {Filter::BevelOf(3, 45, 0xffffff, 0.8, 0x33200f, 0.8, 4, 4, 1)},
      {Filter::ColorMatrixOf({0.3, 0.59, 0.11, 0, 0, 0.3, 0.59, 0.11, 0, 0, 0.3, 0.59, 0.11, 0, 0, 0, 0, 0, 1, 0})},
  };
  constexpr int COLUMNS = 4;
  for (size_t i = 0; i < rows.size(); ++i) {
    auto tile = Make<Sprite>();
    tile->GetGraphics().BeginFill(0x4aa3b8);
    tile->GetGraphics().SetLineStyle({2, 0x33200f});
    tile->GetGraphics().DrawRoundRect(0, 0, 48, 48, 12);
    tile->AddChild(Box(14, 14, 20, 20, 0xe09a1b));
    // Tiles stand 80 pixels apart, four to a row. i / COLUMNS must stay an integer division: as a
    // double it would set each tile lower than the one before it.
    tile->SetPosition(16 + double(i % COLUMNS) * 80, 16 + double(i / COLUMNS) * 80);
    tile->SetFilters(rows[i]);
    root->AddChild(tile);
  }
  BitmapData out(320, 240, false, 0xfffdf3d8);
  out.Draw(*root, Matrix::Scaling(1, 1));
  const auto png = out.EncodePng();
  // PICTURE_OUTPUT_DIR must expand to a string literal, as it is joined to the file name at
  // compile time.
  std::ofstream(PICTURE_OUTPUT_DIR "/filter-sampler.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  EXPECT_GT(png.size(), 1000u);
  // The fourth tile starts at x 16 + 3 × 80 = 256, so x 250 is bare background unless the glow
  // reaches it.
  EXPECT_NE(out.GetPixel32(250, 40), 0xfffdf3d8u) << "the soft glow of the fourth tile reaches out";
}

}  // namespace
}  // namespace rt
