/*
 * Checks how a TextField breaks, measures, aligns, scrolls and draws its text. Tests build a field
 * with Field(), change its box or formats, and compare the metrics, character boxes and hit tests
 * it reports. Drawing tests render into a BitmapData and look for ink, which ties the reported
 * layout to real pixels. Positions are in characters, line indexes start at 0 and scroll positions
 * at 1. The numbers 196, 198 and 4 in the expectations come from the gutter of 2 units on each
 * side of the box.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <limits>
#include <utility>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Canvas.h"
#include "runtime/text/FontRegistry.h"
#include "runtime/text/TextField.h"

namespace rt {
namespace {

const char* const LONG_FRENCH =
    "Les trois royaumes se disputent la carte de France : réponds vite et juste pour conquérir "
    "chaque région avant tes adversaires.";

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "é", stored as c3 a9, adds
// 1. This gives the unit LineOffset() uses, but only for well-formed input.
int CodePoints(const std::string& utf8) {
  int n = 0;
  for (unsigned char c : utf8) n += (c & 0xc0) != 0x80;
  return n;
}

// The field is multiline, so breaks in the text make lines even when wrap is false.
std::shared_ptr<TextField> Field(const std::string& text, double width = 200, bool wrap = true) {
  auto field = Make<TextField>();
  field->SetWidth(width);
  field->SetWordWrap(wrap);
  field->SetMultiline(true);
  field->SetText(text);
  return field;
}

TEST(LayoutTest, ALongSentenceWrapsIntoItsBoxAndTheLinesSumToTheTextHeight) {
  auto field = Field(LONG_FRENCH);
  ASSERT_GT(field->NumLines(), 1);
  double sum = 0;
  std::string joined;
  for (int i = 0; i < field->NumLines(); ++i) {
    const LineMetrics m = field->GetLineMetrics(i);
    // The wrap width is the box less both gutters, 200 - 4 = 196. The extra 0.01 allows for
    // rounding.
    EXPECT_LE(m.width, 200 - 2 * TextField::GUTTER + 0.01) << "line " << i;
    EXPECT_NEAR(m.height, m.ascent + m.descent + m.leading, 1e-9);
    // Each line must begin where the previous lines end, counted in characters. Together with the
    // comparison of the joined text below, this shows that wrapping drops nothing, not even the
    // space at a break.
    EXPECT_EQ(field->LineOffset(i), CodePoints(joined)) << "line " << i;
    sum += m.height;
    joined += field->LineText(i);
  }
  EXPECT_NEAR(sum, field->TextHeight(), 1e-6);
  EXPECT_EQ(joined, LONG_FRENCH);
  EXPECT_EQ(field->LineOffset(0), 0);
  EXPECT_GT(field->LineOffset(1), 0);
  EXPECT_LE(field->TextWidth(), 196.01);
}

TEST(LayoutTest, WithoutWrappingTheSentenceStaysOnOneLineWiderThanTheBox) {
  auto field = Field(LONG_FRENCH, 200, false);
  EXPECT_EQ(field->NumLines(), 1);
  EXPECT_GT(field->TextWidth(), 200);
  // The horizontal scroll range is the part of the line that does not fit between the gutters.
  EXPECT_NEAR(field->MaxScrollH(), field->TextWidth() - 196, 0.01);
}

TEST(LayoutTest, LineBreaksMakeLinesWhatEverTheirForm) {
  auto field = Field("un\r\ndeux\rtrois\nquatre", 400);
  EXPECT_EQ(field->Text(), "un\ndeux\ntrois\nquatre");
  EXPECT_EQ(field->NumLines(), 4);
  EXPECT_EQ(field->LineText(2), "trois\n");
  EXPECT_EQ(field->LineText(3), "quatre");
  // "\r\n" counts as one break, so the lines before the last hold 3, 5 and 6 characters with their
  // breaks: 3 + 5 + 6 = 14.
  EXPECT_EQ(field->LineOffset(3), 14);
}

TEST(LayoutTest, AutoSizeFollowsTheTextAndKeepsTheAnchoredSide) {
  struct Case {
    AutoSize mode;
    double anchor;  // the share of the growth that moves x to the left
  };
  // The point x + anchor * width must stay put while the width changes. From x 50 and width 100
  // that point is 50 for Left, 100 for Center and 150 for Right.
  for (const Case c : {Case{AutoSize::Left, 0}, Case{AutoSize::Center, 0.5}, Case{AutoSize::Right, 1}}) {
    auto field = Field("Élève", 100, false);
    field->SetX(50);
    field->SetAutoSize(c.mode);
    EXPECT_NEAR(field->Width(), field->TextWidth() + 2 * TextField::GUTTER, 1e-6);
    EXPECT_NEAR(field->Height(), field->TextHeight() + 2 * TextField::GUTTER, 1e-6);
    // Switching auto-size on already resizes the box, so the anchor is checked here and again
    // after the text grows.
    EXPECT_NEAR(field->X() + c.anchor * field->Width(), 50 + c.anchor * 100, 1e-6);
    const double before = field->Width();
    field->SetText("Élève studieuse du village");
    // The width has to change clearly, or the anchor check after it would hold without any
    // movement.
    EXPECT_GT(field->Width(), before + 20);
    EXPECT_NEAR(field->X() + c.anchor * field->Width(), 50 + c.anchor * 100, 1e-6);
  }
}

TEST(LayoutTest, AutoSizeWithWrappingKeepsTheWidthAndGrowsInHeight) {
  auto field = Field("court", 200);
  field->SetAutoSize(AutoSize::Left);
  const double one_line = field->Height();
  field->SetText(LONG_FRENCH);
  // With wrapping on, the width is an input to the line breaks, so auto-size may change only the
  // height.
  EXPECT_EQ(field->Width(), 200);
  EXPECT_NEAR(field->Height(), field->TextHeight() + 4, 1e-6);
  EXPECT_GT(field->Height(), 1.5 * one_line);
}

TEST(LayoutTest, AFieldScaledUpMeasuresTheSameAndSettingItsWidthResizesTheBox) {
  auto field = Field(LONG_FRENCH);
  const double width = field->TextWidth();
  const int lines = field->NumLines();
  field->SetScale(2.25);
  EXPECT_EQ(field->TextWidth(), width);
  EXPECT_EQ(field->NumLines(), lines);
  // Width() includes the scale: 200 * 2.25 = 450.
  EXPECT_NEAR(field->Width(), 450, 1e-9);
  // Setting the width of a scaled field keeps the scale and changes the inner box, here to 900 /
  // 2.25 = 400 units. The text therefore wraps into fewer lines instead of being stretched.
  field->SetWidth(900);
  EXPECT_EQ(field->ScaleX(), 2.25);
  EXPECT_NEAR(field->Width(), 900, 1e-9);
  EXPECT_LT(field->NumLines(), lines);
}

TEST(LayoutTest, ControlCharactersTakeNoRoom) {
  auto plain = Field("abc", 300, false);
  // The literals are split because a hex escape takes as many hex digits as follow it: "\x01b"
  // would be read as one escape and swallow the "b".
  auto with_controls = Field(std::string("a\x01") + "b\x7f" + "c", 300, false);
  // Control characters keep their place in the text and its indexes; only their width is zero.
  EXPECT_EQ(with_controls->Length(), 5);
  EXPECT_NEAR(with_controls->TextWidth(), plain->TextWidth(), 0.01);
  EXPECT_EQ(with_controls->CharBoundaries(1).width, 0);
}

TEST(LayoutTest, DamagedUtf8BecomesReplacementCharacters) {
  auto field = Field(std::string("ok\xc3") + "\xff" + "!", 300, false);
  // The cut-off lead byte c3 and the stray ff are replaced one by one, each by its own U+FFFD (ef
  // bf bd), which gives 2 + 2 + 1 = 5 characters.
  EXPECT_EQ(field->Text(), "ok\xef\xbf\xbd\xef\xbf\xbd!");
  EXPECT_EQ(field->Length(), 5);
}

TEST(LayoutTest, UnusableNumbersInFormatsAndSizesStillGiveAFiniteLayout) {
  auto field = Field(LONG_FRENCH, 200);
  // NaN, infinity and huge values of both signs reach the layout together. The results only have
  // to be finite, and the width has to stay within 1e6.
  TextFormatChange wild;
  wild.size = std::nan("");
  wild.leading = 1e300;
  wild.letterSpacing = -1e300;
  wild.leftMargin = std::numeric_limits<double>::infinity();
  field->SetTextFormat(wild);
  field->SetWidth(1e300);
  EXPECT_TRUE(std::isfinite(field->TextWidth()));
  EXPECT_TRUE(std::isfinite(field->TextHeight()));
  EXPECT_LE(field->Width(), 1e6);
  // A negative width is clamped to 0. Breaking must still move forward when nothing fits, which
  // the line count below shows.
  auto narrow = Field(LONG_FRENCH, -5);
  EXPECT_EQ(narrow->Width(), 0);
  EXPECT_GT(narrow->NumLines(), 20) << "a box of no width still breaks the text";
}

// A damaged name of 128 KiB once took a wrapped field more than ten minutes to lay out: only a
// bounded head of the text is laid out, and the field keeps the whole text.
TEST(LayoutTest, AHugeTextIsLaidOutOnlyUpToTheBound) {
  // One text is a single word without a place to break and the other is many short words, so both
  // ways of ending a line meet the bound. Both are plain ASCII, so byte size and character count
  // agree.
  for (const std::string& text : {std::string(128 * 1024, 'W'), [] {
                                    std::string words;
                                    while (words.size() < 3 * TextField::MAX_LAID_OUT) words += "mot ";
                                    return words;
                                  }()}) {
    auto field = Field(text, 120);
    EXPECT_EQ(field->Text(), text);
    EXPECT_EQ(field->Length(), static_cast<int>(text.size()));
    // The end of the last line, its offset plus its own length, is the number of characters laid
    // out.
    const int last = field->NumLines() - 1;
    ASSERT_GT(last, 0);
    const int laid_out = field->LineOffset(last) + CodePoints(field->LineText(last));
    EXPECT_EQ(laid_out, TextField::MAX_LAID_OUT);
  }
  // Up to the bound everything shows.
  const std::string fits(TextField::MAX_LAID_OUT, 'W');
  auto field = Field(fits, 120);
  EXPECT_EQ(field->LineOffset(field->NumLines() - 1) + CodePoints(field->LineText(field->NumLines() - 1)),
            TextField::MAX_LAID_OUT);
}

TEST(LayoutTest, ArabicIsLaidOutRightToLeftAndShaped) {
  // "مرحبا" (hello): the first letter stands at the right.
  auto field = Field("\u0645\u0631\u062d\u0628\u0627", 300, false);
  // Indexes follow the order of the stored text, while x follows the order on screen. Character 0
  // therefore lies to the right of character 4.
  const Rect first = field->CharBoundaries(0), last = field->CharBoundaries(4);
  ASSERT_FALSE(first.Empty());
  ASSERT_FALSE(last.Empty());
  EXPECT_GT(first.x, last.x);
  // The hit test must map a place on screen back to the stored order, so the rightmost letter
  // gives 0 again.
  EXPECT_EQ(field->CharIndexAtPoint(first.x + first.width / 2, first.y + first.height / 2), 0);
  // Joined letters are narrower than the same letters standing alone, split by a joiner-breaker.
  auto apart = Field("\u0645\u200c\u0631\u200c\u062d\u200c\u0628\u200c\u0627", 300, false);
  EXPECT_LT(field->TextWidth(), apart->TextWidth());
}

TEST(LayoutTest, MixedTextKeepsLatinRunsLeftToRightInsideArabic) {
  auto field = Field("\u0645\u0631\u062d\u0628\u0627 ABC", 300, false);
  // Five Arabic letters and a space come first, so 6 is "A" and 7 is "B". Inside the right-to-left
  // line those two still run left to right.
  EXPECT_LT(field->CharBoundaries(6).x, field->CharBoundaries(7).x);
}

TEST(LayoutTest, AlignmentPlacesLinesAndMarginsShrinkTheWrap) {
  auto field = Field("mot", 200, false);
  TextFormatChange center;
  center.align = TextAlign::Center;
  field->SetTextFormat(center);
  const LineMetrics m = field->GetLineMetrics(0);
  // The line is centred between the gutters at 2 and 198, so its middle is at 100. Right alignment
  // further down ends at 198.
  EXPECT_NEAR(m.x + m.width / 2, 100, 0.01);
  TextFormatChange right;
  right.align = TextAlign::Right;
  field->SetTextFormat(right);
  EXPECT_NEAR(field->GetLineMetrics(0).x + field->GetLineMetrics(0).width, 198, 0.01);

  auto wide = Field(LONG_FRENCH, 300);
  const int lines = wide->NumLines();
  TextFormatChange margins;
  margins.leftMargin = 40;
  margins.rightMargin = 40;
  wide->SetTextFormat(margins);
  EXPECT_GT(wide->NumLines(), lines);
  // The left margin adds to the gutter: 2 + 40 = 42.
  EXPECT_NEAR(wide->GetLineMetrics(0).x, 42, 0.01);
}

// A text shorter than its box stands at the top, in the middle or at the bottom of it, whatever
// its number of lines, moved by whole units; one taller than the box starts at the top and
// scrolls from there.
TEST(LayoutTest, VerticalAlignmentPlacesAShortTextInItsBoxAndATallOneAtTheTop) {
  constexpr double BOX = 120, GUTTER = TextField::GUTTER;
  for (const char* text : {"un", "un\ndeux", "un\ndeux\ntrois"}) {
    SCOPED_TRACE(text);
    auto field = Field(text, 200);
    field->SetHeight(BOX);
    // Measured before any vertical alignment is set, this is the reference the offsets below are
    // added to.
    const double top = field->CharBoundaries(0).y;
    const double height = field->CharBoundaries(field->Length() - 1).Bottom() - top;
    EXPECT_NEAR(top, GUTTER, 0.01);
    // The free height is the box less both gutters and the text. Middle shifts the text by half of
    // it and Bottom by all of it, both rounded so that lines stay on whole units.
    const double spare = BOX - 2 * GUTTER - height;
    for (auto [align, offset] : {std::pair{VerticalAlign::Middle, std::round(spare / 2)},
                                 std::pair{VerticalAlign::Bottom, std::round(spare)}}) {
      field->SetVerticalAlign(align);
      EXPECT_NEAR(field->CharBoundaries(0).y, top + offset, 0.01);
      EXPECT_NEAR(field->CharBoundaries(field->Length() - 1).Bottom(), top + offset + height, 0.01)
          << "the whole text moves as one";
      EXPECT_EQ(field->LineIndexAtPoint(10, top + offset + 1), 0) << "points follow the text";
    }
  }
  auto tall = Field("1\n2\n3\n4\n5\n6\n7\n8", 100);
  tall->SetHeight(3 * tall->GetLineMetrics(0).height);
  for (VerticalAlign align : {VerticalAlign::Middle, VerticalAlign::Bottom}) {
    // The previous round leaves the field scrolled to 2, so each alignment starts again from the
    // top.
    tall->SetScrollV(1);
    tall->SetVerticalAlign(align);
    EXPECT_NEAR(tall->CharBoundaries(0).y, GUTTER, 0.01);
    tall->SetScrollV(2);
    // Character 2 is the "2" after the first break. With scroll position 2 its line takes the
    // place of the first.
    EXPECT_NEAR(tall->CharBoundaries(2).y, GUTTER, 0.01) << "scrolled, the second line is at the top";
  }
}

TEST(LayoutTest, PointsMapToLinesAndCharacters) {
  auto field = Field("alpha\nbeta", 200);
  const Rect b = field->CharBoundaries(7);  // the "t" of beta
  EXPECT_EQ(field->CharIndexAtPoint(b.x + 1, b.y + 1), 7);
  EXPECT_EQ(field->LineIndexAtPoint(b.x + 1, b.y + 1), 1);
  // A point on the line's height but right of its last character belongs to no character, so the
  // result is -1 and not the nearest one.
  EXPECT_EQ(field->CharIndexAtPoint(190, b.y + 1), -1);
  EXPECT_EQ(field->LineIndexAtPoint(10, 95), -1);
  // The text holds 10 characters, so index 10 is one past the end and gives an empty box instead
  // of an error.
  EXPECT_TRUE(field->CharBoundaries(10).Empty());
}

TEST(LayoutTest, ScrollingMovesByLinesWithinTheText) {
  auto field = Field("1\n2\n3\n4\n5\n6\n7\n8\n9\n10", 100);
  const double line = field->GetLineMetrics(0).height;
  // Room for exactly three of the ten lines plus both gutters. The last scroll position is then 10
  // - 3 + 1 = 8, and from position 1 the bottom line is 3.
  field->SetHeight(3 * line + 4);
  EXPECT_EQ(field->MaxScrollV(), 8);
  EXPECT_EQ(field->BottomScrollV(), 3);
  int scrolls = 0;
  auto c = field->AddListener(events::SCROLL, [&](Event&) { ++scrolls; });
  field->SetScrollV(5);
  EXPECT_EQ(field->BottomScrollV(), 7);
  // Scroll position 5 counts from 1 and the line index from 0, so the top line reads as 4.
  EXPECT_EQ(field->LineIndexAtPoint(10, 3), 4);
  // A position past the end is clamped to 8. That still moves the field, so it counts as the
  // second scroll event.
  field->SetScrollV(99);
  EXPECT_EQ(field->ScrollV(), 8);
  EXPECT_EQ(scrolls, 2);
  // The shorter text leaves nothing to scroll, so the old position 8 must not survive.
  field->SetText("court");
  EXPECT_EQ(field->ScrollV(), 1);
}

TEST(LayoutTest, TextIsDrawnInItsColourInsideTheBoxAtAnyScale) {
  auto field = Field("HHHH", 60, false);
  TextFormat f = field->DefaultFormat();
  f.color = 0xcc0000;
  f.size = 20;
  field->SetDefaultFormat(f);
  // The text is set again because a new default format is taken by text set after it.
  field->SetText("HHHH");
  field->SetBackground(true, 0x00ff00);
  for (double scale : {1.0, 2.25}) {
    BitmapData picture(static_cast<int>(140 * scale), static_cast<int>(110 * scale));
    picture.Draw(*field, Matrix::Scaling(scale, scale));
    int red = 0;
    for (int y = 0; y < picture.Height(); ++y) {
      // Only fully opaque pixels of the exact colour count; the blended edges of the letters do
      // not match.
      for (int x = 0; x < picture.Width(); ++x) red += picture.GetPixel32(x, y) == 0xffcc0000u;
    }
    // The number of inked pixels grows with the area, so the lower limit is scaled by the square:
    // 30 at 1 and about 152 at 2.25.
    EXPECT_GT(red, 30 * scale * scale) << scale;
    // The first pixel lies just inside the corner of the box and shows the background. The next
    // one lies just past the right edge at 60 and must stay transparent although the line does not
    // wrap.
    EXPECT_EQ(picture.GetPixel32(static_cast<int>(59 * scale), static_cast<int>(99 * scale)), 0xff00ff00u);
    EXPECT_EQ(picture.GetPixel32(static_cast<int>(61 * scale), static_cast<int>(50 * scale)), 0u) << "clipped";
  }
}

// The rightmost column holding ink of a colour, in pixels.
int RightmostInk(const BitmapData& picture) {
  int right = -1;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = right + 1; x < picture.Width(); ++x) {
      if ((picture.GetPixel32(x, y) >> 24) > 0x40) right = x;
    }
  }
  return right;
}

TEST(LayoutTest, AFontNameMayEndWithItsWeightOrBeARegisteredName) {
  auto width = [](const char* font, bool bold) {
    // The field starts empty so that the text set last takes the font and weight chosen here.
    auto field = Field("", 400, false);
    TextFormat f;
    f.font = font;
    f.bold = bold;
    field->SetDefaultFormat(f);
    field->SetText("Le Royaume de Velmora");
    return field->TextWidth();
  };
  const double regular = width("Vollkorn", false), bold = width("Vollkorn", true);
  const double extra = width("Vollkorn ExtraBold", false);
  // The width stands in for the face that was picked: heavier faces of this family run wider, so
  // equal widths mean the same face and ordered widths mean ordered weights.
  EXPECT_GT(bold, regular);
  EXPECT_GT(extra, bold);
  EXPECT_EQ(width("Vollkorn ExtraBold", true), extra) << "bold never makes a heavier face lighter";
  EXPECT_EQ(width("Vollkorn Regular", false), regular);
  EXPECT_NE(width("Cabin Medium", false), width("Cabin", false));
  FontRegistry::Register("titlefont", "Vollkorn ExtraBold");
  // A registered name has to resolve to the whole target, weight suffix included.
  EXPECT_EQ(width("titlefont", false), extra);
}

// The topmost row holding ink, in pixels; the height when there is none.
int TopInk(const BitmapData& picture) {
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      if ((picture.GetPixel32(x, y) >> 24) > 0x40) return y;
    }
  }
  return picture.Height();
}

TEST(LayoutTest, FiguresStandAsHighAsCapitalsInEveryFace) {
  for (const char* font : {"Vollkorn ExtraBold", "Cabin Bold"}) {
    const auto top = [font](const char* text) {
      auto field = Field("", 100, false);
      TextFormat f;
      f.font = font;
      f.size = 48;
      field->SetDefaultFormat(f);
      field->SetText(text);
      BitmapData picture(100, 80);
      picture.Draw(*field, Matrix::Scaling(1, 1));
      return TopInk(picture);
    };
    const int capital = top("H");
    // Old-style figures vary in height, and a "1" would stand only about as high as a small
    // letter. At size 48 that is far more than the 3 pixels allowed here.
    for (const char* figure : {"1", "5", "9"}) EXPECT_NEAR(top(figure), capital, 3) << font << " " << figure;
  }
}

TEST(LayoutTest, GlyphsLandWhereTheLayoutPutsThemAtEveryScale) {
  auto field = Field("Une longue ligne de texte pour mesurer", 400, false);
  BitmapData small(400, 40), large(1000, 100);
  small.Draw(*field, Matrix::Scaling(1, 1));
  large.Draw(*field, Matrix::Scaling(2.5, 2.5));
  const int at_one = RightmostInk(small), at_large = RightmostInk(large);
  // An empty picture would give -1 at both scales and pass the comparison below, so ink is
  // required first.
  ASSERT_GT(at_one, 100);
  // Dividing by 2.5 brings the large picture back to field units. If glyph advances were rounded
  // to pixels separately at each scale, the error would add up along the line and exceed one unit.
  EXPECT_NEAR(at_large / 2.5, at_one, 1.0);
  // Ink need not end exactly at the measured width, because a glyph's advance includes space
  // beside its outline.
  EXPECT_NEAR(at_one, TextField::GUTTER + field->TextWidth(), 2.5);
}

TEST(LayoutTest, FormatsApplyToRangesAndNewTextTakesTheDefault) {
  auto field = Field("rouge et noir", 300, false);
  TextFormatChange red;
  red.color = 0xcc0000;
  red.bold = true;
  // The end of the range is exclusive: 0 to 5 covers "rouge", so character 4 changes and character
  // 5 keeps the default.
  field->SetTextFormat(red, 0, 5);
  EXPECT_EQ(field->TextFormatAt(4).color, 0xcc0000u);
  EXPECT_TRUE(field->TextFormatAt(4).bold);
  EXPECT_EQ(field->TextFormatAt(5), field->DefaultFormat());
  const double width = field->TextWidth();
  TextFormatChange big;
  big.size = 28;
  // With a single index the change covers that one character, the "n" at 9, so character 10 keeps
  // size 14.
  field->SetTextFormat(big, 9);
  EXPECT_EQ(field->TextFormatAt(9).size, 28);
  EXPECT_EQ(field->TextFormatAt(10).size, 14);
  EXPECT_GT(field->TextWidth(), width);
  field->ReplaceText(0, 5, "bleu");
  EXPECT_EQ(field->Text(), "bleu et noir");
  // The replacement takes the default format, not the red bold of the text it replaces.
  EXPECT_EQ(field->TextFormatAt(0), field->DefaultFormat());
  // Four characters replace five, so the large "n" moves from 9 to 8 and its format has to move
  // with it.
  EXPECT_EQ(field->TextFormatAt(8).size, 28);
}

}  // namespace
}  // namespace rt
