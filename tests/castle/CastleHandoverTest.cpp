#include <gtest/gtest.h>

#include "castle/Castle.h"
#include "syscode/api/VillageApi.h"
#include "syscode/state/Sys.h"

namespace castle {
namespace {

// The arrangement that the castle hands over at its close becomes the core's statue slots;
// the village is asked to draw itself again only when a drop changed them.
/// The village, counting how often it is asked to draw itself again.
struct CountingVillage : syscode::VillageApi {
  bool Shown() const override { return true; }
  void DrawHeader() override {}
  void Redraw() override { ++redraws; }
  void StartVideoAdWhenShown() override {}
  void PauseForVideo() override {}
  ~CountingVillage() override { Provide(nullptr); }
  int redraws = 0;
};

TEST(CastleHandover, TheArrangementReachesTheCoreAndADropRedrawsTheVillageOnce) {
  syscode::Sys::ResetState();
  CountingVillage village;
  syscode::VillageApi::Provide(&village);
  const int& redraws = village.redraws;

  Arrangement slots;
  slots[0] = BadgeSlot{"CW1", 3};
  Castle::HandOverArrangement(slots);
  ASSERT_TRUE(syscode::Sys::castle_badges.IsList());
  ASSERT_EQ(syscode::Sys::castle_badges.Size(), 6u);
  EXPECT_EQ(syscode::Sys::castle_badges[0]["type"].ToJson(), "\"CW1\"");
  EXPECT_TRUE(syscode::Sys::castle_badges[1].IsNull());
  EXPECT_EQ(redraws, 0) << "nothing was dropped";

  Castle::statues_changed = true;  // a drop
  Castle::HandOverArrangement(slots);
  EXPECT_EQ(redraws, 1);
  Castle::HandOverArrangement(slots);
  EXPECT_EQ(redraws, 1) << "the mark is spent";
  syscode::Sys::ResetState();
}

}  // namespace
}  // namespace castle
