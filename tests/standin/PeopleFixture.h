// The stand-in's services that several players use at once, as their tests meet them: a fresh
// store in a folder of the test's own on the virtual clock, the players who join it as sessions,
// the commands they send and the news each one is sent.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "RecordFixture.h"
#include "rules/Experience.h"
#include "standin/Commands.h"
#include "standin/Store.h"
#include "standin/WaitHall.h"

namespace standin {

class PeopleFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::string error;
    store_ = Store::Open(dir_ / "store.json", &error);
    ASSERT_TRUE(store_) << error;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  /// A new player of that name and level, in a session of its own on that screen.
  GameSession& Join(const std::string& name, int level = 1, const std::string& screen = WaitHall::WAIT) {
    Player player;
    player.name = name;
    player.record.xp = rules::Experience::LevelStart(level);
    GameSession& s = sessions_.emplace_back();
    s.uid = store_->AddPlayer(player);
    s.cid = "c" + std::to_string(s.uid);
    s.name = name;
    s.screen = screen;
    return s;
  }
  GameSession* SessionOf(int64_t uid) {
    for (GameSession& s : sessions_)
      if (s.uid == uid) return &s;
    return nullptr;
  }
  GameSession* SessionAt(const std::string& cid) {
    for (GameSession& s : sessions_)
      if (s.cid == cid) return &s;
    return nullptr;
  }
  /// The result of the command as the player sends it; -1 for a command nobody handles.
  int Run(GameSession& s, const std::string& command, const Attributes& a = {}) {
    const Commands::Handler* handler = commands_.Find(command);
    EXPECT_TRUE(handler) << command;
    return handler ? (*handler)(s, a).result : -1;
  }
  /// Queues elements for the player, as the game server does for its next listen.
  void Tell(int64_t uid, const std::string& elements) { news_[uid] += elements; }
  /// What the player was sent since the last look.
  std::string Take(const GameSession& s) {
    std::string news = news_[s.uid];
    news_[s.uid].clear();
    return news;
  }

  std::filesystem::path dir_ = std::filesystem::temp_directory_path() / [] {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return "standin-" + std::to_string(getpid()) + "-" + test->test_suite_name() + "-" + test->name();
  }();
  rt::VirtualClock clock_;
  ManualScheduler scheduler_{clock_};
  std::optional<Store> store_;
  Commands commands_;
  /// A deque: a session that joins later leaves the earlier ones where they are.
  std::deque<GameSession> sessions_;
  std::map<int64_t, std::string> news_;
};

}  // namespace standin
