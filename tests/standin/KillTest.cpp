// A process killed at any moment never damages what it keeps: the stand-in's store, its mail and
// its clans, and the client's encrypted record store, where the stored login lives. A real child process writes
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
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/codec/Bytes.h"
#include "runtime/device/RecordStore.h"
#include "runtime/loop/Clock.h"
#include "standin/ClanStore.h"
#include "standin/MailStore.h"
#include "standin/Scheduler.h"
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

/// The text of mail number `write`: long enough that a write takes a while.
constexpr size_t MAIL_BYTES = 3000;
std::string MailText(int write) { return "lettre " + std::to_string(write) + " " + std::string(MAIL_BYTES, 'm'); }

/// A scheduler whose answers never come: the clans' scripted players stay still.
class StillScheduler final : public Scheduler {
 public:
  void After(int64_t, std::function<void()>) override {}
};

/// Each player's clan and rank as the users' records give them.
using Ranks = std::map<int64_t, std::pair<int64_t, int>>;

/// Clan actions of four players, played in a ring: founding, joining, promoting, demoting, kicking
/// and leaving, each one request of the web family and one write of the clans.
struct ClanPlay {
  Store& store;
  std::vector<int64_t> uids;
  ClanStore& clans;

  void Act(int step) {
    const int64_t founder = uids[0];
    const auto target = [&](int64_t uid) { return std::to_string(uid); };
    const int64_t other = uids[1 + size_t(step / 6) % (uids.size() - 1)];
    const int64_t clan = clans.Facts(founder, founder).clan_id;
    switch (step % 6) {
      case 0: Ask(founder, R"({"cmd":"found","name":"Maison )" + std::to_string(step) + R"(","admission":3})"); break;
      case 1: Ask(other, R"({"cmd":"signup","label":"join","allianceid":")" + std::to_string(clan) + R"("})"); break;
      case 2: Ask(founder, R"({"cmd":"grant","target":")" + target(other) + R"("})"); break;
      case 3: Ask(founder, R"({"cmd":"revoke","target":")" + target(other) + R"("})"); break;
      case 4: Ask(founder, R"({"cmd":"kick","target":")" + target(other) + R"(","msg":"Au revoir"})"); break;
      default: Ask(founder, R"({"cmd":"exit"})"); break;
    }
  }
  void Ask(int64_t uid, const std::string& body) { clans.Query(uid, body); }
  Ranks Seen() {
    Ranks ranks;
    for (int64_t uid : uids) {
      const ClanFacts facts = clans.Facts(uid, uid);
      ranks[uid] = {facts.clan_id, facts.rank};
    }
    return ranks;
  }
};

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

TEST_F(KillTest, AMailIsWhollyKeptOrNotAtAll) {
  const auto file = folder_ / "mail.json";
  for (int round = 0; round < ROUNDS; ++round) {
    const int seen = KillDuring(
        [&](int write) {
          std::string error;
          auto mails = MailStore::Open(file, &error);
          if (!mails) return false;
          mails->Add(Mail{.fromid = 7, .toid = 8, .title = "r" + std::to_string(round), .text = MailText(write)});
          return true;
        },
        1 + round % MAX_WRITES_BEFORE, round * 997);
    std::string error, notice;
    const auto mails = MailStore::Open(file, &error, &notice);
    ASSERT_TRUE(mails) << "round " << round << ": " << error;
    ASSERT_TRUE(notice.empty()) << "round " << round << ": " << notice;
    const auto inbox = mails->List(8, MailBox{});
    // Newest first: the round's mails are 1, 2, ... n with their texts whole.
    std::vector<std::string> texts;
    for (const Mail* mail : inbox)
      if (mail->title == "r" + std::to_string(round)) texts.insert(texts.begin(), mail->text);
    ASSERT_GE(int(texts.size()), seen) << "a finished mail was lost in round " << round;
    ASSERT_LE(int(texts.size()), seen + 1) << round;
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i], MailText(int(i) + 1)) << "round " << round;
  }
}

TEST_F(KillTest, AClanActionIsWhollyKeptOrNotAtAll) {
  rt::VirtualClock clock;
  StillScheduler scheduler;
  const auto players = folder_ / "store.json";
  std::vector<int64_t> uids;
  {
    std::string error;
    auto store = Store::Open(players, &error);
    ASSERT_TRUE(store) << error;
    for (const char* name : {"Fanny", "Maud", "Alban", "Lise"}) {
      Player p;
      p.name = name;
      p.record.xp = 5000;  // may found a clan
      uids.push_back(store->AddPlayer(p));
    }
  }
  std::string error;
  auto store = Store::Open(players, &error);
  ASSERT_TRUE(store) << error;
  /// What the users' records say after `steps` actions from the seeds, played without a file.
  const auto after = [&](int steps) {
    ClanStore clans(*store, clock, scheduler);
    ClanPlay play{*store, uids, clans};
    play.Seen();  // the seeds place each player once, as the stand-in does at a first look
    for (int step = 0; step < steps; ++step) play.Act(step);
    return play.Seen();
  };
  const auto file = folder_ / ClanStore::FILE_NAME;
  for (int round = 0; round < ROUNDS; ++round) {
    std::filesystem::remove(file);
    const int seen = KillDuring(
        [&](int write) {
          static std::unique_ptr<ClanStore> clans;
          static std::unique_ptr<ClanPlay> play;
          if (!clans) {
            clans = std::make_unique<ClanStore>(*store, clock, scheduler, file);
            play = std::make_unique<ClanPlay>(ClanPlay{*store, uids, *clans});
            play->Seen();
          }
          play->Act(write - 1);
          return true;
        },
        1 + round % (3 * MAX_WRITES_BEFORE), round * 997);
    std::vector<std::string> log;
    ClanStore reopened(*store, clock, scheduler, file, [&log](const std::string& line) { log.push_back(line); });
    ASSERT_TRUE(log.empty()) << "round " << round << ": " << log.front();
    ClanPlay play{*store, uids, reopened};
    const Ranks now = play.Seen();
    EXPECT_TRUE(now == after(seen) || now == after(seen + 1))
        << "round " << round << ": the clans hold neither the " << seen << " finished actions nor one more";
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
