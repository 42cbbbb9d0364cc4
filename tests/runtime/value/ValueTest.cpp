/*
 * Checks a value type that can hold a record, list, text, number, bool, null or nothing at all,
 * together with its JSON reader and writer. The tests build values by hand or with ParseJson, read
 * them back through chained lookups and typed getters with a fallback, and compare the ToJson
 * output byte for byte. Absent is a state of its own, apart from null: lookups that find nothing
 * yield it, and setting it removes a key.
 */
#include "runtime/value/Value.h"

#include <gtest/gtest.h>

#include <string>

namespace rt {
namespace {

TEST(ValueTest, AbsentNullEmptyAndZeroDiffer) {
  Value record = Value::MakeRecord({{"null", nullptr}, {"empty", ""}, {"zero", 0}, {"no", false}});
  EXPECT_TRUE(record["missing"].IsAbsent());
  EXPECT_TRUE(record["null"].IsNull());
  EXPECT_TRUE(record["empty"].IsText());
  EXPECT_TRUE(record["zero"].IsNumber());
  EXPECT_TRUE(record["no"].IsBool());
  const Value* all[] = {&record["missing"], &record["null"], &record["empty"], &record["zero"], &record["no"]};
  // Comparing addresses gives the expected answer: across the 25 pairs a value must equal itself
  // and differ from the other four, so 0, false, "" and null never compare equal.
  for (const Value* a : all) {
    for (const Value* b : all) EXPECT_EQ(*a == *b, a == b);
  }
  // The fallback stands in for a missing or null member, not for a present one that happens to be
  // 0 or "".
  EXPECT_EQ(record["zero"].Number(7), 0);
  EXPECT_EQ(record["missing"].Number(7), 7);
  EXPECT_EQ(record["empty"].Text("x"), "");
  EXPECT_EQ(record["null"].Text("x"), "x");
}

TEST(ValueTest, ReadsOnAnythingThatLacksAMemberGiveAbsent) {
  Value list = Value::MakeList({1, "two"});
  Value text = "abc";
  EXPECT_TRUE(list["a"]["b"].IsAbsent());
  EXPECT_TRUE(text["a"][0].IsAbsent());
  EXPECT_TRUE(list[2].IsAbsent());
  EXPECT_TRUE(list[-1].IsAbsent());
  EXPECT_EQ(list[1].Text(), "two");
  EXPECT_TRUE(Value()["x"][5]["y"].IsAbsent());
}

TEST(ValueTest, RecordKeepsTheOrderOfItsKeys) {
  Value v;
  v.Set("z", 1).Set("a", 2).Set("m", 3);
  v.Set("a", 20);  // keeps its place
  EXPECT_EQ(v.Keys(), (std::vector<std::string>{"z", "a", "m"}));
  EXPECT_EQ(v["a"].Number(), 20);
  v.Set("z", Value());  // setting absent removes
  EXPECT_EQ(v.Keys(), (std::vector<std::string>{"a", "m"}));
  EXPECT_EQ(v.ToJson(), R"({"a":20,"m":3})");
}

TEST(ValueTest, JsonRoundTripKeepsTypesAndOrder) {
  const std::string text =
      R"({"b":[1,2.5,-0.125,"x\"y\\\n\u0001",null,true,false,{}],"a":{"deep":[[]]},"é":"çà","big":12345678901234})";
  auto parsed = Value::ParseJson(text);
  ASSERT_TRUE(parsed);
  // The input is already in the writer's own form, without blanks and with "b" ahead of "a", so
  // sorted keys or a changed escape would break the equality.
  EXPECT_EQ(parsed->ToJson(), text);
  EXPECT_EQ((*parsed)["b"][3].Text(), "x\"y\\\n\x01");
  EXPECT_EQ((*parsed)["é"].Text(), "çà");
  EXPECT_TRUE((*parsed)["b"][4].IsNull());
  auto again = Value::ParseJson(parsed->ToJson());
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *parsed);
}

TEST(ValueTest, NumbersPrintInShortestForm) {
  struct Case {
    double n;
    const char* text;
  };
  const Case cases[] = {{5, "5"},        {0.1, "0.1"},
                        {-0.0, "0"},     {1.0 / 3, "0.3333333333333333"},
                        {1e21, "1e+21"}, {123456789012, "123456789012"},
                        {-2.5, "-2.5"},  {0.3 - 0.1, "0.19999999999999998"}};
  for (const Case& c : cases) EXPECT_EQ(Value::FormatNumber(c.n), c.text) << c.n;
  EXPECT_EQ(Value::MakeList({1.0 / 0.0, 2}).ToJson(), "[null,2]");
}

TEST(ValueTest, WholeNumbersKeepAll64Bits) {
  auto parsed = Value::ParseJson(R"({"id":9007199254740993,"neg":-9223372036854775808,"f":2.5,"w":3.0})");
  ASSERT_TRUE(parsed);
  // 9007199254740993 is 2^53 + 1, which a double cannot hold; a detour through double would give
  // ...992.
  EXPECT_EQ((*parsed)["id"].Integer(), 9007199254740993);
  EXPECT_EQ((*parsed)["neg"].Integer(), INT64_MIN);
  // 2.5 has no whole value, so the fallback comes back, while 3.0 counts as 3 and is written as
  // "3".
  EXPECT_EQ((*parsed)["f"].Integer(-1), -1);
  EXPECT_EQ((*parsed)["w"].Integer(), 3);
  EXPECT_EQ(parsed->ToJson(), R"({"id":9007199254740993,"neg":-9223372036854775808,"f":2.5,"w":3})");
  EXPECT_NE(Value(int64_t{9007199254740993}), Value(int64_t{9007199254740992}));
  EXPECT_EQ(Value(int64_t{5}), Value(5.0));
  // 1e300 lies outside the 64-bit range, and a text of digits is not converted.
  EXPECT_EQ(Value(1e300).Integer(7), 7);
  EXPECT_EQ(Value("5").Integer(7), 7);
}

TEST(ValueTest, BadJsonIsRefusedWithAReason) {
  // A zero byte is no end of the text: what follows it would be dropped unseen.
  const std::string_view bad[] = {"",
                                  "{",
                                  "[1,]",
                                  "{\"a\" 1}",
                                  "nul",
                                  "\"open",
                                  "[1] x",
                                  std::string_view("{}\0\xed", 4),
                                  std::string_view("[1]\0", 4)};
  for (std::string_view text : bad) {
    std::string error;
    EXPECT_FALSE(Value::ParseJson(text, &error)) << text;
    EXPECT_FALSE(error.empty());
  }
  // The brackets balance, so depth is the sole ground for refusal.
  std::string deep(100000, '[');
  std::string error;
  EXPECT_FALSE(Value::ParseJson(deep + std::string(100000, ']'), &error));
  EXPECT_NE(error.find("deep"), std::string::npos);
  // Brackets inside a text do not count as nesting.
  EXPECT_TRUE(Value::ParseJson("\"" + deep + "\""));
}

TEST(ValueTest, ScalarJsonTextsParseToScalars) {
  EXPECT_TRUE(Value::ParseJson("null")->IsNull());
  EXPECT_EQ(Value::ParseJson("5")->Number(), 5);
  EXPECT_EQ(Value::ParseJson("true")->Bool(), true);
  EXPECT_EQ(Value::ParseJson(" [] ")->Size(), 0u);
  EXPECT_TRUE(Value::ParseJson(" [] ")->IsList());
}

}  // namespace
}  // namespace rt
