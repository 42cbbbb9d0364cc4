#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "MirrorFixture.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Drawing.h"
#include "runtime/display/Filter.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/SvgDocument.h"
#include "runtime/gpu/GpuContext.h"
#include "runtime/module/Library.h"
#include "runtime/text/TextField.h"
#include "syscode/imitation/FallbackSprite.h"
#include "syscode/imitation/GpuImage.h"

namespace syscode {
namespace {

/// Checks that `shown` is the opaque colour `full` at half its brightness.
void ExpectHalfOf(uint32_t shown, uint32_t full) {
  EXPECT_EQ(shown >> 24, 0xFFu);
  for (int shift : {16, 8, 0}) EXPECT_NEAR(int(shown >> shift & 255), int(full >> shift & 255) / 2, 2) << shift;
}

class MirrorTest : public MirrorFixture, public ::testing::TestWithParam<Path> {
 protected:
  void SetUp() override { StartMirror(GetParam()); }
  void TearDown() override { StopMirror(); }

  /// A small screen: a panel with a drawing of its own and children, a scaled and turned
  /// group, a glowing badge and a text.
  void BuildScreen() {
    auto panel = rt::Make<rt::Sprite>();
    panel->GetGraphics().BeginFill(0xd8c090);
    panel->GetGraphics().DrawRect(0, 0, 100, 70);
    panel->SetPosition(10, 10);
    panel->AddChild(Box(0xa03020, 8, 8, 30, 20));
    auto group = rt::Make<rt::Sprite>();
    group->AddChild(Box(0x3060c0, 0, 0, 20, 20));
    group->AddChild(Box(0x40a040, 10, 10, 20, 20));
    group->SetPosition(60, 20);
    group->SetScale(1.5);
    group->SetRotation(15);
    group->SetAlpha(0.8);
    panel->AddChild(group);
    auto badge = Box(0xf0d020, 120, 20, 24, 24);
    badge->SetFilters({rt::Filter::Glow(0xffffff, 1, 6, 6)});
    auto text = rt::Make<rt::TextField>();
    text->SetText("Velmora");
    text->SetPosition(14, 84);
    text->SetWidth(120);
    text->SetHeight(24);
    Imitation::rootmc->AddChild(panel);
    Imitation::rootmc->AddChild(badge);
    Imitation::rootmc->AddChild(text);
  }

