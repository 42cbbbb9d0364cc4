/*
 * Checks that the core can drive the sprite fallback of the mirror through MirrorApi, SysHost,
 * UtilHost and DebugHost. SetUp starts the mirror first and then installs the two providers; the
 * test compares what the interfaces report with Imitation's own static state. The hooks are shared
 * by the whole process, so TearDown clears them before it stops the mirror.
 */
#include <gtest/gtest.h>

#include "MirrorFixture.h"
#include "runtime/display/Sprite.h"
#include "syscode/debug/DebugHost.h"
#include "syscode/debug/DebugMirror.h"
#include "syscode/imitation/CoreMirror.h"
#include "syscode/state/SysHost.h"
#include "syscode/util/MirrorApi.h"
#include "syscode/util/UtilHost.h"

namespace syscode {
namespace {

class CoreMirrorTest : public MirrorFixture, public ::testing::Test {
 protected:
  void SetUp() override {
    StartMirror(Path::Sprites);
    CoreMirror::Provide();
    DebugMirror::Install();
  }
  void TearDown() override {
    MirrorApi::Provide(nullptr);
    SysHost::Reset();
    UtilHost::Reset();
    DebugHost::Reset();
    StopMirror();
  }
};

TEST_F(CoreMirrorTest, TheCoreReachesTheMirroringThroughItsInterface) {
  MirrorApi* mirror = MirrorApi::Get();
  ASSERT_NE(mirror, nullptr);
  EXPECT_EQ(mirror->Root(), Imitation::rootmc);
  EXPECT_EQ(MirrorApi::Width(), WIDTH);
  EXPECT_FALSE(mirror->UsesGpu());
  EXPECT_EQ(mirror->DriverInfo(), "oldschool");
  EXPECT_NE(UtilHost::Current().rtl_editor, nullptr);

  int heard = 0;
  const rt::ScopedConnection subscription = Imitation::AddGlobalListener("TAGSPROCESSED", [&](rt::Event&) { ++heard; });
  SysHost::Current().DispatchGlobalEvent("TAGSPROCESSED");
  EXPECT_EQ(heard, 1);

  auto layer = rt::Make<rt::Sprite>();
  Imitation::rootmc->AddChild(layer);
  layer->AddChild(Box(0xff0000, 0, 0, 10, 10));
  // Makes the nodes of the new subtree at once, so the lookup below succeeds before a frame has
  // run.
  mirror->CollectChildrenAll(*Imitation::rootmc);
  EXPECT_NE(Imitation::FindImitator(layer->ChildAt(0).get()), nullptr);
  mirror->UpdateFrame();
  // Three nodes: the root clip, the layer and the box inside it.
  EXPECT_EQ(DebugHost::Current().collect_stats().imitatornum, 3);

  mirror->Stop();
  EXPECT_FALSE(Imitation::active);
  mirror->Restart();
  EXPECT_TRUE(Imitation::active);
}

}  // namespace
}  // namespace syscode
