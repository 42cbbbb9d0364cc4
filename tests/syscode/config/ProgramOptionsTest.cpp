/*
 * These tests drive the command line parser and check the records, sizes and switches it produces,
 * along with its exit code and what it prints. Each test goes through one helper that supplies the
 * program name and captures both output streams. One test passes the parsed records on to
 * Config::Init, to show that an option really selects the build it is meant to select. Unlike the
 * rest, that test touches static state and has to reset it itself.
 */
#include "syscode/config/ProgramOptions.h"

#include "syscode/config/Config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

namespace syscode {
namespace {

// Keeps everything one parse produced, so a test can check result, normal output and error output
// side by side.
struct ParsedLine {
  bool go = false;
  ProgramOptions options;
  std::string out;
  std::string err;
};

// Puts a program name in front, because the parser receives the arguments as main would and the
// first is not an option. The vector holds plain pointers, so a caller's strings have to live
// until the call returns.
ParsedLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "velmora");
  ParsedLine run;
  std::ostringstream out;
  std::ostringstream err;
  run.go = run.options.Parse(static_cast<int>(args.size()), args.data(), out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// An empty command line is a complete run of its own: the default boot record, an empty page
// record and the default size.
TEST(ProgramOptionsTest, WithoutOptionsRunsTheFrenchAndroidBuild) {
  const ParsedLine run = Parse({});
  ASSERT_TRUE(run.go) << run.err;
  EXPECT_EQ(run.options.bootparams, ProgramOptions::DefaultBootRecord());
  EXPECT_EQ(run.options.bootparams["siteid"].Text(), "fr");
  EXPECT_TRUE(run.options.bootparams["mobile"].Bool());
  EXPECT_EQ(run.options.bootparams["clientparams"].Text(), "app:/client/clientparams_fr.xml");
  EXPECT_EQ(run.options.pageparams, rt::Value::MakeRecord());
  EXPECT_EQ(run.options.width, ProgramOptions::DEFAULT_WIDTH);
  EXPECT_EQ(run.options.height, ProgramOptions::DEFAULT_HEIGHT);
  EXPECT_TRUE(run.out.empty());
  EXPECT_TRUE(run.err.empty());
}

// Mixes all value options in one line. Boot values take the type of their key: mobile=0 becomes a
// boolean, fps=24 a number and siteid=de a text. Page values stay text and are split at the first
// equals sign, so stoc=a=b gives the value "a=b".
TEST(ProgramOptionsTest, BootAndPageValuesAndSizeReachTheirRecords) {
  const ParsedLine run =
      Parse({"--boot", "mobile=0", "--boot", "siteid=de", "--boot", "fps=24", "--page", "prostatid=7", "--page",
             "syscode=", "--page", "stoc=a=b", "--size", "800x480", "--params", "/dev/null"});
  ASSERT_TRUE(run.go) << run.err;
  const rt::Value& boot = run.options.bootparams;
  EXPECT_TRUE(boot["mobile"].IsBool());
  EXPECT_FALSE(boot["mobile"].Bool()) << "a designer run";
  EXPECT_EQ(boot["siteid"].Text(), "de");
  EXPECT_EQ(boot["fps"].Number(), 24);
  EXPECT_EQ(boot["clientparams"].Text(), "/dev/null");
  // The path is built from the current directory, so the test works wherever it is started. It
  // needs a name of its own because only its character pointer is handed on.
  const std::string relative = std::filesystem::relative("/dev/null").string();
  EXPECT_EQ(Parse({"--params", relative.c_str()}).options.bootparams["clientparams"].Text(), "/dev/null")
      << "a relative path is made absolute";
  EXPECT_EQ(boot["appbaseurl"].Text(), "app:/client/") << "the other keys stay";
  EXPECT_EQ(run.options.pageparams, rt::Value::MakeRecord({{"prostatid", "7"}, {"syscode", ""}, {"stoc", "a=b"}}));
  EXPECT_EQ(run.options.width, 800);
  EXPECT_EQ(run.options.height, 480);
}

TEST(ProgramOptionsTest, BootValuesChooseTheBuildThatTheConfigurationRuns) {
  struct Case {
    std::vector<const char*> args;
    bool android, desktop, indesigner;
    const char* siteid;
  };
  // Options change single keys of the default record and leave the others. Setting mobile=0 alone
  // therefore still runs site "fr", but as a designer run; adding desktop=1 turns it into a
  // desktop run.
  const std::vector<Case> cases = {
      {{}, true, false, false, "fr"},
      {{"--boot", "mobile=0"}, false, false, true, "fr"},
      {{"--boot", "mobile=0", "--boot", "desktop=1", "--boot", "siteid=xa"}, false, true, false, "xa"},
  };
  for (const Case& c : cases) {
    const ParsedLine run = Parse(c.args);
    ASSERT_TRUE(run.go) << run.err;
    Config::ResetForTests();
    Config::SetDebugOutput([](const std::string&) {});
    Config::Init(ProgramOptions::ENTRY_URL, run.options.pageparams, run.options.bootparams);
    EXPECT_EQ(Config::android, c.android);
    EXPECT_EQ(Config::desktop, c.desktop);
    EXPECT_EQ(Config::indesigner, c.indesigner);
    EXPECT_EQ(Config::siteid, c.siteid);
    EXPECT_FALSE(Config::inbrowser);
  }
  // No fixture cleans up here, so the configuration is put back by hand for the tests that follow
  // in the same process.
  Config::SetDebugOutput({});
  Config::ResetForTests();
}

// A false result means only that the program should not start. The exit code tells a finished
// request, 0, from a usage error.
TEST(ProgramOptionsTest, HelpAndVersionEndTheRunWithoutError) {
  const ParsedLine version = Parse({"--version"});
  EXPECT_FALSE(version.go);
  EXPECT_EQ(version.options.exitcode, 0);
  EXPECT_EQ(version.out, "Velmora 11.03.10\n");

  const ParsedLine help = Parse({"--help"});
  EXPECT_FALSE(help.go);
  EXPECT_EQ(help.options.exitcode, 0);
  for (const char* option : {"--params", "--boot", "--page", "--size", "--version"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
}

// The window choice has three states: full screen, windowed, and not given. A plain bool could not
// leave the last start's choice in force.
TEST(ProgramOptionsTest, TheWindowChoiceAndTheTracesAreTheirOwnOptions) {
  const ParsedLine plain = Parse({});
  EXPECT_FALSE(plain.options.fullscreen.has_value()) << "the last start's choice holds";
  EXPECT_FALSE(plain.options.trace);
  EXPECT_EQ(Parse({"--fullscreen"}).options.fullscreen, std::optional<bool>(true));
  EXPECT_EQ(Parse({"--windowed"}).options.fullscreen, std::optional<bool>(false));
  EXPECT_TRUE(Parse({"--trace"}).options.trace);
}

TEST(ProgramOptionsTest, CommandLinesThatCannotRunGiveOneLine) {
  // Each row pairs a command line with a text its message must contain, so the user learns which
  // option or form was wrong. Sizes fail for a missing side, a zero side and a side that is too
  // large; the two screenshot rows exceed the limit by one, once in width and once in height.
  const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
      {{"--fullscreen", "--windowed"}, "--windowed"},
      {{"--boot", "mobile"}, "KEY=VALUE"},
      {{"--boot", "=1"}, "KEY=VALUE"},
      {{"--boot", "mobile=yes"}, "0 or 1"},
      {{"--boot", "fps=fast"}, "fps"},
      {{"--page", "nogpu"}, "KEY=VALUE"},
      {{"--size", "800"}, "WIDTHxHEIGHT"},
      {{"--size", "0x480"}, "WIDTHxHEIGHT"},
      {{"--size", "800x99999"}, "WIDTHxHEIGHT"},
      // The renderer reads back no picture wider or taller than this.
      {{"--size", "8193x100", "--screenshot", "/tmp/shot.png"}, "8192"},
      {{"--size", "100x8193", "--screenshot", "/tmp/shot.png"}, "8192"},
      {{"--params", "/nonexistent/clientparams.xml"}, "/nonexistent/clientparams.xml"},
      {{"--params"}, "--params"},
      {{"extra"}, "extra"},
  };
  for (const auto& [args, reason] : cases) {
    SCOPED_TRACE(reason);
    const ParsedLine run = Parse(args);
    EXPECT_FALSE(run.go);
    EXPECT_EQ(run.options.exitcode, ProgramOptions::USAGE_ERROR);
    EXPECT_TRUE(run.out.empty());
    ASSERT_FALSE(run.err.empty());
    EXPECT_TRUE(run.err.starts_with("velmora: ")) << run.err;
    // The first line break has to be the last character, which proves both that there is one line
    // and that it is ended.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace syscode