  /// A pale box of `width` × `height` units with a hard black outline, the ink of titles and
  /// captions, shown at `scale` on the mirror's root.
  std::shared_ptr<rt::DisplayObject> AddOutlinedBox(double width, double height, double scale) {
    auto box = Box(0xfff8e0, 0, 0, width, height);
    box->SetFilters({rt::Filter::Glow(0x000000, 1, 4, 4, 16)});
    box->SetPosition(20, 20);
    box->SetScale(scale);
    Imitation::rootmc->AddChild(box);
    Frame();
    return box;
  }
};

TEST_P(MirrorTest, StartsWithTheRightPathAndDescribesItsDriver) {
  ASSERT_NE(Imitation::rootmc, nullptr);
  EXPECT_TRUE(Imitation::active);
  EXPECT_TRUE(Imitation::CheckContext());
  EXPECT_EQ(Imitation::rootmc->GetStage(), nullptr);  // the root clip is never on the stage
  if (GetParam() == Path::Gpu) {
    EXPECT_NE(Imitation::driverinfo, "oldschool");
    EXPECT_EQ(initclip_->NumChildren(), 0);  // nothing of the mirror is on the stage
  } else {
    EXPECT_EQ(Imitation::driverinfo, "oldschool");
    EXPECT_EQ(initclip_->NumChildren(), 1);  // the fallback tree hangs under the init clip
  }
}

TEST_P(MirrorTest, ShowsASmallTreeAsTheRuntimeDrawsIt) {
  BuildScreen();
  Frame();
  auto shown = Imitation::Capture();
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->Width(), WIDTH);
  Save(*shown, GetParam() == Path::Gpu ? "mirror-gpu.png" : "mirror-sprites.png");
  auto direct = DirectDrawing();
  Save(*direct, "mirror-direct.png");
  // Rasters at other scales and sampling differ at edges only.
  EXPECT_LT(Mismatch(*shown, *direct, 40), 0.03);
  EXPECT_EQ(shown->GetPixel32(2, 2), 0xFF000000u | BACKGROUND);
  EXPECT_EQ(shown->GetPixel32(25, 25) & 0xFFFFFF, 0xa03020u);  // the panel's child
  EXPECT_EQ(shown->GetPixel32(15, 75) & 0xFFFFFF, 0xd8c090u);  // the panel's own drawing
}

TEST_P(MirrorTest, AWindowsImagesMadeAPartAtATimeEndAsThoseMadeAtOnce) {
  // Three boxes of 40 × 40 pixels under one clip, at most about two boxes' pixels and work a
  // call: the image that crosses the limit is made whole, the rest wait for the next call.
  using Shapes = std::vector<std::shared_ptr<rt::Shape>>;
  // A clip of the boxes, under the mirror's root, and how many of them have their image.
  const auto place = [](rt::Sprite& holder, const Shapes& shapes) {
    for (const auto& shape : shapes) holder.AddChild(shape);
    Imitation::rootmc->AddChild(holder.SharedAs<rt::DisplayObject>());
    Imitation::CollectChildrenAll();
  };
  const auto count = [](const Shapes& shapes) {
    int n = 0;
    for (const auto& shape : shapes) n += Imitation::FindImitator(shape.get())->bitmapped;
    return n;
  };
  auto panel = rt::Make<rt::Sprite>();
  Shapes boxes;
  for (int i = 0; i < 3; ++i) boxes.push_back(Box(0x30a040 + 0x100000 * i, 10 + 45 * i, 60, 40, 40));
  place(*panel, boxes);
  const auto made = [&] { return count(boxes); };
  ASSERT_NE(Imitation::FindImitator(panel.get()), nullptr);
  EXPECT_FALSE(Imitation::UpdateSome(*panel, 8000));
  EXPECT_EQ(made(), 2);
  EXPECT_TRUE(Imitation::UpdateSome(*panel, 8000)) << "the next call goes on where the first stopped";
  EXPECT_EQ(made(), 3);
  EXPECT_TRUE(Imitation::UpdateSome(*panel, 8000)) << "nothing left to make";
  Frame();
  EXPECT_LT(Mismatch(*Imitation::Capture(), *DirectDrawing(), 40), 0.03);
  // Small images count the work of each beyond their pixels: forty dots of 3 × 3 pixels, far
  // fewer pixels in all than the budget, are not all made in one call.
  auto dots = rt::Make<rt::Sprite>();
  Shapes dotted;
  for (int i = 0; i < 40; ++i) dotted.push_back(Box(0x2040c0, 2 + 4 * (i % 20), 2 + 4 * (i / 20), 3, 3));
  place(*dots, dotted);
  const auto dotsmade = [&] { return count(dotted); };
  int calls = 1;
  EXPECT_FALSE(Imitation::UpdateSome(*dots, 40000));
  EXPECT_GT(dotsmade(), 0);
  EXPECT_LT(dotsmade(), 40);
  while (!Imitation::UpdateSome(*dots, 40000) && calls < 40) ++calls;
  EXPECT_EQ(dotsmade(), 40);
  EXPECT_GE(calls, 3);
  // A hidden subtree is left for the update that shows it.
  auto hidden = Box(0x101010, 0, 0, 40, 40);
  hidden->SetVisible(false);
  Imitation::rootmc->AddChild(hidden);
  Imitation::CollectChildrenAll();
  ASSERT_NE(Imitation::FindImitator(hidden.get()), nullptr);
  EXPECT_TRUE(Imitation::UpdateSome(*hidden, 1));
  EXPECT_FALSE(Imitation::FindImitator(hidden.get())->bitmapped);
}

TEST_P(MirrorTest, APictureAtItsOwnSizeIsShownFromItsOwnPixels) {
  constexpr uint32_t RED = 0xFFC04020, BLUE = 0xFF2040C0;
  auto picture = std::make_shared<rt::BitmapData>(20, 10, true, RED);
  auto own = rt::Make<rt::Bitmap>(picture);
  own->SetPosition(10, 10);
  auto larger = rt::Make<rt::Bitmap>(picture);
  larger->SetPosition(50, 10);
  larger->SetScale(2);
  auto tinted = rt::Make<rt::Bitmap>(picture);
  tinted->SetPosition(10, 50);
  rt::ColorTransform half;
  half.redMultiplier = half.greenMultiplier = half.blueMultiplier = 0.5;
  tinted->SetColorTransform(half);
  for (const auto& bitmap : {own, larger, tinted}) Imitation::rootmc->AddChild(bitmap);
  Frame();
  if (GetParam() == Path::Sprites) {
    // Only the picture shown as it is shares its pixels; the others are images of their own.
    EXPECT_EQ(Imitation::FindImitator(own.get())->bitmapdata, picture);
    EXPECT_NE(Imitation::FindImitator(larger.get())->bitmapdata, picture);
    EXPECT_NE(Imitation::FindImitator(tinted.get())->bitmapdata, picture);
  }
  auto shown = Imitation::Capture();
  EXPECT_EQ(shown->GetPixel32(15, 15), RED);
  EXPECT_EQ(shown->GetPixel32(60, 20), RED);
  ExpectHalfOf(shown->GetPixel32(15, 55), RED);
  // A change of the picture's pixels, its images let go as the game lets them go for a picture
  // that changed, shows in every object that shows it.
  picture->FillRect(picture->GetRect(), BLUE);
  for (const auto& bitmap : {own, larger, tinted}) Imitation::FreeBitmap(*bitmap);
  Frame();
  shown = Imitation::Capture();
  EXPECT_EQ(shown->GetPixel32(15, 15), BLUE);
  EXPECT_EQ(shown->GetPixel32(60, 20), BLUE);
  ExpectHalfOf(shown->GetPixel32(15, 55), BLUE);
}

TEST_P(MirrorTest, AShapeStretchedUnevenlyIsMadeAtTheScaleOfEachAxis) {
  // Two bands, so that a picture laid down at the wrong place or size shows.
  auto bar = rt::Make<rt::Shape>();
  bar->GetGraphics().BeginFill(0xc04020);
  bar->GetGraphics().DrawRect(0, 0, 10, 5);
  bar->GetGraphics().BeginFill(0x2040c0);
  bar->GetGraphics().DrawRect(0, 5, 10, 5);
  bar->SetPosition(20, 20);
  bar->SetScaleX(12);
  bar->SetScaleY(3);
  Imitation::rootmc->AddChild(bar);
  const auto expect_as_drawn = [&] {
    Frame();
    auto shown = Imitation::Capture();
    ASSERT_NE(shown, nullptr);
    EXPECT_LT(Mismatch(*shown, *DirectDrawing(), 40), 0.01);
  };
  const auto image = [&] { return Imitation::FindImitator(bar.get())->bitmapdata; };
  expect_as_drawn();
  if (GetParam() == Path::Sprites) {
    // 120 × 30 pixels on the stage, made at the ladder's steps above each axis's own scale.
    ASSERT_NE(image(), nullptr);
    ExpectMadeFor(image()->Width() / 10.0, 12);
    EXPECT_GE(image()->Height(), 30);
    EXPECT_LE(image()->Height(), 32);
  }
  // The same area turned on its side: its short axis is now shown four times larger than its
  // image holds, and it is made again.
  bar->SetScaleX(3);
  bar->SetScaleY(12);
  expect_as_drawn();
  if (GetParam() == Path::Sprites) {
    ASSERT_NE(image(), nullptr);
    EXPECT_LE(image()->Width(), 32);
    ExpectMadeFor(image()->Height() / 10.0, 12);
  }
  // Turned, it is made at one scale again, that of its longer side.
  bar->SetRotation(30);
  expect_as_drawn();
  if (GetParam() == Path::Sprites) {
    ASSERT_NE(image(), nullptr);
    EXPECT_EQ(image()->Width(), image()->Height());
  }
}

TEST_P(MirrorTest, FollowsMovesWithoutRasterisingAgain) {
  auto box = Box(0xff8000, 10, 10, 20, 20);
  Imitation::rootmc->AddChild(box);
  Frame();
  Imitator* node = Imitation::FindImitator(box.get());
  ASSERT_NE(node, nullptr);
  ASSERT_TRUE(node->bitmapped);
  const void* image = GetParam() == Path::Gpu ? static_cast<const void*>(node->gimage.get()) : node->bitmapdata.get();
  box->SetPosition(100, 60);
  box->SetAlpha(0.5);
  Frame();
  const void* after = GetParam() == Path::Gpu ? static_cast<const void*>(node->gimage.get()) : node->bitmapdata.get();
  EXPECT_EQ(after, image);
  auto shown = Imitation::Capture();
  EXPECT_EQ(shown->GetPixel32(15, 15), 0xFF000000u | BACKGROUND);
  const uint32_t mixed = shown->GetPixel32(110, 70);
  EXPECT_NEAR(int(mixed >> 16 & 255), (0xff + 0x20) / 2, 3);  // half of the box over the stage
}

TEST_P(MirrorTest, ANewTextIsRasterisedAgainAndAnUnchangedScreenCostsNothing) {
  auto text = rt::Make<rt::TextField>();
  text->SetText("one");
  Imitation::rootmc->AddChild(text);
  Frame();
  Imitator* node = Imitation::FindImitator(text.get());
  ASSERT_TRUE(node && node->bitmapped);
  Imitation::GetRenderStat();
  Frame();
  EXPECT_EQ(Imitation::GetRenderStat().generateCount, 0u);
  text->SetText("two");
  Frame();
  EXPECT_TRUE(node->bitmapped);
  if (GetParam() == Path::Gpu) {
    EXPECT_EQ(Imitation::GetRenderStat().generateCount, 1u);
  }
}

TEST_P(MirrorTest, AScreenAtRestStillFollowsEachChangeDeepInItOrMadeThroughTheFacade) {
  BuildScreen();
  auto panel = std::dynamic_pointer_cast<rt::Container>(Imitation::rootmc->ChildAt(0));
  auto group = std::dynamic_pointer_cast<rt::Container>(panel->ChildAt(1));
  auto deep = group->ChildAt(1);
  auto badge = Imitation::rootmc->ChildAt(1);
  auto text = std::dynamic_pointer_cast<rt::TextField>(Imitation::rootmc->ChildAt(2));
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"a box two groups down moves", [&] { deep->SetPosition(-20, 5); }},
      {"a box two groups down hides", [&] { deep->SetVisible(false); }},
      {"the text changes", [&] { text->SetText("Aux armes"); }},
      {"a child joins the group", [&] { group->AddChild(Box(0x202020, 30, -10, 12, 12)); }},
      {"the facade tints the badge", [&] { Imitation::SetColor(*badge, 0x3080ff); }},
      {"the facade drops the panel's images", [&] { Imitation::FreeBitmapAll(panel.get()); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    for (int i = 0; i < 3; ++i) Frame();  // long enough at rest to be passed over
    change();
    Frame();
    EXPECT_LT(Mismatch(*Imitation::Capture(), *DirectDrawing(), 40), 0.03);
  }
}

TEST_P(MirrorTest, AnEmptyShapeIsPassedOverUntilSomethingIsDrawnInIt) {
  // A shape with nothing in it, as a portrait's unused part, is not made again at every frame;
  // what is drawn in it later still shows, beside a sibling that moves meanwhile.
  auto group = rt::Make<rt::Sprite>();
  auto box = Box(0x40c040, 10, 10, 20, 20);
  auto empty = rt::Make<rt::Shape>();
  group->AddChild(box);
  group->AddChild(empty);
  Imitation::rootmc->AddChild(group);
  for (int i = 0; i < 3; ++i) Frame();
  Imitator* node = Imitation::FindImitator(empty.get());
  ASSERT_NE(node, nullptr);
  EXPECT_FALSE(node->bitmapped);
  box->SetPosition(30, 20);
  Frame();
  EXPECT_LT(Mismatch(*Imitation::Capture(), *DirectDrawing(), 40), 0.03);
  for (int i = 0; i < 3; ++i) Frame();
  empty->GetGraphics().BeginFill(0xe03020);
  empty->GetGraphics().DrawRect(50, 40, 30, 20);
  Frame();
  EXPECT_TRUE(node->bitmapped);
  EXPECT_LT(Mismatch(*Imitation::Capture(), *DirectDrawing(), 40), 0.03);
}

TEST_P(MirrorTest, FollowsTheDisplayListNodeForNode) {
  auto a = Box(0xff0000, 0, 0, 10, 10), b = Box(0x00ff00, 20, 0, 10, 10), c = Box(0x0000ff, 40, 0, 10, 10);
  for (const auto& box : {a, b, c}) Imitation::rootmc->AddChild(box);
  Frame();
  Imitator* na = Imitation::FindImitator(a.get());
  Imitator* nc = Imitation::FindImitator(c.get());
  const int64_t live = Imitator::count;
  Imitation::rootmc->RemoveChild(b.get());
  Frame();
  EXPECT_EQ(Imitator::count, live - 1);
  EXPECT_EQ(Imitation::FindImitator(b.get()), nullptr);
  EXPECT_EQ(Imitation::FindImitator(a.get()), na);
  EXPECT_EQ(Imitation::FindImitator(c.get()), nc);
  EXPECT_TRUE(na->bitmapped && nc->bitmapped);
  // Swapping reorders the nodes, and the fallback's sprites, without making or dropping any.
  Imitation::rootmc->SwapChildren(0, 1);
  Frame();
  EXPECT_EQ(Imitator::count, live - 1);
  Imitator* root = Imitation::RootNode();
  ASSERT_EQ(root->children.size(), 2u);
  EXPECT_EQ(root->children[0].get(), nc);
  EXPECT_EQ(root->children[1].get(), na);
  if (root->fspr) {
    EXPECT_EQ(root->fspr->ChildAt(0), nc->fspr);
    EXPECT_EQ(root->fspr->ChildAt(1), na->fspr);
  }
}

TEST_P(MirrorTest, LetsGoOfARemovedScreenAtOnceAndDestroysItsNodesOverTheNextFrames) {
  // A screen taken down leaves thousands of nodes: from its frame on none is found, counted or
  // shown, and a few frames later none is left in memory.
  constexpr int BOXES = 2500;
  auto screen = rt::Make<rt::Sprite>();
  for (int i = 0; i < BOXES; ++i) screen->AddChild(Box(0x40c040, 2 * (i % 60), 2 * (i / 60), 2, 2));
  const auto last = screen->ChildAt(BOXES - 1);
  auto kept = Box(0xe03020, 60, 40, 20, 20);
  Imitation::rootmc->AddChild(screen);
  Imitation::rootmc->AddChild(kept);
  Frame();
  Imitator* screennode = Imitation::FindImitator(screen.get());
  ASSERT_NE(screennode, nullptr);
  std::vector<std::weak_ptr<FallbackSprite>> sprites{screennode->fspr};
  for (const auto& child : screennode->children) sprites.push_back(child->fspr);
  const int64_t live = Imitator::count;
  Imitation::rootmc->RemoveChild(screen.get());
  Frame();
  EXPECT_EQ(Imitator::count, live - BOXES - 1);
  EXPECT_EQ(Imitation::FindImitator(screen.get()), nullptr);
  EXPECT_EQ(Imitation::FindImitator(last.get()), nullptr);
  EXPECT_NE(Imitation::FindImitator(kept.get()), nullptr);
  EXPECT_LT(Mismatch(*Imitation::Capture(), *DirectDrawing(), 40), 0.03);
  if (GetParam() == Path::Sprites) {
    const auto left = [&] {
      return std::count_if(sprites.begin(), sprites.end(), [](auto& s) { return !s.expired(); });
    };
    EXPECT_GT(left(), 0);  // not all in the frame of the removal
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(left(), 0);
  }
}

TEST_P(MirrorTest, AHiddenContainerKeepsItsImagesAndIsNotUpdated) {
  auto group = rt::Make<rt::Sprite>();
  auto text = rt::Make<rt::TextField>();
  text->SetText("kept");
  group->AddChild(text);
  Imitation::rootmc->AddChild(group);
  Frame();
  Imitator* node = Imitation::FindImitator(text.get());
  ASSERT_TRUE(node->bitmapped);
  group->SetVisible(false);
  text->SetText("changed while hidden");
  Frame();
  EXPECT_TRUE(node->bitmapped);  // not visited: the new text is seen when it shows again
  EXPECT_EQ(node->text, "kept");
  group->SetVisible(true);
  Frame();
  EXPECT_EQ(node->text, "changed while hidden");
}

TEST_P(MirrorTest, StopFreesEveryImageAndRestartMakesThemAgain) {
  BuildScreen();
  Frame();
  auto before = Imitation::Capture();
  Imitation::Stop();
  EXPECT_FALSE(Imitation::active);
  EXPECT_FALSE(Imitation::FindImitator(Imitation::rootmc->ChildAt(1).get())->bitmapped);
  Frame();  // nothing while stopped
  EXPECT_FALSE(Imitation::FindImitator(Imitation::rootmc->ChildAt(1).get())->bitmapped);
  Imitation::Restart();
  Frame();
  EXPECT_TRUE(Imitation::FindImitator(Imitation::rootmc->ChildAt(1).get())->bitmapped);
  EXPECT_LT(Mismatch(*Imitation::Capture(), *before, 2), 0.001);
}

TEST_P(MirrorTest, CombinedSubtreesShowAsOneImage) {
  BuildScreen();
  Frame();
  auto panel = Imitation::rootmc->ChildAt(0);
  Imitation::Combine(*panel, true);
  Frame();
  Imitator* node = Imitation::FindImitator(panel.get());
  EXPECT_TRUE(node->combined);
  EXPECT_TRUE(node->bitmapped);
  auto shown = Imitation::Capture();
  Save(*shown, GetParam() == Path::Gpu ? "mirror-gpu-combined.png" : "mirror-sprites-combined.png");
  EXPECT_LT(Mismatch(*shown, *DirectDrawing(), 40), 0.03);
  // While combined, a change inside is not seen until the node is freed.
  auto inner = std::dynamic_pointer_cast<rt::Shape>(std::dynamic_pointer_cast<rt::Container>(panel)->ChildAt(0));
  inner->SetVisible(false);
  Frame();
  EXPECT_EQ(Imitation::Capture()->GetPixel32(25, 25) & 0xFFFFFF, 0xa03020u);
  Imitation::FreeBitmap(*panel);
  Frame();
  EXPECT_EQ(Imitation::Capture()->GetPixel32(25, 25) & 0xFFFFFF, 0xd8c090u);
}

TEST_P(MirrorTest, ALargeImageMadeOutOfSightIsPaintedOnAThreadOfItsOwn) {
  // A subtree shown only within the call, as a window is while its images are made: a drawing
  // of some 600 pixels square is painted aside and the caller told once it is there; a small
  // one is painted within the call. Either ends as drawn.
  StopMirror();
  StartMirror(GetParam(), 800, 600);
  const auto disc = rt::SvgDocument::Parse(R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
      <rect x="5" y="5" width="90" height="90" fill="#e0c080"/><circle cx="50" cy="50" r="35" fill="#a02818"/></svg>)~",
                                           "test/disc.svg");
  auto large = rt::Make<rt::Drawing>(disc);
  large->SetScale(6);
  auto small = rt::Make<rt::Drawing>(disc);
  small->SetPosition(650, 20);
  for (const auto& drawing : {large, small}) {
    drawing->SetVisible(false);
    Imitation::rootmc->AddChild(drawing);
  }
  Imitation::CollectChildrenAll();
  const auto aside = [](rt::DisplayObject& object, std::function<void()> painted) {
    object.SetVisible(true);
    const Imitation::Made made = Imitation::UpdateSomeAside(object, 400000, std::move(painted));
    object.SetVisible(false);
    return made;
  };
  const auto unexpected = [] { ADD_FAILURE() << "nothing was painted aside"; };
  EXPECT_EQ(aside(*small, unexpected), Imitation::Made::All);
  EXPECT_TRUE(Imitation::FindImitator(small.get())->bitmapped);
  bool painted = false;
  const Imitation::Made made = aside(*large, [&] { painted = true; });
  if (GetParam() == Path::Sprites) {
    // The GPU path paints its textures in the call.
    EXPECT_EQ(made, Imitation::Made::Painting);
    EXPECT_FALSE(painted);
    EXPECT_TRUE(loop_.RunUntil([&] { return painted; }, 1000));
  } else {
    EXPECT_EQ(made, Imitation::Made::All);
  }
  EXPECT_EQ(aside(*large, unexpected), Imitation::Made::All) << "nothing left to make";
  for (const auto& drawing : {large, small}) drawing->SetVisible(true);
  Frame();
  auto shown = Imitation::Capture();
  EXPECT_LT(Mismatch(*shown, *DirectDrawing(), 40), 0.03);
  EXPECT_EQ(shown->GetPixel32(300, 300) & 0xFFFFFF, 0xa02818u);  // the large disc's middle
  EXPECT_EQ(shown->GetPixel32(700, 70) & 0xFFFFFF, 0xa02818u);   // the small one's
}

