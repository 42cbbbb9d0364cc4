/*
 * Checks how a TextField turns markup into text plus per-character formats. The cases go through
 * Html(), which builds a fresh multiline field, and then read back Text(), TextFormatAt() or line
 * metrics. Expectations first pin exact results for tags, entities and broken input. The last two
 * tests feed HtmlText() into a second field and compare the two fields, so reader and writer must
 * agree with each other.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "runtime/text/TextField.h"

namespace rt {
namespace {

std::shared_ptr<TextField> Html(const std::string& html) {
  auto field = Make<TextField>();
  field->SetMultiline(true);
  field->SetHtmlText(html);
  return field;
}

TEST(HtmlTest, TagsSetColourSizeWeightAndLineBreaks) {
  // Positions count characters, not bytes: the bold "120" starts at 5, "p" is 9, the line break is
  // 15 and "f" is 16, although "è" takes two bytes.
  auto field = Html("Or : <font color=\"#e09a1b\" size=\"20\"><b>120</b> pièces</font><br>fin");
  EXPECT_EQ(field->Text(), "Or : 120 pièces\nfin");
  const TextFormat plain = field->TextFormatAt(0);
  EXPECT_EQ(plain, field->DefaultFormat());
  const TextFormat gold = field->TextFormatAt(5);
  EXPECT_EQ(gold.color, 0xe09a1bu);
  EXPECT_EQ(gold.size, 20);
  EXPECT_TRUE(gold.bold);
  EXPECT_FALSE(field->TextFormatAt(9).bold);
  EXPECT_EQ(field->TextFormatAt(9).color, 0xe09a1bu);
  EXPECT_EQ(field->TextFormatAt(16), plain);
  EXPECT_EQ(field->NumLines(), 2);
}

// Markup and the plain text it shows.
struct Shown {
  const char* html;
  const char* text;
};

void ExpectShown(std::initializer_list<Shown> cases) {
  // The markup goes into the failure message because the loop would otherwise not tell which case
  // failed.
  for (const Shown& c : cases) EXPECT_EQ(Html(c.html)->Text(), c.text) << c.html;
}

TEST(HtmlTest, EntitiesAreDecoded) {
  // Code point 0 and 0x110000, one past the last Unicode code point, both become U+FFFD. An
  // unknown name, a missing semicolon or bad digits leave the source text as it was.
  ExpectShown({
      {"a &amp; b", "a & b"},
      {"&lt;b&gt;", "<b>"},
      {"&quot;&apos;", "\"'"},
      {"x&nbsp;!", "x\u00a0!"},
      {"&#233;&#xE9;&#XE0;", "ééà"},
      {"&#0; &#x110000;", "\ufffd \ufffd"},
      {"&copy; &amp &#xzz;", "&copy; &amp &#xzz;"},
  });
}

TEST(HtmlTest, UnknownOrBrokenTagsAreShownAsText) {
  ExpectShown({
      {"<script>x</script>", "<script>x</script>"},
      {"a < b", "a < b"},
      {"<b", "<b"},
      {"<font color=red>x</font>", "x"},
      {"<font kerning=\"0\">x</font>", "x"},
      {"<bogus/><br/>", "<bogus/>\n"},
      {"</b>stray</i>", "stray"},
      {"<B>grand</B>", "grand"},
  });
  EXPECT_TRUE(Html("<B>grand</B>")->TextFormatAt(0).bold);
  // An unquoted value does not turn the tag into text: the tag is consumed and the colour stays at
  // its default.
  EXPECT_EQ(Html("<font color=red>x</font>")->TextFormatAt(0).color, TextFormat().color);
}

TEST(HtmlTest, RelativeSizesParagraphsAndNesting) {
  // Relative sizes add to the enclosing size: 14 + 6 = 20 for "a", then 20 - 2 = 18 for "b".
  auto field = Html("<p align=\"center\"><font size=\"+6\">a<font size=\"-2\">b</font></font></p><p>c</p>");
  EXPECT_EQ(field->Text(), "ab\nc");
  EXPECT_EQ(field->TextFormatAt(0).size, 20);
  EXPECT_EQ(field->TextFormatAt(1).size, 18);
  EXPECT_EQ(field->TextFormatAt(0).align, TextAlign::Center);
  EXPECT_EQ(field->TextFormatAt(3).align, TextAlign::Left);
  field->SetWidth(200);
  const LineMetrics title = field->GetLineMetrics(0), body = field->GetLineMetrics(1);
  EXPECT_NEAR(title.x + title.width / 2, 100, 0.01) << "each paragraph keeps its alignment";
  EXPECT_EQ(body.x, TextField::GUTTER);
}

TEST(HtmlTest, WrittenHtmlReadsBackToTheSameTextAndFormats) {
  auto field = Html("<i>a&lt;b</i> <font face=\"Vollkorn\" color=\"#123456\"><u>c\"d</u></font><br/>e");
  auto copy = Html(field->HtmlText());
  // The texts must match before the loop, or the same index would point at different characters in
  // the two fields.
  ASSERT_EQ(copy->Text(), field->Text());
  for (int i = 0; i < field->Length(); ++i) EXPECT_EQ(copy->TextFormatAt(i), field->TextFormatAt(i)) << i;
}

TEST(HtmlTest, AnyMarkupParsesAndItsHtmlReadsBackTheSame) {
  // Random strings over the characters that matter to the parser.
  const std::string pieces[] = {"<",       ">",  "&",   ";",  "#",  "x",  "/",    "=",     "\"",   "'",
                                " ",       "b",  "i",   "u",  "br", "p",  "font", "color", "size", "face",
                                "#12ab34", "+2", "amp", "lt", "\r", "\n", "é",    "\xff"};
  // The fixed seed gives the same 300 strings on each run, so a failure can be repeated. The lone
  // 0xff piece adds bytes that are not valid UTF-8.
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    std::string html;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) html += pieces[random() % std::size(pieces)];
    auto field = Html(html);
    auto copy = Html(field->HtmlText());
    ASSERT_EQ(copy->Text(), field->Text()) << html;
    for (int i = 0; i < field->Length(); ++i) ASSERT_EQ(copy->TextFormatAt(i), field->TextFormatAt(i)) << html;
  }
}

}  // namespace
}  // namespace rt
