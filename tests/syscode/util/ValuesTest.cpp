#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"

namespace syscode {
namespace {

using rt::Value;

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();

struct NumberCase {
  const char* what;
  Value value;
  Value fallback;
  double expected;
};

TEST(NumberVal, ReadsEveryKindOfValueAndTakesTheDefaultOnlyWhereNoNumberComes) {
  const NumberCase cases[] = {
      {"missing with default -1", Value(), -1, -1},
      {"empty text ignores the default", "", -1, 0},
      {"null", nullptr, 5, 0},
      {"false ignores the default", false, 5, 0},
      {"true", true, 5, 1},
      {"blanks around", " 42 ", 0, 42},
      {"tabs and line breaks", "\t\n7\r\f", 0, 7},
      {"white space only", " \t ", 5, 0},
      {"hexadecimal", "0x1F", 0, 31},
      {"hexadecimal capital X", "0XfF", 0, 255},
      {"hexadecimal without digits", "0x", 5, 5},
      {"unit after the digits", "12px", 5, 5},
      {"comma", "1,5", Value(), 0},
      {"text default is ignored", "abc", "7", 0},
      {"one-element list", Value::MakeList({8}), 0, 8},
      {"empty list", Value::MakeList(), 5, 0},
      {"two-element list", Value::MakeList({1, 2}), 5, 5},
      {"record", Value::MakeRecord({{"a", 1}}), 3, 3},
      {"sign and fraction", "-3.25", 0, -3.25},
      {"plus sign", "+4", 0, 4},
      {"point without fraction", "5.", 0, 5},
      {"fraction without whole part", ".5", 0, 0.5},
      {"lone point", ".", 9, 9},
      {"exponent", "1.5E3", 0, 1500},
      {"negative exponent", "25e-1", 0, 2.5},
      {"exponent without digits", "1e", 9, 9},
      {"signed hexadecimal is not a number", "-0x10", 9, 9},
      {"infinity word", "-Infinity", 0, -INF},
      {"overflow gives infinity", "1e999", 0, INF},
      {"underflow gives zero", "1e-999", 9, 0},
      {"a number stays", 2.75, 0, 2.75},
      {"NaN default gives NaN", "x", NaN, NaN},
  };
  for (const auto& c : cases) {
    const double got = Util::NumberVal(c.value, c.fallback);
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(got)) << c.what;
    } else {
      EXPECT_EQ(got, c.expected) << c.what;
    }
  }
}

