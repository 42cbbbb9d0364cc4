/*
 * Checks how QuestionHiding takes a question out of a received frame and later shows it in a text
 * field. SaveQuestion cuts the first QUESTION value out of the body in place and stores it
 * enciphered, as a rule mixed with invisible padding characters. SetQuestionText turns the stored
 * value into text in the field or into a picture beside it, and falls back to the tags in Sys when
 * nothing is stored. The stored question is static state, so the fixture forgets it before and
 * after each test. The helpers build frames and separate the padding from the visible letters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/codec/Base64.h"
#include "runtime/codec/Zlib.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/text/TextField.h"
#include "syscode/link/CommCrypt.h"
#include "syscode/state/QuestionHiding.h"
#include "syscode/state/Sys.h"
#include "syscode/util/UtilHost.h"

namespace syscode {
namespace {

// Stands in front of the text in a frame body. Text drops exactly eight bytes, so its length and
// that number must change together.
constexpr const char* NONCE = "12345678";

// Searches the table of the code under test, so the tests follow a change of the padding set;
// std::find returns the end when the character is not in it.
bool IsPadding(char32_t c) {
  const char32_t* table = QuestionHiding::PaddingTable();
  return std::find(table, table + QuestionHiding::PADDING_CHARACTERS, c) != table + QuestionHiding::PADDING_CHARACTERS;
}

/// The characters of a shown text between the padding runs, and the lengths of those runs.
struct Shown {
  std::u32string letters;
  // Holds one more entry than there are letters: the run before each letter and the one after the
  // last. Letters without padding between them give a run of 0.
  std::vector<size_t> runs;
};

Shown Split(const std::u32string& text) {
  Shown shown;
  size_t run = 0;
  for (char32_t c : text) {
    if (IsPadding(c)) {
      ++run;
      continue;
    }
    shown.runs.push_back(run);
    run = 0;
    shown.letters.push_back(c);
  }
  // The closing run is added even when it is empty, so an empty text gives one run of 0.
  shown.runs.push_back(run);
  return shown;
}

// Turns UTF-8 into code points, so that a long character counts as one letter. The input must be
// whole and well formed, because the lead byte alone decides how many bytes are read.
std::u32string Chars(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask strips the length bits of the lead byte. For C3 A9, n is 2 and the mask 1F: C3
    // gives 3, and 3 * 64 + 29 hex is E9, the letter é.
    char32_t c = n == 1 ? lead : lead & (0xFF >> (n + 1));
    for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out.push_back(c);
    i += n;
  }
  return out;
}

rt::Bytes Body(const std::string& text) { return rt::ToBytes(NONCE + text); }
// substr throws on a body shorter than eight bytes, so this is for frames that carry the whole
// nonce.
std::string Text(const rt::Bytes& body) { return rt::AsText(body).substr(8); }

// Builds the attribute value of a picture question: three 32-bit words and one alpha byte per
// pixel, deflated, then written as Base64 behind the prefix. Sizes and alpha data are not
// compared, which lets the tests make damaged pictures.
std::string PictureValue(uint32_t magic, uint32_t width, uint32_t height, const std::vector<uint8_t>& alpha) {
  rt::Bytes raw;
  for (uint32_t word : {magic, width, height}) {
    // Lowest byte first: a width of 3 becomes 03 00 00 00.
    for (int b = 0; b < 4; ++b) raw.push_back(static_cast<uint8_t>(word >> (8 * b)));
  }
  raw.insert(raw.end(), alpha.begin(), alpha.end());
  return std::string(QuestionHiding::PICTURE_PREFIX) + rt::Base64::Encode(rt::Zlib::Deflate(raw));
}

class QuestionHidingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QuestionHiding::Forget();
    UtilHost::Reset();
    Sys::ResetState();
    layout = std::make_shared<rt::Sprite>();
    field = std::make_shared<rt::TextField>();
    field->SetX(40);
    field->SetY(25);
    // The field needs a parent, because a picture question is added to the field's container and
    // not to the field.
    layout->AddChild(field);
  }
  void TearDown() override {
    QuestionHiding::Forget();
    UtilHost::Reset();
    // One test sets a link key and hooks the hiding into the cipher; neither may reach the next
    // test.
    CommCrypt::Forget();
  }

  // Reads the text back from the field itself, so the letters and runs are those the field really
  // holds.
  Shown Show(const char* kind = "mcq") {
    QuestionHiding::SetQuestionText(*field, kind);
    return Split(Chars(field->Text()));
  }

  std::shared_ptr<rt::Sprite> layout;
  std::shared_ptr<rt::TextField> field;
};

TEST_F(QuestionHidingTest, CutsOnlyTheFirstValueAndShortensTheFrameByItsLength) {
  const std::string before = R"(<R><QUESTION ID="4" QUESTION="A&amp;B" T="9"/><QUESTION QUESTION="second"/></R>)";
  rt::Bytes body = Body(before);
  QuestionHiding::SaveQuestion(body);
  const std::string after = Text(body);
  EXPECT_EQ(after, R"(<R><QUESTION ID="4" QUESTION="" T="9"/><QUESTION QUESTION="second"/></R>)");
  // The cut is measured in the escaped form: A&amp;B takes 7 bytes of the frame although it shows
  // three letters.
  EXPECT_EQ(before.size() - after.size(), std::string("A&amp;B").size());
  EXPECT_FALSE(QuestionHiding::qpic());
  // Enciphered, not merely padded: the clear form holds only the three letters and the bytes of
  // padding characters, which 30 and more enciphered bytes all are by a chance of below 1e-16.
  const auto clear_byte = [](uint8_t b) {
    return b == 'A' || b == '&' || b == 'B' || b < 0x20 || b == 0x7F || b == 0xC2 || (b >= 0x80 && b <= 0x9F);
  };
  const rt::Bytes& stored = QuestionHiding::qtext();
  // Three letters have four gaps with at least 3 padding characters each, so 3 + 12 bytes are the
  // least possible.
  ASSERT_GE(stored.size(), 3u + 4 * 3);
  EXPECT_FALSE(std::all_of(stored.begin(), stored.end(), clear_byte));
}

TEST_F(QuestionHidingTest, ShowsTheTextWithInvisiblePaddingOfThreeToTenAroundEachCharacter) {
  rt::Bytes body = Body(R"(<Q QUESTION="A&amp;B"/>)");
  QuestionHiding::SaveQuestion(body);
  // A copy, since showing the question deciphers the store and a reference would follow it.
  const rt::Bytes hidden = QuestionHiding::qtext();
  const Shown shown = Show();
  EXPECT_EQ(shown.letters, U"A&B");
  ASSERT_EQ(shown.runs.size(), 4u);
  for (size_t run : shown.runs) {
    EXPECT_GE(run, 3u);
    EXPECT_LE(run, 10u);
  }
  EXPECT_EQ(QuestionHiding::qtext(), hidden);  // enciphered again after the showing
  EXPECT_EQ(Show().letters, U"A&B");           // and shown again the same way
}

// The entity is resolved before padding is added, and padding goes between whole characters;
// inside a multi-byte character it would destroy it.
TEST_F(QuestionHidingTest, DecodesTheFiveEntitiesDropsOthersAndKeepsLongCharactersWhole) {
  const struct {
    const char* value;
    std::u32string letters;
  } cases[] = {
      {"&lt;x&gt;&apos;&quot;&amp;", U"<x>'\"&"},
      {"a&nbsp;b&#233;c", U"abc"},
      {"R&D & co", U"R&D & co"},  // an ampersand that starts no entity is a character
      {"\xF0\x9F\x98\x80 \xC3\xA9t\xC3\xA9", U"\U0001F600 \u00E9t\u00E9"},
      {"\xE2\x80\x93 x", U"- x"},  // an en dash is shown as a hyphen
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    rt::Bytes body = Body(std::string("<Q QUESTION=\"") + c.value + "\"/>");
    QuestionHiding::SaveQuestion(body);
    EXPECT_EQ(Show().letters, c.letters);
  }
}

TEST_F(QuestionHidingTest, LeavesFramesWithoutAWholeValueUnchanged) {
  // Stored first, so that the end of the test can show that no refused frame replaced or cleared
  // the question.
  rt::Bytes first = Body(R"(<Q QUESTION="kept"/>)");
  QuestionHiding::SaveQuestion(first);
  // The value is missing, empty, without its closing quote, or under a name in lower case; names
  // are matched with their case.
  for (const std::string text : {R"(<Q ID="1"/>)", R"(<Q QUESTION=""/>)", R"(<Q QUESTION="no end)", R"(<Q QUESTION=")",
                                 R"(<Q QUESTION="x)", R"(<Q question="lower"/>)"}) {
    SCOPED_TRACE(text);
    rt::Bytes body = Body(text);
    QuestionHiding::SaveQuestion(body);
    EXPECT_EQ(Text(body), text);
  }
  // Shorter than the nonce alone, so there is no text to search.
  rt::Bytes tiny = rt::ToBytes("1234");
  QuestionHiding::SaveQuestion(tiny);
  EXPECT_EQ(tiny.size(), 4u);
  EXPECT_EQ(Show().letters, U"kept");
}

TEST_F(QuestionHidingTest, PaddingBreaksNoWordWhenTheFieldWraps) {
  const std::string question = "Quelle est la capitale de la Bourgogne ? Dites pourquoi, en deux mots-clés.";
  field->SetWordWrap(true);
  field->SetMultiline(true);
  // Several widths move the line breaks to different words.
  for (double width : {150.0, 210.0, 260.0, 330.0}) {
    SCOPED_TRACE(width);
    field->SetWidth(width);
    rt::Bytes body = Body("<Q QUESTION=\"" + question + "\"/>");
    QuestionHiding::SaveQuestion(body);
    QuestionHiding::SetQuestionText(*field, "mcq");
    // With a single line the check of line ends below would never run.
    ASSERT_GT(field->NumLines(), 1);
    std::u32string joined;
    for (int line = 0; line < field->NumLines(); ++line) {
      const std::u32string letters = Split(Chars(field->LineText(line))).letters;
      if (line + 1 < field->NumLines()) {
        ASSERT_FALSE(letters.empty());
        EXPECT_TRUE(letters.back() == U' ' || letters.back() == U'-') << "line " << line << " ends inside a word";
      }
      joined += letters;
    }
    // Also shows that the breaks neither drop nor repeat a character.
    EXPECT_EQ(joined, Chars(question));
  }
}

TEST_F(QuestionHidingTest, OnTheRightToLeftSiteStoresNoPaddingButStillEnciphers) {
  UtilHost::Current().rtl = [] { return true; };
  rt::Bytes body = Body(R"(<Q QUESTION="abcdef"/>)");
  QuestionHiding::SaveQuestion(body);
  // Six letters in six bytes leave no room for padding.
  EXPECT_EQ(QuestionHiding::qtext().size(), 6u);
  EXPECT_NE(rt::AsText(QuestionHiding::qtext()), "abcdef");
}

TEST_F(QuestionHidingTest, PlacesAPictureQuestionInTheFieldColourAndATextQuestionRemovesIt) {
  rt::TextFormat format = field->DefaultFormat();
  format.color = 0x123456;
  field->SetDefaultFormat(format);
  // The alpha bytes run row by row: 0, 64, 128 for the upper row and 255, 1, 2 for the lower.
  // Pixel (2, 0) therefore has alpha 128, and pixel (0, 1) is opaque and shows the full field
  // colour.
  rt::Bytes body =
      Body("<Q QUESTION=\"" + PictureValue(QuestionHiding::PICTURE_MAGIC, 3, 2, {0, 64, 128, 255, 1, 2}) + "\"/>");
  QuestionHiding::SaveQuestion(body);
  EXPECT_EQ(Text(body), R"(<Q QUESTION=""/>)");
  EXPECT_TRUE(QuestionHiding::qpic());
  QuestionHiding::SetQuestionText(*field, "mcq");
  auto picture = layout->Child<rt::Bitmap>(QuestionHiding::PICTURE_CHILD);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->X(), 40);
  EXPECT_EQ(picture->Y(), 25);
  EXPECT_TRUE(picture->Smoothing());
  ASSERT_EQ(picture->Data()->Width(), 3);
  EXPECT_EQ(picture->Data()->GetPixel32(2, 0) >> 24, 128u);
  EXPECT_EQ(picture->Data()->GetPixel32(0, 1), 0xFF123456u);
  EXPECT_TRUE(field->Text().empty());

  rt::Bytes text = Body(R"(<Q QUESTION="Paris?"/>)");
  QuestionHiding::SaveQuestion(text);
  EXPECT_EQ(Show().letters, U"Paris?");
  // The field alone is left: the picture was removed when the text was shown.
  EXPECT_EQ(layout->NumChildren(), 1);
}

TEST_F(QuestionHidingTest, DamagedPictureDataShowsNothing) {
  const std::string good = PictureValue(QuestionHiding::PICTURE_MAGIC, 2, 2, {1, 2, 3, 4});
  // GetQuestionPic takes the data without the prefix, which substr(8) removes. A picture of 2 by 3
  // needs six alpha bytes and gets four; 65536 * 65536 is 2^32, which becomes 0 in 32 bits and
  // would then match the empty data.
  const std::string cases[] = {
      "!!not base64!!",
      rt::Base64::Encode(rt::ToBytes("not a zlib stream")),
      PictureValue(0x474D4951u + 1, 2, 2, {1, 2, 3, 4}).substr(8),  // another magic
      PictureValue(QuestionHiding::PICTURE_MAGIC, 2, 3, {1, 2, 3, 4}).substr(8),
      PictureValue(QuestionHiding::PICTURE_MAGIC, 0, 0, {}).substr(8),
      PictureValue(QuestionHiding::PICTURE_MAGIC, 65536, 65536, {}).substr(8),  // sizes that overflow 32 bits
      PictureValue(QuestionHiding::PICTURE_MAGIC, 1, 1, {}).substr(8),
      good.substr(8, good.size() - 12),  // truncated
  };
  // The undamaged picture must be accepted, or the refusals below would prove nothing.
  ASSERT_TRUE(QuestionHiding::GetQuestionPic(good.substr(8), 0));
  for (const auto& data : cases) EXPECT_FALSE(QuestionHiding::GetQuestionPic(data, 0)) << data;
  // 8 MiB of zeros deflate to a small text, so the limit has to act on the inflated size and not
  // on the input.
  const std::string bomb(8 << 20, '\0');  // inflates past the largest picture
  EXPECT_FALSE(QuestionHiding::GetQuestionPic(
      rt::Base64::Encode(rt::Zlib::Deflate(rt::ToBytes("QIMG" + std::string(8, '\1') + bomb))), 0));

  // The prefix alone makes this a picture question. When its data fails, the raw value must not
  // appear as text either.
  rt::Bytes body = Body("<Q QUESTION=\"" + std::string(QuestionHiding::PICTURE_PREFIX) + "AAAA\"/>");
  QuestionHiding::SaveQuestion(body);
  QuestionHiding::SetQuestionText(*field, "mcq");
  EXPECT_FALSE(layout->ChildByName(QuestionHiding::PICTURE_CHILD));
  EXPECT_TRUE(field->Text().empty());
}

TEST_F(QuestionHidingTest, WithoutAStoredQuestionShowsTheTagOfTheKindAsked) {
  Sys::tag_question = rt::Value::MakeRecord({{"QUESTION", "Choice?"}});
  Sys::tag_tipquestion = rt::Value::MakeRecord({{"QUESTION", "How many?"}});
  EXPECT_EQ(Show("mcq").letters, U"Choice?");
  EXPECT_EQ(Show("tip").letters, U"How many?");
  // A missing tip tag gives an empty field and does not fall back to the choice question.
  Sys::tag_tipquestion = rt::Value();
  EXPECT_EQ(Show("tip").letters, U"");
}

TEST_F(QuestionHidingTest, AFrameThroughTheLinkCipherReachesTheReaderWithoutItsQuestion) {
  ASSERT_TRUE(CommCrypt::SetDefaultKey(std::string(64, '7')));
  // Has to come before the decryption: from here on BinaryDecrypt cuts and stores the question
  // itself, without a call of SaveQuestion.
  QuestionHiding::Install();
  rt::Bytes body = CommCrypt::BinaryEncrypt(R"(<DATA><QUESTION QUESTION="Quelle est la capitale ?" A="1"/></DATA>)");
  EXPECT_EQ(CommCrypt::BinaryDecrypt(body), R"(<DATA><QUESTION QUESTION="" A="1"/></DATA>)");
  EXPECT_EQ(Show().letters, U"Quelle est la capitale ?");
}

}  // namespace
}  // namespace syscode
