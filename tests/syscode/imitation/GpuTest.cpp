/*
 * These tests drive the mirror of the display tree on its GPU path and check what it draws, pixel
 * by pixel, or the counters and flags it keeps. A typical test adds shapes under
 * Imitation::rootmc, calls Frame() so that the mirror takes up the change, then looks up the
 * object's Imitator node or reads back a capture. Nodes are looked up only after a Frame() has run
 * with the object in the tree. Much of the state is static in Imitation, GpuImage and Config, so
 * the mirror is started and stopped around each test.
 */
#include <gtest/gtest.h>

#include "MirrorFixture.h"
#include "runtime/display/Sprite.h"
#include "runtime/gpu/GpuContext.h"
#include "runtime/gpu/GpuTexture.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/GpuImage.h"

namespace syscode {
namespace {

class MirrorGpuTest : public MirrorFixture, public ::testing::Test {
 protected:
  void SetUp() override { StartMirror(Path::Gpu); }
  void TearDown() override { StopMirror(); }
};

TEST_F(MirrorGpuTest, TextureSidesArePowersOfTwoWithinTheLimit) {
  Imitation::maxtexturesize = 512;
  struct Case {
    double size;
    int side;
  };
  for (const Case& c : {Case{1, 1}, {3, 4}, {8, 8}, {9, 16}, {0.5, 1}, {600, 512}}) {
    EXPECT_EQ(GpuImage::CalculatePot(c.size), c.side) << c.size;
  }
  // The total is shared by all images, so the test measures the change and not the value. 300 ×
  // 100 becomes 512 × 128, and at 4 bytes a pixel that is 262144 bytes, given back when the image
  // leaves the scope.
  const uint32_t bytes = GpuImage::textureSurface;
  {
    GpuImage image(300, 100);
    EXPECT_EQ(image.texwidth, 512);
    EXPECT_EQ(image.texheight, 128);
    EXPECT_EQ(GpuImage::textureSurface - bytes, 262144u);
  }
  EXPECT_EQ(GpuImage::textureSurface, bytes);
}

TEST_F(MirrorGpuTest, UploadBitmapsOfUpToAQuarterMegapixelAreReused) {
  auto small = GpuImage::AllocateBitmapData(256, 256, 10, 10);
  // Filling the whole bitmap, not just the 10 × 10 in use, lets the checks below tell cleared
  // pixels from leftover ones.
  small->FillRect({0, 0, 256, 256}, 0xffff0000);
  GpuImage::ReleaseBitmapData(small);
  auto again = GpuImage::AllocateBitmapData(256, 256, 10, 10);
  EXPECT_EQ(again, small);
  EXPECT_EQ(again->GetPixel32(5, 5), 0u);               // the used area and its margin are cleared
  EXPECT_EQ(again->GetPixel32(100, 100), 0xffff0000u);  // what lies beyond is left
  auto large = GpuImage::AllocateBitmapData(512, 512, 10, 10);
  GpuImage::ReleaseBitmapData(large);
  EXPECT_NE(GpuImage::AllocateBitmapData(512, 512, 10, 10), large);
}

TEST_F(MirrorGpuTest, ClippedAndTinyPartsAreNotDrawn) {
  GpuImage image(20, 20);
  image.drawmatrix = {1, 0, 0, 1, 0, 0};  // 20 pixels over one object unit
  // Draws the image unitwide × 2 object units large and returns how many draws that one call made;
  // the count is zeroed first, so earlier calls don't add to it.
  const auto draws = [&](double texx, double clipwidth, double unitwide) {
    image.drawmatrix.a = unitwide;
    image.drawmatrix.d = 2;
    image.texx = texx;
    image.clipwidth = clipwidth;
    image.clipheight = 20;
    GpuImage::renderCount = 0;
    GpuImage::renderCollect = true;
    image.Render(Imitation::ProjMatrix(), {1, 1, 1, 1}, false);
    GpuImage::renderCollect = false;
    return GpuImage::renderCount;
  };
  EXPECT_EQ(draws(0, 20, 1), 1u);   // 1 × 2 units
  // The clip is 5 wide and the image starts at 10, so they never meet, though the size alone would
  // be large enough to draw.
  EXPECT_EQ(draws(10, 5, 20), 0u);  // a clip wholly left of the image
  // Written out because the lambda always sets a height of 2. Only the height differs from the
  // first case, so the size alone decides that nothing is drawn.
  image.drawmatrix.d = 1;
  image.drawmatrix.a = 1;
  image.texx = 0, image.clipwidth = 20;
  GpuImage::renderCount = 0;
  GpuImage::renderCollect = true;
  image.Render(Imitation::ProjMatrix(), {1, 1, 1, 1}, false);  // 1 × 1 unit
  GpuImage::renderCollect = false;
  EXPECT_EQ(GpuImage::renderCount, 0u);
}

TEST_F(MirrorGpuTest, AnObjectScaledInEveryFrameCountsAsAnimatedFromTheThirdFrame) {
  auto box = Box(0xff0000, 10, 10, 10, 10);
  Imitation::rootmc->AddChild(box);
  // The first frame creates the node, so that the three scalings that follow are changes to a
  // known object.
  Frame();
  Imitator* node = Imitation::FindImitator(box.get());
  for (int i = 1; i <= 3; ++i) {
    box->SetScale(1 + 0.1 * i);
    Frame();
  }
  EXPECT_GE(node->animcnt, 3);
  // One frame without a change is enough to end the animated state.
  Frame();
  EXPECT_EQ(node->animcnt, 0);
}

TEST_F(MirrorGpuTest, ALostContextDrawsNothingAndItsRebuildMakesEveryImageAgain) {
  auto box = Box(0x00ff00, 20, 20, 30, 30);
  Imitation::rootmc->AddChild(box);
  Frame();
  auto before = Imitation::Capture();
  Imitator* node = Imitation::FindImitator(box.get());
  window_->Gpu()->SimulateLoss();
  EXPECT_FALSE(Imitation::CheckContext());
  EXPECT_EQ(Imitation::Capture(), nullptr);
  // With its image dropped, the box needs a new one in the next frame, which the lost context
  // can't give.
  Imitation::FreeBitmap(*box);
  Frame();  // the tree is updated, but no image can be made
  EXPECT_FALSE(node->bitmapped);
  ASSERT_TRUE(window_->Gpu()->Rebuild());
  // Has to be checked before the next Frame(), which makes the images again and ends the restoring
  // state.
  EXPECT_TRUE(Imitation::restoring);
  EXPECT_TRUE(Imitation::CheckContext());
  Frame();
  EXPECT_TRUE(node->bitmapped);
  EXPECT_FALSE(Imitation::restoring);
  EXPECT_LT(Mismatch(*Imitation::Capture(), *before, 2), 0.001);
}

TEST_F(MirrorGpuTest, TheMirrorDrawsOnTheBackBufferAndTheStageStillShowsItsOwnObjects) {
  Imitation::rootmc->AddChild(Box(0xff0000, 0, 0, 40, 40));
  auto own = Box(0x0000ff, 20, 20, 40, 40);  // on the real stage, as an input overlay would be
  Stage().AddChild(own);
  Frame();
  auto shown = window_->Capture();
  EXPECT_EQ(shown->GetPixel32(10, 10) & 0xFFFFFF, 0xff0000u);
  // Both boxes cover this point, so blue here means that the stage's own objects lie above the
  // mirror.
  EXPECT_EQ(shown->GetPixel32(30, 30) & 0xFFFFFF, 0x0000ffu);
  EXPECT_EQ(shown->GetPixel32(100, 100) & 0xFFFFFF, BACKGROUND);
  Stage().RemoveChild(own.get());
}

TEST_F(MirrorGpuTest, TheHeatOverlayMarksFreshRastersAndFades) {
  // The setting must be in place before the mirror starts again. It is emptied right after the
  // start so that it doesn't reach later tests; showhot stays on for this run.
  Config::settings = rt::Value::MakeRecord({{"SHOWHOT", "1"}});
  StopMirror();
  StartMirror(Path::Gpu);
  Config::settings = rt::Value::MakeRecord();
  ASSERT_TRUE(Imitation::showhot);
  ASSERT_NE(Imitation::HeatImage(false), nullptr);
  Imitation::rootmc->AddChild(Box(0x0000ff, 10, 10, 30, 30));
  Frame();
  // The box has no red of its own, so any red at this point comes from the overlay.
  EXPECT_GT(Imitation::Capture()->GetPixel32(20, 20) >> 16 & 255, 0x80u);  // reddened
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(Imitation::Capture()->GetPixel32(20, 20) & 0xFFFFFF, 0x0000ffu);
}

TEST_F(MirrorGpuTest, WithoutTextureRenderingACombinedSubtreeIsUploadedFromOneBitmap) {
  Imitation::texturerendering = false;
  auto group = rt::Make<rt::Sprite>();
  group->SetPosition(10, 10);
  group->AddChild(Box(0xff0000, 0, 0, 30, 30));
  group->AddChild(Box(0x00ff00, 20, 20, 30, 30));
  Imitation::rootmc->AddChild(group);
  Frame();
  // Taken while the two boxes are still drawn apart, as the reference for the combined picture.
  const auto before = Imitation::Capture();
  Imitation::Combine(*group, true);
  Frame();
  Imitator* node = Imitation::FindImitator(group.get());
  ASSERT_TRUE(node->combined && node->bitmapped);
  ASSERT_NE(node->gimage, nullptr);
  EXPECT_FALSE(node->gimage->rendertarget);
  EXPECT_LT(Mismatch(*Imitation::Capture(), *before, 8), 0.01);
}

TEST_F(MirrorGpuTest, AFadedGroupFadesAsOnePictureAsTheDisplayTreeDrawsIt) {
  // Overlapping parts of a faded group must not show through one another: where the green box
  // covers the red one, only green shows, at the group's alpha, also in a faded group nested in
  // a faded group and in one inside a combined subtree.
  auto group = rt::Make<rt::Sprite>();
  group->AddChild(Box(0xff0000, 10, 10, 40, 40));
  group->AddChild(Box(0x00ff00, 30, 30, 40, 40));
  group->SetAlpha(0.5);
  auto outer = rt::Make<rt::Sprite>();
  auto inner = rt::Make<rt::Sprite>();
  inner->AddChild(Box(0xff0000, 0, 0, 30, 30));
  inner->AddChild(Box(0x0000ff, 15, 15, 30, 30));
  inner->SetAlpha(0.5);
  outer->AddChild(inner);
  outer->AddChild(Box(0xffffff, 40, 40, 10, 10));
  outer->SetPosition(90, 10);
  outer->SetAlpha(0.8);
  auto combined = rt::Make<rt::Sprite>();
  auto faded = rt::Make<rt::Sprite>();
  faded->AddChild(Box(0xff0000, 0, 0, 30, 30));
  faded->AddChild(Box(0x00ff00, 15, 15, 30, 30));
  faded->SetAlpha(0.5);
  combined->AddChild(faded);
  combined->AddChild(Box(0xffffff, 50, 0, 10, 10));
  combined->SetPosition(10, 70);
  for (const auto& part : {group, outer, combined}) Imitation::rootmc->AddChild(part);
  Imitation::Combine(*combined, true);
  Frame();
  const auto shown = Imitation::Capture();
  // The point lies in both boxes. Faded one by one, red would keep 255 × 0.5 × 0.5, about 64, well
  // above the limit of 20.
  const uint32_t overlap = shown->GetPixel32(40, 40);
  EXPECT_LE(overlap >> 16 & 255, 0x14u) << "no red under the green part";
  // Half of full green over a background whose green is 0x30: (255 + 48) / 2 = 151.
  EXPECT_NEAR(int(overlap >> 8 & 255), (255 + 0x30) / 2, 3);
  EXPECT_LT(Mismatch(*shown, *DirectDrawing(), 4), 0.002);
}

class SnapTest : public MirrorFixture, public ::testing::Test {
 protected:
  // With an odd width the middle of the stage, 400.5, falls inside a pixel and not on an edge.
  void SetUp() override { StartMirror(Path::Gpu, 801, 60); }
  void TearDown() override { StopMirror(); }
};

TEST_F(SnapTest, AnUprightImageAtOnePixelPerPixelLandsOnAPixelEdgeOnAnOddStage) {
  // Stripes one pixel wide: drawn between pixel edges their columns blend.
  auto stripes = rt::Make<rt::Shape>();
  // The black square goes under the white stripes, so the gaps read 0x00 and not the background.
  stripes->GetGraphics().BeginFill(0x000000);
  stripes->GetGraphics().DrawRect(0, 0, 10, 10);
  stripes->GetGraphics().BeginFill(0xffffff);
  for (int x = 0; x < 10; x += 2) stripes->GetGraphics().DrawRect(x, 0, 1, 10);
  stripes->SetPosition(10.3, 10);
  Imitation::rootmc->AddChild(stripes);
  Frame();
  auto shown = Imitation::Capture();
  // Moved from 10.3 to 10, the white stripes fill the even columns and black the odd ones. Left at
  // 10.3, column 14 would be about 0.7 white and 0.3 black.
  EXPECT_EQ(shown->GetPixel32(14, 15) & 0xFF, 0xFFu);
  EXPECT_EQ(shown->GetPixel32(15, 15) & 0xFF, 0x00u);
  stripes->SetRotation(1);
  Frame();
  shown = Imitation::Capture();
  const uint32_t blended = shown->GetPixel32(14, 12) & 0xFF;
  EXPECT_GT(blended, 0x20u);  // turned: drawn where it lies, between the pixel edges
  EXPECT_LT(blended, 0xE0u);
}

}  // namespace
}  // namespace syscode
