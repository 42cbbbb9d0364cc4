/*
 * Checks that a list of drawings, made from a display subtree and painted later, gives the picture
 * the renderer draws directly. Each comparison draws one scene both ways with the same placement
 * and compares the pixels. Three ways of making a list are covered, which differ in what they
 * accept: plain placed drawings, pictures with rasters and colour changes, and pictures whose
 * other leaves are painted while listing. A subtree that a list cannot reproduce must give no list
 * at all.
 */
#include "runtime/display/DrawingList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Drawing.h"
#include "runtime/display/Filter.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/SvgDocument.h"

namespace rt {
namespace {

// The square is partly see-through, so where two overlap the pixels depend on the order they are
// painted in.
std::shared_ptr<const SvgDocument> Square(const char* fill) {
  return SvgDocument::Parse(std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)") +
                                R"(<rect width="10" height="10" fill=")" + fill + R"(" opacity=".75"/></svg>)",
                            "square.svg");
}

/// Two overlapping squares in turned, scaled and moved holders, one of them hidden.
std::shared_ptr<Sprite> Scene() {
  auto root = Make<Sprite>();
  auto holder = Make<Sprite>();
  holder->SetPosition(30, 20);
  holder->SetRotation(30);
  holder->SetScale(2.5);
  holder->AddChild(Make<Drawing>(Square("#c04020")));
  auto over = Make<Drawing>(Square("#2040c0"));
  // Overlaps the first square from (4, 3) to (10, 10) in the holder's units.
  over->SetPosition(4, 3);
  holder->AddChild(over);
  auto hidden = Make<Drawing>(Square("#00ff00"));
  hidden->SetVisible(false);
  holder->AddChild(hidden);
  root->AddChild(holder);
  root->SetAlpha(0.5);  // the root's own opacity is left out, as when it is drawn into a picture
  return root;
}

TEST(DrawingListTest, AListPaintsTheSamePixelsAsTheSubtreeItWasMadeOf) {
  const auto root = Scene();
  const Matrix place = Matrix::Scaling(1.5, 1.5).Then(Matrix::Translation(7.25, -3.5));
  BitmapData drawn(80, 80, true, 0), painted(80, 80, true, 0);
  drawn.Draw(*root, place);
  const auto list = DrawingList::Of(*root, place);
  ASSERT_TRUE(list);
  // The hidden square is left out.
  EXPECT_EQ(list->Size(), 2u);
  const uint64_t before = painted.Version();
  list->PaintOn(painted);
  // Nothing that shows the picture is told from the painting thread: its owner marks it.
  EXPECT_EQ(painted.Version(), before);
  // Comparing the encoded images covers every pixel at once. Two empty pictures would be equal
  // too, which the next check rules out.
  EXPECT_EQ(drawn.EncodePng(), painted.EncodePng());
  // Undoing the placement, the holder's position, its turn and its scale takes this pixel to about
  // (5.1, 5.0) in the holder's units, the middle of the first square.
  EXPECT_NE(painted.GetPixel32(59, 52) >> 24, 0u);  // within the first square
}

TEST(DrawingListTest, ASubtreeThatPaintsThroughMoreThanItsPlaceIsNotListed) {
  const std::function<void(Sprite&, Drawing&)> cases[] = {
      [](Sprite& holder, Drawing&) { holder.SetMask(Make<Shape>()); },
      [](Sprite& holder, Drawing&) {
        holder.GetGraphics().BeginFill(0xffffff);
        holder.GetGraphics().DrawRect(0, 0, 5, 5);
      },
      [](Sprite& holder, Drawing&) { holder.AddChild(Make<Shape>()); },
  };
  // A drawing in a holder under the root; the holder or the drawing is then changed.
  struct Scene {
    // Within this test the struct hides the function of the same name. Its members must keep this
    // order, since the structured bindings below take them by position.
    std::shared_ptr<Sprite> root = Make<Sprite>();
    std::shared_ptr<Sprite> holder = Make<Sprite>();
    std::shared_ptr<Drawing> drawing = Make<Drawing>(Square("#c04020"));
    Scene() {
      holder->AddChild(drawing);
      root->AddChild(holder);
    }
  };
  // Runs on through both loops, so a trace number names one case: 0 to 2 are refused by both ways,
  // 3 to 7 only by Of.
  int n = 0;
  for (const auto& change : cases) {
    SCOPED_TRACE(n++);
    auto [root, holder, drawing] = Scene();
    // The unchanged tree can be listed both ways, so a refusal below comes from the change alone.
    ASSERT_TRUE(DrawingList::Of(*root, {}));
    ASSERT_TRUE(DrawingList::OfPicture(*root, {}, {}, 1));
    change(*holder, *drawing);
    EXPECT_FALSE(DrawingList::Of(*root, {}));
    EXPECT_FALSE(DrawingList::OfPicture(*root, {}, {}, 1));
  }
  // A fade, a tint, a kept raster and a nine-slice drawing are listed only for a picture.
  const std::function<void(Sprite&, Drawing&)> pictured[] = {
      [](Sprite& holder, Drawing&) { holder.SetAlpha(0.5); },
      [](Sprite& holder, Drawing&) { holder.SetColorTransform(ColorTransform::Tint(0xff0000)); },
      [](Sprite& holder, Drawing&) { holder.SetFilters({Filter::Blur(2, 2)}); },
      [](Sprite& holder, Drawing&) { holder.SetCacheAsBitmap(true); },
      [](Sprite&, Drawing& drawing) {
        drawing.SetScale9Grid(Rect{2, 2, 6, 6});
      },
  };
  for (const auto& change : pictured) {
    SCOPED_TRACE(n++);
    auto [root, holder, drawing] = Scene();
    change(*holder, *drawing);
    EXPECT_FALSE(DrawingList::Of(*root, {}));
    EXPECT_TRUE(DrawingList::OfPicture(*root, {}, {}, 1));
  }
}

TEST(DrawingListTest, APictureWithKeptRastersFiltersAndATintPaintsAsTheRendererDrawsIt) {
  struct Case {
    const char* what;
    std::function<void(Sprite& root, Sprite& holder, Drawing& over)> setup;
    ColorTransform color;
    double oversample;
    // In these cases the expected count is one for each part that is filtered or kept as a bitmap,
    // plus one for each tint or fade set by the case. The last case has a kept root, a tinted and
    // filtered holder and a faded square: 1 + 2 + 1 = 4. A nine-slice grid adds none.
    size_t rasters;
  };
  ColorTransform tint = ColorTransform::Tint(0x3060c0);
  // Half of the source's red stays in the result, so the tint cannot be painted as one flat
  // colour.
  tint.redMultiplier = 0.5;
  ColorTransform fade;
  fade.alphaMultiplier = 0.6;
  const Case cases[] = {
      {"a filtered root",
       [](Sprite& root, Sprite&, Drawing&) { root.SetFilters({Filter::Glow(0xffee00, 1, 6, 6)}); },
       {},
       1,
       1},
      {"a kept raster inside, filtered and not",
       [](Sprite&, Sprite& holder, Drawing& over) {
         holder.SetCacheAsBitmap(true);
         over.SetFilters({Filter::DropShadow(3, 45, 0x102030, 0.8, 4, 4, 1, 2)});
       },
       {},
       1,
       2},
      {"a tinted root kept as a raster, made larger than shown",
       [](Sprite& root, Sprite& holder, Drawing&) {
         root.SetCacheAsBitmap(true);
         holder.SetFilters({Filter::Blur(3, 2, 2)});
       },
       tint, 1.6, 3},
      {"a tinted plain subtree", [](Sprite&, Sprite&, Drawing&) {}, tint, 1, 1},
      {"a faded plain subtree", [](Sprite&, Sprite&, Drawing&) {}, fade, 1, 1},
      {"a nine-slice drawing stretched by its holder, inside a filtered raster",
       [](Sprite&, Sprite& holder, Drawing& over) {
         over.SetScale9Grid(Rect{3, 3, 4, 4}, 1);
         over.SetScaleX(1.8);
         over.SetScaleY(0.7);
         holder.SetScaleX(3.5);
         holder.SetScaleY(1.5);
         holder.SetFilters({Filter::Glow(0x204060, 1, 4, 4)});
       },
       {},
       1,
       1},
      {"a greyed, filtered part inside a kept raster, a faded one beside it",
       [](Sprite& root, Sprite& holder, Drawing& over) {
         root.SetCacheAsBitmap(true);
         ColorTransform grey;
         grey.redMultiplier = grey.greenMultiplier = grey.blueMultiplier = 0.4;
         grey.redOffset = grey.greenOffset = grey.blueOffset = 90;
         holder.SetColorTransform(grey);
         holder.SetFilters({Filter::Glow(0x000000, 0.7, 3, 3)});
         over.SetAlpha(0.4);
       },
       {},
       1,
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto root = Scene();
    // These casts are not checked and rely on the order in which Scene adds its children: the
    // holder first in the root, the upper square second in the holder.
    auto& holder = static_cast<Sprite&>(*root->ChildAt(0));
    auto& over = static_cast<Drawing&>(*holder.ChildAt(1));
    c.setup(*root, holder, over);
    const Matrix place = Matrix::Scaling(1.25, 1.25).Then(Matrix::Translation(9.5, 4.25));
    BitmapData drawn(96, 96, true, 0), painted(96, 96, true, 0);
    drawn.Draw(*root, place, c.color, {}, true, c.oversample);
    // Placement, colour and oversampling must match the Draw call above, or the two pictures would
    // differ for reasons outside the list.
    const auto list = DrawingList::OfPicture(*root, place, c.color, c.oversample);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Rasters(), c.rasters);
    list->PaintOn(painted);
    EXPECT_EQ(drawn.EncodePng(), painted.EncodePng());
    EXPECT_NE(painted.GetPixel32(62, 62) >> 24, 0u);
  }
}

TEST(DrawingListTest, LeavesPaintedAsThePictureIsListedLieWhereTheRendererDrawsThem) {
  // A vector shape between the two squares, in the turned holder: painted as the list is made,
  // its pixels are laid down in its place among the drawings, also inside a glowing raster.
  const std::function<void(Sprite&)> holders[] = {
      [](Sprite&) {},
      [](Sprite& holder) { holder.SetFilters({Filter::Glow(0x000000, 0.7, 3, 3)}); },
      [](Sprite& holder) { holder.SetAlpha(0.6); },
  };
  int n = 0;
  for (const auto& setup : holders) {
    SCOPED_TRACE(n++);
    const auto root = Scene();
    auto& holder = static_cast<Sprite&>(*root->ChildAt(0));
    auto shape = Make<Shape>();
    shape->GetGraphics().BeginFill(0x30a060, 0.8);
    shape->GetGraphics().DrawRect(1.3, 2.6, 7.1, 4.45);
    // Index 1 puts the shape over the first square and under the second, so laying it down too
    // early or too late changes the overlapping colours.
    holder.AddChildAt(shape, 1);
    setup(holder);
    const Matrix place = Matrix::Scaling(1.25, 1.25).Then(Matrix::Translation(9.5, 4.25));
    BitmapData drawn(96, 96, true, 0), painted(96, 96, true, 0);
    drawn.Draw(*root, place);
    // The ordinary picture list refuses a vector shape; only the variant that paints such leaves
    // while listing takes it.
    ASSERT_FALSE(DrawingList::OfPicture(*root, place, {}, 1));
    const auto list = DrawingList::OfPictureLeavesPainted(*root, place);
    ASSERT_TRUE(list);
    shape->GetGraphics().Clear();  // what the list lays down was painted as it was made
    list->PaintOn(painted);
    int off = 0, covered = 0;
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 96; ++x) {
        const uint32_t a = drawn.GetPixel32(x, y), b = painted.GetPixel32(x, y);
        // Counts pixels that are not fully transparent, so that two empty pictures cannot pass as
        // equal.
        covered += (a >> 24) != 0;
        // Goes through the four channels of eight bits and keeps the largest difference. The casts
        // to int come before the subtraction, because unsigned values would wrap when the second
        // is larger: 128 against 129 must give 1.
        for (int shift = 0; shift < 32; shift += 8)
          off = std::max(off, std::abs(int((a >> shift) & 255u) - int((b >> shift) & 255u)));
      }
    EXPECT_GT(covered, 500);
    EXPECT_LE(off, 1) << "a level off at most, from laying the shape's own pixels down";
  }
  // What is drawn through a mask is still not for a list.
  const auto root = Scene();
  static_cast<Sprite&>(*root->ChildAt(0)).SetMask(Make<Shape>());
  EXPECT_FALSE(DrawingList::OfPictureLeavesPainted(*root, {}));
}

}  // namespace
}  // namespace rt
