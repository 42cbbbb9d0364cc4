#include <gtest/gtest.h>

#include "syscode/util/Romanization.h"
#include "syscode/util/Util.h"

namespace syscode {
namespace {

using rt::Value;

TEST(TextCleaning, TrimKeepsInnerBlanksAndFoldsLineBreakRuns) {
  const std::pair<const char*, const char*> cases[] = {
      {"  ab  ", "ab"},   {"|ab", "|ab"}, {"a  \n\n  b", "a\nb"}, {"a \t b", "a \t b"}, {" \t\r\n\f ", ""},
      {"a\r\nb", "a\nb"}, {"", ""},       {"x\n", "x"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(Util::StrTrim(text), expected) << text;
    EXPECT_EQ(Util::Trim(text), expected) << text;
  }
}

TEST(TextCleaning, ChatLinesLoseControlsAndEndsButStayUnescaped) {
  EXPECT_EQ(Util::CleanupChatMessage(" a "), "a");
  EXPECT_EQ(Util::CleanupChatMessage("\x01 a\tb\n"), "ab");
  EXPECT_EQ(Util::CleanupChatMessage("<b>"), "<b>");  // the command's writer escapes it
  EXPECT_EQ(Util::CleanupChatMessage(Value()), "");
  EXPECT_EQ(Util::CleanupChatMessage(12), "12");
}

TEST(TextCleaning, UpperCaseMakesTheFourFormsOfIMatch) {
  const std::pair<const char*, const char*> cases[] = {
      {"Istanbul", "iSTANBUL"}, {"ışık", "iŞiK"}, {"\u0130", "i"},    {"élève", "ÉLÈVE"},
      {"straße", "STRAßE"},     {"ǆ", "Ǆ"},       {"123 ?", "123 ?"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Util::UpperCase(text), expected) << text;
  EXPECT_EQ(Util::RemoveInvisibleChars("a\u2013b\u2013c \u2014"), "a-b-c \u2014");
}

TEST(FormatTrace, DumpsNestedValuesOneLinePerMember) {
  const Value v = Value::MakeRecord({{"a", 1}, {"b", Value::MakeRecord({{"c", "x"}})}});
  EXPECT_EQ(Util::FormatTrace(v), "{\n  a:1,\n  b:\n  {\n    c:\"x\",\n  },\n}\n");
  EXPECT_EQ(Util::FormatTrace(nullptr), "{\n}\n");
  EXPECT_EQ(Util::FormatTrace(Value::MakeList({true, 2.5})), "[\n  true,\n  2.5,\n]\n");
  EXPECT_EQ(Util::FormatTrace("t", "", ";"), "\"t\";\n");
  EXPECT_EQ(Util::FormatTrace(Value()), "");
}

TEST(Romanization, WritesGeorgianAndArmenianInLatinLetters) {
  const std::pair<const char*, const char*> cases[] = {
      {"Jean-Pierre", "Jean-Pierre"},
      {"Дмитрий", "Дмитрий"},
      {"ნიკა77", "NIKA77"},  // digits stay
      {"ჩაი", "Č'AI"},
      {"ა\u10F7ბ\u10F8", "AB"},  // two letters are dropped
      {"\u10A0ა", "\u10A0A"},    // an old capital stays
      {"\u0587", "ew"},
      {"\u0543\u0573", "\u010C\u0323\u010D\u0323"},
      {"Արամ", "Aram"},
      {"Սուրեն, ջան։", "Sowren, ĵan։"},  // Armenian punctuation stays
      {"ნინო Անի", "NINO Ani"},          // both scripts in one name
      {"", ""},
  };
  for (const auto& [name, latin] : cases) EXPECT_EQ(Romanization::ToLatin(name), latin) << name;
  EXPECT_EQ(Romanization::GeorgianToLatin("ნ Ն"), "N Ն");
  EXPECT_EQ(Romanization::ArmanianToLatin("ნ Ն"), "ნ N");
}

}  // namespace
}  // namespace syscode