TEST_P(MirrorTest, DrawingsOfANewScreenShowAsDrawnAlsoInsideACombinedImage) {
  // The images of plain drawings are painted side by side once the update has been over the
  // whole tree: a combined image, which takes in its children's, must find them painted.
  const auto disc = rt::SvgDocument::Parse(R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
      <rect x="5" y="5" width="90" height="90" fill="#e0c080"/><circle cx="50" cy="50" r="35" fill="#a02818"/></svg>)~",
                                           "test/disc.svg");
  auto group = rt::Make<rt::Sprite>();
  for (int i = 0; i < 4; ++i) {
    auto holder = rt::Make<rt::Sprite>();
    holder->AddChild(rt::Make<rt::Drawing>(disc));
    holder->SetPosition(-40 + 110 * (i % 2), -50 + 90 * (i / 2));
    holder->SetScale(1.3);  // four images of 130 × 130, enough to be shared out
    group->AddChild(holder);
  }
  Imitation::rootmc->AddChild(group);
  Frame();
  EXPECT_LT(Mismatch(*Imitation::Capture(), *DirectDrawing(), 40), 0.03);
  Imitation::FreeBitmapAll(group.get());
  Imitation::Combine(*group, true);
  Frame();
  EXPECT_TRUE(Imitation::FindImitator(group.get())->bitmapped);
  auto shown = Imitation::Capture();
  Save(*shown, GetParam() == Path::Gpu ? "mirror-gpu-drawings.png" : "mirror-sprites-drawings.png");
  EXPECT_LT(Mismatch(*shown, *DirectDrawing(), 40), 0.03);
  EXPECT_EQ(shown->GetPixel32(25, 25) & 0xFFFFFF, 0xa02818u);  // the first disc's middle
}

