#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "syscode/util/Util.h"

namespace syscode {
namespace {

using rt::Value;

TEST(XMLTagToObject, TurnsAttributesAndChildrenIntoARecord) {
  const Value tag = Util::XMLTagToObject(std::string_view(R"(<A X="1"><B Y="2"/><B Y="3"/><C/></A>)"));
  const Value expected = Value::MakeRecord({
      {"X", "1"},
      {"B", Value::MakeList({Value::MakeRecord({{"Y", "2"}}), Value::MakeRecord({{"Y", "3"}})})},
      {"C", Value::MakeRecord()},
  });
  EXPECT_EQ(tag, expected);
  EXPECT_EQ(tag.Keys(), (std::vector<std::string>{"X", "B", "C"}));
}

TEST(XMLTagToObject, AChildReplacesTheAttributeOfItsName) {
  EXPECT_EQ(Util::XMLTagToObject(std::string_view(R"(<A B="t"><B Z="1"/></A>)")),
            Value::MakeRecord({{"B", Value::MakeRecord({{"Z", "1"}})}}));
  const Value twice = Util::XMLTagToObject(std::string_view(R"(<A B="t"><B Z="1"/><B Z="2"/><B Z="3"/></A>)"));
  ASSERT_TRUE(twice["B"].IsList());
  EXPECT_EQ(twice["B"].Size(), 3u);
  EXPECT_EQ(twice["B"][2]["Z"], Value("3"));
}

TEST(XMLTagToObject, KeepsNoTextButMarksEachRunOfIt) {
  const Value one = Util::XMLTagToObject(std::string_view("<A>hello<!-- note --><?pi x?></A>"));
  EXPECT_EQ(one, Value::MakeRecord({{"", Value::MakeRecord()}}));
  const Value two = Util::XMLTagToObject(std::string_view("<A>a<B/><![CDATA[b]]></A>"));
  EXPECT_EQ(two[""], Value::MakeList({Value::MakeRecord(), Value::MakeRecord()}));
  EXPECT_EQ(Util::XMLTagToObject(std::string_view("<A>\n  <B/>\n</A>")),
            Value::MakeRecord({{"B", Value::MakeRecord()}}));
  // Attribute values stay texts, entities decoded.
  EXPECT_EQ(Util::XMLTagToObject(std::string_view(R"(<A N="007" T="a&amp;b"/>)")),
            Value::MakeRecord({{"N", "007"}, {"T", "a&b"}}));
}

TEST(XMLTagToObject, NullAndDamagedInputGiveNull) {
  EXPECT_TRUE(Util::XMLTagToObject(pugi::xml_node()).IsNull());
  EXPECT_TRUE(Util::XMLTagToObject(std::string_view("")).IsNull());
  EXPECT_TRUE(Util::XMLTagToObject(std::string_view("<A><B></A>")).IsNull());
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<ROOT><MYDATA GOLD="5"/></ROOT>)"));
  EXPECT_EQ(Util::XMLTagToObject(doc.child("ROOT").child("MYDATA")), Value::MakeRecord({{"GOLD", "5"}}));
}

TEST(XMLTagToObject, EveryCutOfAMessageGivesNullOrARecord) {
  const std::string full =
      R"(<DATA><STATE SCR="VILLAGE"/><MYDATA GOLD="5" NAME="A&amp;B"><M ID="1"/><M ID="2"/></MYDATA></DATA>)";
  ASSERT_EQ(Util::XMLTagToObject(std::string_view(full))["MYDATA"]["M"].Size(), 2u);
  for (size_t cut = 0; cut < full.size(); ++cut) {
    const Value tag = Util::XMLTagToObject(std::string_view(full).substr(0, cut));
    EXPECT_TRUE(tag.IsNull()) << cut;
  }
}

TEST(XMLTagToObject, DeepNestingFromAPeerIsCutInsteadOfExhaustingTheStack) {
  const int depth = 100000;
  std::string xml;
  for (int i = 0; i < depth; ++i) xml += "<N>";
  for (int i = 0; i < depth; ++i) xml += "</N>";
  const Value tag = Util::XMLTagToObject(std::string_view(xml));
  ASSERT_TRUE(tag.IsRecord());
  int levels = 0;
  for (const Value* v = &tag; v->Has("N"); v = &(*v)["N"]) ++levels;
  EXPECT_GT(levels, 100);
  EXPECT_LT(levels, depth);
}

}  // namespace
}  // namespace syscode