TEST(IntVal, TurnsAnyNumberIntoAnIntegerHeldAtItsRangeOrTheCallersFallback) {
  constexpr int MAX = std::numeric_limits<int>::max(), MIN = std::numeric_limits<int>::min();
  struct Case {
    const char* what;
    Value value;
    int fallback;
    int expected;
  };
  const Case cases[] = {
      {"a whole number", "42", -1, 42},
      {"the fraction is dropped toward zero", -3.75, -1, -3},
      {"missing takes the fallback", Value(), -1, -1},
      {"no number takes the fallback", "douze", 7, 7},
      {"NaN takes the fallback", NaN, 7, 7},
      {"the NaN word takes the fallback", "NaN", 7, 7},
      {"empty text reads 0, as NumberVal reads it", "", 7, 0},
      {"beyond the range: the highest", "1e300", -1, MAX},
      {"infinity: the highest", INF, -1, MAX},
      {"far below the range: the lowest", "-1e300", -1, MIN},
      {"just past the highest", 2147483648.0, -1, MAX},
      {"the highest itself", 2147483647.0, -1, MAX},
      {"the lowest itself", -2147483648.0, -1, MIN},
      {"just below the lowest, its fraction dropped", -2147483648.5, -1, MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(IntVal(c.value, c.fallback), c.expected) << c.what;

  // Wider and unsigned integers hold at their own ends; 2^63 and 2^64 round past them.
  EXPECT_EQ(IntVal<int64_t>(Value(9223372036854775808.0)), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(IntVal<int64_t>(Value("-1e19")), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(IntVal<int64_t>(Value("9007199254740993")), 9007199254740992) << "as near as a double comes";
  EXPECT_EQ(IntVal<uint32_t>(Value(-5)), 0u);
  EXPECT_EQ(IntVal<uint32_t>(Value(4294967296.0)), std::numeric_limits<uint32_t>::max());
  EXPECT_EQ(IntVal<uint64_t>(Value(1.8446744073709552e19)), std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(ToInt<int16_t>(-40000.0), std::numeric_limits<int16_t>::min());

  // Where only a range means something, anything else is refused for the fallback.
  struct InCase {
    Value value;
    int expected;
  };
  for (const InCase& c : {InCase{"3", 3}, InCase{"1", 1}, InCase{"7.9", 7}, InCase{"0", -1}, InCase{"8", -1},
                          InCase{"-1e300", -1}, InCase{INF, -1}, InCase{NaN, -1}, InCase{Value(), -1}})
    EXPECT_EQ(IntValIn(c.value, 1, 7, -1), c.expected) << Util::StringVal(c.value);
  // An id is refused past 64 bits rather than held at the end of them; a robot's is negative.
  EXPECT_EQ(IdVal(Value(9223372036854775808.0), -1), -1);
  EXPECT_EQ(IdVal(Value("-1e19"), -1), -1);
  EXPECT_EQ(IdVal(Value("4611686018427387904"), -1), 4611686018427387904);
  EXPECT_EQ(IdVal(Value("-103"), -1), -103);
  EXPECT_EQ(IdVal(Value("x"), -1), -1);
}

TEST(StringVal, WritesNumbersInTheirShortestDecimalForm) {
  const std::pair<double, const char*> cases[] = {
      {5, "5"},
      {12, "12"},
      {0.5, "0.5"},
      {0.1, "0.1"},
      {-3.25, "-3.25"},
      {0.1 + 0.2, "0.30000000000000004"},
      {0.000001, "0.000001"},
      {1e-7, "1e-7"},
      {1.5e-7, "1.5e-7"},
      {1e20, "100000000000000000000"},
      {1e21, "1e+21"},
      {1.5e300, "1.5e+300"},
      {-0.0, "0"},
      {123456789012345680000.0, "123456789012345680000"},
      {NaN, "NaN"},
      {INF, "Infinity"},
      {-INF, "-Infinity"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(Util::StringVal(n), text) << text;
}

TEST(StringVal, ConvertsOtherValuesAndTakesOnlyATextDefault) {
  EXPECT_EQ(Util::StringVal(false), "false");
  EXPECT_EQ(Util::StringVal(true), "true");
  EXPECT_EQ(Util::StringVal("abc"), "abc");
  EXPECT_EQ(Util::StringVal(nullptr, 0), "");
  EXPECT_EQ(Util::StringVal(nullptr, "x"), "x");
  EXPECT_EQ(Util::StringVal(Value(), "x"), "x");
  EXPECT_EQ(Util::StringVal(Value(), 7), "");
  EXPECT_EQ(Util::StringVal(Value::MakeList({1, 2})), "1,2");
  EXPECT_EQ(Util::StringVal(Value::MakeList({1, nullptr, "a", Value::MakeList({2, 3})})), "1,,a,2,3");
  EXPECT_EQ(Util::StringVal(Value::MakeList()), "");
  EXPECT_EQ(Util::StringVal(Value::MakeRecord({{"a", 1}})), "[object Object]");
  // A user id beyond the 53 bits of a double keeps every digit.
  EXPECT_EQ(Util::StringVal(Value(int64_t{9007199254740993})), "9007199254740993");
  EXPECT_EQ(Util::StringVal(Value(int64_t{-1152921504606846976})), "-1152921504606846976");
  EXPECT_EQ(Util::StringVal(Value(int64_t{42})), "42");
}

TEST(HexAndBits, ConvertAsTheAvatarAndMaskValuesNeed) {
  EXPECT_EQ(Util::IntToHex(255, 4), "00FF");
  EXPECT_EQ(Util::IntToHex(0x1234, 2), "34");
  EXPECT_EQ(Util::IntToHex(0xDEADBEEF, 8), "DEADBEEF");
  EXPECT_EQ(Util::IntToHex(7, 0), "");
  const std::pair<const char*, uint32_t> hex[] = {{"ff", 255}, {"FF", 255}, {"1g", 1},   {"", 0},
                                                  {"-1", 0},   {" 1A", 0},  {"0x10", 0}, {"1FFFFFFFF", 0xFFFFFFFF}};
  for (const auto& [text, value] : hex) EXPECT_EQ(Util::HexToInt(text), value) << text;
  EXPECT_EQ(Util::CountBits(0), 0);
  EXPECT_EQ(Util::CountBits(0xFFFFFFFF), 32);
  EXPECT_EQ(Util::CountBits(0b1011), 3);
}

TEST(IdFromStringEnd, ReadsTheTrailingNumberOfAnInstanceName) {
  const std::pair<const char*, int32_t> cases[] = {{"BTN12", 12}, {"BTN007", 7},   {"12.5", 5}, {"BTN", 0},
                                                   {"", 0},       {"ANSWER_3", 3}, {"-4.7", 7}, {"BTN4294967297", 1}};
  for (const auto& [text, id] : cases) EXPECT_EQ(Util::IdFromStringEnd(text), id) << text;
}

class RandomTest : public ::testing::Test {
 protected:
  rt::VirtualClock clock;
  rt::Loop loop{clock, 7};
};

TEST_F(RandomTest, RandomCoversItsBoundsTakenMaxFirst) {
  std::set<int32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    const int32_t r = Util::Random(5, 0);
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 5);
    seen.insert(r);
  }
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(Util::Random(0, 0), 0);
  EXPECT_EQ(Util::Random(-3, -3), -3);
  // Bounds in the wrong order keep the formula: 1 and 10 give 2 to 9 (10 only for a draw of 0).
  for (int i = 0; i < 500; ++i) {
    const int32_t r = Util::Random(1, 10);
    ASSERT_GE(r, 2);
    ASSERT_LE(r, 10);
  }
  const int32_t big = Util::Random();
  EXPECT_GE(big, 0);
  EXPECT_LE(big, 999999999);
}

TEST_F(RandomTest, ShuffleKeepsTheElementsAndReachesEveryOrder) {
  std::set<std::string> orders;
  for (int i = 0; i < 300; ++i) {
    Value list = Value::MakeList({1, 2, 3});
    Value& same = Util::ShuffleArray(list);
    ASSERT_EQ(&same, &list);
    ASSERT_EQ(list.Size(), 3u);
    orders.insert(Util::StringVal(list));
  }
  EXPECT_EQ(orders, (std::set<std::string>{"1,2,3", "1,3,2", "2,1,3", "2,3,1", "3,1,2", "3,2,1"}));
  Value empty = Value::MakeList();
  EXPECT_EQ(Util::ShuffleArray(empty).Size(), 0u);
}

TEST(ObjByPath, WalksADottedPath) {
  const Value v = Value::MakeRecord({{"a", Value::MakeRecord({{"b", Value::MakeRecord({{"c", 3}})}})}, {"x", 1}});
  EXPECT_EQ(Util::ObjByPath("a.b.c", v), Value(3));
  EXPECT_EQ(Util::ObjByPath("x", v), Value(1));
  EXPECT_TRUE(Util::ObjByPath("a.b.missing", v).IsAbsent());
  EXPECT_TRUE(Util::ObjByPath("a.b", v).IsRecord());
}

TEST_F(RandomTest, FormatGetParamsEncodesEachNameAndValueOnce) {
  EXPECT_EQ(Util::FormatGetParams(nullptr), "");
  Value params = Value::MakeRecord({{"cmd", "list"}, {"page", 2}});
  EXPECT_EQ(Util::FormatGetParams(&params), "cmd=list&page=2");
  Value odd = Value::MakeRecord({{"name", "Élève & co=1?"}, {"n ull", nullptr}, {"uid", "42'; x"}});
  EXPECT_EQ(Util::FormatGetParams(&odd), "name=%C3%89l%C3%A8ve%20%26%20co%3D1%3F&n%20ull=&uid=42%27%3B%20x");
  Value with_rnd = Value::MakeRecord({{"cmd", "get"}});
  const std::string text = Util::FormatGetParams(&with_rnd, true);
  ASSERT_TRUE(with_rnd["rnd"].IsNumber());
  EXPECT_EQ(text, "cmd=get&rnd=" + Util::StringVal(with_rnd["rnd"]));
  Value none = nullptr;
  EXPECT_EQ(Util::FormatGetParams(&none), "");
  EXPECT_EQ(Util::FormatGetParams(&none, true).rfind("rnd=", 0), 0u);
  EXPECT_TRUE(none["rnd"].IsNumber());
}

}  // namespace
}  // namespace syscode
