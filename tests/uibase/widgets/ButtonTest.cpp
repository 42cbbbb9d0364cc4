// The buttons of the base UI: the handler table that both families share, the plain button's
// caption, icon, pressed and disabled looks, and the one-shot rating button.
#include <gtest/gtest.h>

#include <stdexcept>

#include "../MirrorCompare.h"
#include "WidgetFixture.h"
#include "runtime/display/Sprite.h"
#include "runtime/text/TextField.h"
#include "uibase/widgets/UniqueButton.h"
#include "uibase/widgets/VuzoButton.h"

namespace uibase {
namespace {

// Fixture with one plain button on the stage. Tests reach it in two ways: by calling its On...
// methods directly with a Touch's event, or by Press, Move, Release and Tap at stage coordinates.
// The direct way skips the search for what lies under the pointer, so it also reaches a button
// that is disabled.
class ButtonTest : public WidgetFixture {
 protected:
  // The tests below rely on this place: at rest X is 100 and Y is 200, pressed they are 101 and
  // 201, and the pointer tests work out the button's centre from it.
  std::shared_ptr<VuzoButton> button = Place<VuzoButton>("uibase.vuzo_button_3x1_ok", 100, 200);

  // Calls OnClick without a press before it. When a disabled button counts no clicks here, it is
  // OnClick itself that refused.
  void Click() {
    Touch touch(button);
    button->OnClick(touch.event);
  }
  std::string Look() const { return button->CurrentLabel(); }
};

TEST_F(ButtonTest, HandlersAreKeyedByTheLowerCaseTypeAndOnlyKnownTypesAreTaken) {
  int clicks = 0, downs = 0;
  button->SetHandler("Click", [&](syscode::TouchEvent&) { ++clicks; });
  button->SetHandler("MOUSEDOWN", [&](syscode::TouchEvent&) { ++downs; });
  EXPECT_TRUE(button->HasHandler("click"));
  EXPECT_TRUE(button->HasHandler("mousedown"));
  for (const char* type : {"TAP", "Drag", "keydown"}) {
    try {
      // Adding 100 keeps a call to a refused handler apart from the single ordinary click, which
      // must leave the count at exactly 1.
      button->SetHandler(type, [&](syscode::TouchEvent&) { clicks += 100; });
      ADD_FAILURE() << type << " was taken";
    } catch (const std::invalid_argument& error) {
      std::string lower = type;
      // The cast to unsigned char is needed because tolower is undefined for negative values,
      // which a plain char may hold. The message is expected to carry the lowered name, so "TAP"
      // is reported as "tap".
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_EQ(std::string(error.what()), "Invalid button event type: " + lower);
    }
  }
  Click();
  EXPECT_EQ(clicks, 1) << "the earlier click handler stays in force";
  EXPECT_EQ(downs, 0) << "the plain button calls click handlers only";
}

TEST_F(ButtonTest, AClickHandlerGetsItsOwnCopyOfTheParamsAndKeepsWhatItWritesThere) {
  rt::Value params = rt::Value::MakeRecord({{"cmd", "BUY"}, {"count", 1}});
  std::vector<std::string> seen;
  button->AddEventClick(
      [&](syscode::TouchEvent& event) {
        seen.push_back(event.params["cmd"].Text() + std::to_string(event.params["count"].Integer()));
        // Written into the button's stored record, not a fresh copy per click: the first click
        // reads 1 and leaves 2, which the second click then reads.
        event.params.Set("count", event.params["count"].Integer() + 1);
        EXPECT_EQ(event.target, button);
      },
      params);
  // Changing the caller's record after the handler is set must not reach the button, so both
  // clicks still read BUY.
  params.Set("cmd", "SELL");
  Click();
  Click();
  EXPECT_EQ(seen, (std::vector<std::string>{"BUY1", "BUY2"}));

  int replaced = 0;
  button->AddEventClick([&](syscode::TouchEvent& event) {
    ++replaced;
    EXPECT_TRUE(event.params.IsRecord()) << "no params give an empty record";
    EXPECT_EQ(event.params.Size(), 0u);
  });
  Click();
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(seen.size(), 2u) << "the new handler replaced the old";

  // A null handler removes the entry instead of storing an empty function, so the click that
  // follows finds nothing to call and must not throw.
  button->AddEventClick(nullptr);
  EXPECT_FALSE(button->HasHandler("click"));
  Click();
  EXPECT_EQ(replaced, 1);
}

TEST_F(ButtonTest, AHandlerMayReplaceItselfWhileItRuns) {
  int first = 0, second = 0;
  button->AddEventClick([&](syscode::TouchEvent&) {
    ++first;
    // This assignment replaces the handler that is still running, so the button has to keep the
    // running one alive until it returns. The new handler waits for the next click: two clicks
    // give one call to each.
    button->AddEventClick([&](syscode::TouchEvent&) { ++second; });
  });
  Click();
  Click();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(ButtonTest, CaptionAndIconTakeTurnsAndAnEmptyCaptionChangesNothing) {
  ASSERT_NE(button->caption, nullptr);
  ASSERT_NE(button->icon, nullptr);
  EXPECT_FALSE(button->caption->Visible()) << "a new button shows neither";
  EXPECT_FALSE(button->icon->Visible());

  button->SetCaption("Jouer");
  EXPECT_TRUE(button->caption->Visible());
  EXPECT_EQ(button->captionfield->Text(), "Jouer");
  // An empty caption is ignored, it does not clear the field. A caller that wants no caption can't
  // get there this way.
  button->SetCaption("");
  EXPECT_EQ(button->captionfield->Text(), "Jouer");

  button->SetIcon("HELP");
  EXPECT_TRUE(button->icon->Visible());
  EXPECT_FALSE(button->caption->Visible());
  EXPECT_EQ(button->icon->CurrentFrameLabel(), "HELP");
  // An unknown picture name falls back to the NO_ICON frame, whereas the empty name further down
  // leaves the current frame alone.
  button->SetIcon("NO_SUCH_PICTURE");
  EXPECT_EQ(button->icon->CurrentFrameLabel(), "NO_ICON");
  button->SetIcon("");
  EXPECT_EQ(button->icon->CurrentFrameLabel(), "NO_ICON") << "an empty name changes nothing";

  // The caret is dropped on the way to the field, and the text takes over from the icon just as
  // SetCaption would.
  button->SetLang("^Encore");
  EXPECT_TRUE(button->caption->Visible());
  EXPECT_FALSE(button->icon->Visible());
  EXPECT_EQ(button->captionfield->Text(), "Encore");
}

TEST_F(ButtonTest, APressShrinksAndShadesTheButtonUntilReleaseOrLeave) {
  // Taken before the press, since the pressed size is checked against the size at rest.
  const double w = button->Width(), h = button->Height();
  Touch touch(button);
  button->OnMouseOver(touch.event);
  EXPECT_EQ(Look(), "OVER");
  button->OnMouseDown(touch.event);
  EXPECT_EQ(Look(), "OVER");
  // Two units smaller and moved by one on both axes: the button shrinks about its own centre. Its
  // left edge goes from 100 to 101 and its right edge from 100 + w to 99 + w.
  EXPECT_NEAR(button->Width(), w - 2, 1e-9);
  EXPECT_NEAR(button->Height(), h - 2, 1e-9);
  EXPECT_DOUBLE_EQ(button->X(), 101);
  EXPECT_DOUBLE_EQ(button->Y(), 201);
  ASSERT_EQ(button->Filters().size(), 1u);
  EXPECT_TRUE(button->Filters()[0].inner);

  // The press slides off: the normal look comes back at once, the place and size too.
  button->OnMouseOut(touch.event);
  EXPECT_EQ(Look(), "DEFAULT");
  EXPECT_TRUE(button->Filters().empty());
  EXPECT_NEAR(button->Width(), w, 1e-9);
  EXPECT_DOUBLE_EQ(button->X(), 100);
  // OnMouseOut has already undone the press. If the release undid it a second time, the button
  // would drift to 99, 199.
  button->OnMouseUp(touch.event);
  EXPECT_DOUBLE_EQ(button->X(), 100) << "a release after leaving moves nothing again";
  EXPECT_DOUBLE_EQ(button->Y(), 200);
}

TEST_F(ButtonTest, ADisabledButtonNeitherReactsNorCallsAndLetsTouchesThrough) {
  int clicks = 0;
  button->AddEventClick([&](syscode::TouchEvent&) { ++clicks; });
  button->SetEnabled(false);
  EXPECT_FALSE(button->btnenabled);
  EXPECT_FALSE(button->MouseEnabled());
  EXPECT_EQ(Look(), "DISABLED");
  Touch touch(button);
  button->OnMouseOver(touch.event);
  // Called directly although the pointer could not get here, to show that the over and down
  // methods check the enabled state themselves and add no filter.
  button->OnMouseDown(touch.event);
  EXPECT_EQ(Look(), "DISABLED");
  EXPECT_TRUE(button->Filters().empty());
  Click();
  EXPECT_EQ(clicks, 0);

  button->SetEnabled(true);
  EXPECT_EQ(Look(), "DEFAULT");
  EXPECT_TRUE(button->MouseEnabled());
  // A screen that only clears the flag suspends the button and keeps its look.
  button->btnenabled = false;
  Click();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Look(), "DEFAULT");
}

TEST_F(ButtonTest, TheRealPointerPressesAndClicksOnlyWhenReleasedOverTheButton) {
  int clicks = 0;
  button->AddEventClick([&](syscode::TouchEvent& event) {
    ++clicks;
    EXPECT_EQ(event.target, button);
  });
  // The centre stays under the pointer during a press, because the button shrinks about it. A
  // point on the very edge could fall outside once the button is pressed.
  const double cx = 100 + button->Width() / 2, cy = 200 + button->Height() / 2;
  Press(cx, cy);
  EXPECT_EQ(Look(), "OVER");
  EXPECT_DOUBLE_EQ(button->X(), 101);
  Release(cx, cy);
  EXPECT_EQ(clicks, 1);
  EXPECT_DOUBLE_EQ(button->X(), 100);

  Press(cx, cy);
  // 400 to the right of the centre is meant to be well clear of the button, so the pointer leaves
  // it while the press is still held.
  Move(cx + 400, cy, true);
  EXPECT_EQ(Look(), "DEFAULT") << "sliding off shows the normal look at once";
  Release(cx + 400, cy);
  EXPECT_EQ(clicks, 1) << "a press released elsewhere calls nothing";
  EXPECT_TRUE(button->Filters().empty());
}

TEST_F(ButtonTest, ATouchOnADisabledButtonReachesWhatLiesBeneath) {
  auto beneath = Place<VuzoButton>("uibase.vuzo_button_3x1_cancel", 100, 200);
  // Both buttons stand at the same place, so the order of children decides which one a tap meets.
  // Index 0 puts this one at the back.
  layer->SetChildIndex(beneath.get(), 0);
  int below = 0, above = 0;
  beneath->AddEventClick([&](syscode::TouchEvent&) { ++below; });
  button->AddEventClick([&](syscode::TouchEvent&) { ++above; });
  const double cx = 100 + button->Width() / 2, cy = 200 + button->Height() / 2;
  Tap(cx, cy);
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  // Disabling also turns MouseEnabled off, so the search for a target passes over the upper button
  // and the same tap lands on the one below.
  button->SetEnabled(false);
  Tap(cx, cy);
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 1);
}

TEST_F(ButtonTest, AButtonMadeUnderTheStillPointerShowsItsHoverLookInTheMirrorAtOnce) {
  // A dimming backdrop that takes the pointer, as behind every window, with the pointer at rest
  // over it where the next window's button will stand.
  auto backdrop = rt::Make<rt::Sprite>();
  backdrop->GetGraphics().BeginFill(0x203040);
  backdrop->GetGraphics().DrawRect(0, 0, WIDTH, HEIGHT);
  layer->AddChild(backdrop);
  syscode::Imitation::AddButtonStop(*backdrop);
  const double cx = 560, cy = 340;
  // The last pointer movement of the test. What the new button learns about the pointer must come
  // from the frames that follow, not from a further move.
  Move(cx, cy);
  Frames(2);

  auto next = Make("uibase.vuzo_button_3x1_ok");
  auto made = std::dynamic_pointer_cast<VuzoButton>(next);
  ASSERT_NE(made, nullptr);
  // Centred on the pointer's resting point, so the button is under it from the moment it joins the
  // layer.
  made->SetPosition(cx - made->Width() / 2, cy - made->Height() / 2);
  made->SetCaption("Jouer");
  layer->AddChild(made);
  const rt::Rect area = made->GetRect(stage.get());
  // Checked frame by frame, not just at the end, so that a frame in which the tree has the hover
  // look and the mirror still has the old one would fail.
  for (int frame = 1; frame <= 6; ++frame) {
    Frames(1);
    EXPECT_LT(MirrorMismatch(*stage, area), 0.05) << "frame " << frame << ", look " << made->CurrentLabel();
  }
  EXPECT_EQ(made->CurrentLabel(), "OVER") << "the still pointer's over reached the new button";
}

class UniqueButtonTest : public WidgetFixture {
 protected:
  std::shared_ptr<UniqueButton> like = Place<UniqueButton>("uibase.UniqueButton", 300, 300);
};

TEST_F(UniqueButtonTest, ItShowsItsFrameAndComesBackWholeAfterAFade) {
  like->Set(UniqueButton::LIKE_FRAME, [](syscode::TouchEvent&) {});
  EXPECT_EQ(like->CurrentFrame(), UniqueButton::LIKE_FRAME);
  like->SetCaption("12");
  ASSERT_NE(like->LABEL, nullptr);
  like->Show();
  EXPECT_TRUE(like->Visible());
  like->FadeOut();
  // Part way through the fade, so the alpha is tested as a wide band around one half. The 400 ms
  // that follow bring the total to 650, by which time the button must be hidden.
  Run(250);
  EXPECT_TRUE(like->Visible());
  EXPECT_GT(like->Alpha(), 0.3);
  EXPECT_LT(like->Alpha(), 0.7);
  Run(400);
  EXPECT_FALSE(like->Visible());
  // Show must reset what the fade left behind. If it only made the button visible, the button
  // would come back with a faded alpha.
  like->Show();
  EXPECT_TRUE(like->Visible());
  EXPECT_DOUBLE_EQ(like->Alpha(), 1);
  EXPECT_DOUBLE_EQ(like->ScaleX(), 1);
}

TEST_F(UniqueButtonTest, ATapPulsesCallsOnceAndHidesTheButton) {
  std::vector<std::string> seen;
  like->Set(
      UniqueButton::LIKE_FRAME,
      [&](syscode::TouchEvent& event) {
        seen.push_back(event.params["vote"].Text());
        EXPECT_EQ(event.target, like);
      },
      rt::Value::MakeRecord({{"vote", "like"}}));
  like->Show();
  const double cx = 300 + like->Width() / 2, cy = 300 + like->Height() / 2;
  Tap(cx, cy);
  EXPECT_EQ(seen, (std::vector<std::string>{"like"}));
  Run(250);
  EXPECT_LT(like->ScaleX(), 1) << "the pulse runs";
  // The button is still visible during the pulse and can be hit, so it has to refuse the second
  // tap itself or the vote would be sent twice.
  Tap(cx, cy);
  EXPECT_EQ(seen.size(), 1u) << "a second tap during the pulse does nothing";
  Run(400);
  EXPECT_FALSE(like->Visible());
  EXPECT_DOUBLE_EQ(like->ScaleX(), 0.8) << "three legs end small";
}

}  // namespace
}  // namespace uibase
