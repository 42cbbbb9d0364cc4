/*
 * Checks how Sys replaces placeholder shapes with loaded images. ExternalSkin registers and hides
 * a placeholder, LoadSkin asks the host for the images, and each answer either puts the image in
 * the placeholder's place or shows the placeholder again. The loader set up here merely records
 * the address and the callback, so a test ends a load itself by calling an entry of pending.
 * Loaded images stay in Sys::skinscache and serve later pages. Config, Sys and SysHost are shared,
 * so the fixture restores them after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../FakeMirror.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "syscode/config/Config.h"
#include "syscode/state/Sys.h"
#include "syscode/state/SysHost.h"

namespace syscode {
namespace {

using Loaded = std::function<void(std::shared_ptr<rt::DisplayObject>)>;

// The rectangle starts at the shape's own origin, so x, y, w and h are exactly the area in which
// an image is centred.
std::shared_ptr<rt::Shape> Box(double x, double y, double w, double h, const char* name) {
  auto box = std::make_shared<rt::Shape>();
  box->GetGraphics().BeginFill(0x808080);
  box->GetGraphics().DrawRect(0, 0, w, h);
  box->GetGraphics().EndFill();
  box->SetX(x);
  box->SetY(y);
  box->SetName(name);
  return box;
}

std::shared_ptr<rt::Bitmap> Image(int w, int h) {
  return std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(w, h, true, 0xFF00FF00));
}

class SkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Sys::ResetState();
    SysHost::Reset();
    SysHost& host = SysHost::Current();
    // The category is stored in lower case while most tests ask for "Tournament", so the lookup
    // must ignore case. The empty second name means that slot 2 has no image.
    Config::external_skin = {{"tournament", {"a.png", "", "c.png"}}};
    // Has no scheme; the requests are expected with https: in front.
    Config::external_skin_path = "//cdn.velmora.net/skins";
    host.load_bitmap = [this](const std::string& address, Loaded done) {
      requests.push_back(address);
      pending.push_back(std::move(done));
    };
    layout = std::make_shared<rt::Sprite>();
    for (int i = 1; i <= 3; ++i) {
      slots.push_back(Box(100.0 * i, 50, 80, 60, ("SLOT" + std::to_string(i)).c_str()));
      layout->AddChild(slots.back());
    }
  }
  void TearDown() override {
    // The loader captures this fixture, so the host must let go of it before the fixture is
    // destroyed.
    SysHost::Reset();
    Sys::ResetState();
    Config::external_skin.clear();
    Config::external_skin_path.clear();
    Config::show_slots = false;
  }

  void RegisterAll() {
    // Skin slots count from 1 and the vector from 0.
    for (int i = 1; i <= 3; ++i) Sys::ExternalSkin("Tournament", slots[i - 1], i);
  }

  std::vector<std::string> requests;
  std::vector<Loaded> pending;
  FakeMirror mirror;
  /// How often the mirror was told that a picture took a placeholder's place.
  int Swaps() const { return static_cast<int>(std::count(mirror.calls.begin(), mirror.calls.end(), "swap")); }
  std::shared_ptr<rt::Sprite> layout;
  std::vector<std::shared_ptr<rt::Shape>> slots;
};

TEST_F(SkinTest, LoadsEachNamedSlotOnceAndCentresItsImageUnscaled) {
  RegisterAll();
  EXPECT_FALSE(slots[0]->Visible());
  EXPECT_TRUE(slots[1]->Visible());  // no image named for slot 2
  Sys::LoadSkin("Tournament");
  Sys::LoadSkin("Tournament");  // the images are still loading: nothing asked twice
  EXPECT_EQ(requests,
            (std::vector<std::string>{"https://cdn.velmora.net/skins/a.png", "https://cdn.velmora.net/skins/c.png"}));
  const auto image = Image(40, 20);
  pending[0](image);
  EXPECT_EQ(layout->ChildIndex(slots[0].get()), -1);
  EXPECT_FALSE(slots[0]->Visible());
  // The holder takes over the child position of the placeholder, so the drawing order stays as it
  // was.
  auto holder = layout->ChildAt(0);
  ASSERT_TRUE(holder);
  EXPECT_EQ(image->Parent(), holder.get());
  EXPECT_EQ(image->X(), 100 + (80 - 40) / 2);
  EXPECT_EQ(image->Y(), 50 + (60 - 20) / 2);
  EXPECT_EQ(image->Width(), 40);
  EXPECT_EQ(Swaps(), 1);
}

TEST_F(SkinTest, AFailedImageLeavesThePlaceholderAndIsNotAskedForAgain) {
  RegisterAll();
  Sys::LoadSkin("Tournament");
  // The second request belongs to slot 3, since slot 2 asked for nothing.
  pending[1](nullptr);
  EXPECT_TRUE(slots[2]->Visible());
  EXPECT_EQ(slots[2]->Parent(), layout.get());
  Sys::ExternalSkin("Tournament", slots[2], 3);
  Sys::LoadSkin("Tournament");
  EXPECT_EQ(requests.size(), 2u);
  EXPECT_TRUE(slots[2]->Visible());
  EXPECT_EQ(Swaps(), 0);
}

TEST_F(SkinTest, CachedImagesReturnWithoutALoadAfterTheyWereCleared) {
  RegisterAll();
  Sys::LoadSkin("Tournament");
  const auto image = Image(10, 10);
  pending[0](image);
  Sys::ClearSkin("Tournament");
  EXPECT_EQ(image->Parent(), nullptr);

  auto page = std::make_shared<rt::Sprite>();
  auto again = Box(0, 0, 30, 30, "SLOT1");
  page->AddChild(again);
  Sys::ExternalSkin("Tournament", again, 1);
  Sys::LoadSkin("Tournament");
  // Still the two requests of the first page: slot 1 came from the cache, and the image of slot 3
  // is still loading.
  EXPECT_EQ(requests.size(), 2u);
  ASSERT_NE(image->Parent(), nullptr);
  EXPECT_EQ(image->Parent()->Parent(), page.get());
  // (30 - 10) / 2 = 10: the image is centred anew in the box of the new page.
  EXPECT_EQ(image->X(), 10);
}

TEST_F(SkinTest, APlaceholderThatLeftTheDisplayIsNotTouchedButItsImageIsCached) {
  RegisterAll();
  Sys::LoadSkin("Tournament");
  // Leaves the display between request and answer, as when a page closes during the load.
  layout->RemoveChild(slots[0].get());
  const auto image = Image(10, 10);
  pending[0](image);
  EXPECT_EQ(image->Parent(), nullptr);
  EXPECT_EQ(Sys::skinscache["Tournament"][1], image);
  auto off = Box(0, 0, 5, 5, "LOOSE");
  Sys::ExternalSkin("Tournament", off, 1);  // off the display: not registered
  EXPECT_TRUE(off->Visible());
}

TEST_F(SkinTest, IgnoresUnknownCategoriesAndSlotsOutsideTheList) {
  // Slot 2 is inside the list but has no image name; the others lie outside it. A placeholder that
  // was hidden here would never be shown again.
  for (int slot : {-1, 0, 2, 4, 1000}) Sys::ExternalSkin("tournament", slots[0], slot);
  Sys::ExternalSkin("shop", slots[0], 1);
  EXPECT_TRUE(slots[0]->Visible());
  Sys::LoadSkin("tournament");
  Sys::LoadSkin("shop");
  EXPECT_TRUE(requests.empty());
}

TEST_F(SkinTest, MarksEachHandledSlotWhenAsked) {
  Config::show_slots = true;
  RegisterAll();
  const int before = layout->NumChildren();
  Sys::LoadSkin("Tournament");
  // Two markers, for slots 1 and 3; slot 2 without an image gets none.
  EXPECT_EQ(layout->NumChildren(), before + 2);
  auto marker = layout->ChildAt(layout->NumChildren() - 1);
  // The last marker sits in the middle of slot 3: half of 80 and half of 60 are added to its
  // corner.
  EXPECT_EQ(marker->X(), 300 + 40);
  EXPECT_EQ(marker->Y(), 50 + 30);
}

TEST_F(SkinTest, SwapImageReplacesOnePlaceholderAndPointsItsNameAtTheHolder) {
  Sys::SwapImage(slots[1], "https://cdn.velmora.net/q/icon.png");
  EXPECT_FALSE(slots[1]->Visible());
  ASSERT_EQ(requests.size(), 1u);
  pending[0](Image(20, 20));
  // The holder takes the placeholder's name, so code that looks the child up by name finds the
  // image from now on.
  auto holder = layout->ChildByName("SLOT2");
  ASSERT_TRUE(holder);
  EXPECT_NE(holder, slots[1]);
  EXPECT_EQ(holder->Parent(), layout.get());

  Sys::SwapImage(slots[2], "https://cdn.velmora.net/q/missing.png");
  pending[1](nullptr);
  // Unlike a skin slot, a single placeholder stays hidden when its image fails.
  EXPECT_FALSE(slots[2]->Visible());
  EXPECT_EQ(layout->NumChildren(), 3);
  // Without an image, or without a parent to put it in, there is nothing to swap and the result is
  // empty.
  EXPECT_FALSE(Sys::SwapBitmap(slots[2], nullptr));
  EXPECT_FALSE(Sys::SwapBitmap(Box(0, 0, 1, 1, "OFF"), Image(1, 1)));
}

}  // namespace
}  // namespace syscode
