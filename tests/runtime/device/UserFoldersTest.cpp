/*
 * Checks which config, data and cache folders the environment leads to, that Ensure makes private
 * folders, that the executable's path and folder agree, and that ScreenAwake's choice reaches SDL.
 * The environment is changed through ScopedEnv objects, whose scopes decide which values hold at
 * each call.
 */
#include "runtime/device/UserFolders.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "ScopedEnv.h"
#include "TempFolder.h"
#include "runtime/device/ProcessPaths.h"
#include "runtime/device/ScreenAwake.h"

namespace rt {
namespace {

TEST(UserFoldersTest, FollowsTheBaseFoldersOfTheDesktopAndFallsBackUnderHome) {
  ScopedEnv home("HOME", "/home/joueur");
  {
    // One variable for each way it can stand: an absolute path is used, a relative one is ignored,
    // and an unset one falls back to a folder under HOME.
    ScopedEnv config("XDG_CONFIG_HOME", "/srv/conf");
    ScopedEnv data("XDG_DATA_HOME", "relative/is/ignored");
    ScopedEnv cache("XDG_CACHE_HOME", nullptr);
    const UserFolders folders = UserFolders::ForApplication();
    EXPECT_EQ(folders.config, "/srv/conf/velmora");
    EXPECT_EQ(folders.data, "/home/joueur/.local/share/velmora");
    EXPECT_EQ(folders.cache, "/home/joueur/.cache/velmora");
  }
  // An empty variable counts as unset, and the name given to ForApplication replaces the default
  // last part of the path.
  ScopedEnv config("XDG_CONFIG_HOME", "");
  EXPECT_EQ(UserFolders::ForApplication("other").config, "/home/joueur/.config/other");
}

TEST(UserFoldersTest, EnsureMakesPrivateFoldersWithTheirParents) {
  TempFolder temp;
  const auto deep = temp / "a/b/velmora";
  EXPECT_TRUE(UserFolders::Ensure(deep));
  // A folder that already exists is a success too.
  EXPECT_TRUE(UserFolders::Ensure(deep));
  struct stat info {};
  ASSERT_EQ(stat(deep.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  std::ofstream(temp / "file") << "x";
  // A plain file stands where a parent folder is needed, so the folder cannot be made.
  EXPECT_FALSE(UserFolders::Ensure(temp / "file/below"));
}

TEST(ProcessPathsTest, TheExecutableFolderHoldsThisTest) {
  const auto folder = ProcessPaths::ExecutableFolder();
  EXPECT_TRUE(folder.is_absolute());
  EXPECT_EQ(ProcessPaths::Executable().parent_path(), folder);
  EXPECT_TRUE(std::filesystem::exists(folder / ProcessPaths::Executable().filename()));
}

TEST(ScreenAwakeTest, KeepsTheScreenOnBeforeAndAfterTheWindowSystemStarts) {
  // Both calls come before SDL's video is started, so the last choice has to be remembered until
  // then.
  ScreenAwake::Set(false);
  ScreenAwake::Set(true);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());  // the earlier choice holds for the new window system
  EXPECT_TRUE(ScreenAwake::Get());
  ScreenAwake::Set(false);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  EXPECT_FALSE(ScreenAwake::Get());
  ScreenAwake::Set(true);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace rt
