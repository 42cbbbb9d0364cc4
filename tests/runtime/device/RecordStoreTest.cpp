/*
 * Exercises RecordStore on real files in a fresh folder: a test saves records, opens the same file
 * in another store, and checks what comes back, along with the modes, bytes and file names on
 * disk. Writes happen on the store's own thread, so a test calls Flush or lets the store go out of
 * scope before it looks at the file. AtomicFile serves to read the sealed bytes and to put damaged
 * ones in their place.
 */
#include "runtime/device/RecordStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ScopedEnv.h"
#include "TempFolder.h"
#include "runtime/device/AtomicFile.h"

namespace rt {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The mask 07777 keeps the set-user, set-group and sticky bits, so a comparison with 0600 also
// fails when one of those is set. If stat fails, the test is marked failed and the zeroed info
// gives mode 0.
mode_t ModeOf(const std::filesystem::path& file) {
  struct stat info {};
  EXPECT_EQ(stat(file.c_str(), &info), 0) << file;
  return info.st_mode & 07777;
}

class RecordStoreTest : public ::testing::Test {
 protected:
  // Must stay the first member: data and key are both initialised from it, and members are
  // initialised in the order they are declared.
  TempFolder folder;
  std::filesystem::path data = folder / "share/velmora";
  // The key file lies outside the data folder, so a test that counts the files in data sees only
  // what the store made.
  StoreKeyBytes key = *StoreKey::FromFile(folder / "key");
};

TEST_F(RecordStoreTest, RecordsSurviveAReopenAndRemoveLeavesNoTrace) {
  {
    RecordStore store(data / "records.bin", key);
    EXPECT_EQ(store.Load("login"), std::nullopt);
    EXPECT_TRUE(store.Save("login", Bytes("{\"email\":\"a@b.fr\"}")));
    EXPECT_TRUE(store.Save("guid", Bytes("g-1")));
    // The second save under a name replaces the first, so the reopened store must give "g-2".
    EXPECT_TRUE(store.Save("guid", Bytes("g-2")));
    EXPECT_TRUE(store.Save("empty", {}));
  }
  RecordStore again(data / "records.bin", key);
  EXPECT_EQ(again.Load("login"), Bytes("{\"email\":\"a@b.fr\"}"));
  EXPECT_EQ(again.Load("guid"), Bytes("g-2"));
  // An empty record is not an absent one: it loads as an empty vector, where a name never saved
  // loads as nullopt.
  EXPECT_EQ(again.Load("empty"), std::vector<uint8_t>{});
  EXPECT_TRUE(again.Remove("guid"));
  // Removing a name that was never stored still counts as success.
  EXPECT_TRUE(again.Remove("never-stored"));
  // The stores below read the file while this one is still open, so the removal has to be on disk
  // first.
  ASSERT_TRUE(again.Flush());
  EXPECT_EQ(RecordStore(data / "records.bin", key).Load("guid"), std::nullopt);
  EXPECT_EQ(RecordStore(data / "records.bin", key).Load("login"), Bytes("{\"email\":\"a@b.fr\"}"));
}

TEST_F(RecordStoreTest, TheNextOpenClearsTheTemporariesThatAKilledWriteLeftAndNothingElse) {
  const auto file = data / "records.bin";
  {
    RecordStore store(file, key);
    ASSERT_TRUE(store.Save("login", Bytes("kept")));
  }
  const auto touch = [](const std::filesystem::path& path) { std::ofstream(path) << "half written"; };
  // What a write killed before its rename leaves: the temporary as it makes it.
  std::string leftover = (data / ".records.bin.XXXXXX").string();
  // mkstemp fills in the six X in place, so leftover then holds the name of the file really made.
  const int fd = mkstemp(leftover.data());
  ASSERT_GE(fd, 0);
  close(fd);
  touch(data / ".records.bin.Zz09aQ");
  // Names that are not its temporaries, or not plain files, stay.
  const std::vector<std::string> others = {".records.bin.abc",    ".records.bin.ab-c12", ".records.bin.Abc1234",
                                           ".other.bin.A1b2C3",   "records.bin.A1b2C3",  ".records.binA1b2C3",
                                           ".records.bin.Lnk123", ".records.bin.Dir123"};
  // Stops two short of the end, as the last two names must not become plain files.
  for (size_t i = 0; i + 2 < others.size(); ++i) touch(data / others[i]);
  std::filesystem::create_symlink(folder / "key", data / ".records.bin.Lnk123");
  std::filesystem::create_directory(data / ".records.bin.Dir123");

  RecordStore store(file, key);
  EXPECT_EQ(store.Load("login"), Bytes("kept"));
  EXPECT_FALSE(std::filesystem::exists(leftover));
  EXPECT_FALSE(std::filesystem::exists(data / ".records.bin.Zz09aQ"));
  // symlink_status looks at the link itself, so the check does not pass or fail on account of the
  // link's target.
  for (const std::string& name : others)
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(data / name))) << name;
  EXPECT_TRUE(std::filesystem::exists(folder / "key")) << "a link's target is left alone";
  EXPECT_EQ(AtomicFile::ClearStaleTemporaries(file), 0) << "nothing more to clear";
}

