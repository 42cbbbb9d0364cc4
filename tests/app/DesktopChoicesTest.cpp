/*
 * Checks that the full-screen choice survives a save and a load, and that a missing, malformed or
 * oversized file falls back to the window. Each test works in a temporary folder of its own, which
 * is removed afterwards.
 */
#include "app/DesktopChoices.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace app {
namespace {

class DesktopChoicesTest : public ::testing::Test {
 protected:
  DesktopChoicesTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-choices-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the folder's real name can be taken from
    // pattern only after this call.
    EXPECT_TRUE(mkdtemp(pattern.data()));
    folder = pattern;
  }
  ~DesktopChoicesTest() override { std::filesystem::remove_all(folder); }
  void Write(const std::string& text) { std::ofstream(folder / DesktopChoices::FILE_NAME) << text; }

  std::filesystem::path folder;
};

TEST_F(DesktopChoicesTest, TheFullScreenChoiceOutlivesTheRunThatMadeIt) {
  EXPECT_FALSE(DesktopChoices::Load(folder / "never-written").fullscreen);
  DesktopChoices choices;
  choices.fullscreen = true;
  // Neither folder of this path exists yet, so Save has to create both.
  ASSERT_TRUE(choices.Save(folder / "made/on/save"));
  EXPECT_TRUE(DesktopChoices::Load(folder / "made/on/save").fullscreen);
  choices.fullscreen = false;
  ASSERT_TRUE(choices.Save(folder / "made/on/save"));
  EXPECT_FALSE(DesktopChoices::Load(folder / "made/on/save").fullscreen);
}

TEST_F(DesktopChoicesTest, AnUnreadableOrStrangeFileGivesTheWindow) {
  for (const char* text : {"fullscreen=yes\n", "fullscreen\n", "\x01\x02garbage", "fullscreen=1 trailing\n", ""}) {
    SCOPED_TRACE(text);
    Write(text);
    EXPECT_FALSE(DesktopChoices::Load(folder).fullscreen);
  }
  Write("# kept by the game\nother=1\nfullscreen=1\n");
  EXPECT_TRUE(DesktopChoices::Load(folder).fullscreen);
  // The last line alone would turn full screen on, so a false result shows that the size made the
  // difference.
  Write(std::string(8192, 'x') + "\nfullscreen=1\n");
  EXPECT_FALSE(DesktopChoices::Load(folder).fullscreen) << "a file this large is none of ours";
  std::filesystem::remove(folder / DesktopChoices::FILE_NAME);
  std::ofstream(folder / "plain") << "a file where the folder should be";
  EXPECT_FALSE(DesktopChoices{.fullscreen = true}.Save(folder / "plain"));
}

}  // namespace
}  // namespace app
