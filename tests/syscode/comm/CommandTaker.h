// Every command that the screens send goes to the test's own function instead of the game-server
// session, with its attribute text and its answer's callback, while the taker lives.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "syscode/comm/CommandSink.h"

namespace syscode {

class CommandTaker final : public CommandSink {
 public:
  using Function = std::function<void(const std::string& command, const std::string& attributes, CommResult onresult)>;

  explicit CommandTaker(Function take) : take_(std::move(take)) { CommandSink::Put(this); }
  ~CommandTaker() override { CommandSink::Put(nullptr); }
  CommandTaker(const CommandTaker&) = delete;
  CommandTaker& operator=(const CommandTaker&) = delete;

  void Take(const std::string& command, const std::string& parameters, CommResult onresult) override {
    take_(command, parameters, std::move(onresult));
  }

 private:
  Function take_;
};

}  // namespace syscode
