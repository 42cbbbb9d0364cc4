/*
 * Draws small display trees into BitmapData pictures and compares single pixels with values worked
 * out by hand. It covers placement, opacity, clipping, smoothing and copying, a Stage's
 * repainting, and which object a pointer position finds. Where colours are blended or stored with
 * partial alpha, some checks allow a small difference for rounding.
 */
#include <gtest/gtest.h>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace rt {
namespace {

TEST(RenderTest, ShapesAreDrawnThroughTheirMatricesAndOpacity) {
  auto holder = Make<Sprite>();
  auto square = Make<Shape>();
  square->GetGraphics().BeginFill(0x3366cc);
  square->GetGraphics().DrawRect(0, 0, 10, 10);
  holder->AddChild(square);
  square->SetPosition(20, 5);
  square->SetAlpha(0.5);
  BitmapData target(40, 20);
  target.Draw(*holder, Matrix::Scaling(1, 1));
  EXPECT_EQ(target.GetPixel32(0, 0), 0u);
  // The square now covers x 20 to 29 and y 5 to 14. Its alpha is 0.5 × 255, about 128, while the
  // colour comes back undimmed because GetPixel32 gives straight alpha.
  const uint32_t p = target.GetPixel32(25, 10);
  EXPECT_NEAR(p >> 24, 128, 1);
  EXPECT_NEAR((p >> 16) & 255, 0x33, 2);
  EXPECT_NEAR(p & 255, 0xcc, 2);
}

TEST(RenderTest, AnObjectScaledToNothingLeavesTheOthersDrawn) {
  auto holder = Make<Sprite>();
  for (int i = 0; i < 2; ++i) {
    auto square = Make<Shape>();
    square->GetGraphics().BeginFill(0xffffff);
    square->GetGraphics().DrawRect(0, 0, 10, 10);
    square->SetPosition(i * 20, 0);
    holder->AddChild(square);
  }
  // The first child is the one flattened, so the second is drawn after it. A scale of 0 has no
  // inverse, and a cairo context given such a matrix goes into an error state and draws nothing
  // more.
  holder->ChildAt(0)->SetScaleX(0);  // as a progress bar's fill at the start
  BitmapData target(40, 20);
  target.Draw(*holder, Matrix::Scaling(1, 1));
  EXPECT_EQ(target.GetPixel32(5, 5), 0u);
  EXPECT_EQ(target.GetPixel32(25, 5), 0xffffffffu);
}

TEST(RenderTest, AStagePaintsOnlyAfterAChange) {
  auto stage = Make<Stage>(16, 16);
  stage->SetBackground(0x102030);
  BitmapData screen(16, 16, false);
  // Paint returns the area it repainted. The first call uses up the pending change, so the second
  // has nothing to do until a child is added.
  EXPECT_FALSE(stage->Paint(screen).Empty());
  EXPECT_TRUE(stage->Paint(screen).Empty());
  auto dot = Make<Shape>();
  dot->GetGraphics().BeginFill(0xffffff);
  dot->GetGraphics().DrawCircle(8, 8, 4);
  stage->AddChild(dot);
  EXPECT_FALSE(stage->Paint(screen).Empty());
  EXPECT_EQ(screen.GetPixel32(8, 8), 0xffffffffu);
  EXPECT_EQ(screen.GetPixel32(0, 0), 0xff102030u);
}

TEST(RenderTest, AnObjectsOwnContentIsDrawnWithoutItsChildrenAndTintedOnlyWherePainted) {
  auto holder = Make<Sprite>();
  holder->GetGraphics().BeginFill(0xff0000);
  holder->GetGraphics().DrawRect(0, 0, 4, 4);
  auto child = Make<Shape>();
  child->GetGraphics().BeginFill(0x0000ff);
  child->GetGraphics().DrawRect(6, 6, 2, 2);
  holder->AddChild(child);

  BitmapData picture(16, 16);
  // At twice the size the holder's square covers pixels 0 to 7 and the child would cover 12 to 15,
  // so (13, 13) would be blue if children were drawn.
  picture.DrawOwnContent(*holder, Matrix::Scaling(2, 2));
  EXPECT_EQ(picture.GetPixel32(7, 7), 0xffff0000u);
  EXPECT_EQ(picture.GetPixel32(9, 9), 0u);
  EXPECT_EQ(picture.GetPixel32(13, 13), 0u) << "the child is not drawn";

  picture.ApplyColorTransform(ColorTransform::Tint(0x00ff00));
  EXPECT_EQ(picture.GetPixel32(7, 7), 0xff00ff00u);
  EXPECT_EQ(picture.GetPixel32(13, 13), 0u) << "a clear pixel takes no colour";
}

TEST(RenderTest, PixelsRoundTripThroughStraightAlpha) {
  BitmapData b(4, 4);
  b.SetPixel32(1, 1, 0x80ff0000);
  const uint32_t p = b.GetPixel32(1, 1);
  EXPECT_EQ(p >> 24, 0x80u);
  EXPECT_EQ((p >> 16) & 255, 0xffu);
  // Reading outside the picture gives 0 rather than failing.
  EXPECT_EQ(b.GetPixel32(-1, 0), 0u);
  b.FillRect({0, 0, 4, 4}, 0xff00ff00);
  EXPECT_EQ(b.GetPixel32(3, 3), 0xff00ff00u);
}

TEST(RenderTest, CopiedPixelsReplaceTheTargetsAndStayInsideBothPictures) {
  BitmapData picture(4, 4, true, 0x80ff0000);
  BitmapData tile(6, 6, false, 0xffffffff);  // as a tile cut from a picture, white beyond it
  // Only 2 × 2 pixels of the source rectangle lie inside the 4 × 4 picture; they land on (0, 0) to
  // (1, 1) and the rest of the tile is left alone. An opaque target cannot keep alpha 0x80, so red
  // is blended over white: green and blue become 255 × 127 / 255 = 0x7f.
  tile.CopyPixels(picture, {2, 2, 6, 6}, {0, 0});
  EXPECT_EQ(tile.GetPixel32(0, 0), 0xffff7f7fu) << "half-transparent red over the opaque tile's white";
  EXPECT_EQ(tile.GetPixel32(1, 1), 0xffff7f7fu);
  EXPECT_EQ(tile.GetPixel32(2, 2), 0xffffffffu) << "beyond the picture";
  BitmapData clear(3, 3);
  clear.FillRect(clear.GetRect(), 0xff00ff00);
  clear.CopyPixels(picture, {0, 0, 1, 1}, {1, 1});
  EXPECT_EQ(clear.GetPixel32(1, 1), 0x80ff0000u) << "alpha is copied, not blended";
  EXPECT_EQ(clear.GetPixel32(0, 0), 0xff00ff00u);
}

TEST(RenderTest, DrawingIntoAPictureKeepsToTheClipAndTheSmoothingAsked) {
  auto checker = std::make_shared<BitmapData>(2, 1);
  checker->SetPixel32(0, 0, 0xff000000);
  checker->SetPixel32(1, 0, 0xffffffff);
  auto holder = Make<Sprite>();
  holder->AddChild(Make<Bitmap>(checker));
  BitmapData sharp(8, 4), smooth(8, 4);
  // Each source pixel becomes 4 × 4, so the edge between black and white falls between x 3 and 4.
  // The clip keeps rows 0 and 1; the empty one in the next draw limits nothing.
  sharp.Draw(*holder, Matrix::Scaling(4, 4), {}, {0, 0, 8, 2}, false);
  smooth.Draw(*holder, Matrix::Scaling(4, 4), {}, {}, true);
  EXPECT_EQ(sharp.GetPixel32(3, 0), 0xff000000u) << "without smoothing, pixels stay whole";
  EXPECT_EQ(sharp.GetPixel32(4, 0), 0xffffffffu);
  EXPECT_EQ(sharp.GetPixel32(4, 3), 0u) << "outside the clip";
  const uint32_t blended = smooth.GetPixel32(3, 1);
  EXPECT_GT(blended & 255, 0u);
  EXPECT_LT(blended & 255, 255u) << "smoothing blends neighbours";
}

TEST(RenderTest, ThePointerFindsTheTopmostVisibleTakerOfIt) {
  auto root = Make<Sprite>();
  auto below = Make<Shape>();
  below->GetGraphics().BeginFill(0xff0000);
  below->GetGraphics().DrawRect(0, 0, 20, 20);
  auto button = Make<Sprite>();
  button->GetGraphics().BeginFill(0x00ff00);
  button->GetGraphics().DrawRect(10, 0, 20, 20);
  auto label = Make<Shape>();
  label->GetGraphics().BeginFill(0x0000ff);
  label->GetGraphics().DrawRect(12, 2, 4, 4);
  button->AddChild(label);
  root->AddChild(below);
  root->AddChild(button);
  EXPECT_EQ(root->ObjectUnderPoint(5, 5), below);
  EXPECT_EQ(root->ObjectUnderPoint(15, 15), button) << "the topmost wins";
  EXPECT_EQ(root->ObjectUnderPoint(13, 3), label);
  button->SetMouseChildren(false);
  EXPECT_EQ(root->ObjectUnderPoint(13, 3), button) << "a container may answer for its children";
  // With its children already silenced, the button now lets the pointer through everywhere. At
  // (25, 15) nothing lies below it, so the result is null.
  button->SetMouseEnabled(false);
  EXPECT_EQ(root->ObjectUnderPoint(15, 15), below) << "the pointer passes through what ignores it";
  EXPECT_EQ(root->ObjectUnderPoint(25, 15), nullptr);
  EXPECT_EQ(root->ObjectUnderPoint(40, 40), nullptr);
}

}  // namespace
}  // namespace rt
