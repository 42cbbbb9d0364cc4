// Util's display helpers on small trees made in the test: nested clips, stage positions,
// tiles and bands cut from pictures, the skin swap, frame labels, readable names and the
// hiding of what lies off the stage.
#include <gtest/gtest.h>

#include "../FakeMirror.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Filter.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Timeline.h"
#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"
#include "runtime/text/TextField.h"
#include "syscode/config/Config.h"
#include "syscode/displayutil/DisplayUtilHost.h"
#include "syscode/util/Util.h"

namespace syscode {
namespace {

constexpr uint32_t RED = 0xFFFF0000;
constexpr uint32_t WHITE = 0xFFFFFFFF;

// Config and DisplayUtilHost hold static state that outlives a test, so both are reset before and
// after each one; a skin or hook set in one test would otherwise reach the next.
class DisplayUtilTest : public ::testing::Test {
 protected:
  DisplayUtilTest() {
    Config::ResetForTests();
    DisplayUtilHost::Reset();
  }
  ~DisplayUtilTest() override {
    Config::ResetForTests();
    DisplayUtilHost::Reset();
  }

  /// A clip of two frames, "START" on the second.
  static std::shared_ptr<rt::Clip> TwoFrameClip() {
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->frames.resize(2);
    timeline->labels = {{"START", 2}};
    auto clip = rt::Make<rt::Clip>();
    clip->SetTimeline(timeline);
    return clip;
  }
  static std::shared_ptr<rt::Bitmap> Picture(int width, int height, uint32_t argb = RED) {
    return rt::Make<rt::Bitmap>(std::make_shared<rt::BitmapData>(width, height, true, argb));
  }