TEST_P(MirrorTest, TintedAndFilteredPartsOfDrawingsShowAsDrawnWhenPaintedSideBySide) {
  // Parts kept as one raster (a glow), tinted or greyed, are painted with the plain drawings
  // once the update has been over the tree, nested tints and rasters included.
  const auto disc = rt::SvgDocument::Parse(R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
      <rect x="5" y="5" width="90" height="90" fill="#e0c080"/><circle cx="50" cy="50" r="35" fill="#a02818"/></svg>)~",
                                           "test/disc.svg");
  rt::ColorTransform grey;
  grey.redMultiplier = grey.greenMultiplier = grey.blueMultiplier = 0.3;
  grey.redOffset = grey.greenOffset = grey.blueOffset = 100;
  auto group = rt::Make<rt::Sprite>();
  for (int i = 0; i < 4; ++i) {
    auto holder = rt::Make<rt::Sprite>();
    auto drawing = rt::Make<rt::Drawing>(disc);
    if (i % 2) drawing->SetColorTransform(grey);
    holder->AddChild(drawing);
    holder->SetFilters({rt::Filter::Glow(0x20a040, 1, 8, 8, 3)});
    if (i >= 2) holder->SetColorTransform(rt::ColorTransform::Tint(0x3050c0));
    holder->SetPosition(-40 + 110 * (i % 2), -50 + 90 * (i / 2));
    holder->SetScale(1.3);
    group->AddChild(holder);
  }
  Imitation::rootmc->AddChild(group);
  Frame();
  for (const auto& holder : group->Children()) EXPECT_TRUE(Imitation::FindImitator(holder.get())->bitmapped);
  auto shown = Imitation::Capture();
  Save(*shown, GetParam() == Path::Gpu ? "mirror-gpu-filtered.png" : "mirror-sprites-filtered.png");
  EXPECT_LT(Mismatch(*shown, *DirectDrawing(), 40), 0.03);
  Imitation::FreeBitmapAll(group.get());
  Imitation::Combine(*group, true);
  Frame();
  EXPECT_TRUE(Imitation::FindImitator(group.get())->bitmapped);
  EXPECT_LT(Mismatch(*Imitation::Capture(), *DirectDrawing(), 40), 0.03);
}

