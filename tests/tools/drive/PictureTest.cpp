/*
 * Sets the limits of the picture comparison: which differences between two rasters must pass and
 * which must fail. Small scenes are drawn through Picture::Draw, compared, and the number of
 * differing cells is held against Picture::MIN_CELLS, below which two pictures count as the same.
 * The last test saves a picture as PNG and reads it back.
 */
#include "Picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"

namespace drive {
namespace {

constexpr uint32_t BACKGROUND = 0xFF203040;

/// A scene of a filled box at (x, y) and, when asked, a thin line beside it.
std::shared_ptr<rt::Sprite> Scene(double x, double y, bool with_box = true, bool with_line = true) {
  auto root = rt::Make<rt::Sprite>();
  auto box = rt::Make<rt::Shape>();
  // An unwanted box or line still joins the tree as an empty shape, so the scenes differ in what
  // is painted and not in their structure.
  if (with_box) {
    box->GetGraphics().BeginFill(0xE0C060);
    box->GetGraphics().DrawRoundRect(x, y, 60, 30, 8);
  }
  root->AddChild(box);
  auto line = rt::Make<rt::Shape>();
  if (with_line) {
    line->GetGraphics().BeginFill(0xFFFFFF);
    line->GetGraphics().DrawRect(120, 20, 40, 2);
  }
  root->AddChild(line);
  return root;
}

std::shared_ptr<rt::BitmapData> Draw(const rt::DisplayObject& scene) {
  return Picture::Draw(scene, 200, 100, BACKGROUND);
}

TEST(PictureTest, APictureOfTheSameTreeMatches) {
  const auto a = Draw(*Scene(20, 20));
  const auto b = Draw(*Scene(20, 20));
  const Difference difference = Picture::Compare(*a, *b);
  EXPECT_EQ(difference.cells, 0);
  EXPECT_TRUE(difference.bounds.Empty());
}

TEST(PictureTest, AntialiasingABlurredRasterAndAShiftOfAFewPixelsPass) {
  const auto a = Draw(*Scene(20, 20));
  EXPECT_LT(Picture::Compare(*a, *Draw(*Scene(20.4, 20.4))).cells, Picture::MIN_CELLS);
  // A shift of 3 pixels right and 1 down must pass, while the next test moves the box 6 pixels
  // right and must fail; the tolerance lies between them.
  EXPECT_LT(Picture::Compare(*a, *Draw(*Scene(23, 21))).cells, Picture::MIN_CELLS);
  const auto rough = std::make_shared<rt::BitmapData>(200, 100, false, BACKGROUND);
  rough->Draw(*Scene(20, 20), {}, {}, {}, false);
  EXPECT_LT(Picture::Compare(*a, *rough).cells, Picture::MIN_CELLS);
  // A raster made at 40 % and drawn at full size, as a mirror that keeps textures small does.
  rt::BitmapData small(80, 40, false, BACKGROUND);
  // 200x100 at 0.4 fills the 80x40 raster, and 2.5 brings it back; on the way the 2 pixel line
  // shrinks to 0.8 of a pixel and comes back blurred.
  small.Draw(*Scene(20, 20), rt::Matrix{0.4, 0, 0, 0.4, 0, 0});
  rt::BitmapData enlarged(200, 100, false, BACKGROUND);
  enlarged.DrawBitmap(small, rt::Matrix{2.5, 0, 0, 2.5, 0, 0});
  EXPECT_LT(Picture::Compare(*a, enlarged).cells, Picture::MIN_CELLS);
}

TEST(PictureTest, AMissingObjectOrThinLineOrMovedObjectFails) {
  const auto a = Draw(*Scene(20, 20));
  const Difference no_box = Picture::Compare(*a, *Draw(*Scene(20, 20, false)));
  EXPECT_GE(no_box.cells, Picture::MIN_CELLS);
  // The box covers 20 to 80 across and 20 to 50 down, so its middle is (50, 35); (170, 80) lies
  // outside both the box and the line.
  EXPECT_TRUE(no_box.bounds.Contains(50, 35)) << "the box's middle is where they differ";
  EXPECT_FALSE(no_box.bounds.Contains(170, 80));
  EXPECT_GE(Picture::Compare(*a, *Draw(*Scene(20, 20, true, false))).cells, Picture::MIN_CELLS);
  EXPECT_GE(Picture::Compare(*a, *Draw(*Scene(26, 20))).cells, Picture::MIN_CELLS);
}

TEST(PictureTest, ASmallMarkShownAsABlurFails) {
  // A red badge with a white cross of 14 pixels, which the mirror shows as a faint square.
  rt::BitmapData sharp(60, 40, false, BACKGROUND);
  sharp.FillRect({20, 10, 14, 14}, 0xFFD02020);
  sharp.FillRect({26, 11, 2, 12}, 0xFFFFFFFF);
  sharp.FillRect({21, 16, 12, 2}, 0xFFFFFFFF);
  rt::BitmapData faint(60, 40, false, BACKGROUND);
  // The same square in one flat colour: place and size agree, and the lost cross must be enough to
  // fail.
  faint.FillRect({20, 10, 14, 14}, 0xFF604848);
  EXPECT_GE(Picture::Compare(sharp, faint).cells, Picture::MIN_CELLS);
}

TEST(PictureTest, PicturesOfOtherSizesDifferWhole) {
  const auto a = Draw(*Scene(20, 20));
  const rt::BitmapData small(100, 100, false, BACKGROUND);
  const Difference difference = Picture::Compare(*a, small);
  EXPECT_TRUE(difference.sizes_differ);
  // The cell count reaches the limit too, so a caller that looks at nothing but cells also sees a
  // failure.
  EXPECT_GE(difference.cells, Picture::MIN_CELLS);
}

TEST(PictureTest, SavesAPngThatReadsBackAndNamesAFileItCannotWrite) {
  const auto dir = std::filesystem::temp_directory_path() / "drive-picture-test";
  const auto a = Draw(*Scene(20, 20));
  // The folder "inner" does not exist yet, so Save has to create the missing folders itself.
  Picture::Save(*a, dir / "inner" / "scene.png");
  std::ifstream in(dir / "inner" / "scene.png", std::ios::binary);
  // The extra parentheses keep this from being read as a function declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto back = rt::BitmapData::Decode(bytes, "scene.png");
  EXPECT_EQ(Picture::Compare(*a, *back).cells, 0);
  try {
    Picture::Save(*a, "/proc/drive-no/scene.png");
    ADD_FAILURE() << "saved where nothing can be written";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("/proc/drive-no/scene.png"), std::string::npos);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace drive
