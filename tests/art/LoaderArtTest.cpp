/*
 * Checks the loading screen's art in two ways: by looking up clips, frame labels and text fields
 * by name, and by drawing the screen into a bitmap and reading pixels back. LoadingScreen supplies
 * the root clip, from which Bar finds a numbered bar and FillPixel picks a point on that bar's
 * fill. A pixel test has to pose the bars before it draws, and has to draw at scale 1, because
 * FillPixel takes screen units as pixels. The mid-load pictures are also saved as PNG files, which
 * no test compares with anything.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Clip.h"
#include "runtime/module/Library.h"
#include "runtime/text/TextField.h"

namespace rt {
namespace {

// The steps of start-up in the order of the bars, as the loading screen names their icons.
const std::array<const char*, 9> STEPS = {"SYSCODE", "CLIENTPARAMS", "LANG",    "FONTS",  "UIBASE",
                                          "BASEGFX", "VILLAGEMAP",   "VELMORA", "GPUINIT"};
const std::array<const char*, 18> SITES = {"ar", "bg", "br", "de", "es", "pl", "ro", "ru", "si",
                                           "tr", "us", "xa", "xs", "cz", "hu", "rs", "fr", "xe"};
constexpr int STAGE_WIDTH = 800;
constexpr int STAGE_HEIGHT = 480;

// The library is static, so the module file is read on the first call only; later calls find
// loader11 present and go straight to CreateRoot.
std::shared_ptr<Clip> LoadingScreen() {
  static Library library;
  if (!library.HasModule("loader11")) library.LoadFile(std::string(VELMORA_MODULE_DIR) + "/loader11.vmod");
  return library.CreateRoot("loader11");
}

// Bars are numbered from 1, so bar n belongs to STEPS[n - 1]. A missing LOADERS or bar gives null,
// which a test can assert on.
std::shared_ptr<Clip> Bar(const Clip& screen, int number) {
  auto bars = screen.Child<Clip>("LOADERS");
  return bars ? bars->Child<Clip>("LOADER" + std::to_string(number)) : nullptr;
}

// The pixel at a fraction of the way along a bar's fill, halfway down it.
uint32_t FillPixel(const BitmapData& picture, const Clip& screen, int number, double along) {
  auto pb = Bar(screen, number)->Child<Clip>("PB");
  const Rect track = pb->Child<DisplayObject>("TRACK")->GetBounds(&screen);
  const Rect full = pb->Child<DisplayObject>("BAR")->LocalBounds();
  // The fill at full scale is taken to sit centred in its track. With a track at x 20, 100 wide,
  // and a fill 90 wide, it starts at 25, and along = 0.5 reads x = 70.
  const Rect fill{track.x + (track.width - full.width) / 2, track.y, full.width, track.height};
  return picture.GetPixel32(int(fill.x + fill.width * along), int(fill.y + fill.height / 2));
}

// Green must exceed red by more than 40; blue and alpha play no part. 0xFF30A040 passes (160 > 48
// + 40), while white fails (255 > 295 is false).
bool Greenish(uint32_t argb) { return ((argb >> 8) & 255) > ((argb >> 16) & 255) + 40; }

void Save(const BitmapData& picture, const std::string& name) {
  std::filesystem::create_directories(VELMORA_SCREENS_DIR);
  picture.SavePng(std::string(VELMORA_SCREENS_DIR) + "/" + name);
}

TEST(LoaderArtTest, TheLoadingScreenHoldsEveryChildItsCodeNames) {
  auto screen = LoadingScreen();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->SymbolName(), "loader11.Loader11");
  auto fatal = screen->Child<Clip>("FATALTXT");
  ASSERT_TRUE(fatal);
  EXPECT_TRUE(fatal->Child<TextField>("FIELD"));
  EXPECT_TRUE(screen->Child<Clip>("ZANTHLOGO"));
  auto logo = screen->Child<Clip>("GAMELOGO");
  ASSERT_TRUE(logo);
  for (const char* site : SITES) EXPECT_TRUE(logo->GotoAndStop(site)) << site;
  auto partners = screen->Child<Clip>("PARTNERSLOGO");
  ASSERT_TRUE(partners);
  for (const char* site : {"es", "pl", "cz"}) EXPECT_TRUE(partners->GotoAndStop(site)) << site;
  for (int n = 1; n <= 9; ++n) {
    SCOPED_TRACE(n);
    auto bar = Bar(*screen, n);
    ASSERT_TRUE(bar);
    auto icon = bar->Child<Clip>("ICON");
    ASSERT_TRUE(icon);
    // This has to come before the loop below, which moves the icon away from the frame it was
    // created on.
    EXPECT_EQ(icon->CurrentLabel(), STEPS[n - 1]) << "each bar shows its own step's icon at first";
    for (const char* step : STEPS) EXPECT_TRUE(icon->GotoAndStop(step)) << step;
    EXPECT_TRUE(icon->GotoAndStop("GENERAL"));
    auto pb = bar->Child<Clip>("PB");
    ASSERT_TRUE(pb);
    EXPECT_TRUE(pb->Child<DisplayObject>("BAR"));
    // Both children must be on the ninth icon and absent from the other eight, as read on the
    // GENERAL frame selected above.
    EXPECT_EQ(bool(icon->Child<DisplayObject>("SUCCESS")), n == 9);
    EXPECT_EQ(bool(icon->Child<DisplayObject>("FAILURE")), n == 9);
  }
}

TEST(LoaderArtTest, EverySiteTaglineFitsItsRibbonOnOneLine) {
  auto logo = LoadingScreen()->Child<Clip>("GAMELOGO");
  for (const char* site : SITES) {
    SCOPED_TRACE(site);
    ASSERT_TRUE(logo->GotoAndStop(site));
    auto tagline = logo->Child<Clip>("TAGLINE");
    ASSERT_TRUE(tagline);
    auto field = tagline->Child<TextField>("FIELD");
    ASSERT_TRUE(field);
    EXPECT_FALSE(field->Text().empty());
    EXPECT_LE(field->TextWidth(), field->Width());
    // Text that wrapped could still pass the width check, so the line count is needed too.
    EXPECT_EQ(field->NumLines(), 1);
  }
}

TEST(LoaderArtTest, ABarFillsFromItsLeftEndAsItsFillIsScaled) {
  auto screen = LoadingScreen();
  const std::array<double, 4> done = {1, 1, 1, 0.6};  // three steps loaded, the fourth under way
  for (int n = 1; n <= 9; ++n) {
    auto bar = Bar(*screen, n);
    // Bars 5 to 9 lie past the end of done, so they get an empty fill and half alpha.
    const double ratio = n <= int(done.size()) ? done[size_t(n - 1)] : 0;
    bar->Child<Clip>("PB")->Child<DisplayObject>("BAR")->SetScaleX(ratio);
    bar->SetAlpha(n <= int(done.size()) ? 1 : 0.5);
  }
  BitmapData picture(STAGE_WIDTH, STAGE_HEIGHT);
  picture.Draw(*screen, Matrix::Scaling(1, 1));
  for (int n = 1; n <= 3; ++n) {
    EXPECT_TRUE(Greenish(FillPixel(picture, *screen, n, 0.1))) << n;
    EXPECT_TRUE(Greenish(FillPixel(picture, *screen, n, 0.9))) << n;
  }
  // At scale 0.6 the fill covers 0 to 0.6 of its length, so 0.3 is green and 0.9 is not. A fill
  // growing from the right end would cover 0.4 to 1 and fail both checks.
  EXPECT_TRUE(Greenish(FillPixel(picture, *screen, 4, 0.3)));
  EXPECT_FALSE(Greenish(FillPixel(picture, *screen, 4, 0.9)));
  EXPECT_FALSE(Greenish(FillPixel(picture, *screen, 5, 0.1)));
  Save(picture, "loader-midload.png");
  BitmapData sharp(int(STAGE_WIDTH * 2.25), int(STAGE_HEIGHT * 2.25));
  sharp.Draw(*screen, Matrix::Scaling(2.25, 2.25));
  Save(sharp, "loader-midload@2.25.png");
}

TEST(LoaderArtTest, TheBackdropCoversStagesWiderAndTallerThanTheDesign) {
  auto screen = LoadingScreen();
  constexpr int WIDEST = 1200, TALLEST = 680;  // 2.5 : 1 and 1.18 : 1 at the design's scale
  BitmapData picture(WIDEST, TALLEST);
  picture.Draw(*screen, Matrix::Scaling(1, 1));
  // The last pixel of a side is its size minus one. The top byte is alpha, so 255 means that the
  // corner is fully opaque.
  for (const auto& [x, y] : {std::pair{0, 0}, {WIDEST - 1, 0}, {0, TALLEST - 1}, {WIDEST - 1, TALLEST - 1}})
    EXPECT_EQ(picture.GetPixel32(x, y) >> 24, 255u) << x << "," << y;
}

}  // namespace
}  // namespace rt
