// The sized push button: the frame it picks for its box and skin, its caption's size, squeeze
// and place beside an icon, its disabled look and its press.
#include <gtest/gtest.h>

#include "../uibase/widgets/WidgetFixture.h"
#include "components/ButtonComponent.h"
#include "components/ComponentClasses.h"
#include "runtime/display/Sprite.h"
#include "runtime/text/TextField.h"

namespace components {
namespace {

// Places a sized button on the fixture's stage and reads back the frame label, caption geometry
// and scale it ends up with. A label is built from the skin, a size class taken from the box and a
// state suffix, so the tests compare strings such as OK_LBIG_DISABLED. The label and font rules
// are checked as static functions, the rest on a drawn button. Touch tests go through the stage at
// real coordinates and move time on by hand.
class ButtonComponentTest : public uibase::WidgetFixture {
 protected:
  ButtonComponentTest() { RegisterComponentClasses(); }
  /// A component as a layout places it: made, sized, drawn on the next frame.
  std::shared_ptr<ButtonComponent> Button(double w, double h, const std::string& skin = "NORMAL") {
    auto button = Place<ButtonComponent>("uibase.ButtonComponent", 100, 100);
    button->SetSize(w, h);
    button->SetSkin(skin);
    // Tests read SHAPE and CAPTION straight after this call, so the first drawing must be over by
    // then. Later setters are checked without another frame.
    Frames(2);
    return button;
  }
  // Width already includes the squeeze, so this is the visible middle, measured in the same space
  // as SHAPE's X.
  static double CaptionCentre(const ButtonComponent& b) { return b.CAPTION->X() + b.CAPTION->Width() / 2; }
};

TEST_F(ButtonComponentTest, TheBoxChoosesTheSizeClassAndTallWideBoxesTheBigShape) {
  struct Case {
    double width;
    const char* suffix;
  };
  // Both sides of a threshold are listed: 59 is still XS and 60 already S, so a slip between < and
  // <= shows.
  const Case cases[] = {{59, "_XS"}, {60, "_S"},  {89, "_S"},    {90, "_M"},    {129, "_M"},
                        {130, "_L"}, {199, "_L"}, {200, "_EUL"}, {219, "_EUL"}, {220, "_XL"}};
  for (const Case& c : cases)
    EXPECT_EQ(ButtonComponent::BaseLabel("NORMAL", c.width, 50), std::string("NORMAL") + c.suffix);
  // BIG needs a width of at least 90 and a height of at least 60; the skin is put in capitals on
  // the way.
  EXPECT_EQ(ButtonComponent::BaseLabel("normal", 90, 60), "NORMAL_MBIG");
  EXPECT_EQ(ButtonComponent::BaseLabel("normal", 90, 59), "NORMAL_M");
  EXPECT_EQ(ButtonComponent::BaseLabel("normal", 89, 200), "NORMAL_S") << "no BIG below a width of 90";
  EXPECT_EQ(ButtonComponent::BaseLabel("ok", 150, 64), "OK_LBIG");

  for (const auto& [size, points] : std::vector<std::pair<std::string, double>>{
           {"BIG", 28}, {"MEDIUM", 24}, {"SMALL", 18}, {"medium", 28}, {"", 28}})
    EXPECT_DOUBLE_EQ(ButtonComponent::FontSize(size), points) << size;
}

TEST_F(ButtonComponentTest, ItDrawsTheShapeOfItsSkinAndStateWithTheCaptionInTheMiddle) {
  auto button = Button(150, 64, "ok");
  EXPECT_EQ(button->SHAPE->CurrentFrameLabel(), "OK_LBIG");
  EXPECT_DOUBLE_EQ(button->Width(), 150) << "the box, not what it draws";
  button->SetCaption("Jouer");
  EXPECT_DOUBLE_EQ(button->CAPTION->ScaleX(), 1) << "a short caption keeps its width";
  EXPECT_NEAR(CaptionCentre(*button), button->SHAPE->X() + button->SHAPE->Width() / 2, 0.5);
  EXPECT_EQ(button->CAPTION->DefaultFormat().size, 28);

  button->SetEnabled(false);
  EXPECT_EQ(button->SHAPE->CurrentFrameLabel(), "OK_LBIG_DISABLED");
  EXPECT_DOUBLE_EQ(button->CAPTION->Alpha(), ButtonComponent::DISABLED_CAPTION_ALPHA);
  EXPECT_FALSE(button->MouseEnabled());
  button->SetEnabled(true);
  EXPECT_EQ(button->SHAPE->CurrentFrameLabel(), "OK_LBIG");
  button->SetSkin("CANCEL");
  EXPECT_EQ(button->SHAPE->CurrentFrameLabel(), "CANCEL_LBIG");

  button->SetCaption("");
  EXPECT_EQ(button->CAPTION->Text(), "") << "an empty caption empties it";
}

TEST_F(ButtonComponentTest, ALongCaptionIsSqueezedToTheRoomAndAnIconTakesItsShare) {
  auto button = Button(150, 50);
  const double shape = button->SHAPE->Width();
  button->SetCaption("Recommencer la partie");
  // The caption leaves 24 free across the shape. With a shape 150 wide that is 126, and an icon
  // takes 32 more, leaving 94.
  const double room = shape - 24;
  EXPECT_LT(button->CAPTION->ScaleX(), 1);
  EXPECT_NEAR(button->CAPTION->Width(), room, 1e-6) << "exactly the room";
  EXPECT_NEAR(CaptionCentre(*button), button->SHAPE->X() + shape / 2, 1e-6);

  button->SetIconParam("PLAY");
  ASSERT_NE(button->ICON, nullptr);
  EXPECT_EQ(button->ICON->CurrentFrameLabel(), "PLAY");
  EXPECT_NEAR(button->CAPTION->Width(), room - 32, 1e-6);
  // The caption is centred in what the icon leaves, so its middle moves right by half of 32.
  EXPECT_NEAR(CaptionCentre(*button), button->SHAPE->X() + shape / 2 + 16, 1e-6);
  button->SetIconParam("NO_SUCH_ICON");
  EXPECT_EQ(button->ICON->CurrentFrameLabel(), "UNKNOWN");
  button->SetIconParam("");
  EXPECT_EQ(button->ICON, nullptr);

  auto small = Button(50, 50);
  small->SetIconParam("X");
  EXPECT_LT(small->SHAPE->Width(), 76);
  EXPECT_FALSE(small->CAPTION->Visible()) << "on a narrow shape only the icon shows";
  EXPECT_NEAR(small->ICON->X(), small->SHAPE->X() + small->SHAPE->Width() / 2, 1e-9);
}

TEST_F(ButtonComponentTest, APressShrinksAndAReleaseGrowsBackFromWhereItStood) {
  auto button = Button(150, 64, "ok");
  int downs = 0, clicks = 0;
  button->SetHandler("mousedown", [&](syscode::TouchEvent&) { ++downs; });
  button->AddEventClick([&](syscode::TouchEvent&) { ++clicks; });
  // The button stands at 100, 100, so these are stage coordinates of the middle of its shape.
  const double cx = 100 + button->SHAPE->Width() / 2, cy = 100 + button->SHAPE->Height() / 2;
  Press(cx, cy);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(button->SHAPE->CurrentFrameLabel(), "OK_LBIG_OVER");
  // Stops partway through the shrink, so the release has a scale strictly between PRESSED_SCALE
  // and 1 to start from.
  Run(100);
  const double half = button->CONTAINER->ScaleX();
  EXPECT_LT(half, 1);
  EXPECT_GT(half, ButtonComponent::PRESSED_SCALE);
  Release(cx, cy);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->SHAPE->CurrentFrameLabel(), "OK_LBIG");
  Run(50);
  EXPECT_GT(button->CONTAINER->ScaleX(), half) << "back towards 1 from where it stood";
  Run(300);
  EXPECT_DOUBLE_EQ(button->CONTAINER->ScaleX(), 1);

  // The counters staying at 1 show that a disabled button passes on neither the press nor the
  // click.
  button->SetEnabled(false);
  Tap(cx, cy);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace components
