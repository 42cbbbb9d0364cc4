/*
 * Checks which app:/ addresses AppFolder reads and how it reports those it refuses. The fixture
 * builds a real folder tree with a secret file next to the root and symbolic links that point
 * inside and outside, then removes it after the test. The tests read through addresses and look at
 * both the bytes and the error text, covering withheld files, links, parent steps and the size
 * cap.
 */
#include "runtime/net/AppFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace rt {
namespace {

namespace fs = std::filesystem;

/// A folder that stands for the application's, beside a secret file that lies outside it.
class AppFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    base = fs::path(::testing::TempDir()) / ("app-" + std::to_string(::getpid()));
    root = base / "app";
    // The folders must exist before the writes below, because an ofstream does not create them.
    fs::create_directories(root / "data" / "sub");
    Write(base / "secret.txt", "secret");
    Write(root / "data" / "a.txt", "hello");
    Write(root / "data" / "..x", "dots in a name");
    // A relative link target is resolved from the folder that holds the link, so this one reaches
    // base/secret.txt, and "up" below reaches base itself.
    fs::create_symlink("../secret.txt", root / "out");
    fs::create_symlink(base / "secret.txt", root / "data" / "absolute-out");
    fs::create_symlink("data/a.txt", root / "in");
    fs::create_symlink("..", root / "up");
  }
  // remove_all deletes the links themselves and does not follow them.
  void TearDown() override { fs::remove_all(base); }
  // The temporary stream closes at the end of the statement, so the text is on disk when Write
  // returns.
  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

  fs::path base, root;
};

TEST_F(AppFolderTest, AWithheldFileOpensAsMissingWhateverItsAddress) {
  AppFolder app(root);
  // The withheld address has a "./" step and the first one read has none, so both must be brought
  // to one form before they are compared.
  app.Withhold("app:/data/./a.txt");
  for (const char* address : {"app:/data/a.txt", "app:/./data/a.txt"}) {
    std::string error;
    EXPECT_FALSE(app.Read(address, 1024, &error)) << address;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
  }
  // Withholding one file leaves its neighbour readable.
  EXPECT_TRUE(app.Read("app:/data/..x", 1024));
}

TEST_F(AppFolderTest, ReadsFilesInsideTheFolder) {
  AppFolder app(root);
  // A link is fine as long as its target stays inside, as "in" does. "..x" is an ordinary name:
  // two leading dots alone do not make a parent step.
  const std::pair<const char*, const char*> cases[] = {{"app:/data/a.txt", "hello"},
                                                       {"app:/./data/./a.txt", "hello"},
                                                       {"app:/in", "hello"},
                                                       {"app:/data/..x", "dots in a name"}};
  for (const auto& [address, content] : cases) {
    std::string error;
    auto bytes = app.Read(address, 1024, &error);
    ASSERT_TRUE(bytes) << address << ": " << error;
    EXPECT_EQ(AsText(*bytes), content);
  }
}

TEST_F(AppFolderTest, RefusesEverythingThatLeavesTheFolderOrIsNoFile) {
  AppFolder app(root);
  const char* refused[] = {"app:/../secret.txt",
                           "app:/data/../../secret.txt",
                           "app:/..",
                           "app:/out",
                           "app:/data/absolute-out",
                           "app:/up/secret.txt",
                           "app://etc/passwd",
                           "app:/",
                           "http://example.invalid/a",
                           "data/a.txt",
                           "app:/data",
                           "app:/missing.txt",
                           "app:/data/sub/../a.txt"};  // even a ".." that would stay inside
  for (const char* address : refused) {
    std::string error;
    EXPECT_FALSE(app.Read(address, 1024, &error)) << address;
    // The error must quote the address just as the caller wrote it.
    EXPECT_NE(error.find(address), std::string::npos) << error;
  }
  // A link that leaves the folder gets its own wording, apart from that of a missing file.
  std::string error;
  app.Read("app:/out", 1024, &error);
  EXPECT_NE(error.find("leads out"), std::string::npos) << error;
}

TEST_F(AppFolderTest, FilesPastTheCapAreRefused) {
  AppFolder app(root);
  std::string error;
  // The file "hello" has 5 bytes, so a cap of 4 refuses it and a cap of 5 lets it through: the cap
  // is inclusive.
  EXPECT_FALSE(app.Read("app:/data/a.txt", 4, &error));
  EXPECT_EQ(error, "app:/data/a.txt: larger than 4 bytes");
  EXPECT_TRUE(app.Read("app:/data/a.txt", 5));
}

}  // namespace
}  // namespace rt
