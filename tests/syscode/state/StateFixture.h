// A fresh shared state for each test, with a host that records what the state asked of the
// rest of the client.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"
#include "syscode/state/Sys.h"
#include "syscode/state/SysHost.h"
#include "syscode/util/Util.h"

namespace syscode {

class StateFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Sys::ResetState();
    SysHost::Reset();
    SysHost& host = SysHost::Current();
    host.dispatch_global_event = [this](const std::string& name) { events.push_back(name); };
    host.set_volume = [this](int value) { sndvol = value; };
    host.set_user_data = [this](int64_t id, const std::string& name, const std::string& avatar) {
      user = {std::to_string(id), name, avatar};
    };
  }
  void TearDown() override {
    SysHost::Reset();
    Sys::ResetState();
  }

  /// The tag record of one element written as XML.
  static rt::Value Tag(const std::string& xml) { return Util::XMLTagToObject(xml); }

  /// The state reads the time from the loop's clock.
  rt::VirtualClock clock;
  rt::Loop loop{clock};
  std::vector<std::string> events;
  /// The sound setting last handed to the sound manager; -1 for none.
  int sndvol = -1;
  std::vector<std::string> user;
};

}  // namespace syscode
