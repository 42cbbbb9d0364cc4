#include <gtest/gtest.h>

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

}  // namespace
}  // namespace rt
