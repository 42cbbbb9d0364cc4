// The picture components: characters fitted and shaded in their box, graphics fitted by their
// bounds with the placeholder for a missing one, the window background, and the box a layout
// gives a component by the size it places it at.
#include <gtest/gtest.h>

#include "../uibase/widgets/WidgetFixture.h"
#include "components/CharacterComponent.h"
#include "components/CommonGfx.h"
#include "components/ComponentClasses.h"
#include "components/SerialCharComponent.h"
#include "components/ThemeLoader.h"
#include "components/WindowFrame.h"
#include "runtime/display/Shape.h"

namespace components {
namespace {

// Gives picture components a box and checks the scale, position and symbol of the clip they put
// inside it. The fixture swaps the host's factory for one that also makes a plain rectangle, so
// fitting can be checked with exact numbers. Messages are checked through the debug lines that the
// fixture collects. Some components have their clip from the start, while the character tests
// force a draw or run frames before they read mc.
class PictureComponentsTest : public uibase::WidgetFixture {
 protected:
  PictureComponentsTest() {
    RegisterComponentClasses();
    // A graphic of known bounds beside the art's own.
    syscode::DisplayUtilHost::Current().new_instance =
        [this](const std::string&, const std::string& name) -> std::shared_ptr<rt::DisplayObject> {
      // Other names go on to Make, so the real art and the result for a missing symbol stay as
      // they are.
      if (name != "uibase.gfx_testbox") return Make(name);
      auto box = rt::Make<rt::Shape>();
      box->GetGraphics().BeginFill(0x2b7594);
      // The origin is in the middle of the rectangle, so a fit that ignored the bounds and placed
      // the origin at 0, 0 would be caught.
      box->GetGraphics().DrawRect(-50, -25, 100, 50);
      return box;
    };
  }
  template <class T>
  std::shared_ptr<T> Sized(const std::string& symbol, double w, double h) {
    auto made = Place<T>(symbol);
    made->SetSize(w, h);
    return made;
  }
  // Counts whole lines that match exactly, not lines that contain the text.
  int Lines(const std::string& text) const { return static_cast<int>(std::count(debug.begin(), debug.end(), text)); }
};

TEST_F(PictureComponentsTest, ACharacterFillsItsBoxAsFarAsItsProportionsAllowAndIsCentred) {
  struct Case {
    double w, h, scale, x, y;
  };
  // The figure's own box is 280 by 370 and the smaller ratio wins: 140 by 370 gives 0.5 and 1, so
  // 0.5, and 560 by 370 gives 2 and 1, so 1. X and Y are half the box.
  for (const Case& c : {Case{280, 370, 1, 140, 185}, Case{140, 370, 0.5, 70, 185}, Case{560, 370, 1, 280, 185}}) {
    auto king = Sized<CharacterComponent>("uibase.CharacterComponent", c.w, c.h);
    king->DrawNow();
    ASSERT_NE(king->mc, nullptr);
    EXPECT_EQ(king->mc->CurrentFrameLabel(), "KING");
    EXPECT_DOUBLE_EQ(king->mc->ScaleX(), c.scale) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(king->mc->X(), c.x);
    EXPECT_DOUBLE_EQ(king->mc->Y(), c.y);
    const auto figure = king->mc->Child<rt::Clip>("OBJ");
    ASSERT_NE(figure, nullptr);
    ASSERT_EQ(figure->Filters().size(), 1u);
    // The shade shrinks with the figure: at a scale of 0.5 the distance is 4 and the blur 7.5.
    EXPECT_DOUBLE_EQ(figure->Filters()[0].distance, 8 * c.scale);
    EXPECT_DOUBLE_EQ(figure->Filters()[0].blurX, 15 * c.scale);
  }
}

TEST_F(PictureComponentsTest, EveryParameterRedrawsAtOnce) {
  auto npc = Sized<CharacterComponent>("uibase.CharacterComponent", 140, 185);
  Frames(2);
  npc->SetShade(false);
  EXPECT_TRUE(npc->mc->Child<rt::Clip>("OBJ")->Filters().empty());
  npc->SetShadow(false);
  EXPECT_FALSE(npc->mc->ChildByName("SHADOW")->Visible());
  npc->SetShade(true);
  // Set before the character changes, because another character brings another OBJ clip and the
  // frame and shade have to be applied to it afresh.
  npc->SetFrame(2);
  npc->SetCharacter("WIZARD");
  EXPECT_EQ(npc->mc->CurrentFrameLabel(), "WIZARD");
  const auto figure = npc->mc->Child<rt::Clip>("OBJ");
  EXPECT_EQ(figure->CurrentFrame(), 2) << "the new figure shows the frame asked for";
  EXPECT_EQ(figure->Filters().size(), 1u) << "and its shade";
  EXPECT_EQ(npc->character(), "WIZARD");

  npc->DoEmotion("wait");
  EXPECT_FALSE(figure->IsPlaying()) << "a still figure has no idle loop to play";
  npc->SetCharacter("OFFICER");
  // Fetched again after the change; the pointer taken earlier still refers to the wizard's figure.
  const auto officer = npc->mc->Child<rt::Clip>("OBJ");
  ASSERT_NE(officer, nullptr);
  npc->DoEmotion("wait");
  EXPECT_TRUE(officer->IsPlaying()) << "the officer idles from DEFAULT";
  EXPECT_EQ(officer->CurrentFrame(), officer->FrameOfLabel("DEFAULT"));
  EXPECT_TRUE(officer->Child<rt::Clip>("LEG")->IsPlaying()) << "and taps his foot while he waits";

  auto serial = Sized<SerialCharComponent>("uibase.SerialCharComponent", 280, 370);
  Frames(2);
  ASSERT_NE(serial->mc, nullptr);
  EXPECT_EQ(serial->mc->CurrentFrameLabel(), "SERIAL1");
}

TEST_F(PictureComponentsTest, AGraphicFillsTheBoxFromItsTopLeftCorner) {
  auto gfx = Sized<CommonGfx>("uibase.CommonGfx", 200, 200);
  EXPECT_EQ(gfx->gfx(), "");
  ASSERT_NE(gfx->mc, nullptr) << "the placeholder until the layout names one";
  gfx->SetGfx("testbox");
  EXPECT_EQ(gfx->gfx(), "testbox");
  // The box allows 200 / 100 = 2 across and 200 / 50 = 4 down, so the scale is 2. The left edge at
  // -50 and the top at -25 double to -100 and -50, which X = 100 and Y = 50 bring back to the
  // corner; the spare height stays below.
  EXPECT_DOUBLE_EQ(gfx->mc->ScaleX(), 2);
  EXPECT_DOUBLE_EQ(gfx->mc->X(), 100);
  EXPECT_DOUBLE_EQ(gfx->mc->Y(), 50);
  EXPECT_EQ(gfx->NumChildren(), 1) << "the earlier graphic has gone";

  gfx->SetGfx("no_such_graphic");
  EXPECT_EQ(Lines("CommonGfx error: \"gfx.no_such_graphic not found!"), 1);
  ASSERT_NE(gfx->mc, nullptr);
  EXPECT_EQ(gfx->mc->SymbolName(), "uibase.gfx_invalidgfx");
  EXPECT_NEAR(std::max(gfx->mc->Width(), gfx->mc->Height()), 200, 1e-6) << "fitted like any graphic";
  // The same name again is not skipped as unchanged: it is looked up and reported a second time.
  gfx->SetGfx("no_such_graphic");
  EXPECT_EQ(Lines("CommonGfx error: \"gfx.no_such_graphic not found!"), 2) << "once per setting";
}

TEST_F(PictureComponentsTest, AThemeLoaderFallsBackQuietlyAndTheWindowFrameSitsBehind) {
  auto loader = Sized<ThemeLoader>("uibase.ThemeLoader", 100, 100);
  EXPECT_EQ(Lines("configUI"), 1);
  loader->SetGfx("gfx.lock");
  EXPECT_EQ(loader->mc->SymbolName(), "uibase.gfx_lock");
  // Taken after the loader's own start-up line and a graphic that exists, so just the missing one
  // is measured.
  const size_t lines = debug.size();
  loader->SetGfx("gfx.nothing");
  EXPECT_EQ(loader->mc->SymbolName(), "uibase.gfx_invalidgfx");
  EXPECT_EQ(debug.size(), lines) << "no line for a missing class";

  auto frame = Place<WindowFrame>("uibase.WindowFrameComponent");
  ASSERT_NE(frame->BG, nullptr);
  // Child 0 is painted first, so whatever else the frame holds lies over the background.
  EXPECT_EQ(frame->ChildAt(0), frame->BG);
  EXPECT_EQ(frame->BG->SymbolName(), "uibase.WindowFrameGraphics");
}

TEST_F(PictureComponentsTest, TheSizeALayoutPlacesAComponentAtIsItsBox) {
  auto gfx = std::dynamic_pointer_cast<CommonGfx>(Make("uibase.CommonGfx"));
  ASSERT_NE(gfx, nullptr);
  EXPECT_DOUBLE_EQ(gfx->Width(), 100) << "the stand-in's box";
  // The scale is set before the clip joins the layer, as a layout does it. On joining, 100 × 1.5
  // and 100 × 0.64 become a box of 150 by 64, the scale returns to 1 so the content is not
  // stretched, and the BOX child goes.
  gfx->SetScaleX(1.5);
  gfx->SetScaleY(0.64);
  layer->AddChild(gfx);
  EXPECT_DOUBLE_EQ(gfx->Width(), 150);
  EXPECT_DOUBLE_EQ(gfx->Height(), 64);
  EXPECT_DOUBLE_EQ(gfx->ScaleX(), 1);
  EXPECT_EQ(gfx->ChildByName("BOX"), nullptr);
}

}  // namespace
}  // namespace components
