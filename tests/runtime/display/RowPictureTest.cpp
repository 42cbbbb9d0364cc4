/*
 * Checks that a picture held as runs of equal rows gives exactly the same pixels as the same
 * drawing held whole in a bitmap. The helpers turn a small SVG into a drawing list for one matrix;
 * the tests paint that list twice, into a BitmapData as the reference and through
 * RowPicture::Paint, and compare the two without tolerance. The comparison is made first on the
 * stored pixels and then on what a Canvas draws from each through many matrices, clips and both
 * smoothing settings.
 */
#include "runtime/display/RowPicture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Canvas.h"
#include "runtime/display/Drawing.h"
#include "runtime/display/DrawingList.h"
#include "runtime/display/SvgDocument.h"

namespace rt {
namespace {

/// A hit area as the windows' art draws it: a white square at a faint opacity.
const std::string FAINT = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                          R"(<rect width="10" height="10" fill="#fff" opacity="0.004"/></svg>)";
// Here the opacity sits on the fill instead of the element. 0.01 of 255 is about 2.55, so the
// alpha is faint but still not zero, which the check on pixel (100, 100) relies on.
const std::string FAINT_FILL = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                               R"(<rect width="10" height="10" fill="#ffffff" fill-opacity="0.01"/></svg>)";
/// A shade over the screen.
const std::string SHADE = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                          R"(<rect width="10" height="10" fill="#1e3048" opacity="0.6"/></svg>)";
/// A drawing of which every row differs.
const std::string SLOPE = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                          R"(<path d="M0 0 L10 10 L0 10 Z" fill="#c04020"/></svg>)";

// What DrawingList::Of yields is dereferenced unchecked, so the SVG must be one it can make a list
// of.
DrawingList ListOf(const std::string& svg, const Matrix& matrix) {
  auto drawing = Make<Drawing>(SvgDocument::Parse(svg, "test.svg"));
  return *DrawingList::Of(*drawing, matrix);
}

/// A background in which every channel takes many values, dark ones included.
std::unique_ptr<BitmapData> Background(int width, int height) {
  // White at 0.01 moves a dark channel but hardly a bright one: over 10 it gives about 12, over
  // 250 it stays 250. Without dark values a faint picture could be drawn and leave no trace.
  auto target = std::make_unique<BitmapData>(width, height, true, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      target->SetPixel32(
          x, y, 0xFF000000u | uint32_t((x * 7) % 256) << 16 | uint32_t((y * 5) % 256) << 8 | uint32_t((x + y) % 256));
  return target;
}

// Walks the size of a only, so b must be at least as large, and pixels of b beyond it go
// unnoticed.
bool SamePixels(const BitmapData& a, const BitmapData& b) {
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.GetPixel32(x, y) != b.GetPixel32(x, y)) return false;
  return true;
}

TEST(RowPictureTest, ADrawingOfOneShapeInOneColourIsToldApart) {
  const std::string open = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)";
  // The cases that must fail each break one condition: a second shape, a gradient fill, opacity on
  // a group, a shape placed by reference. The gradient's raw string has its own delimiter because
  // its text contains a parenthesis followed by a quote, which would end a plain one.
  const struct {
    std::string body;
    bool flat;
  } cases[] = {
      {R"(<rect width="10" height="10" fill="#fff" opacity="0.004"/>)", true},
      {R"(<path d="M0 0 L10 10 L0 10 Z" fill="#c04020"/>)", true},
      {R"(<rect width="10" height="10"/><rect width="5" height="5" fill="#fff"/>)", false},
      {R"(<defs><linearGradient id="g"><stop offset="0" stop-color="#fff"/></linearGradient></defs>)"
       R"svg(<rect width="10" height="10" fill="url(#g)"/>)svg",
       false},
      {R"(<g opacity="0.5"><rect width="10" height="10"/></g>)", false},
      {R"(<defs><rect id="r" width="5" height="5"/></defs><use href="#r" x="5"/>)", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SvgDocument::Parse(open + c.body + "</svg>", "case.svg")->OneFlatShape(), c.flat) << c.body;
  }
}

TEST(RowPictureTest, APictureOfFewRunsOfEqualRowsIsHeldSoWithTheWholePicturesPixels) {
  // The matrix scales a 10-unit square, so ten times d is the number of covered rows out of 260:
  // 26 covers them all, one run; 25.5 covers 255 and leaves 5 clear, two runs; 25 moved down by 6
  // has clear rows on both sides, three runs. Zero runs stands for a picture kept whole.
  const struct {
    std::string svg;
    Matrix place;
    int runs;
  } cases[] = {
      {FAINT, {33, 0, 0, 26, 0, 0}, 1},        {FAINT_FILL, {33, 0, 0, 26, 0, 0}, 1},
      {FAINT_FILL, {33, 0, 0, 25.5, 0, 0}, 2},  // its last row partly covered
      {FAINT_FILL, {33, 0, 0, 25, 0, 6}, 3},    // a clear margin above and below
      {SLOPE, {33, 0, 0, 26, 0, 0}, 0},         // every row differs: kept whole
  };
  for (const auto& c : cases) {
    const DrawingList list = ListOf(c.svg, c.place);
    BitmapData whole(330, 260, true, 0);
    list.PaintOn(whole);
    RowPicture rows(330, 260);
    rows.Paint([&](cairo_t* cr) { list.PaintOn(cr); });
    EXPECT_EQ(rows.Runs(), c.runs) << c.svg << " " << c.place.d;
    // One run costs a single row, 330 * 4 = 1320 bytes, against 343200 for all 260 rows.
    EXPECT_EQ(rows.Bytes(), size_t(330) * 4 * size_t(c.runs ? c.runs : 260));
    // Two empty pictures would compare equal too; this point lies inside the shape in every case.
    EXPECT_NE(rows.GetPixel32(100, 100) >> 24, 0u);
    // Gathered in one flag, so that a mismatch gives one message and not up to 85800.
    bool same = true;
    for (int y = 0; y < 260; ++y)
      for (int x = 0; x < 330; ++x) same = same && rows.GetPixel32(x, y) == whole.GetPixel32(x, y);
    EXPECT_TRUE(same) << c.svg << " " << c.place.d;
  }
}

TEST(RowPictureTest, ItDrawsTheSamePixelsAsTheWholePictureThroughAnyPlaceAndClip) {
  // A window's hit area made at its own scale and shown stretched, of one run; and a shade whose
  // last row and column are partly covered, of two.
  const struct {
    std::string svg;
    Matrix made;
  } pictures[] = {{FAINT_FILL, {51.2, 0, 0, 51.2, 0, 0}}, {SHADE, {34.89625, 0, 0, 26.9087, 0, 0}}};
  for (const auto& [svg, made] : pictures) {
    // Rounded up to hold the partly covered edge: the shade's 348.9625 by 269.087 becomes 349 by
    // 270.
    const int w = int(std::ceil(made.a * 10)), h = int(std::ceil(made.d * 10));
    const DrawingList list = ListOf(svg, made);
    BitmapData whole(w, h, true, 0);
    list.PaintOn(whole);
    RowPicture rows(w, h);
    rows.Paint([&](cairo_t* cr) { list.PaintOn(cr); });
    // With zero runs the picture would be kept whole and the comparison below would say nothing
    // about runs.
    ASSERT_GT(rows.Runs(), 0);
    const Matrix places[] = {
        {1, 0, 0, 1, -100, -150},          {1, 0, 0, 1, -107.35, -103.8},
        {1.22, 0, 0, 0.42, 4.45, 9.65},    {0.6, 0, 0, 0.41, 2.5, 1.1},
        {0.55, 0, 0, -0.43, 3, 230},       {0.5, 0.15, -0.15, 0.5, 60, 5},
        {0.862914, 0, 0, 1.11906, -7, -3}, {1.75818, 0, 0, 1.03932, -114.524631, -7},
        {0.862914, 0, 0, 0.8, -7, -3},
    };
    // The last includes the rows where the second picture's two runs meet, at one place.
    const Rect clips[] = {{}, {0, 37, 320, 41}, {12, 100, 90, 3}, {192.5, 63.25, 100, 166}, {0, 212, 320, 5}};
    // At the last place the shade's 269 full rows end at 269 * 0.8 - 3 = 212.2, just inside the
    // last clip, which starts at 212.
    for (const Matrix& place : places)
      for (const Rect& clip : clips)
        for (bool smoothing : {true, false}) {
          auto expected = Background(320, 250), drawn = Background(320, 250);
          for (BitmapData* target : {expected.get(), drawn.get()}) {
            cairo_t* cr = cairo_create(target->Surface());
            // An empty rectangle stands for no clip; handed to cairo it would hide everything.
            if (!clip.Empty()) {
              cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
              cairo_clip(cr);
            }
            const Canvas canvas(cr, 1);
            if (target == expected.get()) {
              canvas.DrawPicture(whole, place, smoothing);
            } else {
              canvas.DrawPicture(rows, place, smoothing);
            }
            cairo_destroy(cr);
            target->MarkDirty();
          }
          // Only asked without a clip, since a clip may miss the picture: moved up by 150, the
          // shade ends by row 120, above the clip at 212.
          if (clip.Empty()) {
            EXPECT_FALSE(SamePixels(*expected, *Background(320, 250)));  // it shows
          }
          EXPECT_TRUE(SamePixels(*expected, *drawn))
              << rows.Runs() << " runs, " << place.a << "," << place.b << "," << place.c << "," << place.d << ","
              << place.tx << "," << place.ty << " clip " << clip.y << " smoothing " << smoothing;
        }
  }
}

}  // namespace
}  // namespace rt