TEST_P(MirrorTest, PartsBroughtUpToDateTogetherArePaintedWhenTheLastHoldEnds) {
  const auto disc = rt::SvgDocument::Parse(R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
      <circle cx="50" cy="50" r="45" fill="#2050a0"/></svg>)~",
                                           "test/disc.svg");
  std::vector<std::shared_ptr<rt::Sprite>> parts;
  for (int i = 0; i < 3; ++i) {
    auto part = rt::Make<rt::Sprite>();
    part->AddChild(rt::Make<rt::Drawing>(disc));
    part->SetFilters({rt::Filter::Glow(0xe0c040, 1, 6, 6, 2)});
    part->SetPosition(20 + 100 * i, 40);
    Imitation::rootmc->AddChild(part);
    parts.push_back(part);
  }
  Imitation::CollectChildrenAll();
  {
    const Imitation::PaintTogether outer;
    {
      const Imitation::PaintTogether inner;
      for (const auto& part : parts) Imitation::UpdateAll(part.get());
    }
    for (const auto& part : parts) {
      const Imitator* node = Imitation::FindImitator(part.get());
      ASSERT_TRUE(node && node->bitmapped);
      // On the plain-bitmap path the image waits for the outer hold's end to be painted.
      if (node->bitmapdata) {
        EXPECT_EQ(node->bitmapdata->GetPixel32(node->bitmapdata->Width() / 2, node->bitmapdata->Height() / 2), 0u);
      }
    }
  }
  for (const auto& part : parts) {
    const Imitator* node = Imitation::FindImitator(part.get());
    if (node->bitmapdata) {
      EXPECT_NE(node->bitmapdata->GetPixel32(node->bitmapdata->Width() / 2, node->bitmapdata->Height() / 2), 0u);
    }
  }
  Frame();
  EXPECT_LT(Mismatch(*Imitation::Capture(), *DirectDrawing(), 40), 0.03);
}

