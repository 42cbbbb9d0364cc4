// A fresh shared state for each test, with a host that records what the state asked of the
// rest of the client.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/sound/Sounds.h"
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
    heard = host.global_events.Add([this](const std::string& name) { events.push_back(name); });
    Extdata::Reset();
    Sounds::Reset();
  }
  void TearDown() override {
    SysHost::Reset();
    Sys::ResetState();
    Extdata::Reset();
    Sounds::Reset();
  }

  /// The tag record of one element written as XML.
  static rt::Value Tag(const std::string& xml) { return Util::XMLTagToObject(xml); }

  /// The state reads the time from the loop's clock.
  rt::VirtualClock clock;
  rt::Loop loop{clock};
  std::vector<std::string> events;
  rt::ScopedConnection heard;

  /// The user cache's entry of an id: id, name and avatar; empty when it has none.
  static std::vector<std::string> User(const std::string& id) {
    const ExtUser* user = Extdata::GetUserData(rt::Value(id));
    return user ? std::vector<std::string>{user->id, user->name, user->avatar} : std::vector<std::string>{};
  }
};

}  // namespace syscode
