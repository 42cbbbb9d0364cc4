#include <gtest/gtest.h>

#include "MirrorFixture.h"
#include "runtime/display/Sprite.h"
#include "syscode/debug/DebugHost.h"
#include "syscode/debug/DebugMirror.h"
#include "syscode/diag/DiagHost.h"
#include "syscode/displayutil/DisplayUtilHost.h"
#include "syscode/imitation/ImitationHooks.h"
#include "syscode/modules/ModulesHost.h"
#include "syscode/platform/PlatformHost.h"
#include "syscode/state/SysHost.h"
#include "syscode/util/UtilHost.h"

namespace syscode {
namespace {

class HooksTest : public MirrorFixture, public ::testing::Test {
 protected:
  void SetUp() override {
    StartMirror(Path::Sprites);
    ImitationHooks::Install();
    DebugMirror::Install();
  }
  void TearDown() override {
    SysHost::Reset();
    PlatformHost::Reset();
    DisplayUtilHost::Reset();
    DiagHost::Reset();
    UtilHost::Reset();
    DebugHost::Reset();
    ModulesHost::Reset();
    StopMirror();
  }
};

TEST_F(HooksTest, TheCoresHooksReachTheMirroring) {
  EXPECT_EQ(DisplayUtilHost::Current().root(), Imitation::rootmc);
  EXPECT_EQ(DisplayUtilHost::Current().stage_width(), WIDTH);
  EXPECT_FALSE(DiagHost::Current().usegpu());
  EXPECT_EQ(DiagHost::Current().driverinfo(), "oldschool");
  EXPECT_NE(UtilHost::Current().rtl_editor, nullptr);

  int heard = 0;
  const rt::ScopedConnection subscription = Imitation::AddGlobalListener("TAGSPROCESSED", [&](rt::Event&) { ++heard; });
  SysHost::Current().dispatch_global_event("TAGSPROCESSED");
  EXPECT_EQ(heard, 1);

  auto layer = rt::Make<rt::Sprite>();
  Imitation::rootmc->AddChild(layer);
  layer->AddChild(Box(0xff0000, 0, 0, 10, 10));
  ModulesHost::Current().collect_children_all(*Imitation::rootmc);
  EXPECT_NE(Imitation::FindImitator(layer->ChildAt(0).get()), nullptr);
  SysHost::Current().update_frame();
  EXPECT_EQ(DebugHost::Current().collect_stats().imitatornum, 3);

  PlatformHost::Current().stop_mirroring();
  EXPECT_FALSE(Imitation::active);
  PlatformHost::Current().restart_mirroring();
  EXPECT_TRUE(Imitation::active);
}

}  // namespace
}  // namespace syscode