// A screen behind a window is combined into one image; wider than the texture limit, that image
// would come out at a lower scale and blurred. Its parts stay drawn one by one, sharp.
TEST_P(MirrorTest, ASubtreeWiderThanTheTextureLimitIsNotCombinedAtALowerScale) {
  auto screen = rt::Make<rt::Sprite>();
  for (int x = 0; x < WIDTH; x += 4) screen->AddChild(Box(x % 8 ? 0x204080 : 0xf0e0c0, x, 0, 2, HEIGHT));
  Imitation::rootmc->AddChild(screen);
  Frame();
  Imitation::maxtexturesize = 64;
  Imitation::Combine(*screen, true);
  Frame();
  EXPECT_FALSE(Imitation::FindImitator(screen.get())->combined);
  auto shown = Imitation::Capture();
  Save(*shown, GetParam() == Path::Gpu ? "mirror-gpu-wide.png" : "mirror-sprites-wide.png");
  EXPECT_LT(Mismatch(*shown, *DirectDrawing(), 40), 0.01);
  // Within the limit it is combined as before.
  Imitation::Combine(*screen, false);
  Imitation::maxtexturesize = 1024;
  Imitation::Combine(*screen, true);
  Frame();
  EXPECT_TRUE(Imitation::FindImitator(screen.get())->combined);
  EXPECT_LT(Mismatch(*Imitation::Capture(), *DirectDrawing(), 40), 0.01);
}

