/*
 * Pins down the text codecs by exact input and output: Base64, hex, percent-encoding, UTF-8 and
 * XML attributes. Encoders are held to one exact spelling, while decoders are tried with looser
 * forms they must accept and malformed ones they must refuse with an empty result. Attribute text
 * is also read back through pugixml, so the escaping is judged by an independent parser. The tests
 * share no state and may run in any order.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "runtime/codec/Base64.h"
#include "runtime/codec/Hex.h"
#include "runtime/codec/PercentEncoding.h"
#include "runtime/codec/Utf8.h"
#include "runtime/codec/XmlAttributes.h"

namespace rt {
namespace {

TEST(Base64Test, StandardVectorsEncodeAndDecode) {
  // The lengths from 0 to 6 go through the three padding cases twice: one byte left over ends in
  // "==", two in "=", and none needs no padding.
  const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, coded] : vectors) {
    EXPECT_EQ(Base64::Encode(AsBytes(plain)), coded);
    auto back = Base64::Decode(coded);
    ASSERT_TRUE(back) << coded;
    EXPECT_EQ(AsText(*back), plain);
  }
  // Holds each of the 256 byte values once, so zero bytes and those above 0x7f are covered, which
  // the text vectors leave out.
  const Bytes all = [] {
    Bytes b;
    for (int i = 0; i < 256; ++i) b.push_back(static_cast<uint8_t>(i));
    return b;
  }();
  EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);
}

TEST(Base64Test, LenientOnLayoutStrictOnContent) {
  // A line break between groups is layout and is skipped.
  EXPECT_EQ(AsText(*Base64::Decode("Zm9v\r\nYmFy")), "foobar");
  EXPECT_EQ(AsText(*Base64::Decode("Zm9vYg")), "foob");  // unpadded
  // A lone "Z" carries 6 bits, too few for a byte, so it is refused even though missing padding is
  // otherwise accepted. The other cases have a foreign character, data after padding, or too much
  // padding.
  for (const char* bad : {"Zm9v!", "Z", "Zg=a", "Zg===", "Zm9=v", "Z==="}) EXPECT_FALSE(Base64::Decode(bad)) << bad;
}

TEST(HexTest, LowerCaseOutAnyCaseIn) {
  const Bytes bytes{0x00, 0x7f, 0xab, 0xff};
  EXPECT_EQ(Hex::Encode(bytes), "007fabff");
  EXPECT_EQ(Hex::Decode("007FaBff"), bytes);
  // Three digits leave half a byte over, and "zz" has the right length but no hex digits.
  EXPECT_FALSE(Hex::Decode("abc"));
  EXPECT_FALSE(Hex::Decode("zz"));
}

TEST(PercentEncodingTest, EncodesEverythingButUnreservedAndDecodesBack) {
  // Escaping works on bytes, not characters: é is two bytes in UTF-8 and becomes %C3%A9.
  EXPECT_EQ(PercentEncoding::Encode("a b&c=d/é~._-"), "a%20b%26c%3Dd%2F%C3%A9~._-");
  EXPECT_EQ(PercentEncoding::Query({{"stoc", "x y"}, {"rnd", "5&6"}}), "stoc=x%20y&rnd=5%266");
  // The second argument asks for "+" to be read as a blank, as forms write it. Without it, as in
  // the next check, a plus sign stays as it is.
  EXPECT_EQ(PercentEncoding::Decode("a%20b%C3%A9+c", true), "a bé c");
  EXPECT_EQ(PercentEncoding::Decode("a+c"), "a+c");
  for (const char* bad : {"%", "%2", "%zz", "abc%4"}) EXPECT_FALSE(PercentEncoding::Decode(bad)) << bad;
}

TEST(Utf8Test, CountsAndSlicesByCharacters) {
  const std::string text = "Élève çà 😀!";
  // Eleven characters but more bytes, since the accented letters take two each and the emoji four.
  // Positions below count characters: çà starts at 6 and the emoji at 9.
  EXPECT_EQ(Utf8::Length(text), 11u);
  EXPECT_EQ(Utf8::Slice(text, 0, 5), "Élève");
  EXPECT_EQ(Utf8::Slice(text, 6, 2), "çà");
  EXPECT_EQ(Utf8::Slice(text, 9), "😀!");
  // A start past the end gives an empty slice, not an error.
  EXPECT_EQ(Utf8::Slice(text, 20, 3), "");
  // É fills bytes 0 and 1, so character 1 begins at byte 2.
  EXPECT_EQ(Utf8::ByteOffset(text, 1), 2u);
  EXPECT_EQ(Utf8::Encode(0x1F600) + Utf8::Encode(U'é') + Utf8::Encode('a'), "😀éa");
}

TEST(Utf8Test, ValidatesAndRepairsMalformedSequences) {
  struct Case {
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {"plain", true},
      {"\xC3\xA9", true},
      {"\xF0\x9F\x98\x80", true},
      {"\xC3", false},              // truncated
      {"\x80", false},              // stray
      {"\xC0\xAF", false},          // overlong
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // > U+10FFFF
      {"\xFF", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8::IsValid(c.text), c.valid) << testing::PrintToString(c.text);
  // The literals are split because a hex escape takes in as many hex digits as follow, and "b" is
  // one. Each stray byte becomes U+FFFD, written EF BF BD, and the valid "b" after the cut-off C3
  // is kept.
  EXPECT_EQ(Utf8::Repair("a\xC3"
                         "b\x80"),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
  // A lead byte with nothing after it counts as one character.
  EXPECT_EQ(Utf8::Length("a\xC3"), 2u);
}

TEST(XmlAttributesTest, APeerReadsBackEachValueAsItWasGiven) {
  // Read back by a real parser, a value escaped twice or not at all would show.
  const std::pair<const char*, const char*> values[] = {
      {"Zoé", "Zoé"},
      {"5\" ADMIN=\"1", "5\" ADMIN=\"1"},
      {"<b>Tom & Jerry</b>", "<b>Tom & Jerry</b>"},
      {"l'été", "l'été"},
      {"&amp;", "&amp;"},
      {"a\tb\nc\x01", "abc"},  // control characters cannot travel in an attribute
      {"", ""},
  };
  for (const auto& [given, read] : values) {
    // A quote left bare in the value would end it early and let ADMIN become an attribute of its
    // own. A given "&amp;" has to be escaped once more to read back as the same five characters.
    const XmlAttributes attributes{{"V", given}, {"N", -12}};
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(("<C " + attributes.Text() + " />").c_str())) << attributes.Text();
    EXPECT_STREQ(doc.child("C").attribute("V").value(), read) << given;
    EXPECT_EQ(doc.child("C").attribute("N").as_llong(), -12);
  }
}

TEST(XmlAttributesTest, WritesInOrderWithSingleBlanksAndNumbersInDecimal) {
  XmlAttributes attributes{{"ROOM", 12}, {"WH", "GAME"}};
  // This number is 2^53 + 1, the first whole number a double cannot hold; a detour through
  // floating point would change its last digit.
  attributes.Add("FRIENDS", "1,2").Add("ID", int64_t{9007199254740993});
  EXPECT_EQ(attributes.Text(), R"(ROOM="12" WH="GAME" FRIENDS="1,2" ID="9007199254740993")");
  XmlAttributes command{{"CMD", "A&B"}};
  // Appending an empty set must not leave a stray blank before TO.
  command.Append(XmlAttributes()).Append(XmlAttributes{{"TO", 15}});
  EXPECT_EQ(command.Text(), R"(CMD="A&amp;B" TO="15")") << "appended attributes are not escaped again";
  EXPECT_TRUE(XmlAttributes().Empty());
  EXPECT_EQ(XmlAttributes::Escape(R"(<"'&>)"), "&lt;&quot;&apos;&amp;&gt;");
}

}  // namespace
}  // namespace rt
