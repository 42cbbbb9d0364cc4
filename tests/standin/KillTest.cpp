// A process killed at any moment never damages what it keeps: the stand-in's store and the
// client's encrypted record store, where the stored login lives. A real child process writes
// one of them again and again, telling each finished write down a pipe; it is killed with
// SIGKILL after a different number of writes each round, in the middle of the next one, and
// the file is read back afterwards: it must open, and hold the last finished write or the one
// that was under way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "runtime/codec/Bytes.h"
#include "runtime/device/RecordStore.h"
#include "standin/Store.h"

namespace standin {
namespace {

constexpr int ROUNDS = 40;
/// How many writes the child is let finish before the kill, at most; the round picks one.
constexpr int MAX_WRITES_BEFORE = 7;
constexpr const char* LOGIN_KEY = "login";
/// The login record of a write: its number, and enough bytes that a write takes a while.
std::string LoginRecord(int write) {
  return "{\"write\":" + std::to_string(write) + ",\"pad\":\"" + std::string(4000, 'p') + "\"}";
}

class KillTest : public ::testing::Test {
 protected:
  KillTest() : folder_(std::filesystem::temp_directory_path() / ("velmora-kill-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~KillTest() override { std::filesystem::remove_all(folder_); }

  /// Runs `write(i)` for i = 1, 2, ... in a child until it is killed after `before` finished
  /// writes (and a little more, to land at another moment of the next); the number of writes
  /// the parent saw finish.
  int KillDuring(const std::function<bool(int)>& write, int before, int spin) {
    int pipe_fds[2];
    EXPECT_EQ(pipe(pipe_fds), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(pipe_fds[0]);
      for (int i = 1;; ++i) {
        if (!write(i)) _exit(2);
        const char done = 1;
        if (::write(pipe_fds[1], &done, 1) != 1) _exit(3);
      }
    }
    close(pipe_fds[1]);
    int seen = 0;
    char done = 0;
    while (seen < before && read(pipe_fds[0], &done, 1) == 1) ++seen;
    volatile int spun = 0;
    while (spun < spin) spun = spun + 1;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (read(pipe_fds[0], &done, 1) == 1) ++seen;  // writes that finished before the kill
    close(pipe_fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;
    return seen;
  }

  std::filesystem::path folder_;
};

TEST_F(KillTest, TheStandinsStoreSurvivesAKillAtAnyMoment) {
  const auto file = folder_ / "store.json";
  for (int round = 0; round < ROUNDS; ++round) {
    const int seen = KillDuring(
        [&](int write) {
          std::string error;
          auto store = Store::Open(file, &error);
          if (!store) return false;
          Player player;
          player.email = "p" + std::to_string(round) + "-" + std::to_string(write) + "@velmora.local";
          player.record.gold = write;
          store->AddPlayer(player);
          return true;
        },
        1 + round % MAX_WRITES_BEFORE, round * 997);
    std::string error;
    const auto store = Store::Open(file, &error);
    ASSERT_TRUE(store) << "round " << round << ": " << error;
    ASSERT_FALSE(store->Players().empty()) << round;
    const Player& last = store->Players().back();
    const std::string prefix = "p" + std::to_string(round) + "-";
    ASSERT_TRUE(last.email.starts_with(prefix)) << "round " << round << " left " << last.email;
    EXPECT_GE(last.record.gold, seen) << "a finished write was lost in round " << round;
    EXPECT_LE(last.record.gold, seen + 1) << round;
  }
}

TEST_F(KillTest, TheStoredLoginSurvivesAKillAtAnyMoment) {
  for (int round = 0; round < ROUNDS; ++round) {
    // Every fourth round starts on a new device, so that the kill can also land while the
    // store's key and its first record are made.
    const auto device = folder_ / ("device" + std::to_string(round / 4));
    const int seen = KillDuring(
        [&](int write) {
          auto store = rt::RecordStore::ForUser(device, rt::StoreKey::Keeper::FILE_ONLY);
          const std::string record = LoginRecord(write);
          return store && store->Save(LOGIN_KEY, rt::AsBytes(record));
        },
        round % 4 == 0 ? 0 : 1 + round % MAX_WRITES_BEFORE, round * 997);
    auto store = rt::RecordStore::ForUser(device, rt::StoreKey::Keeper::FILE_ONLY);
    ASSERT_TRUE(store) << round;
    const auto record = store->Load(LOGIN_KEY);
    if (seen == 0 && !record) continue;  // killed before its first record was kept
    ASSERT_TRUE(record) << "the stored login is gone after round " << round << " (" << seen << " writes seen)";
    const std::string text(record->begin(), record->end());
    bool matches = false;
    for (int write : {seen, seen + 1}) matches = matches || text == LoginRecord(write);
    EXPECT_TRUE(matches) << "round " << round << " left " << text.substr(0, 20) << " after " << seen << " writes";
  }
}

}  // namespace
}  // namespace standin
