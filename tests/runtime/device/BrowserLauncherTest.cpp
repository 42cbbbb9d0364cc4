/*
 * Starts a small shell script in place of the desktop's opener and looks at what arrives there.
 * The script writes its argument count and arguments to a file beside itself, and Received waits
 * for the process before reading that file. Accepted addresses must arrive whole as a single
 * argument, with nothing in them run by a shell. Refused ones must not start the opener at all.
 * The choice of opener through the environment is tested last.
 */
#include "runtime/device/BrowserLauncher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ScopedEnv.h"
#include "TempFolder.h"

namespace rt {
namespace {

// A stand-in for the desktop's opener: writes how many arguments it got, then each on a line.
constexpr const char* FAKE_OPENER = R"(#!/bin/sh
{ printf '%s' "$#"; for a in "$@"; do printf '\n%s' "$a"; done; } > "$(dirname "$0")/received"
)";

class BrowserLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(opener) << FAKE_OPENER;
    // A newly written file is not executable, so without this the launcher could not start it.
    chmod(opener.c_str(), 0700);
  }

  /// What the opener received, once it has finished.
  std::string Received(pid_t pid) {
    int status = 0;
    // Blocks until the script has ended and also reaps the child. Reading earlier could find the
    // file missing or half written.
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(folder / "received");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Must be declared before the opener's path, which is built from it when the fixture is
  // constructed.
  TempFolder folder;
  std::filesystem::path opener = folder / "opener";
};

TEST_F(BrowserLauncherTest, TheAddressReachesTheOpenerAsOneArgumentAndNeverAShell) {
  // The last three addresses hold commands that would create this file if a shell saw them. They
  // write ${IFS} where a shell would want a blank, since an address with a real blank is refused.
  const std::string marker = (folder / "ran").string();
  const std::string addresses[] = {
      "https://example.org/quiz?id=1&lang=fr#top",
      "HTTP://Example.org/Path",
      "https://example.org/;touch${IFS}" + marker,
      "https://example.org/\"$(touch${IFS}" + marker + ")\"",
      "https://example.org/'`touch${IFS}" + marker + "`'|&<>",
  };
  BrowserLauncher launcher(opener.string());
  for (const std::string& address : addresses) {
    SCOPED_TRACE(address);
    auto pid = launcher.Open(address);
    ASSERT_TRUE(pid);
    // The leading 1 is the argument count, so an address split in two would show here.
    EXPECT_EQ(Received(*pid), "1\n" + address);
    EXPECT_FALSE(std::filesystem::exists(marker));
  }
}

TEST_F(BrowserLauncherTest, OtherSchemesAndMalformedAddressesAreRefused) {
  // Scheme tests alone would let several of these through: a leading blank or dash, a blank or
  // line break inside, a missing host. The last one is 20 bytes over the length limit, the length
  // of its prefix.
  const std::string refused[] = {"",
                                 "file:///etc/passwd",
                                 "javascript:alert(1)",
                                 "ftp://example.org/",
                                 "mailto:ami@example.org",
                                 "app:/assets/sounds/gold.mp3",
                                 "-https://example.org",
                                 " https://example.org",
                                 "https://example.org/a b",
                                 "https://example.org/\nsecond",
                                 "https://",
                                 "http:///etc/passwd",
                                 "https://example.org/" + std::string(BrowserLauncher::MAX_ADDRESS_BYTES, 'a')};
  BrowserLauncher launcher(opener.string());
  for (const std::string& address : refused) {
    SCOPED_TRACE(address);
    EXPECT_FALSE(BrowserLauncher::IsWebAddress(address));
    EXPECT_FALSE(launcher.Open(address));
  }
  // The script leaves this file whenever it runs, so its absence shows that no refused address
  // reached it.
  EXPECT_FALSE(std::filesystem::exists(folder / "received"));
}

TEST_F(BrowserLauncherTest, TheOpenerComesFromTheSettingAndAMissingOneFailsCleanly) {
  {
    ScopedEnv setting("VELMORA_URL_OPENER", opener.c_str());
    EXPECT_EQ(BrowserLauncher::DefaultProgram(), opener.string());
    // Takes no program, so the one named by the setting has to be used; it is built while the
    // setting is in force.
    BrowserLauncher configured;
    auto pid = configured.Open("https://example.org/");
    ASSERT_TRUE(pid);
    EXPECT_EQ(Received(*pid), "1\nhttps://example.org/");
  }
  // A null value stands for a variable that is not set, which brings the fallback into play.
  ScopedEnv unset("VELMORA_URL_OPENER", nullptr);
  EXPECT_EQ(BrowserLauncher::DefaultProgram(), "xdg-open");
  // A program that does not exist has to show as a failed Open, not as a process id whose child
  // then fails.
  BrowserLauncher missing((folder / "no-such-opener").string());
  EXPECT_FALSE(missing.Open("https://example.org/"));
}

}  // namespace
}  // namespace rt
