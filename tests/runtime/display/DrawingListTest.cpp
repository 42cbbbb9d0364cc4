#include "runtime/display/DrawingList.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(list->Size(), 2u);
  const uint64_t before = painted.Version();
  list->PaintOn(painted);
  // Nothing that shows the picture is told from the painting thread: its owner marks it.
  EXPECT_EQ(painted.Version(), before);
  EXPECT_EQ(drawn.EncodePng(), painted.EncodePng());
  EXPECT_NE(painted.GetPixel32(59, 52) >> 24, 0u);  // within the first square
}

TEST(DrawingListTest, ASubtreeThatPaintsThroughMoreThanItsPlaceIsNotListed) {
  const std::function<void(Sprite&, Drawing&)> cases[] = {
      [](Sprite& holder, Drawing&) { holder.SetAlpha(0.5); },
      [](Sprite& holder, Drawing&) { holder.SetColorTransform(ColorTransform::Tint(0xff0000)); },
      [](Sprite& holder, Drawing&) { holder.SetFilters({Filter::Blur(2, 2)}); },
      [](Sprite& holder, Drawing&) { holder.SetCacheAsBitmap(true); },
      [](Sprite& holder, Drawing&) { holder.SetMask(Make<Shape>()); },
      [](Sprite& holder, Drawing&) {
        holder.GetGraphics().BeginFill(0xffffff);
        holder.GetGraphics().DrawRect(0, 0, 5, 5);
      },
      [](Sprite& holder, Drawing&) { holder.AddChild(Make<Shape>()); },
      [](Sprite&, Drawing& drawing) {
        drawing.SetScale9Grid(Rect{2, 2, 6, 6});
      },
  };
  int n = 0;
  for (const auto& change : cases) {
    SCOPED_TRACE(n++);
    auto root = Make<Sprite>();
    auto holder = Make<Sprite>();
    auto drawing = Make<Drawing>(Square("#c04020"));
    holder->AddChild(drawing);
    root->AddChild(holder);
    ASSERT_TRUE(DrawingList::Of(*root, {}));
    change(*holder, *drawing);
    EXPECT_FALSE(DrawingList::Of(*root, {}));
  }
}

}  // namespace
}  // namespace rt
