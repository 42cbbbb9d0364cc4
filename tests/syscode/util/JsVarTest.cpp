/*
 * Feeds texts in a loose JavaScript notation to Util::ParseJsVar and compares the values it
 * builds. The fixture collects the debug console's lines, because a failed parse shows itself in
 * two ways that are checked together: a null result and one line naming the fault. Valid input
 * must leave the console empty.
 */
#include <gtest/gtest.h>

#include <vector>

#include "syscode/util/Util.h"

namespace syscode {
namespace {

using rt::Value;

class ParseJsVarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The callback captures the fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    Util::SetDebugConsole([this](const std::string& line) { console.push_back(line); });
  }
  void TearDown() override { Util::SetDebugConsole(nullptr); }
  std::vector<std::string> console;
};

TEST_F(ParseJsVarTest, ReadsTheBoosterOffersOfTheServer) {
  EXPECT_EQ(Util::ParseJsVar("{AVERAGE:2000,RANGE:-3}"), Value::MakeRecord({{"AVERAGE", 2000}, {"RANGE", -3}}));
  EXPECT_EQ(Util::ParseJsVar(" { AIRBORNE : 1000 ,\n SUBJECT:1000, FORTRESS:900 } "),
            Value::MakeRecord({{"AIRBORNE", 1000}, {"SUBJECT", 1000}, {"FORTRESS", 900}}));
  EXPECT_EQ(Util::ParseJsVar("{a:1} x"), Value::MakeRecord({{"a", 1}}));
  EXPECT_EQ(Util::ParseJsVar("[true,null,\"t\"]"), Value::MakeList({true, nullptr, "t"}));
  // A repeated key keeps its last value, so the list first given to `a` is replaced by 7. A
  // missing key counts as the empty text.
  EXPECT_EQ(Util::ParseJsVar("{a:[1,{b:2.5e1}],a:7,:8}"), Value::MakeRecord({{"a", 7}, {"", 8}}));
  EXPECT_EQ(Util::ParseJsVar(Value()), Value::MakeRecord());
  EXPECT_EQ(Util::ParseJsVar(nullptr), Value::MakeRecord());
  EXPECT_EQ(Util::ParseJsVar("{}"), Value::MakeRecord());
  EXPECT_EQ(Util::ParseJsVar("[ ]"), Value::MakeList());
  EXPECT_TRUE(console.empty());
}

TEST_F(ParseJsVarTest, ReadsEscapesInTexts) {
  // A surrogate pair joins into one character, while a lone half becomes U+FFFD. The last input is
  // split into two literals because a C++ hex escape would otherwise take the following `b` as
  // another digit.
  const std::pair<const char*, const char*> cases[] = {
      {R"("a\"b\\c\/d")", "a\"b\\c/d"},
      {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
      {R"("\u00e9\u20AC")", "é€"},
      {R"("\ud83d\ude00")", "😀"},
      {R"("\ud83dx")", "\uFFFDx"},
      {R"("a\u12x!")", "a!"},  // a non-digit ends the escape, is consumed, adds nothing
      {R"("\q")", "q"},
      {R"("é")", "é"},
      {"\"a\xbc\xe5\xff"
       "b\"",
       "a\uFFFD\uFFFD\uFFFDb"},  // malformed bytes: texts stay UTF-8
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Util::ParseJsVar(text), Value(expected)) << text;
}

TEST_F(ParseJsVarTest, ErrorsGiveNullAndNameTheFault) {
  // Keys are written without quotes: a quoted one is a "Bad object". A number too large for a
  // double, such as 1e999, is refused and does not become infinity.
  const std::pair<const char*, const char*> cases[] = {
      {"", "Syntax error"},    {"[1,2", "Bad array"},       {"[1;2]", "Bad array"},      {"\"open", "Bad string"},
      {"\"a\\", "Bad string"}, {"{\"a\":1}", "Bad object"}, {"{a:1;b:2}", "Bad object"}, {"{a", "Bad object"},
      {"{a:1", "Bad object"},  {"-", "Bad number"},         {"1e", "Bad number"},        {"1e999", "Bad number"},
      {"tru", "Syntax error"}, {"nul1", "Syntax error"},    {"x", "Syntax error"},       {"{a:}", "Syntax error"},
  };
  for (const auto& [text, words] : cases) {
    console.clear();
    EXPECT_TRUE(Util::ParseJsVar(text).IsNull()) << text;
    EXPECT_EQ(console, std::vector<std::string>{std::string("ParseJsObjectError: ") + words}) << text;
  }
}

TEST_F(ParseJsVarTest, DeepNestingIsRefusedInsteadOfExhaustingTheStack) {
  EXPECT_TRUE(Util::ParseJsVar(std::string(100000, '[')).IsNull());
  EXPECT_EQ(console, std::vector<std::string>{"ParseJsObjectError: Too deep"});
  // Fifty levels are still accepted, so the limit lies somewhere above that.
  EXPECT_TRUE(Util::ParseJsVar(std::string(50, '[') + std::string(50, ']')).IsList());
}

TEST_F(ParseJsVarTest, EveryCutOfAnOfferGivesAValueOrNullWithOneComplaint) {
  const std::string full = R"({AVERAGE:2000,LIST:[1,-2.5e3,"a\u00e9\"b",{X:true,Y:null}],RANGE:-3})";
  ASSERT_TRUE(Util::ParseJsVar(full).IsRecord());
  // The loop stops before the full length, so each prefix, from the empty text on, lacks at least
  // the closing brace and has to fail.
  for (size_t cut = 0; cut < full.size(); ++cut) {
    console.clear();
    const Value v = Util::ParseJsVar(full.substr(0, cut));
    EXPECT_TRUE(v.IsNull()) << cut;
    // The check must end the test on failure, because the next line reads the first entry.
    ASSERT_EQ(console.size(), 1u) << cut;
    EXPECT_EQ(console[0].rfind("ParseJsObjectError: ", 0), 0u) << cut;
  }
}

}  // namespace
}  // namespace syscode
