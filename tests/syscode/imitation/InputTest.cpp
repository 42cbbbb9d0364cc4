/*
 * Checks how an input field in the mirrored tree is edited through an overlay, a second text field
 * that the mirror puts on the real stage. Frame() carries text, limits and position between the
 * two, so most checks come after one. With the right-to-left flags set and RTLEditSetup called,
 * typing goes to a hidden input instead, whose text reaches the overlay in shaped form and the
 * field at the next frame. The tests share one window with one field in it, and count the change
 * events that the field sends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MirrorFixture.h"
#include "runtime/display/Sprite.h"
#include "runtime/text/TextField.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/RtlUtil.h"

namespace syscode {
namespace {

class InputTest : public MirrorFixture, public ::testing::Test {
 protected:
  void SetUp() override {
    StartMirror(Path::Sprites);
    window = rt::Make<rt::Sprite>();
    window->SetPosition(20, 10);
    Imitation::rootmc->AddChild(window);
    field = rt::Make<rt::TextField>();
    field->SetType(rt::TextType::Input);
    field->SetName("NAME");
    field->SetPosition(5, 5);
    field->SetWidth(100);
    field->SetHeight(20);
    window->AddChild(field);
    // Counts the events sent by the field itself, not by its overlay, and remembers whether the
    // last one bubbles.
    changes = field->AddListener(rt::events::CHANGE, [this](rt::Event& e) {
      ++changed;
      bubbled = e.Bubbles();
    });
  }
  void TearDown() override {
    // Both flags are static and would outlast the test, so they go back to left-to-right for the
    // next one.
    Config::rtl = false;
    RtlUtil::rtl_config = false;
    StopMirror();
  }

  // Looks the overlay up afresh at each call, because switching input off drops it. Null when the
  // field has no node or its node has no input.
  rt::TextField* Overlay() {
    Imitator* node = Imitation::FindImitator(field.get());
    return node ? node->input.get() : nullptr;
  }

  std::shared_ptr<rt::Sprite> window;
  std::shared_ptr<rt::TextField> field;
  rt::ScopedConnection changes;
  int changed = 0;
  bool bubbled = false;
};

TEST_F(InputTest, TheOverlayAndTheFieldKeepTheirTextsInStep) {
  field->SetText("start");
  Frame();
  rt::TextField* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->GetStage(), &Stage());
  EXPECT_EQ(overlay->Name(), "NAME");
  EXPECT_EQ(overlay->Text(), "start");
  EXPECT_FALSE(Imitation::FindImitator(field.get())->bitmapped);  // the overlay shows it
  overlay->SetText("typed");
  Frame();
  EXPECT_EQ(field->Text(), "typed");
  EXPECT_EQ(changed, 1);
  EXPECT_TRUE(bubbled);
  field->SetText("from code");
  Frame();
  EXPECT_EQ(overlay->Text(), "from code");
  // Still 1: text set by code reaches the overlay without a change event, unlike typed text, which
  // sent one.
  EXPECT_EQ(changed, 1);
  // Both in one update: the screen's text wins.
  overlay->SetText("typed again");
  field->SetText("code again");
  Frame();
  EXPECT_EQ(field->Text(), "code again");
  EXPECT_EQ(overlay->Text(), "code again");
}

TEST_F(InputTest, TheOverlayTakesTheFieldsLimitsAndFollowsItsPlace) {
  field->SetDisplayAsPassword(true);
  field->SetRestrict("0-9");
  field->SetMaxChars(4);
  Frame();
  rt::TextField* overlay = Overlay();
  EXPECT_TRUE(overlay->DisplayAsPassword());
  EXPECT_EQ(overlay->Restrict(), "0-9");
  EXPECT_EQ(overlay->MaxChars(), 4);
  field->SetRestrict("a-z");
  field->SetMaxChars(8);
  field->SetDisplayAsPassword(false);
  window->SetPosition(30.123, 12.0789);
  window->SetScale(2);
  Frame();
  EXPECT_EQ(overlay->Restrict(), "a-z");
  EXPECT_EQ(overlay->MaxChars(), 8);
  EXPECT_TRUE(overlay->DisplayAsPassword());  // a change of password mode does not follow
  const rt::Matrix m = overlay->GetMatrix();
  EXPECT_DOUBLE_EQ(m.a, 2);
  EXPECT_NEAR(m.tx, 40.1, 1e-9);  // 30.123 + 2 × 5, cut to a 0.05 grid
  // 12.0789 + 2 × 5 = 22.0789 gives 22.05, although 22.1 is nearer: the position is cut down, not
  // rounded.
  EXPECT_NEAR(m.ty, 22.05, 1e-9);
}

TEST_F(InputTest, OverlaysFollowTheFieldsOwnVisibilityAndScreensSwitchThemOff) {
  Frame();
  rt::TextField* overlay = Overlay();
  field->SetVisible(false);
  Frame();
  EXPECT_FALSE(overlay->Visible());
  field->SetVisible(true);
  Frame();
  window->SetVisible(false);
  Frame();
  EXPECT_TRUE(overlay->Visible());  // the window's own flag does not reach it
  Imitation::EnableInput(*window, false);
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_EQ(Stage().NumChildren(), 1);  // the overlay has left the stage; the init clip stays
  // The update passes over a hidden window, so it must show again before the field can get an
  // image.
  window->SetVisible(true);
  Frame();
  EXPECT_TRUE(Imitation::FindImitator(field.get())->bitmapped);  // now drawn as an image
  // Switched on again while the page is hidden: the overlay is made at once.
  window->SetVisible(false);
  // No frame runs between this call and the checks, so the overlay must come from the call itself.
  Imitation::EnableInput(*window, true);
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_TRUE(Overlay()->Visible());
  // Focus asked for the mirrored field, which is not on the stage, lands on its overlay.
  Imitation::SetFocus(*field);
  EXPECT_EQ(Stage().Focus().get(), Overlay());
}

TEST_F(InputTest, OnTheRightToLeftSiteTypingGoesToAHiddenInputAndTheCaretBlinksAtTheLeft) {
  Config::rtl = true;
  RtlUtil::rtl_config = true;
  // The frame makes the field's node and overlay, which the editor setup and the lookups after it
  // rely on.
  Frame();
  Imitation::RTLEditSetup(*field);
  RtlUtil* editor = Imitation::FindImitator(field.get())->rtl_util.get();
  ASSERT_NE(editor->HiddenInput(), nullptr);
  EXPECT_FALSE(editor->HiddenInput()->Visible());
  rt::MouseEvent click(rt::events::MOUSE_DOWN, 30, 20, true);
  // The press arrives at the visible overlay, but the focus passes on to the hidden input, which
  // takes the typing.
  Overlay()->Dispatch(click);
  EXPECT_EQ(RtlUtil::FocusMarker(), editor->HiddenInput());
  EXPECT_EQ(Stage().Focus().get(), editor->HiddenInput());
  editor->HiddenInput()->HandleTextInput("\u0628\u0627\u0628");
  // The editor keeps the text as typed; only the overlay's HTML holds the shaped form.
  EXPECT_EQ(editor->RealText(), "\u0628\u0627\u0628");
  EXPECT_EQ(Imitation::GetRTLEditText(*field), "\u0628\u0627\u0628");
  EXPECT_NE(Overlay()->HtmlText().find("\u0628"), std::string::npos);  // shown shaped
  Frame();
  EXPECT_EQ(field->Text(), "\u0628\u0627\u0628");  // the next update carries it to the field
  EXPECT_EQ(changed, 1);
  rt::Event enter(rt::events::ENTER_FRAME);
  // The caret's blink advances with the overlay's own frame events, sent here by hand; after
  // eleven of them it is in its visible phase.
  for (int i = 0; i < 11; ++i) Overlay()->Dispatch(enter);
  ASSERT_NE(RtlUtil::Caret(), nullptr);
  EXPECT_GT(RtlUtil::Caret()->Alpha(), 0.5);
  // At the left end of the right-aligned text, where right-to-left text ends.
  EXPECT_DOUBLE_EQ(RtlUtil::Caret()->X(), Overlay()->X() + Overlay()->GetLineMetrics(0).x - 1);
  // The short text is aligned right, so even its left end lies in the right half of the overlay.
  EXPECT_GT(RtlUtil::Caret()->X(), Overlay()->X() + Overlay()->Width() / 2);
  editor->HiddenInput()->SetFocused(false);
  // Losing the focus hides the caret by its alpha; the caret object stays.
  editor->OnInputFocusOut();
  EXPECT_EQ(RtlUtil::Caret()->Alpha(), 0);
  EXPECT_EQ(RtlUtil::FocusMarker(), nullptr);
}

TEST_F(InputTest, TheRightToLeftSiteKeepsTheTypedTextApartFromTheShapedOne) {
  EXPECT_EQ(Imitation::GetRTLEditText(*field), "");  // the field's text elsewhere
  Config::rtl = true;
  RtlUtil::rtl_config = true;
  Frame();
  // The flags alone make no editor, and without one the answer is empty; RTLEditSetup below
  // creates it.
  EXPECT_EQ(Imitation::GetRTLEditText(*field), "");  // no editor yet
  Imitation::RTLEditSetup(*field);
  Imitator* node = Imitation::FindImitator(field.get());
  ASSERT_NE(node->rtl_util, nullptr);
  Imitation::SetRTLEditText(*field, "\u0633\u0644\u0627\u0645");
  EXPECT_EQ(Imitation::GetRTLEditText(*field), "\u0633\u0644\u0627\u0645");
  EXPECT_EQ(Overlay()->DefaultFormat().align, rt::TextAlign::Right);
  Frame();
  // Text set through the facade does not count as typing, even after a frame has carried it over.
  EXPECT_EQ(changed, 0);
  // Switching input off and on keeps the text and sends no change.
  Imitation::EnableInput(*field, false);
  Imitation::EnableInput(*field, true);
  Frame();
  EXPECT_EQ(Imitation::GetRTLEditText(*field), "\u0633\u0644\u0627\u0645");
  EXPECT_EQ(field->Text(), "\u0633\u0644\u0627\u0645");
  EXPECT_EQ(changed, 0);
}

TEST_F(InputTest, AReturnCountsForTheFieldItIsTypedInAloneAndOnTheRightToLeftSiteInItsHiddenInput) {
  auto other = rt::Make<rt::TextField>();
  other->SetType(rt::TextType::Input);
  other->SetPosition(5, 40);
  other->SetWidth(100);
  other->SetHeight(20);
  window->AddChild(other);
  Frame();
  std::vector<std::string> returns;
  // Listens on the stage, which hears the text input of every overlay. Each event is tested
  // against both fields, so a return credited to the wrong one would add an extra entry.
  rt::ScopedConnection heard = Stage().AddListener(rt::events::TEXT_INPUT, [&](rt::Event& e) {
    if (Imitation::IsReturnIn(e, *field)) returns.push_back("field");
    if (Imitation::IsReturnIn(e, *other)) returns.push_back("other");
  });
  // ASSERT_NE needs a function that returns void, and on failure it leaves only this lambda, not
  // the test.
  const auto type = [](rt::TextField* in, const char* text) {
    ASSERT_NE(in, nullptr);
    in->HandleTextInput(text);
  };
  // A plain letter must add no entry; only the two returns after it do.
  type(Overlay(), "a");
  type(Overlay(), "\n");
  type(Imitation::FindImitator(other.get())->input.get(), "\n");
  EXPECT_EQ(returns, (std::vector<std::string>{"field", "other"}));
  Config::rtl = true;
  RtlUtil::rtl_config = true;
  Frame();
  Imitation::RTLEditSetup(*field);
  // The return is typed in the hidden input, yet it is credited to the field that the input
  // serves.
  type(Imitation::FindImitator(field.get())->rtl_util->HiddenInput(), "\n");
  EXPECT_EQ(returns, (std::vector<std::string>{"field", "other", "field"}));
}

}  // namespace
}  // namespace syscode
