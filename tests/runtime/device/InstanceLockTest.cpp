/*
 * Checks that a lock file admits one holder at a time and that its outcomes are told apart. Take
 * returns the lock or nothing and gives the reason through its second argument. A lock held by
 * another taker must read differently from a file that cannot be used.
 */
#include "runtime/device/InstanceLock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"

namespace rt {
namespace {

// A lock belongs to the open file, not to the process, so a second taker in this process stands
// for a second copy of the program.
TEST(InstanceLockTest, OneHolderAtATimeUntilItLetsGo) {
  TempFolder temp;
  // The test does not make the "state" folder, so Take has to create it.
  const auto file = temp / "state/velmora.lock";
  // Each outcome starts at a value other than the expected one, so a Take that left it untouched
  // would fail.
  InstanceLock::Outcome first = InstanceLock::Outcome::Unavailable;
  auto held = InstanceLock::Take(file, first);
  ASSERT_EQ(first, InstanceLock::Outcome::Taken);
  ASSERT_TRUE(held);
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  // Only the owner may read or write the lock file.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  InstanceLock::Outcome second = InstanceLock::Outcome::Taken;
  EXPECT_FALSE(InstanceLock::Take(file, second));
  EXPECT_EQ(second, InstanceLock::Outcome::HeldElsewhere);

  // Destroying the holder releases the lock; the next Take must then succeed on the same path.
  held.reset();
  InstanceLock::Outcome again = InstanceLock::Outcome::Unavailable;
  EXPECT_TRUE(InstanceLock::Take(file, again));
  EXPECT_EQ(again, InstanceLock::Outcome::Taken);
}

TEST(InstanceLockTest, AFileThatCannotBeMadeOrIsALinkIsUnavailableNotHeld) {
  TempFolder temp;
  // A plain file where a folder is needed makes the first path impossible to create.
  std::ofstream(temp / "plain") << "a file where the folder should be";
  // The link points to a file that does not exist. Opening through it with creation allowed would
  // make that target, which the last check rules out.
  std::filesystem::create_symlink(temp / "elsewhere", temp / "link.lock");
  for (const auto& file : {temp / "plain/velmora.lock", temp / "link.lock"}) {
    SCOPED_TRACE(file);
    InstanceLock::Outcome outcome = InstanceLock::Outcome::Taken;
    EXPECT_FALSE(InstanceLock::Take(file, outcome));
    EXPECT_EQ(outcome, InstanceLock::Outcome::Unavailable);
  }
  EXPECT_FALSE(std::filesystem::exists(temp / "elsewhere")) << "the link was followed";
}

}  // namespace
}  // namespace rt