/// The pixels of a picture dark enough to be an ink outline: darker than the stage colour in
/// every channel and far from the box it surrounds.
int InkPixels(const rt::BitmapData& picture) {
  constexpr uint32_t INK = 0x1c;
  int count = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const uint32_t p = picture.GetPixel32(x, y);
      count += (p >> 16 & 255) < INK && (p >> 8 & 255) < INK && (p & 255) < INK;
    }
  }
  return count;
}

// A hard glow, the ink outline of titles and captions, is as thick in the mirror as in the
// runtime's own drawing, whether its raster is made at about one pixel per unit or two. The
// mirror's rasters come a little below the screen's scale, as they cover the glow too.
TEST_P(MirrorTest, AGlowOutlineIsAsThickAsTheRuntimeDrawsIt) {
  StopMirror();
  StartMirror(GetParam(), 320, 200);
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    auto box = AddOutlinedBox(120, 60, scale);
    Imitator* node = Imitation::FindImitator(box.get());
    ASSERT_TRUE(node && node->bitmapped);
    EXPECT_DOUBLE_EQ(node->lastbitmapscale, scale);
    auto shown = Imitation::Capture();
    auto drawn = DirectDrawing();
    const std::string name = "mirror-glow-" + std::to_string(int(scale));
    Save(*shown, name + (GetParam() == Path::Gpu ? "-gpu.png" : "-sprites.png"));
    Save(*drawn, name + "-direct.png");
    const int mirrored = InkPixels(*shown), direct = InkPixels(*drawn);
    // The outline is two units wide around the box: 124 × 64 − 120 × 60 units, less its
    // rounded corners; half as thick an outline leaves half as much ink.
    EXPECT_GT(direct, int(scale * scale * 700));
    EXPECT_NEAR(mirrored, direct, direct * 0.15);
    Imitation::rootmc->RemoveChild(box.get());
    Frame();
  }
}

