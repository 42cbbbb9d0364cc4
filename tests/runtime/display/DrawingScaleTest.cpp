#include <gtest/gtest.h>

#include <map>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Drawing.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/SvgDocument.h"

namespace rt {
namespace {

/// A dimming piece as the art has it: a flat square with an opacity of its own, in a faded
/// group, turned and stretched over far more than the target.
struct Stretched {
  double rotation;
  double scale;
};

class DrawingScaleTest : public ::testing::TestWithParam<Stretched> {};

TEST_P(DrawingScaleTest, ADrawingWithItsOwnOpacityIsDrawnWholeAndSharpAtAnyScaleAndLeavesTheRestDrawn) {
  static const auto dim =
      SvgDocument::Parse(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" width="100" height="100">)"
                         R"(<rect width="100" height="100" fill="#ffffff" opacity=".5"/></svg>)",
                         "dim.svg");
  const Stretched c = GetParam();
  auto group = Make<Sprite>();
  group->SetAlpha(0.5);
  auto piece = Make<Sprite>();
  auto drawing = Make<Drawing>(dim);
  drawing->SetPosition(-50, -100);  // the piece's origin at the middle of its lower edge
  piece->AddChild(drawing);
  piece->SetRotation(c.rotation);
  piece->SetScale(c.scale);
  group->AddChild(piece);
  auto after = Make<Sprite>();
  after->GetGraphics().BeginFill(0xff0000);
  after->GetGraphics().DrawRect(-100, -50, 10, 10);
  auto root = Make<Sprite>();
  root->AddChild(group);
  root->AddChild(after);
  BitmapData target(200, 100, false, 0xff000000);
  target.Draw(*root, Matrix::Translation(100, 50));
  EXPECT_EQ(target.GetPixel32(5, 5), 0xffff0000u);  // drawn after the piece, over it
  // Upright, the piece covers the upper half up to its lower edge at y = 50; turned, the right
  // half from its edge at x = 100: a quarter of white over black on its side, nothing on the
  // other, with its edge on the pixel as long as the drawing is within the vector renderer's
  // reach (beyond, its edge is stretched over a few pixels).
  const bool upright = c.rotation == 0;
  auto at = [&](int d) { return upright ? target.GetPixel32(100, 50 + d) : target.GetPixel32(100 + d, 80); };
  const int inside = upright ? -1 : 0, outside = upright ? 0 : -1;
  EXPECT_NEAR(int(at(upright ? -30 : 90) & 255), 64, 2);
  if (c.scale * 100 > 4096) return;  // beyond the vector renderer's reach the edge is soft
  EXPECT_NEAR(int(at(inside) & 255), 64, 2);
  EXPECT_EQ(at(outside), 0xff000000u);
}

INSTANTIATE_TEST_SUITE_P(Scales, DrawingScaleTest,
                         ::testing::Values(Stretched{0, 1}, Stretched{90, 1}, Stretched{0, 40}, Stretched{90, 40},
                                           Stretched{90, 3000}));

/// A framed panel in four flat colours: red corners of 10 units, each with a white square of 4 set
/// 3 units in, green edges and a blue middle; the grid is its middle third.
std::shared_ptr<SvgDocument> Panel() {
  return SvgDocument::Parse(
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 30" width="30" height="30">)"
      R"(<rect width="30" height="30" fill="#00ff00"/><rect x="10" y="10" width="10" height="10" fill="#0000ff"/>)"
      R"(<path d="M0 0h10v10h-10zM20 0h10v10h-10zM0 20h10v10h-10zM20 20h10v10h-10z" fill="#ff0000"/>)"
      R"(<path d="M3 3h4v4h-4zM23 3h4v4h-4zM3 23h4v4h-4zM23 23h4v4h-4z" fill="#ffffff"/></svg>)",
      "panel.svg");
}

constexpr uint32_t RED = 0xffff0000, WHITE = 0xffffffff, GREEN = 0xff00ff00, BLUE = 0xff0000ff;

/// The panel, its grid its middle third, stretched `sx` × `sy` within a parent whose scale the
/// corners follow; `parent` is that parent, under `root`, which a picture draws (a picture draws
/// its source without the source's own transform).
struct SlicedPanel {
  std::shared_ptr<Sprite> root = Make<Sprite>(), parent = Make<Sprite>();
  SlicedPanel(double sx, double sy) {
    auto panel = Make<Drawing>(Panel());
    panel->SetScale9Grid(Rect{10, 10, 10, 10});
    panel->SetScaleX(sx);
    panel->SetScaleY(sy);
    parent->AddChild(panel);
    root->AddChild(parent);
  }
};

TEST(SlicedDrawingTest, AStretchedPanelKeepsItsCornersSharpAndItsBandsApartAtAnyPosition) {
  // 600 × 180 pixels, off the pixel grid, in a parent that doubles it: the corners keep their 20
  // pixels, the rest stretches.
  const SlicedPanel sliced(10, 3);
  sliced.parent->SetScale(2);
  sliced.parent->SetPosition(0.4, 0.6);
  BitmapData target(610, 190, false, 0xff000000);
  target.Draw(*sliced.root);
  // Inside its outermost pixels, which the panel only partly covers, every pixel is one of its
  // colours: no corner is blurred by its half-pixel position, and no stretched band carries its
  // neighbour's colour into it.
  std::map<uint32_t, int> counts;
  for (int y = 2; y < 180; ++y)
    for (int x = 1; x < 600; ++x) ++counts[target.GetPixel32(x, y)];
  for (const auto& [argb, count] : counts)
    EXPECT_TRUE(argb == RED || argb == WHITE || argb == GREEN || argb == BLUE)
        << std::hex << argb << std::dec << " on " << count << " pixels";
  EXPECT_EQ(counts[WHITE], 4 * 8 * 8);  // each corner's square at its own size
  for (auto [x, y] : {std::pair{3, 3}, {597, 3}, {3, 178}, {597, 178}})
    EXPECT_EQ(target.GetPixel32(x, y), RED) << x << "," << y;
  for (auto [x, y] : {std::pair{24, 10}, {300, 10}, {576, 170}, {10, 24}, {10, 158}, {590, 90}})
    EXPECT_EQ(target.GetPixel32(x, y), GREEN) << x << "," << y;
  for (auto [x, y] : {std::pair{22, 23}, {300, 90}, {578, 158}})
    EXPECT_EQ(target.GetPixel32(x, y), BLUE) << x << "," << y;
}

TEST(SlicedDrawingTest, ATurnedPanelAndOneTooLargeForOnePictureAreSlicedTheSame) {
  struct Case {
    const char* name;
    double rotation, scale;  // of the panel's parent, which the corners follow
    std::vector<std::pair<Point, uint32_t>> expected;
  };
  // The panel is stretched to 3 × its size by 2 × within its parent.
  const std::vector<Case> cases = {
      {"upright",
       0,
       1,
       {{{1, 1}, RED},
        {{5, 5}, WHITE},
        {{15, 15}, BLUE},
        {{50, 5}, GREEN},
        {{175, 55}, WHITE},
        {{171, 51}, RED},
        {{165, 55}, GREEN}}},
      // A quarter turn takes the panel's top edge to the left of the origin.
      {"turned", 90, 1, {{{-1, 1}, RED}, {{-5, 5}, WHITE}, {{-15, 15}, BLUE}, {{-5, 50}, GREEN}, {{-55, 175}, WHITE}}},
      // At 200 pixels a unit the corners alone are 2000 pixels: beyond one picture.
      {"huge", 0, 200, {{{5, 5}, RED}, {{1000, 1000}, WHITE}, {{2100, 5}, GREEN}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SlicedPanel sliced(6, 2);
    sliced.parent->SetRotation(c.rotation);
    sliced.parent->SetScale(c.scale);
    for (const auto& [at, argb] : c.expected) {
      // A one-pixel target at the point, the point on its centre.
      BitmapData target(1, 1, false, 0xff000000);
      target.Draw(*sliced.root, Matrix::Translation(0.5 - at.x, 0.5 - at.y));
      EXPECT_EQ(target.GetPixel32(0, 0), argb) << at.x << "," << at.y;
    }
  }
}

}  // namespace
}  // namespace rt