TEST_F(RecordStoreTest, TheFileIsPrivateAndHoldsNoRecordInTheClear) {
  RecordStore store(data / "records.bin", key);
  ASSERT_TRUE(store.Save("login", Bytes("secret-password-42")));
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(ModeOf(data / "records.bin"), 0600u);
  EXPECT_EQ(ModeOf(data), 0700u);
  EXPECT_EQ(ModeOf(folder / "key"), 0600u);
  auto sealed = AtomicFile::Read(data / "records.bin", RecordStore::MAX_FILE_BYTES);
  ASSERT_TRUE(sealed);
  const std::string text(sealed->begin(), sealed->end());
  EXPECT_EQ(text.find("secret-password"), std::string::npos);
  // The names of records must be unreadable in the file too, not just their contents.
  EXPECT_EQ(text.find("login"), std::string::npos);
  // Nothing is left behind from the atomic write.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data), {}), 1);
}

TEST_F(RecordStoreTest, AChangedDamagedOrForeignFileReadsAsEmpty) {
  const auto file = data / "records.bin";
  {
    RecordStore store(file, key);
    ASSERT_TRUE(store.Save("login", Bytes("record")));
  }
  // The store above has gone out of scope, so its write is complete and these are the bytes of a
  // sound file to damage.
  const std::vector<uint8_t> good = *AtomicFile::Read(file, RecordStore::MAX_FILE_BYTES);
  StoreKeyBytes other = key;
  // A key that differs in a single bit must already fail to open the file.
  other[0] ^= 1;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    StoreKeyBytes key;
  };
  std::vector<uint8_t> flipped = good, cut(good.begin(), good.end() - 5), renamed = good;
  flipped[good.size() / 2] ^= 0x40;
  renamed[0] = 'X';
  // Each case pairs the bytes put on disk with the key used to open them. The "other key" case
  // leaves the bytes sound and changes the key alone; "oversized" is one byte past the limit.
  const Case cases[] = {
      {"one bit changed", flipped, key}, {"truncated", cut, key},
      {"other magic", renamed, key},     {"empty", {}, key},
      {"other key", good, other},        {"oversized", std::vector<uint8_t>(RecordStore::MAX_FILE_BYTES + 1, 7), key}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(AtomicFile::Write(file, c.bytes));
    RecordStore store(file, c.key);
    EXPECT_EQ(store.Load("login"), std::nullopt);
    // The next save replaces the damaged file with a sound one.
    EXPECT_TRUE(store.Save("guid", Bytes("new")));
    EXPECT_TRUE(store.Flush());
    // A further store reads it back, so the record must come from the disk and not from the memory
    // of the one that saved it.
    EXPECT_EQ(RecordStore(file, c.key).Load("guid"), Bytes("new"));
  }
}