  // The loop is built on a reference to the clock, so the clock has to be declared first. Time
  // moves only when a test runs the loop.
  rt::VirtualClock clock;
  rt::Loop loop{clock};
};

// The tree is root with the children child and plain, and hidden sits inside plain. The walk goes
// from clip to clip, so the plain sprite ends it on that branch.
TEST_F(DisplayUtilTest, StoppingWalksDownThroughClipsOnly) {
  auto root = TwoFrameClip(), child = TwoFrameClip(), hidden = TwoFrameClip();
  auto plain = rt::Make<rt::Sprite>();
  root->AddChild(child);
  root->AddChild(plain);
  plain->AddChild(hidden);
  for (auto& clip : {root, child, hidden}) clip->Play();
  Util::StopAllChildrenMov(root.get());
  EXPECT_FALSE(root->IsPlaying());
  EXPECT_FALSE(child->IsPlaying());
  EXPECT_TRUE(hidden->IsPlaying()) << "a clip inside a plain container is not reached";
  Util::StartAllChildrenMov(root.get());
  EXPECT_TRUE(child->IsPlaying());
  // A null root is accepted and does nothing.
  Util::StopAllChildrenMov(nullptr);

  // Counting goes into clips whether or not the filter took them.
  EXPECT_EQ(Util::CountAllChildrenMov(root.get()), 2);
  // The filter takes whatever is not a clip, which leaves plain alone and gives 1. The unfiltered
  // count above is 2, child and plain: the root itself is not counted, and hidden is missed
  // because plain is not a clip.
  EXPECT_EQ(Util::CountAllChildrenMov(
                root.get(), [](const rt::DisplayObject& o) { return dynamic_cast<const rt::Clip*>(&o) == nullptr; }),
            1);
  Util::RemoveChildren(root.get());
  EXPECT_EQ(root->NumChildren(), 0);
}

TEST_F(DisplayUtilTest, StagePositionsAndMoves) {
  auto stage = rt::Make<rt::Sprite>();
  auto holder = rt::Make<rt::Sprite>();
  holder->SetPosition(100, 50);
  stage->AddChild(holder);
  auto picture = Picture(40, 20);
  picture->SetPosition(10, 10);
  picture->SetScaleX(2);
  holder->AddChild(picture);

  // The position adds up the parents' offsets, 100 + 10 and 50 + 10, and the size includes the
  // picture's own scale, 40 * 2 = 80 wide.
  const Util::StagePosition at = Util::LocalToGlobal(*picture);
  EXPECT_DOUBLE_EQ(at.x, 110);
  EXPECT_DOUBLE_EQ(at.y, 60);
  EXPECT_DOUBLE_EQ(at.w, 80);
  EXPECT_DOUBLE_EQ(at.h, 20);

  auto mover = Picture(5, 5);
  auto other = rt::Make<rt::Sprite>();
  other->SetPosition(30, 30);
  stage->AddChild(other);
  other->AddChild(mover);
  // The target's stage position is converted to the coordinates of the mover's parent, which
  // stands at 30,30: 110 - 30 = 80 and 60 - 30 = 30.
  Util::MoveToLocal(*mover, *picture);
  EXPECT_DOUBLE_EQ(mover->X(), 80);
  EXPECT_DOUBLE_EQ(mover->Y(), 30);
  // Here the parent's offset is not subtracted, so x is 110 where MoveToLocal gave 80. The width
  // is fitted to the target's scaled width, which takes the mover from 5 to 80.
  Util::MoveToAndScale(*mover, *picture);
  EXPECT_DOUBLE_EQ(mover->X(), 110) << "the stage origin, written unchanged";
  EXPECT_DOUBLE_EQ(mover->Width(), 80);
}

TEST_F(DisplayUtilTest, TilesOverlapTheirNeighboursAndStayWhiteBeyondThePicture) {
  // 600 by 300 needs three columns and two rows of 256, the last ones partly filled, which makes
  // six tiles. They are listed column by column, as the positions below show.
  const auto tiles = Util::TileImage(*Picture(600, 300), 256, 256);
  ASSERT_EQ(tiles->NumChildren(), 6);
  const double xs[] = {0, 0, 256, 256, 512, 512}, ys[] = {0, 256, 0, 256, 0, 256};
  for (int i = 0; i < 6; ++i) {
    auto tile = std::dynamic_pointer_cast<rt::Bitmap>(tiles->ChildAt(i));
    ASSERT_TRUE(tile);
    // A tile is two pixels larger than the 256 step, so neighbouring tiles share a strip of the
    // picture.
    EXPECT_EQ(tile->Data()->Width(), 258);
    EXPECT_EQ(tile->Data()->Height(), 258);
    EXPECT_DOUBLE_EQ(tile->X(), xs[i]);
    EXPECT_DOUBLE_EQ(tile->Y(), ys[i]);
  }
  const auto last = std::dynamic_pointer_cast<rt::Bitmap>(tiles->ChildAt(5))->Data();
  // The last tile starts at 512,256, so the picture covers only its first 88 by 44 pixels (600 -
  // 512 and 300 - 256). Pixel 0,0 lies inside that part and 100,100 outside.
  EXPECT_EQ(last->GetPixel32(0, 0), RED);
  EXPECT_EQ(last->GetPixel32(100, 100), WHITE) << "beyond the picture";
}

TEST_F(DisplayUtilTest, TilesAskedForAsideComeAfterTheNextFrameAsTheSameTiles) {
  // A picture is no drawing: it is tiled in a frame of its own, not in the one that asked.
  std::shared_ptr<rt::Clip> tiles;
  int handed = 0;
  const auto picture = Picture(600, 300);
  Util::TileImageAside(picture, 256, 256, [&](std::shared_ptr<rt::Clip> made) {
    tiles = std::move(made);
    ++handed;
  });
  // The call returns before any tile exists; the callback runs from the loop, so the caller must
  // not expect a result in the same step.
  EXPECT_FALSE(tiles);
  loop.RunFor(200);
  ASSERT_TRUE(tiles);
  EXPECT_EQ(handed, 1);
  ASSERT_EQ(tiles->NumChildren(), 6);
  const auto last = std::dynamic_pointer_cast<rt::Bitmap>(tiles->ChildAt(5));
  ASSERT_TRUE(last);
  EXPECT_DOUBLE_EQ(last->X(), 512);
  EXPECT_DOUBLE_EQ(last->Y(), 256);
  EXPECT_EQ(last->Data()->GetPixel32(0, 0), RED);
  EXPECT_EQ(last->Data()->GetPixel32(100, 100), WHITE);

  // The object gone before its frame, nothing is handed.
  tiles.reset();
  // The picture is a temporary without another owner, so it dies at the end of this statement.
  // That the callback then never runs shows that TileImageAside does not keep the object alive
  // while it waits.
  Util::TileImageAside(Picture(600, 300), 256, 256, [&](std::shared_ptr<rt::Clip> made) { tiles = std::move(made); });
  loop.RunFor(200);
  EXPECT_FALSE(tiles);
}

TEST_F(DisplayUtilTest, TilesPaintedAsideMatchTheWholePicture) {
  // A ground of a picture, a caption and a blurred shape that crosses the rows of tiles: its
  // picture, text and shape painted the frame after the asking and the rest with them on a
  // worker, or, with a mask over the shape, a band at a time over several frames; either way its
  // tiles are those of the picture painted whole.
  for (const bool masked : {false, true}) {
    SCOPED_TRACE(masked ? "masked, a band a frame" : "painted aside");
    auto ground = rt::Make<rt::Sprite>();
    ground->AddChild(Picture(600, 301, 0xFF3A7F2B));
    auto pond = rt::Make<rt::Shape>();
    pond->GetGraphics().BeginFill(0x2B7594, 1);
    // The ellipse spans 180 to 440 across and 90 to 280 down, so it crosses the tile borders at
    // 256 both ways. The blur has to carry on over those borders without a seam.
    pond->GetGraphics().DrawEllipse(180, 90, 260, 190);
    pond->GetGraphics().EndFill();
    pond->SetFilters({rt::Filter::Blur(12, 12, 2)});
    ground->AddChild(pond);
    auto caption = rt::Make<rt::TextField>();
    caption->SetText("La forge");
    // The fractional position makes the text's placement between pixels part of the comparison.
    caption->SetPosition(250.5, 240.25);
    ground->AddChild(caption);
    if (masked) {
      auto mask = rt::Make<rt::Shape>();
      mask->GetGraphics().BeginFill(0xFFFFFF, 1);
      mask->GetGraphics().DrawRect(200, 100, 200, 150);
      mask->GetGraphics().EndFill();
      ground->AddChild(mask);
      // The mask is a child of the ground as well as the mask of the shape. Its presence is what
      // selects the path that paints a band at a time.
      pond->SetMask(mask);
    }
    // The tiles made in one go are the reference. The tree is not changed between this call and
    // the next, so a difference can come only from the way of painting.
    const auto whole = Util::TileImage(*ground, 256, 256);
    std::shared_ptr<rt::Clip> tiles;
    Util::TileImageAside(ground, 256, 256, [&](std::shared_ptr<rt::Clip> made) { tiles = std::move(made); });
    EXPECT_FALSE(tiles) << "not in the asking frame";
    if (masked) {
      // A short run covers the first frame after the asking but not the whole job, which shows
      // that the masked ground is spread over several frames.
      loop.RunFor(40);
      EXPECT_FALSE(tiles) << "not all in the first frame after the asking";
    }
    loop.RunUntil([&] { return tiles != nullptr; }, 2000);
    ASSERT_TRUE(tiles);
    ASSERT_EQ(tiles->NumChildren(), whole->NumChildren());
    for (int i = 0; i < whole->NumChildren(); ++i) {
      auto a = std::dynamic_pointer_cast<rt::Bitmap>(whole->ChildAt(i));
      auto b = std::dynamic_pointer_cast<rt::Bitmap>(tiles->ChildAt(i));
      ASSERT_TRUE(a && b);
      EXPECT_DOUBLE_EQ(a->X(), b->X());
      EXPECT_DOUBLE_EQ(a->Y(), b->Y());
      // Differing pixels are summed per tile, so a mismatch is reported once with its size and not
      // once for each pixel.
      int differing = 0;
      for (int y = 0; y < a->Data()->Height(); ++y)
        for (int x = 0; x < a->Data()->Width(); ++x)
          differing += a->Data()->GetPixel32(x, y) != b->Data()->GetPixel32(x, y);
      EXPECT_EQ(differing, 0) << "tile " << i;
    }
  }
}

TEST_F(DisplayUtilTest, BandsAreCutAtThePositionsAndTheLastCarriesTheShadow) {
  auto owner = rt::Make<rt::Sprite>();
  auto thumb = Picture(10, 20);
  owner->AddChild(thumb);
  std::vector<double> positions = {4, 16};
  // The cuts at 4 and 16 in a picture 20 high give bands of 4, 12 and 4, and the last one grows by
  // the shadow of 5 to 9. The positions are passed by reference and come back with the picture's
  // height added as the closing cut, so a caller reusing the vector gets one entry more.
  const auto bands = Util::VerticalSliceImage(*owner, *thumb, positions, 5);
  ASSERT_EQ(bands.size(), 3u);
  EXPECT_EQ(bands[0]->Height(), 4);
  EXPECT_EQ(bands[1]->Height(), 12);
  EXPECT_EQ(bands[2]->Height(), 9);
  EXPECT_EQ(positions, (std::vector<double>{4, 16, 20}));
  EXPECT_FALSE(thumb->Visible());
  // The source picture is hidden but stays in the owner, so the children are that picture and the
  // three bands.
  EXPECT_EQ(owner->NumChildren(), 4);
  // The child at index 2 stands at 3, one pixel above the cut at 4.
  EXPECT_DOUBLE_EQ(owner->ChildAt(2)->Y(), 3);
}

TEST_F(DisplayUtilTest, ShotsAndPiecesFollowTheObjectsOwnScale) {
  auto picture = Picture(30, 10);
  picture->SetScaleX(2);
  // The snapshot has the size of the object as scaled, 30 * 2 = 60 wide, and not the size of its
  // bitmap.
  const Util::Shot shot = Util::GetShot(*picture);
  ASSERT_TRUE(shot.b);
  EXPECT_EQ(shot.b->Width(), 60);
  EXPECT_EQ(shot.b->Height(), 10);
  EXPECT_EQ(shot.b->GetPixel32(30, 5), RED);

  // Pieces are 25 by 4 with a gap of 1, so they start every 26 pixels across and every 5 down. A
  // snapshot of 60 by 10 gives columns at 0, 26 and 52 and rows at 0 and 5.
  const auto pieces = Util::BreakUp(25, 4, 1, *picture);
  ASSERT_EQ(pieces.size(), 6u) << "three columns of two, columns first";
  EXPECT_DOUBLE_EQ(pieces[1].x, 0);
  EXPECT_DOUBLE_EQ(pieces[1].y, 5);
  EXPECT_DOUBLE_EQ(pieces[2].x, 26);
  // Piece 4 opens the third column at x 52. Its pixel 3 is snapshot column 55 and still red, while
  // its pixel 10 would be column 62, past the width of 60.
  EXPECT_EQ(pieces[4].b->GetPixel32(3, 1), RED);
  EXPECT_EQ(pieces[4].b->GetPixel32(10, 1), 0u) << "outside the snapshot stays transparent";
  EXPECT_FALSE(Util::GetShot(*Picture(1, 1, RED)).b == nullptr);
}

TEST_F(DisplayUtilTest, TheSkinReplacesAClipOnceAndOnlyWhenASkinIsChosen) {
  auto parent = rt::Make<rt::Sprite>();
  auto before = Picture(4, 4);
  auto button = Picture(10, 10);
  button->SetName("BTN");
  button->SetPosition(7, 8);
  parent->AddChild(before);
  parent->AddChild(button);
  // A third child behind the button makes the index check below meaningful: the replacement has to
  // take the button's place in the middle and not go to the end.
  parent->AddChild(Picture(4, 4));
  int made = 0;
  DisplayUtilHost::Current().new_instance = [&](const std::string& module, const std::string& name) {
    ++made;
    return module == "skin" && name == "Button" ? std::static_pointer_cast<rt::DisplayObject>(Picture(20, 20))
                                                : nullptr;
  };
  EXPECT_EQ(Util::SwapSkin(button, "skin", "Button"), button) << "no skin chosen";
  Config::skin = "winter";
  // The replacement is 20 wide by itself but takes over the old object's name, position and width,
  // so code that looks up BTN or relies on its layout keeps working.
  auto swapped = Util::SwapSkin(button, "skin", "Button");
  ASSERT_NE(swapped, button);
  EXPECT_EQ(parent->ChildIndex(swapped.get()), 1);
  EXPECT_EQ(swapped->Name(), "BTN");
  EXPECT_DOUBLE_EQ(swapped->X(), 7);
  EXPECT_DOUBLE_EQ(swapped->Width(), 10);
  // Swapping an object that is already a replacement returns it unchanged and asks for no new
  // instance. The count of 1 also shows that the call without a skin never reached the hook.
  EXPECT_EQ(Util::SwapSkin(swapped, "skin", "Button"), swapped);
  EXPECT_EQ(made, 1);
  auto other = Picture(3, 3);
  // When the hook has no such instance it returns null, and the caller gets the old object back.
  EXPECT_EQ(Util::SwapSkin(other, "skin", "Missing"), other);

  rt::TextField field;
  DisplayUtilHost::Current().module_root = [](const std::string&) { return rt::Make<rt::Sprite>(); };
  DisplayUtilHost::Current().skin_variable = [](const std::string&, const std::string& v) {
    // The skin gives its colour as decimal text: 16711680 is 255 * 65536, which is 0xFF0000.
    return v == "title_color" ? rt::Value("16711680") : rt::Value();
  };
  Util::SwapTextcolor(field, "title_color", "skin");
  EXPECT_EQ(field.DefaultFormat().color, 0xFF0000u);
  Util::SwapTextcolor(field, "unknown", "skin");
  EXPECT_EQ(field.DefaultFormat().color, 0u) << "a variable the skin lacks makes the text black";
}

TEST_F(DisplayUtilTest, FrameNumbersNamesAndPaths) {
  auto clip = TwoFrameClip();
  // A number is handed back as it is, even 7 for a clip of two frames. A label gives its frame,
  // counted from 1, so 0 is free to mean an unknown label or a value that is neither number nor
  // text.
  EXPECT_EQ(Util::GetFrameNum(*clip, 7), 7u);
  EXPECT_EQ(Util::GetFrameNum(*clip, "START"), 2u);
  EXPECT_EQ(Util::GetFrameNum(*clip, "END"), 0u);
  EXPECT_EQ(Util::GetFrameNum(*clip, rt::Value::MakeRecord()), 0u);

  auto root = rt::Make<rt::Sprite>();
  root->SetName("panel");
  auto header = rt::Make<rt::Sprite>();
  header->SetName("HEADER");
  auto gold = rt::Make<rt::Sprite>();
  gold->SetName("GOLD");
  auto arrow = rt::Make<rt::Sprite>();
  arrow->SetName("instance12");
  arrow->SetSymbol("uibase.ArrowBox", nullptr);
  root->AddChild(header);
  header->AddChild(gold);
  header->AddChild(arrow);
  // The automatic name instance12 tells a reader nothing, so the last part of the symbol name is
  // used instead.
  EXPECT_EQ(Util::MovName(*arrow), "ArrowBox");
  EXPECT_EQ(Util::MovPathName(*gold), "panel.HEADER.GOLD") << "outside a module file";
  DisplayUtilHost::Current().is_module_root = [&](const rt::DisplayObject& o) { return &o == root.get(); };
  // The module root adds an empty name to the path, which leaves the leading dot.
  EXPECT_EQ(Util::MovPathName(*gold), ".HEADER.GOLD");
}

TEST_F(DisplayUtilTest, OnlyWhatLiesOnTheStageShows) {
  auto village = rt::Make<rt::Sprite>();
  auto near = Picture(10, 10), far = Picture(10, 10), inside = Picture(10, 10), touching = Picture(10, 10);
  // Both trees lie wholly left of the stage, at -50 to -40 and at -150 to -140, yet the nearer one
  // is shown. The area it is tested against therefore reaches beyond the edge, unlike on the
  // right, where the child at 800 is hidden.
  near->SetName("environment_tree1");
  near->SetX(-50);
  far->SetName("environment_tree2");
  far->SetX(-150);
  // At 795 with a width of 10 the picture is partly past the edge at 800, and a partial overlap is
  // enough to show it.
  inside->SetPosition(795, 470);
  touching->SetPosition(800, 0);
  for (auto& child : {near, far, inside, touching}) village->AddChild(child);
  Util::ShowChildrenOnScreen(village.get());
  EXPECT_TRUE(near->Visible());
  EXPECT_FALSE(far->Visible());
  EXPECT_TRUE(inside->Visible());
  EXPECT_FALSE(touching->Visible()) << "rectangles that only touch do not overlap";
  Util::ShowChildrenOnScreen(nullptr);
}

TEST_F(DisplayUtilTest, ColoursTintsAndSaturation) {
  auto picture = Picture(2, 2);
  picture->SetAlpha(0.5);
  // The mirror is created after the alpha is set, so its list starts with what SetColor sends.
  FakeMirror mirror;
  Util::SetColor(*picture, 0x00FF00);
  EXPECT_EQ(mirror.calls, std::vector<std::string>{"colour 00ff00"}) << "the mirror is told of the colour";
  // SetColor drops the original colours with a multiplier of 0 and puts the new one in as an
  // offset. The alpha set before has to survive this.
  EXPECT_DOUBLE_EQ(picture->GetColorTransform().greenOffset, 255);
  EXPECT_DOUBLE_EQ(picture->GetColorTransform().redMultiplier, 0);
  EXPECT_DOUBLE_EQ(picture->Alpha(), 0.5);
  // A tint mixes the two: at a strength of 0.25 the picture keeps 1 - 0.25 = 0.75 of its colour,
  // and red adds 255 * 0.25 = 63.75.
  Util::SetTint(*picture, 0xFF0000, 0.25);
  EXPECT_DOUBLE_EQ(picture->GetColorTransform().redMultiplier, 0.75);
  EXPECT_DOUBLE_EQ(picture->GetColorTransform().redOffset, 63.75);

  // At saturation 0 the red, green and blue rows are all the same weights, 0.3, 0.59 and 0.11,
  // which sum to 1, so white stays white. At 1 the matrix is the identity. The fourth row leaves
  // alpha alone in both.
  const rt::Filter grey = Util::GetSaturationFilter(0);
  const rt::Filter same = Util::GetSaturationFilter(1);
  EXPECT_EQ(grey, rt::Filter::ColorMatrixOf(
                      {0.3, 0.59, 0.11, 0, 0, 0.3, 0.59, 0.11, 0, 0, 0.3, 0.59, 0.11, 0, 0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(same, rt::Filter::ColorMatrixOf({1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}));
}

}  // namespace
}  // namespace syscode