// An object whose image is made larger than it shows, as the map's markers are, keeps the
// outline that the runtime draws at the size shown: one too thin to reach a pixel stays away,
// and one that reaches a pixel is not made thinner or thicker by the larger image.
TEST_P(MirrorTest, AnImageMadeLargerThanItShowsKeepsTheOutlineOfTheSizeShown) {
  StopMirror();
  StartMirror(GetParam(), 320, 200);
  for (const double scale : {0.2, 0.35, 0.7}) {
    SCOPED_TRACE(scale);
    auto box = AddOutlinedBox(400, 200, scale);
    Imitation::SetBitmapScale(*box, 1.5);
    Frame();
    Imitator* node = Imitation::FindImitator(box.get());
    ASSERT_TRUE(node && node->bitmapped);
    ExpectMadeFor(node->lastbitmapscale, scale * 1.5);
    const int mirrored = InkPixels(*Imitation::Capture()), direct = InkPixels(*DirectDrawing());
    if (scale < 0.25) {
      EXPECT_EQ(direct, 0) << "a glow of less than half a pixel draws nothing";
      EXPECT_EQ(mirrored, 0);
    } else {
      EXPECT_NEAR(mirrored, direct, direct * 0.2);
    }
    Imitation::rootmc->RemoveChild(box.get());
    Frame();
  }
}

TEST_P(MirrorTest, AWindowOfTheBaseArtShowsAsTheRuntimeDrawsIt) {
  rt::Library library;
  library.LoadFile(std::string(VELMORA_MODULE_DIR) + "/uibase.vmod");
  StopMirror();
  StartMirror(GetParam(), 800, 480);
  auto window = library.Create("uibase.MessageWin");
  ASSERT_NE(window, nullptr);
  window->SetPosition(400 - window->Width() / 2, 240 - window->Height() / 2);
  Imitation::rootmc->AddChild(window);
  Frame();
  auto shown = Imitation::Capture();
  Save(*shown, GetParam() == Path::Gpu ? "mirror-gpu-window.png" : "mirror-sprites-window.png");
  auto direct = DirectDrawing();
  Save(*direct, "mirror-direct-window.png");
  EXPECT_LT(Mismatch(*shown, *direct, 48), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Paths, MirrorTest, ::testing::Values(Path::Gpu, Path::Sprites), PathName);

}  // namespace
}  // namespace syscode
