// The map's layout: which of the two score-box layouts gives the map more room, where the map's
// bounds then stand, the desktop cap on its scale, the markers' scale and which bounds a screen
// of a given height and density uses.
#include "velmora/map/MapLayout.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

MapLayoutInput Screen(double w, double h, MapRect bounds, bool mobile = true) {
  return {.screenwidth = w,
          .screenheight = h,
          .dpi = 160,
          .boxscale = 1,
          .mobile = mobile,
          .bounds = bounds,
          .markerplacescale = 1.5};
}

TEST(MapLayoutTest, TheLayoutThatFitsTheMapLargerWinsAndATieKeepsTheRow) {
  struct Case {
    double w, h;
    MapRect bounds;
    bool vertical;
    double scale, cleanx, cleany;
  };
  // A wide screen: beside a column of boxes the map fits at 480 / 400; below a row, at 392 / 400.
  // A tall screen: below a row at 480 / 400; beside a column at 272 / 400.
  // Both candidates equal: bounds 592 wide and 392 tall on an 800 × 480 screen fit at
  // min(592 / 592, 480 / 392) = 1 beside the column and min(800 / 592, 392 / 392) = 1 below the row.
  for (const Case& c : {Case{800, 480, {0, 0, 400, 400}, true, 1.2, 208, 0},
                        Case{480, 800, {0, 0, 400, 400}, false, 480.0 / 400, 0, 88},
                        Case{800, 480, {0, 0, 592, 392}, false, 1, 0, 88}}) {
    const MapLayout l = MapLayout::Compute(Screen(c.w, c.h, c.bounds));
    EXPECT_EQ(l.verticallayout, c.vertical) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(l.mapscale, c.scale) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(l.cleanx, c.cleanx) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(l.cleany, c.cleany) << c.w << "x" << c.h;
  }
}

TEST(MapLayoutTest, TheBoundsStandCentredInTheCleanRectangle) {
  // Bounds at (100, 50) in the movie, 400 × 400, beside a column on 800 × 480 at box scale 1.5:
  // the clean rectangle starts at 312 and is 488 wide; the map fits at 480 / 400.
  MapLayoutInput in = Screen(800, 480, {100, 50, 400, 400});
  in.boxscale = 1.5;
  const MapLayout l = MapLayout::Compute(in);
  ASSERT_TRUE(l.verticallayout);
  EXPECT_DOUBLE_EQ(l.cleanx, 312);
  EXPECT_DOUBLE_EQ(l.cleanwidth, 488);
  EXPECT_DOUBLE_EQ(l.mapscale, 1.2);
  // The bounds' corners land where the centring puts them.
  const double left = 312 + 488 / 2.0 - 400 * 1.2 / 2;
  EXPECT_DOUBLE_EQ(l.ScreenX(100), left);
  EXPECT_DOUBLE_EQ(l.ScreenY(50), 0);
  EXPECT_DOUBLE_EQ(l.ScreenY(450), 480);
}

TEST(MapLayoutTest, OnADesktopTheMapStopsAtNineTenthsAndTheCleanRectangleShrinksAboutItsCentre) {
  // Beside the column the map would fit at 1.2 (480 / 400, and 592 / 400 is wider).
  const MapLayout phone = MapLayout::Compute(Screen(800, 480, {0, 0, 400, 400}, true));
  const MapLayout desktop = MapLayout::Compute(Screen(800, 480, {0, 0, 400, 400}, false));
  EXPECT_DOUBLE_EQ(phone.mapscale, 1.2);
  EXPECT_DOUBLE_EQ(desktop.mapscale, 0.9);
  EXPECT_DOUBLE_EQ(desktop.cleanwidth, phone.cleanwidth * 0.75);
  EXPECT_DOUBLE_EQ(desktop.cleanheight, phone.cleanheight * 0.75);
  EXPECT_DOUBLE_EQ(desktop.cleanx + desktop.cleanwidth / 2, phone.cleanx + phone.cleanwidth / 2);
  EXPECT_DOUBLE_EQ(desktop.cleany + desktop.cleanheight / 2, phone.cleany + phone.cleanheight / 2);
  // The map stays in the middle of the shrunk rectangle.
  EXPECT_DOUBLE_EQ(desktop.ScreenX(200), desktop.cleanx + desktop.cleanwidth / 2);
  // Below the cap nothing changes.
  const MapLayout small = MapLayout::Compute(Screen(800, 480, {0, 0, 1000, 1000}, false));
  EXPECT_DOUBLE_EQ(small.mapscale, 0.48);
}

TEST(MapLayoutTest, MarkersGrowWithTheMapUpToTheirLimit) {
  MapLayoutInput in = Screen(1920, 1080, {0, 0, 400, 300});
  EXPECT_DOUBLE_EQ(MapLayout::Compute(in).markerscale, 1.8);  // 1.5 × 3.6 would be 5.4
  in.bounds = {0, 0, 2000, 1500};
  const MapLayout l = MapLayout::Compute(in);
  EXPECT_DOUBLE_EQ(l.markerscale, 1.5 * l.mapscale);
}

TEST(MapLayoutTest, OnlyScreensTallerThanThreeAndAHalfInchesUseTheSecondBounds) {
  EXPECT_FALSE(MapLayout::UsesTallBounds(560, 160));  // exactly 3.5 inches
  EXPECT_TRUE(MapLayout::UsesTallBounds(561, 160));
  EXPECT_FALSE(MapLayout::UsesTallBounds(480, 480));
  // A reported 72 dots per inch (or less, or none) counts as 90: 320 pixels are 3.56 inches.
  EXPECT_TRUE(MapLayout::UsesTallBounds(320, 72));
  EXPECT_TRUE(MapLayout::UsesTallBounds(320, 0));
  EXPECT_FALSE(MapLayout::UsesTallBounds(315, 72));
  EXPECT_DOUBLE_EQ(MapLayout::EffectiveDpi(96.7), 96);
}

}  // namespace
}  // namespace velmora
