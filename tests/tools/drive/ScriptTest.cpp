/*
 * Checks how script text becomes steps: words, quotes, subjects, times and line numbers, and the
 * exact wording with which a bad line is refused. The tests pass text to ScriptParser::Parse, or a
 * file to ParseFile, and read the steps it returns; on a refusal they read the error text instead.
 * Line numbers count from 1 and include blank and comment lines. The last test covers the marker
 * comments at which a parsed script can be cut short.
 */
#include "Script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace drive {
namespace {

// Parses a single line and returns its first step, or nothing when the line is refused or holds no
// step, such as a lone comment.
std::optional<Step> One(const std::string& line, std::string* error) {
  auto script = ScriptParser::Parse(line, "s", error);
  if (!script || script->steps.empty()) return std::nullopt;
  return script->steps.front();
}

TEST(ScriptTest, ReadsEachCommandWithItsWordsSubjectAndTime) {
  const std::string text =
      "# a login\n"
      "size 800 480\n"
      "\n"
      "wait window uibase.LoginScreen 20s   # the base screen\n"
      "tap PANEL_INPUT/BTN_GUEST\n"
      "type \"joueur \\\"x\\\" \\\\ z\"\n"
      "wait text \"Bonjour Aline\"\n"
      "expect no child PANEL_FB\n"
      "expect sent LOGIN\n"
      "wait 1500ms\n"
      "press a s d f\n";
  std::string error;
  const auto script = ScriptParser::Parse(text, "login", &error);
  ASSERT_TRUE(script) << error;
  // The text has 11 lines, and the comment and the blank one give no step. A fatal check, because
  // the lines below index up to the ninth step.
  ASSERT_EQ(script->steps.size(), 9u);
  const auto& s = script->steps;
  EXPECT_EQ(s[0].verb, Verb::Size);
  EXPECT_EQ(s[0].line, 2);
  EXPECT_EQ(s[1].subject, Subject::Window);
  EXPECT_EQ(s[1].args, std::vector<std::string>{"uibase.LoginScreen"});
  EXPECT_EQ(s[1].timeout_ms, 20000);
  EXPECT_EQ(s[2].args, std::vector<std::string>{"PANEL_INPUT/BTN_GUEST"});
  // Inside quotes, a backslash before a quote or another backslash is dropped and the character
  // after it kept; the spaces stay in the one word.
  EXPECT_EQ(s[3].args, std::vector<std::string>{"joueur \"x\" \\ z"});
  EXPECT_EQ(s[4].args, std::vector<std::string>{"Bonjour Aline"});
  // A wait that names no time gets the default.
  EXPECT_EQ(s[4].timeout_ms, ScriptParser::DEFAULT_TIMEOUT_MS);
  EXPECT_TRUE(s[5].negated);
  EXPECT_EQ(s[5].subject, Subject::Child);
  EXPECT_EQ(s[6].subject, Subject::Command);
  EXPECT_EQ(s[7].verb, Verb::Wait);
  // A wait without a subject waits for time itself, and its duration is kept in timeout_ms like a
  // limit.
  EXPECT_EQ(s[7].subject, Subject::Time);
  EXPECT_EQ(s[7].timeout_ms, 1500);
  EXPECT_EQ(s[7].line, 10);
  EXPECT_EQ(s[8].args, (std::vector<std::string>{"a", "s", "d", "f"}));
}

TEST(ScriptTest, RefusesABadLineWithItsNumberAndReason) {
  struct Case {
    std::string line;
    std::string reason;
  };
  // Each reason is the beginning of the message, not always its whole. Several rows sit right at a
  // limit or a split: 4 is below the smallest size of 16, round 8 is one past the last, and "5 s"
  // is two words, so its number has no unit.
  const std::vector<Case> cases = {
      {"jump 3", "unknown command \"jump\""},
      {"size 800", "size takes 2 words, not 1"},
      {"size 800 4", "a size is two whole numbers from 16 to 4096"},
      {"path opengl", "the path is gpu or bitmap"},
      {"tap 10 x", "tap takes a path or X Y"},
      {"drag BTN 10", "drag takes 3 to 4 words, not 2"},
      {"drag BTN ten 10", "drag takes PATH DX DY or X Y DX DY"},
      {"press Hyper", "no key \"Hyper\""},
      {"press Ctrl+", "no key \"Ctrl+\""},
      {"press Meta+a", "no key \"Meta+a\""},
      {"wait", "wait takes a time"},
      {"wait 5 s", "wait takes a time"},
      {"wait text hello 5 s", "wait takes 0 to 3 words, not 4"},
      {"wait text hello soon", "\"soon\" is no time"},
      {"wait sent LOGIN", "wait takes command, not sent"},
      {"expect command LOGIN", "expect takes sent, not command"},
      {"expect no sent LOGIN", "a sent command cannot be expected absent"},
      {"expect no sound click", "a sound cannot be expected unheard"},
      {"wait sound", "what to wait for is missing"},
      {"expect sent ANSWER one", "expect sent takes a command and how many times"},
      {"expect text", "expect takes 2 to 5 words, not 1"},
      {"expect text tapped on LABEL", "expect takes one thing"},
      {"series a@b.c many", "a series is a whole number of matches from 0 to 1000"},
      {"series a@b.c -2", "a series is a whole number of matches from 0 to 1000"},
      {"fault melt 3", "the fault plan has no field \"melt\""},
      {"player a@b.c pw A zero", "the level is a whole number from 1"},
      {"player a@b.c pw A 9 gold", "after the level come gold=N and BOOSTER=N"},
      {"player a@b.c pw A 9 =3", "after the level come gold=N and BOOSTER=N"},
      {"player a@b.c pw A 9 SELHALF=-1", "after the level come gold=N and BOOSTER=N"},
      {"robots clever", "robots play right, wrong, slow or random, not \"clever\""},
      {"robots", "robots takes 1 words, not 0"},
      {"match dusk", "a match starts at opening, castles, spreading, free, war, tiebreak or end"},
      {"match war 8", "a match's round is a whole number from 1 to 7"},
      {"match war 1 0", "a match's seed is a whole number of 1 or more"},
      {"match war 1 7 9", "match takes 1 to 3 words, not 4"},
      {"picture ../x", "a picture's name is letters, digits, - and _"},
      {"signal ../x", "a signal's name is letters, digits, - and _"},
      {"wait signal a/b 1m", "a signal's name is letters, digits, - and _"},
      {"expect signal open", "a signal is waited for, not expected"},
      {"allow crash x", "allow takes report and a text it holds"},
      {"home soon", "home takes a time"},
      {"hostile bytes 3", "hostile takes news, answers or web (or next answers, next web) and how many"},
      {"hostile news 0", "hostile takes news, answers or web (or next answers, next web) and how many"},
      {"hostile next news 3", "hostile takes news, answers or web (or next answers, next web) and how many"},
      {"poke A/B 1", "poke takes one name"},
      {"poke BTN* x", "poke takes one name"},
      {"visit -1", "visit takes a whole number"},
      {"walk but x", "walk takes nothing, or except and names"},
      {"walk except", "walk takes nothing, or except and names"},
      {"type \"open", "a text without its closing quote"},
      {"type \"a\\n\"", "only \\\" and \\\\ may follow a backslash"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ScriptParser::Parse("start\n" + c.line + "\n", "bad.drive", &error)) << c.line;
    // Searching backwards from position 0 can match nowhere but at the start, so this tests for a
    // prefix.
    EXPECT_EQ(error.rfind("bad.drive:2: " + c.reason, 0), 0u) << c.line << " gave " << error;
  }
}

TEST(ScriptTest, ReadsDurations) {
  EXPECT_EQ(ScriptParser::ParseDuration("250ms"), 250);
  EXPECT_EQ(ScriptParser::ParseDuration("3s"), 3000);
  EXPECT_EQ(ScriptParser::ParseDuration("2m"), 120000);
  EXPECT_EQ(ScriptParser::ParseDuration("0s"), 0);
  // A duration is a whole number followed directly by ms, s or m. 61m is refused although its form
  // is right, and the last one is too large for 64 bits, so it must be refused and not wrap round
  // to a small time.
  for (const char* bad : {"s", "ms", "3", "-1s", "1.5s", "2h", "61m", "99999999999999999999s"})
    EXPECT_FALSE(ScriptParser::ParseDuration(bad)) << bad;
}

TEST(ScriptTest, AFileNamesItselfAndItsErrors) {
  std::string error;
  EXPECT_FALSE(ScriptParser::ParseFile("/nonexistent/x.drive", &error));
  // A file that cannot be opened has no line to blame, so the message holds just the path and the
  // reason.
  EXPECT_EQ(error, "/nonexistent/x.drive: cannot be read");
  const auto path = std::filesystem::temp_directory_path() / "drive-script-test.drive";
  {
    // The inner block closes the stream, so the text is on disk before the parser reads it.
    std::ofstream out(path);
    out << "start\npicture login\n";
  }
  const auto script = ScriptParser::ParseFile(path.string(), &error);
  ASSERT_TRUE(script) << error;
  // The script takes the file's name without folder and extension, while errors of a file keep its
  // path.
  EXPECT_EQ(script->name, "drive-script-test");
  {
    std::ofstream out(path, std::ios::binary);
    // Built as a string of length 1, because writing a literal would stop at the zero byte and
    // leave it out.
    out << "start\n" << std::string(1, '\0');
  }
  EXPECT_FALSE(ScriptParser::ParseFile(path.string(), &error));
  EXPECT_NE(error.find("NUL"), std::string::npos);
  std::filesystem::remove(path);
}

TEST(ScriptTest, KeepsAQuotedHashAndDropsTheComment) {
  std::string error;
  // The first hash stands inside quotes and is text; the second stands outside and begins the
  // comment.
  const auto step = One("type \"#1 ok\" # comment", &error);
  ASSERT_TRUE(step) << error;
  EXPECT_EQ(step->args, std::vector<std::string>{"#1 ok"});
}

TEST(ScriptTest, CutsAScriptToItsShortRoundOrToThePartBothPathsPlay) {
  const std::string text =
      "# long\n"
      "wait window velmora.Main 1m\n"
      "tap MCQWIN/ANSWER_2\n"
      "  # long from here  \n"
      "wait window gameover.GameOver 20m\n"
      "# long from here\n"
      "tap BUTTONPANEL/BTNOK\n";
  std::string error;
  auto script = ScriptParser::Parse(text, "match", &error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->long_from, 4);  // the first such line; "# long" alone is no cut
  ASSERT_TRUE(script->CutToShortRound());
  ASSERT_EQ(script->steps.size(), 2u);
  EXPECT_EQ(script->steps.back().line, 3);

  auto whole = ScriptParser::Parse("# long\nwait 1s\ntap X # long from here\n", "whole", &error);
  ASSERT_TRUE(whole) << error;
  // Without a marker the cut reports false and leaves both steps in place.
  EXPECT_FALSE(whole->CutToShortRound());  // a comment after a step marks nothing
  EXPECT_FALSE(whole->CutToBothPaths());
  EXPECT_EQ(whole->steps.size(), 2u);

  // The part that both drawing paths play ends earlier, and either cut may come first.
  auto both = ScriptParser::Parse(
      "wait 1s\n# one path from here\ntap X\n# long from here\ntap Y\n# one path from here\ntap Z\n", "both", &error);
  ASSERT_TRUE(both) << error;
  EXPECT_EQ(both->one_path_from, 2);
  ASSERT_TRUE(both->CutToShortRound());
  ASSERT_TRUE(both->CutToBothPaths());
  ASSERT_EQ(both->steps.size(), 1u);
  EXPECT_EQ(both->steps.back().line, 1);
}

}  // namespace
}  // namespace drive
