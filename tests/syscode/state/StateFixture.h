// A fresh shared state for each test, with a host that records what the state asked of the
// rest of the client.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "syscode/state/Sys.h"
#include "syscode/state/SysHost.h"
#include "syscode/util/Util.h"

namespace syscode {

struct Volumes {
  double effects = -1, voice = -1, music = -1;
};

class StateFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Sys::ResetState();
    SysHost::Reset();
    SysHost& host = SysHost::Current();
    host.now_ms = [this] { return now; };
    host.dispatch_global_event = [this](const std::string& name) { events.push_back(name); };
    host.set_volume = [this](double e, double v, double m) { volumes = {e, v, m}; };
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

  int64_t now = 0;
  std::vector<std::string> events;
  Volumes volumes;
  std::vector<std::string> user;
};

}  // namespace syscode
