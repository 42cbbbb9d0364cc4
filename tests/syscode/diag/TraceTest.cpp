/*
 * Exercises the debug log from the calls that write a line to the two places where it ends up: the
 * bounded list MyTrace keeps and the console callback held by Util. The fixture empties that list
 * and collects console lines in a vector, so a test can compare both results of one call. Masking
 * is checked twice, once through logged values and once on SecretFilter directly. The last table
 * covers how DBG turns a runtime string into a version number.
 */
#include "syscode/diag/MyTrace.h"

#include <gtest/gtest.h>

#include "syscode/diag/DBG.h"
#include "syscode/diag/SecretFilter.h"
#include "syscode/util/Util.h"

namespace syscode {
namespace {

class TraceTest : public ::testing::Test {
 protected:
  TraceTest() {
    MyTrace::Reset();
    Util::SetDebugConsole([this](const std::string& line) { printed.push_back(line); });
  }
  // The console callback captures this, so it has to be replaced before the fixture and its vector
  // are destroyed.
  ~TraceTest() override { Util::SetDebugConsole({}); }

  std::vector<std::string> printed;
};

TEST_F(TraceTest, TheLogKeepsTheLastTenLinesEachAsOneEntry) {
  for (int i = 1; i <= 11; ++i) DBG::trace("line", i);
  ASSERT_EQ(MyTrace::tracelog().size(), MyTrace::TRACELOG_LINES);
  EXPECT_EQ(MyTrace::tracelog().front(), "\u2022line 2");
  EXPECT_EQ(MyTrace::tracelog().back(), "\u2022line 11");
  // The console copy has a space after the bullet, while the logged entry above has none.
  EXPECT_EQ(printed.back(), "\u2022 line 11");

  DBG::trace("values", 3u, -2, 0.5, true, nullptr, rt::Value::MakeList({1, "a"}));
  EXPECT_EQ(MyTrace::tracelog().back(), "\u2022values 3 -2 0.5 true null [1,\"a\"]");
  DBG::Trace("one\ntwo\nthree");
  EXPECT_EQ(MyTrace::tracelog().back(), "\u2022one|two|three");
  EXPECT_EQ(MyTrace::tracelog().size(), MyTrace::TRACELOG_LINES);
}

TEST_F(TraceTest, HighlightedLinesAreBoxedAndHiddenOnesVanish) {
  DBG::Trace("ready!");
  ASSERT_EQ(printed.size(), 3u);
  EXPECT_EQ(printed[0], "\u250c\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2510");  // "│ ready! │" is 10 wide
  EXPECT_EQ(printed[1], "\u2502 ready! \u2502");
  EXPECT_EQ(printed[2], "\u2514\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2518");

  printed.clear();
  DBG::Trace(std::string(300, 'x') + " error");
  ASSERT_EQ(printed.size(), 3u);
  EXPECT_EQ(printed[0].size(), 151u * 3) << "the box is capped at 151 characters of three bytes each";

  const size_t kept = MyTrace::tracelog().size();
  printed.clear();
  DBG::Trace("error! global error logger ready");
  EXPECT_TRUE(printed.empty());
  EXPECT_EQ(MyTrace::tracelog().size(), kept);
}

TEST_F(TraceTest, ASecondLineShowsTheValueAndSecretsAreMasked) {
  DBG::Trace("query", "client_friends.php?stoc=T0KEN&rnd=12");
  DBG::Trace("record", rt::Value::MakeRecord({{"email", "a@b.c"}, {"password", "hunter2"}, {"n", 3}}));
  DBG::trace("login", rt::Value::MakeRecord({{"access_token", "FBTOKEN"}}));
  DBG::Trace("absent", rt::Value());
  DBG::Trace("null", nullptr);
  std::string log;
  for (const std::string& line : MyTrace::tracelog()) log += line + "\n";
  EXPECT_NE(log.find("client_friends.php?stoc=***&rnd=12"), std::string::npos) << log;
  EXPECT_NE(log.find("a@b.c"), std::string::npos);
  for (const char* secret : {"T0KEN", "hunter2", "FBTOKEN"}) EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  EXPECT_EQ(MyTrace::tracelog().back(), "\u2022null") << "a null value adds no second line";
  // With "absent" directly before "null", neither empty value has left an extra entry behind it.
  EXPECT_EQ(MyTrace::tracelog()[MyTrace::tracelog().size() - 2], "\u2022absent");
}

TEST(SecretFilterTest, MasksTheValuesOfSecretNamesOnly) {
  struct Case {
    const char* text;
    const char* masked;
  };
  // The name is matched whole and without regard to case: histoc is left alone, while STOC and
  // payment_stoc are masked. An unquoted number loses its value but gains no quotes, and an empty
  // value stays empty.
  const Case cases[] = {
      {"a.php?stoc=abc&rnd=5", "a.php?stoc=***&rnd=5"},
      {"a.php?STOC=abc", "a.php?STOC=***"},
      {"x?histoc=abc&payment_stoc=p1#top", "x?histoc=abc&payment_stoc=***#top"},
      {R"({"stoc":"abc","n":1,"password": "p w"})", R"({"stoc":"***","n":1,"password": "***"})"},
      {R"({"sign":12345,"data":"d"})", R"({"sign":***,"data":"d"})"},
      {R"(["{\"access_token\":\"tok\"}"])", R"(["{\"access_token\":***}"])"},
      {"stoc= &pass=", "stoc= &pass="},
      {R"(<LOGIN UID="7" PASS="pw" KV="1" KD='0a1b' />)", R"(<LOGIN UID="7" PASS="***" KV="1" KD='***' />)"},
      {R"(<X pass="" />)", R"(<X pass="" />)"},
      {"no secret here = fine", "no secret here = fine"},
  };
  for (const Case& c : cases) EXPECT_EQ(SecretFilter::Text(c.text), c.masked) << c.text;
}

TEST(DBGTest, TheRuntimeVersionIsMajorPointMinor) {
  struct Case {
    const char* text;
    double version;
  };
  // The first two numbers are joined around a decimal point and read as one number, so 11,10
  // becomes 11.10, which equals 11.1 and ranks below 11.8. Without the leading word, or with fewer
  // than four numbers, the result is 0.
  const Case cases[] = {{"LNX 11,8,0,0", 11.8}, {"LNX 11,10,2,1", 11.1}, {"LNX 9,0,1,2", 9},
                        {"LNX 11,8,0", 0},      {"11,8,0,0", 0},         {"LNX a,b,c,d", 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(DBG::GetVersion(c.text), c.version) << c.text;
  EXPECT_GE(DBG::GetVersion(), DBG::MIN_LOGGER_RUNTIME);
}

}  // namespace
}  // namespace syscode
