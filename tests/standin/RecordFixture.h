// A store with one player on the virtual clock, the record commands and the waiting hall over
// it, and the client's own readers for what they answer.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <pugixml.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"
#include "standin/Commands.h"
#include "standin/Scheduler.h"
#include "standin/Store.h"
#include "standin/WaitHall.h"
#include "syscode/link/CommMessage.h"
#include "syscode/state/Sys.h"
#include "syscode/state/SysHost.h"
#include "syscode/util/Util.h"

namespace standin {

/// Runs what is due when the test moves the virtual clock.
class ManualScheduler final : public Scheduler {
 public:
  explicit ManualScheduler(rt::VirtualClock& clock) : clock_(clock) {}
  void After(int64_t delay_ms, std::function<void()> fn) override {
    pending_.emplace(clock_.NowMs() + delay_ms, std::move(fn));
  }
  void Advance(int64_t ms) {
    clock_.Advance(ms);
    while (!pending_.empty() && pending_.begin()->first <= clock_.NowMs()) {
      auto fn = std::move(pending_.begin()->second);
      pending_.erase(pending_.begin());
      fn();
    }
  }

 private:
  rt::VirtualClock& clock_;
  std::multimap<int64_t, std::function<void()>> pending_;
};

class RecordFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    OpenStore();
    Player player;
    player.name = "Joueur";
    session_.uid = store_->AddPlayer(player);
    session_.cid = "c1";
    session_.screen = WaitHall::VILLAGE;
    syscode::Sys::ResetState();
    syscode::SysHost::Reset();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  /// Opens the store file again, as a restarted stand-in does, with fresh commands over it.
  void OpenStore() {
    std::string error;
    store_ = Store::Open(dir_ / "store.json", &error);
    ASSERT_TRUE(store_) << error;
    commands_ = Commands{};
    AddVillageCommands(commands_, *store_, clock_);
    hall_ = std::make_unique<WaitHall>(
        *store_, clock_, scheduler_, [this](int64_t, std::string elements) { news_.push_back(std::move(elements)); },
        [this](const std::string& cid) { return cid == session_.cid ? &session_ : nullptr; },
        [](const std::string&) {});
    hall_->AddCommands(commands_);
  }

  CommandAnswer Run(const std::string& command, const Attributes& attributes = {}) {
    const Commands::Handler* handler = commands_.Find(command);
    EXPECT_TRUE(handler) << command;
    return handler ? (*handler)(session_, attributes) : CommandAnswer{RESULT_UNKNOWN_COMMAND, ""};
  }

  PlayerRecord& Record() { return store_->Edit(session_.uid)->record; }

  /// Hands every element of an answer to the client's tag handlers, in order; their names.
  static std::vector<std::string> ReadWithClient(const std::string& elements) {
    pugi::xml_document doc;
    EXPECT_TRUE(syscode::CommMessage::Parse(elements, doc)) << elements;
    std::vector<std::string> names;
    for (const pugi::xml_node& node : syscode::CommMessage::Root(doc).children()) {
      names.push_back(node.name());
      const rt::Value tag = syscode::Util::XMLTagToObject(node);
      if (names.back() == "GAMEPARAMS") syscode::Sys::tagproc_GAMEPARAMS(tag);
      if (names.back() == "MYDATA") syscode::Sys::tagproc_MYDATA(tag);
    }
    return names;
  }

  std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("standin-record-" + std::to_string(getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  rt::VirtualClock clock_;
  /// The client's state reads the time from the loop's clock.
  rt::Loop loop_{clock_};
  ManualScheduler scheduler_{clock_};
  std::optional<Store> store_;
  Commands commands_;
  std::unique_ptr<WaitHall> hall_;
  GameSession session_;
  std::vector<std::string> news_;
};

}  // namespace standin
