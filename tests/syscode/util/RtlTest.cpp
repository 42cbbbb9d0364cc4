/*
 * Checks the helpers that adapt texts and layouts to a right-to-left site: setting and shaping
 * text, edit fields, swapping pairs and fitting captions. The switch is a host hook that a test
 * turns on through the fixture, and without it the same calls have to leave fields plain. Edit
 * fields go through a fake editor that shows whether the host was asked at all. Most layout checks
 * compare positions worked out from the widths of simple boxes.
 */
#include <gtest/gtest.h>

#include "runtime/display/Container.h"
#include "runtime/display/Shape.h"
#include "runtime/text/TextField.h"
#include "syscode/util/ArabicShaper.h"
#include "syscode/util/Util.h"
#include "syscode/util/UtilHost.h"

namespace syscode {
namespace {

constexpr const char* ARABIC = "مرحبا بك في اللعبة";

// The fractional size, the colour and the leading are distinctive on purpose for the checks: a
// test can tell whether shaping rounded, kept or lost each of them.
std::shared_ptr<rt::TextField> Field(double width, rt::TextAlign align = rt::TextAlign::Left) {
  auto field = std::make_shared<rt::TextField>();
  field->SetWidth(width);
  field->SetHeight(40);
  rt::TextFormat format = field->DefaultFormat();
  format.align = align;
  format.size = 15.6;
  format.color = 0x123456;
  format.leading = 3;
  field->SetDefaultFormat(format);
  return field;
}

class FakeEditor : public RtlEditor {
 public:
  void Setup(rt::TextField&) override { ++setups; }
  std::string GetText(rt::TextField&) override { return typed; }
  void SetText(rt::TextField&, const std::string& text) override { typed = text; }
  int setups = 0;
  // The preset text differs from anything the tests put into a field, so reading it back proves
  // that the editor was the source.
  std::string typed = "typed";
};

class RtlTest : public ::testing::Test {
 protected:
  void SetUp() override { UtilHost::Current().rtl_editor = &editor; }
  // The host holds a pointer to the fixture's editor, so it is reset before the fixture goes.
  void TearDown() override { UtilHost::Reset(); }
  void RightToLeftSite() {
    UtilHost::Current().rtl = [] { return true; };
  }
  FakeEditor editor;
};

TEST_F(RtlTest, OnALeftToRightSiteTextsAndEditFieldsArePlain) {
  auto field = Field(200);
  Util::SetText(*field, ARABIC);
  EXPECT_EQ(field->Text(), ARABIC);
  EXPECT_EQ(field->TextFormatAt(0).align, rt::TextAlign::Left);
  EXPECT_FALSE(field->TextFormatAt(0).bold);
  Util::RTLEditSetup(*field);
  EXPECT_EQ(editor.setups, 0);
  // On this site the text comes from the field itself; the editor would have answered "typed".
  EXPECT_EQ(Util::GetRTLEditText(*field), ARABIC);
  Util::SetRTLEditText(*field, "abc");
  EXPECT_EQ(field->Text(), "abc");
  EXPECT_EQ(editor.typed, "typed");
}

TEST_F(RtlTest, OnTheRightToLeftSiteTextIsShapedInBoldWithTheAlignmentMirrored) {
  RightToLeftSite();
  auto left = Field(300, rt::TextAlign::Left);
  Util::SetText(*left, ARABIC);
  EXPECT_EQ(left->Text(), ARABIC);
  const rt::TextFormat shown = left->TextFormatAt(0);
  EXPECT_EQ(shown.align, rt::TextAlign::Right);
  EXPECT_TRUE(shown.bold);
  EXPECT_EQ(shown.size, 16);  // the field's size, rounded
  EXPECT_EQ(shown.color, 0x123456u);
  EXPECT_EQ(shown.rightMargin, 4);
  EXPECT_EQ(left->DefaultFormat().leading, 3);

  auto kept = Field(300, rt::TextAlign::Left);
  // The third argument turns the mirroring off: the field stays left-aligned although the site
  // reads right to left.
  Util::SetText(*kept, ARABIC, true);
  EXPECT_EQ(kept->TextFormatAt(0).align, rt::TextAlign::Left);
  auto right = Field(300, rt::TextAlign::Right);
  Util::SetText(*right, "abc");
  EXPECT_EQ(right->TextFormatAt(0).align, rt::TextAlign::Left);
  auto centred = Field(300, rt::TextAlign::Center);
  // Shaping works with HTML, so the angle bracket and the ampersand have to be escaped on the way
  // in to come out as plain characters.
  Util::SetText(*centred, "a < b & c");
  EXPECT_EQ(centred->TextFormatAt(0).align, rt::TextAlign::Center);
  EXPECT_EQ(centred->Text(), "a < b & c");
}

TEST_F(RtlTest, MultilineFieldsBreakTheirLinesWithinTheWrapWidth) {
  RightToLeftSite();
  auto field = Field(120);
  field->SetMultiline(true);
  // Three copies of the phrase are far wider than 120, which forces the several lines the loop
  // below measures.
  const std::string text = std::string(ARABIC) + " " + ARABIC + " " + ARABIC;
  Util::SetText(*field, text);
  ASSERT_GT(field->NumLines(), 2);
  for (int i = 0; i < field->NumLines(); ++i) {
    EXPECT_LT(field->GetLineMetrics(i).width, 120 * ArabicShaper::WRAP_FACTOR) << i;
  }
  // Shaping a field that is not on the stage leaves it as it was.
  const std::string html = Util::FormatArabicText("x\ny", *field);
  // FormatArabicText only returns the markup, with the newline turned into a break; the field's
  // own text must not contain the `x`.
  EXPECT_NE(html.find("x<br>y"), std::string::npos);
  EXPECT_EQ(field->Text().find('x'), std::string::npos);
}

TEST_F(RtlTest, EditFieldsGoThroughTheRightToLeftEditor) {
  RightToLeftSite();
  auto field = Field(200);
  Util::RTLEditSetup(*field);
  EXPECT_EQ(editor.setups, 1);
  EXPECT_EQ(Util::GetRTLEditText(*field), "typed");
  Util::SetRTLEditText(*field, "سلام");
  EXPECT_EQ(editor.typed, "سلام");
  EXPECT_EQ(field->Text(), "سلام");
}

// Adds a filled box whose left edge is its own x, so positions and widths can be calculated
// directly. The parent gets the same shared shape that is returned.
std::shared_ptr<rt::Shape> Box(rt::Container& parent, double x, double width) {
  auto shape = std::make_shared<rt::Shape>();
  shape->GetGraphics().BeginFill(0x33200f);
  shape->GetGraphics().DrawRect(0, 0, width, 10);
  shape->SetX(x);
  parent.AddChild(shape);
  return shape;
}

TEST_F(RtlTest, RTLSwapMirrorsAPairOncePerLayout) {
  RightToLeftSite();
  auto parent = std::make_shared<rt::Container>();
  auto caption = Box(*parent, 10, 50);
  auto value = std::make_shared<rt::TextField>();
  value->SetWidth(30);
  value->SetHeight(10);
  value->SetX(70);
  parent->AddChild(value);
  // The field's box starts at its x; the pair spans 10 to 100 with a gap of 10.
  Util::RTLSwap("pair", caption.get(), value.get());
  // The value, 30 wide, moves to the left end at 10 and reaches 40. After the same gap of 10 the
  // caption starts at 50 and ends at 100, so the pair still fills the span it had.
  EXPECT_DOUBLE_EQ(value->X(), 10);
  EXPECT_DOUBLE_EQ(caption->X(), 50);
  EXPECT_EQ(value->DefaultFormat().align, rt::TextAlign::Right);
  // A repeated call with the pair in its swapped place changes nothing, so running a layout twice
  // does not flip it back.
  Util::RTLSwap("pair", caption.get(), value.get());
  EXPECT_DOUBLE_EQ(value->X(), 10);
  EXPECT_DOUBLE_EQ(caption->X(), 50);
  // Placed anew at the first position, the pair is mirrored again.
  caption->SetX(10);
  value->SetX(70);
  Util::RTLSwap("pair", caption.get(), value.get());
  EXPECT_DOUBLE_EQ(value->X(), 10);
  EXPECT_DOUBLE_EQ(caption->X(), 50);
}

TEST_F(RtlTest, RTLSwapOfAPairGivenRightToLeftTouchesNoAlignment) {
  RightToLeftSite();
  auto parent = std::make_shared<rt::Container>();
  auto first = std::make_shared<rt::TextField>();
  first->SetWidth(30);
  first->SetHeight(10);
  first->SetX(100);
  parent->AddChild(first);
  auto second = Box(*parent, 20, 40);
  Util::RTLSwap("reversed", first.get(), second.get());
  EXPECT_DOUBLE_EQ(first->X(), 20);
  // The second box was at 20 to 60 and the first at 100 to 130, a gap of 40. Swapped, the first
  // takes 20 to 50 and the second starts 40 further on, at 90.
  EXPECT_DOUBLE_EQ(second->X(), 20 + 30 + 40);
  EXPECT_EQ(first->DefaultFormat().align, rt::TextAlign::Left);
  Util::RTLSwap("missing", first.get(), nullptr);
  UtilHost::Current().rtl = [] { return false; };
  Util::RTLSwap("ltr", first.get(), second.get());
  // This one check covers both calls above: neither the missing partner nor the left-to-right site
  // may move the field.
  EXPECT_DOUBLE_EQ(first->X(), 20);
}

TEST_F(RtlTest, AutoAlignTextFitsTheCaptionToTheClip) {
  auto clip = std::make_shared<rt::Container>();
  // The box is drawn 10 high, so a scale of 3 makes 30. The caption, 20 high, fits inside and does
  // not enlarge the clip.
  Box(*clip, 0, 100)->SetScaleY(3);  // the clip is 30 high
  auto caption = std::make_shared<rt::TextField>();
  caption->SetName("CAPTION");
  caption->SetWidth(100);
  caption->SetHeight(20);
  clip->AddChild(caption);
  Util::AutoAlignText(*clip, "Jouer");
  const double size = caption->DefaultFormat().size;
  EXPECT_GE(size, 12);
  EXPECT_LT(size, 48);
  EXPECT_LE(caption->TextHeight(), 30);
  // The caption is centred by the height of its text, not by the height of its field.
  EXPECT_NEAR(caption->Y(), (30 - caption->TextHeight()) / 2, 1e-9);
  // A caption that overflows at 14 ends at 12, even though 12 overflows too.
  auto tiny = std::make_shared<rt::Container>();
  // Half of 10 leaves a clip only 5 high, too low for text even at the smallest size.
  Box(*tiny, 0, 100)->SetScaleY(0.5);
  auto small = std::make_shared<rt::TextField>();
  small->SetName("CAPTION");
  small->SetWidth(100);
  small->SetHeight(5);
  tiny->AddChild(small);
  Util::AutoAlignText(*tiny, "Jouer");
  EXPECT_EQ(small->DefaultFormat().size, 12);
}

}  // namespace
}  // namespace syscode
