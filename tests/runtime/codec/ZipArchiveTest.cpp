/*
 * Builds a small archive with libzip and checks that the reader under test lists and unpacks it,
 * from a file as well as from memory. The fixture writes one stored and one deflated entry to disk
 * for each test and loads the result into a byte buffer. Tests then cut, damage or mutate copies
 * of that buffer. Failures are judged by their message as well, which must name the archive and,
 * on a failed read, the entry. ZipWalk is run on the same bytes, as it finds entries by their
 * local headers instead of the directory.
 */
#include "runtime/codec/ZipArchive.h"
#include "runtime/codec/ZipWalk.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace rt {
namespace {

namespace fs = std::filesystem;

class ZipArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run side by side out of each other's folder.
    dir = fs::path(::testing::TempDir()) / ("zip-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    path = (dir / "pack.zip").string();
    // One repeated letter packs to a small fraction of its size, so packed and unpacked sizes are
    // easy to tell apart.
    big = std::string(100000, 'a');
    int code = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_TRUE(zip);
    Add(zip, "stored.txt", stored, ZIP_CM_STORE);
    Add(zip, "dir/deflated.txt", big, ZIP_CM_DEFLATE);
    // libzip writes the archive when it is closed, so the file can be read back only after this
    // call.
    ASSERT_EQ(zip_close(zip), 0);
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  void TearDown() override { fs::remove_all(dir); }

  // The source refers to the content without copying or owning it (last argument 0), so the string
  // must live until zip_close. The callers pass members of the fixture, not temporaries.
  static void Add(zip_t* zip, const char* name, const std::string& content, int method) {
    zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
    zip_int64_t index = zip_file_add(zip, name, source, ZIP_FL_OVERWRITE);
    // Returns from Add alone; SetUp carries on after a failure here.
    ASSERT_GE(index, 0);
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), method, 0);
  }

  fs::path dir;
  std::string path;
  std::string stored = "stored as it is";
  std::string big;
  Bytes bytes;
};

TEST_F(ZipArchiveTest, ListsAndReadsStoredAndDeflatedEntriesFromFileAndMemory) {
  std::string error;
  auto from_file = ZipArchive::OpenFile(path, &error);
  ASSERT_TRUE(from_file) << error;
  auto from_memory = ZipArchive::OpenMemory(bytes, "pack.zip", &error);
  ASSERT_TRUE(from_memory) << error;
  // Both ways of opening must give the same entries in the order they were added.
  for (ZipArchive* archive : {from_file.get(), from_memory.get()}) {
    ASSERT_EQ(archive->Entries().size(), 2u);
    EXPECT_EQ(archive->Entries()[0].name, "stored.txt");
    EXPECT_EQ(archive->Entries()[1].name, "dir/deflated.txt");
    EXPECT_EQ(archive->Entries()[1].size, big.size());
    EXPECT_LT(archive->Entries()[1].packed_size, big.size());
    EXPECT_EQ(AsText(*archive->Read("stored.txt", 1024)), stored);
    // The limit equals the entry's size, so a limit that is just reached has to pass.
    EXPECT_EQ(AsText(*archive->Read("dir/deflated.txt", big.size())), big);
  }
}

TEST_F(ZipArchiveTest, WalkOfLocalHeadersFindsTheSameEntries) {
  std::vector<std::pair<std::string, std::string>> seen;
  ZipWalk::Walk(bytes, big.size(),
                [&](std::string_view name, ByteView data) { seen.emplace_back(name, AsText(data)); });
  // Comparing lists and not maps also fixes the order and would show an entry reported twice.
  EXPECT_EQ(seen,
            (std::vector<std::pair<std::string, std::string>>{{"stored.txt", stored}, {"dir/deflated.txt", big}}));
}

TEST_F(ZipArchiveTest, OversizedAndMissingEntriesAreRefusedNamingArchiveAndEntry) {
  auto archive = ZipArchive::OpenMemory(bytes, "flags/all.zip");
  ASSERT_TRUE(archive);
  std::string error;
  // One byte under the real size, the counterpart of the exact limit that is accepted when
  // listing.
  EXPECT_FALSE(archive->Read("dir/deflated.txt", big.size() - 1, &error));
  EXPECT_NE(error.find("flags/all.zip: entry dir/deflated.txt is larger than"), std::string::npos) << error;
  EXPECT_FALSE(archive->Read("nothing.png", 1024, &error));
  EXPECT_NE(error.find("flags/all.zip: entry nothing.png is missing"), std::string::npos) << error;
}