TEST_F(RecordStoreTest, RefusesWhatItCannotKeep) {
  RecordStore store(data / "records.bin", key);
  EXPECT_FALSE(store.Save("", Bytes("x")));
  EXPECT_EQ(store.Load(""), std::nullopt);
  // One character past the longest name allowed.
  EXPECT_FALSE(store.Save(std::string(RecordStore::MAX_KEY_BYTES + 1, 'k'), Bytes("x")));
  EXPECT_TRUE(store.Save("small", Bytes("kept")));
  // The value alone is as large as the whole file may be, which leaves no room for its name or the
  // other records. The refusal must not disturb "small", which is read back from disk below.
  EXPECT_FALSE(store.Save("huge", std::vector<uint8_t>(RecordStore::MAX_FILE_BYTES, 1)));
  EXPECT_EQ(store.Load("huge"), std::nullopt);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(RecordStore(data / "records.bin", key).Load("small"), Bytes("kept"));
}

TEST_F(RecordStoreTest, AFailedWriteIsReportedAndTheNextSaveWritesTheWholeStore) {
  // The file is written on the store's thread: a folder that cannot be made fails that write,
  // which the wait and then the next save report, and that next save writes every record kept,
  // those of the failed write too.
  std::filesystem::create_directories(folder / "share");
  { std::ofstream blocker(data); }  // a plain file where the folder should be
  {
    RecordStore store(data / "records.bin", key);
    // True, because no write has failed yet when this save is made; its own failure shows at the
    // Flush.
    EXPECT_TRUE(store.Save("login", Bytes("first")));
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(store.Load("login"), Bytes("first"));
    // Takes the plain file away, so that the next write can make the folder in its place.
    std::filesystem::remove(data);
    // The false speaks of the write of "login". The new record is kept all the same, and the Flush
    // below succeeds.
    EXPECT_FALSE(store.Save("guid", Bytes("second")));
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(store.Save("guid", Bytes("third")));
  }
  RecordStore reopened(data / "records.bin", key);
  // "login" was saved just once, in the write that failed, so finding it here shows that a later
  // write carried it along.
  EXPECT_EQ(reopened.Load("login"), Bytes("first"));
  EXPECT_EQ(reopened.Load("guid"), Bytes("third"));
}

TEST_F(RecordStoreTest, TheUsersStoreKeepsItsKeyInAPrivateFileWithoutAKeyring) {
  {
    auto store = RecordStore::ForUser(data, StoreKey::Keeper::FILE_ONLY);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->Save("login", Bytes("me")));
  }
  auto store = RecordStore::ForUser(data, StoreKey::Keeper::FILE_ONLY);
  EXPECT_EQ(store->Load("login"), Bytes("me"));
  // Covers the key file as well as the records, since both lie in data.
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(ModeOf(entry.path()), 0600u);
  }
  // A damaged key file gives a new key: the old records are lost but nothing breaks.
  ASSERT_TRUE(AtomicFile::Write(data / "records.key", Bytes("short")));
  // records.bin is still sealed with the key that was just overwritten, so the new key cannot open
  // it.
  auto fresh = RecordStore::ForUser(data, StoreKey::Keeper::FILE_ONLY);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->Load("login"), std::nullopt);
  // The five bytes of "short" have been replaced by a key of full size; 64 is just the limit for
  // the read.
  EXPECT_EQ(AtomicFile::Read(data / "records.key", 64)->size(), sizeof(StoreKeyBytes));
}

TEST_F(RecordStoreTest, WithoutAKeyringTheDefaultStoreFallsBackToThePrivateKeyFile) {
  // A desktop bus that does not exist: the keyring is unavailable, as on a machine without one.
  const std::string no_bus = "unix:path=" + (folder / "no-bus").string();
  // Stays set to the end of the test, so the second ForUser below finds no keyring either and must
  // read the key back from its file.
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", no_bus.c_str());
  {
    auto store = RecordStore::ForUser(data);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->Save("guid", Bytes("g")));
  }
  EXPECT_EQ(ModeOf(data / "records.key"), 0600u);
  EXPECT_EQ(RecordStore::ForUser(data)->Load("guid"), Bytes("g"));
}

}  // namespace
}  // namespace rt
