/*
 * Checks that damaged messages keep a readable shape and that a generated play script passes the
 * parser. Hostile first records the elements of sample answers, then damages element text and JSON
 * text over many rounds; since one round may change nothing, the tests count outcomes and hold the
 * counts to lower limits. The last test feeds the text of Monkey::Script to ScriptParser and adds
 * up the waits among its steps.
 */
#include "Hostile.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Monkey.h"
#include "Script.h"

namespace drive {
namespace {

constexpr const char* HEADER = "<L CID=\"c\" MN=\"4\" R=\"0\" />\r\n";
constexpr const char* MESSAGE = "<STATE SCR=\"MAP_WD\" RT=\"C\" ST=\"3\" /><MYDATA GOLD=\"25000\" NAME=\"Aline\" />";

TEST(HostileTest, RecordsTheElementsOfEachAnswerOnce) {
  Hostile hostile(1);
  hostile.Record(std::string(HEADER) + MESSAGE);
  // The repeated answer must add nothing, so one text with both elements remains, cut off right
  // after the header's line break.
  hostile.Record(std::string(HEADER) + MESSAGE);
  hostile.Record(HEADER);                    // nothing but the header
  hostile.Record("<L no end of header />");  // no message at all
  ASSERT_EQ(hostile.Recorded().size(), 1u);
  EXPECT_EQ(hostile.Recorded().front(), MESSAGE);
}

TEST(HostileTest, DamagesAttributesAndJsonValuesButKeepsTheShape) {
  Hostile hostile(7);
  int changed = 0;
  for (int i = 0; i < 200; ++i) {
    const std::string damaged = hostile.DamageElements(MESSAGE);
    changed += damaged != MESSAGE;
    // The elements stay elements: every opened quote is closed, and both still end their tags.
    EXPECT_EQ(std::count(damaged.begin(), damaged.end(), '"') % 2, 0) << damaged.substr(0, 80);
    EXPECT_NE(damaged.find("<STATE"), std::string::npos);
    EXPECT_NE(damaged.find("<MYDATA"), std::string::npos);
    const std::string json = hostile.DamageJson(R"({"error":0,"data":{"gold":25000,"list":[1,2,{"id":"7"}]}})");
    // With exceptions off, the parser returns a discarded value for broken text instead of
    // throwing.
    EXPECT_FALSE(nlohmann::json::parse(json, nullptr, false).is_discarded()) << json.substr(0, 80);
  }
  EXPECT_GT(changed, 150) << "a drop of an absent attribute is all that may leave a message whole";
  // The text has 8 characters, so damage to something that is no JSON may not make it longer.
  EXPECT_LT(hostile.DamageJson("not json").size(), 9u);
}

TEST(HostileTest, GivesJsonValuesOfTheWrongTypeAndDamagesXmlAttributes) {
  Hostile hostile(3);
  int retyped = 0;
  for (int i = 0; i < 300; ++i) {
    const auto json = nlohmann::json::parse(hostile.DamageJson(R"({"gold":25000,"name":"Aline"})"), nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    // The object is const, so indexing an absent key would be undefined; contains() has to come
    // first.
    for (const char* key : {"gold", "name"})
      retyped += json.contains(key) && (json[key].is_structured() || json[key].is_boolean() || json[key].is_null());
  }
  EXPECT_GT(retyped, 10) << "lists, records, true and null in place of numbers and texts";
  const std::string ranking = R"(<RANKLISTS><RL ID="1" N="Aline" P="250" /></RANKLISTS>)";
  int changed = 0;
  for (int i = 0; i < 50; ++i) changed += hostile.DamageElements(ranking) != ranking;
  EXPECT_GT(changed, 30);
}

TEST(HostileTest, TheMonkeyOfASeedIsOneCheckedScript) {
  const std::string script = Monkey::Script(5, 2);
  EXPECT_EQ(script, Monkey::Script(5, 2));
  EXPECT_NE(script, Monkey::Script(6, 2));
  std::string error;
  const auto parsed = ScriptParser::Parse(script, "monkey-5", &error);
  ASSERT_TRUE(parsed) << error;
  int64_t waited = 0;
  // Waits for a condition are left out, because their time is just an upper limit.
  for (const Step& step : parsed->steps)
    if (step.verb == Verb::Wait && step.subject == Subject::Time) waited += step.timeout_ms;
  EXPECT_GE(waited, 2 * 60000) << "two minutes of play";
  EXPECT_EQ(parsed->steps.back().verb, Verb::Home);
}

}  // namespace
}  // namespace drive