TEST_F(ZipArchiveTest, TruncatedOrForeignArchivesAreRefusedNamingTheFile) {
  std::string error;
  // The cuts lose the last byte, lose half, keep just 10 bytes, and keep nothing. A ZIP's
  // directory and end record lie at the end, so even one missing byte matters.
  for (size_t keep : {bytes.size() - 1, bytes.size() / 2, size_t{10}, size_t{0}}) {
    EXPECT_FALSE(
        ZipArchive::OpenMemory(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(keep)), "cut.zip", &error))
        << keep;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(error.rfind("cut.zip: ", 0), 0u) << error;
  }
  std::ofstream(dir / "cut.zip", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 100);
  const std::string cut = (dir / "cut.zip").string();
  // An archive opened from disk is named by its full path, where one opened from memory is named
  // by the label it was given.
  EXPECT_FALSE(ZipArchive::OpenFile(cut, &error));
  EXPECT_EQ(error.rfind(cut + ": ", 0), 0u) << error;
  EXPECT_FALSE(ZipArchive::OpenFile((dir / "absent.zip").string(), &error));
  EXPECT_NE(error.find("absent.zip"), std::string::npos);
}

TEST_F(ZipArchiveTest, EntryWhoseDataIsDamagedIsRefused) {
  // Flip a byte inside the deflated entry's data; the directory still looks whole.
  Bytes damaged = bytes;
  // Shows that the intact bytes open, so the failure further down comes from the changed byte.
  auto archive = ZipArchive::OpenMemory(bytes, "pack.zip");
  ASSERT_TRUE(archive);
  const std::string marker = "dir/deflated.txt";
  // The name occurs twice, in the local header and in the directory. The search stops at the
  // first, which is the one next to the entry's data.
  auto at = std::search(damaged.begin(), damaged.end(), marker.begin(), marker.end());
  ASSERT_NE(at, damaged.end());
  // The name has 16 characters, so this changes the byte 56 places after its start.
  at[static_cast<long>(marker.size()) + 40] ^= 0x55;
  auto hurt = ZipArchive::OpenMemory(damaged, "pack.zip");
  // Opening still succeeds, so the damage has to come to light in Read.
  ASSERT_TRUE(hurt);
  std::string error;
  EXPECT_FALSE(hurt->Read(marker, big.size(), &error));
  EXPECT_NE(error.find("pack.zip: entry dir/deflated.txt"), std::string::npos) << error;
}

TEST_F(ZipArchiveTest, MutatedArchivesFailCleanlyOrStayWithinTheCap) {
  // A fixed seed gives the same sequence of draws on each run.
  std::mt19937 random(5);
  // Twice the size of the larger entry, so undamaged entries still fit and only a falsified size
  // can run into the cap.
  constexpr size_t CAP = 200000;
  int opened = 0, refused = 0;
  for (int round = 0; round < 300; ++round) {
    Bytes mutated = bytes;
    // Up to four bytes change in a round; fewer if a position is drawn twice or a byte gets the
    // value it had.
    for (int i = 0; i < 4; ++i) mutated[random() % mutated.size()] = static_cast<uint8_t>(random());
    std::string error;
    auto archive = ZipArchive::OpenMemory(mutated, "mutated.zip", &error);
    if (!archive) {
      EXPECT_EQ(error.rfind("mutated.zip: ", 0), 0u) << error;
      ++refused;
      continue;
    }
    ++opened;
    for (const auto& entry : archive->Entries()) {
      // An opened archive may still hold unreadable entries. Both results are fine as long as the
      // data keeps to the cap or the error names archive and entry.
      auto data = archive->Read(entry.name, CAP, &error);
      if (data) {
        EXPECT_LE(data->size(), CAP);
      } else {
        EXPECT_EQ(error.rfind("mutated.zip: entry ", 0), 0u) << error;
      }
    }
    // The walk does not depend on the directory, so it meets the mutated local headers by another
    // route.
    ZipWalk::Walk(mutated, CAP, [&](std::string_view, ByteView data) { EXPECT_LE(data.size(), CAP); });
  }
  // If all rounds ended the same way, one of the two branches above would have gone untested.
  EXPECT_GT(opened, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace rt
