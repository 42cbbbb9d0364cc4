// The area marker on the game's own art: what each owner, value and tower count shows, the dust
// of a fallen tower, the grey soldier, the castle level, the placeholder disc and the target
// ring.
#include <gtest/gtest.h>

#include "MapFixture.h"

namespace velmora {
namespace {

class AreaMarkerMovTest : public MapFixture {
 protected:
  std::shared_ptr<AreaMarkerMov> Marker() { return Place<AreaMarkerMov>(AreaMarkerMov::SYMBOL, 200, 200); }
};

TEST_F(AreaMarkerMovTest, EachOwnerAndValueShowsItsFigureBadgeAndDisc) {
  auto m = Marker();
  m->Setup(0, 0, 0);
  for (const char* part : {"CASTLE", "SOLDIER", "DISC", "CVALUE", "DUST", "FORTRESS", "FORTRESSBACK", "GROUND"})
    EXPECT_FALSE(Shows(*m, part)) << part;
  struct Case {
    int player, value, towers;
    bool castle;
    int badge, disc;
  };
  for (const Case& c : {Case{2, 400, 0, false, 6, 3}, Case{3, 200, 0, false, 12, 5}, Case{1, 1000, 3, true, 1, 2},
                        Case{3, 300, 0, false, 11, 5}, Case{2, 1000, 1, true, 5, 4}}) {
    m->Setup(c.player, c.value, c.towers);
    SCOPED_TRACE(std::to_string(c.player) + " " + std::to_string(c.value));
    EXPECT_EQ(Shows(*m, "CASTLE"), c.castle);
    EXPECT_EQ(Shows(*m, "SOLDIER"), !c.castle);
    EXPECT_TRUE(Shows(*m, "CVALUE"));
    EXPECT_EQ(Frame(*m, "CVALUE"), c.badge);
    EXPECT_EQ(Frame(*m, "DISC"), c.disc);
    EXPECT_FALSE(Shows(*m, "DISC"));
    EXPECT_FALSE(Shows(*m, "FORTRESS"));  // every set-up hides it; the map shows it again
    EXPECT_EQ(m->player, c.player);
    EXPECT_FALSE(m->placeholder);
  }
  m->Setup(2, 500, 0);  // no such value: no badge
  EXPECT_FALSE(Shows(*m, "CVALUE"));
  const auto skin = std::dynamic_pointer_cast<uibase::SoldierMov>(SoldierPart(*m, "SKIN"));
  m->Setup(2, 200, 0);
  EXPECT_EQ(skin->color, 2);
  EXPECT_EQ(skin->Filters().size(), 4u);  // the soldier outline in the player's colour
  EXPECT_EQ(skin->Filters()[2].color, AreaMarkerMov::MARKER_COLOURS[2]);
}

TEST_F(AreaMarkerMovTest, DustRisesOnlyWhenACastleLosesATower) {
  auto m = Marker();
  m->Setup(1, 1000, 3);
  m->Setup(1, 1000, 2);
  ASSERT_TRUE(Shows(*m, "DUST"));
  EXPECT_DOUBLE_EQ(Part(*m, "DUST")->Alpha(), 1);                        // (4 - 2) / 2
  ASSERT_TRUE(loop.RunUntil([&] { return !Shows(*m, "DUST"); }, 3000));  // it plays once and goes
  m->Setup(1, 1000, 3);
  EXPECT_FALSE(Shows(*m, "DUST"));
  m->Setup(1, 400, 0);
  EXPECT_FALSE(Shows(*m, "DUST"));
}

TEST_F(AreaMarkerMovTest, AGreyedMarkerShowsTheGreySoldierAndKeepsItsCastleColoured) {
  auto m = Marker();
  m->grayed = true;
  m->Setup(1, 200, 0);
  EXPECT_TRUE(SoldierPart(*m, "ADJUST")->Visible());
  EXPECT_FALSE(SoldierPart(*m, "SKIN")->Visible());
  EXPECT_EQ(std::dynamic_pointer_cast<uibase::SoldierMov>(SoldierPart(*m, "ADJUST"))->color, AreaMarkerMov::GREY);
  m->Setup(1, 1000, 3);
  EXPECT_EQ(std::dynamic_pointer_cast<uibase::CastleMov>(Part(*m, "CASTLE"))->color, 1);
}

TEST_F(AreaMarkerMovTest, ACastleOfLevelZeroIsTheCampBelowLevelThreeAndTheFirstCastleFromIt) {
  auto m = Marker();
  Game::players[2].castlelevel = 0;
  Game::players[2].xplevel = 2;
  m->Setup(2, 1000, 3);
  EXPECT_EQ(m->castlevel, 0);
  EXPECT_EQ(std::dynamic_pointer_cast<uibase::CastleMov>(Part(*m, "CASTLE"))->level, 0);
  Game::players[2].xplevel = 3;
  m->Setup(2, 1000, 3);
  EXPECT_EQ(m->castlevel, 1);
  EXPECT_EQ(std::dynamic_pointer_cast<uibase::CastleMov>(Part(*m, "CASTLE"))->level, 1);
}

TEST_F(AreaMarkerMovTest, ThePlaceholderDiscAndTheTargetRing) {
  auto m = Marker();
  m->Disc(3, 200);
  EXPECT_TRUE(m->placeholder);
  EXPECT_TRUE(Shows(*m, "DISC"));
  EXPECT_EQ(Frame(*m, "DISC"), 6);
  for (const char* part : {"CASTLE", "SOLDIER", "CVALUE", "SHADOW"}) EXPECT_FALSE(Shows(*m, part)) << part;
  m->Disc(2, 200, true);
  EXPECT_TRUE(Shows(*m, "CVALUE"));
  // A player's disc stays through the end of a target ring on an area without a figure.
  m->Disc(1, 200);
  m->ShowTargetAnim(false);
  EXPECT_EQ(Frame(*m, "DISC"), AreaMarkerMov::TARGET_DISC);
  EXPECT_FALSE(m->target);
  const auto selector = Part(*m, "DISC")->Child<rt::Clip>("SELECTOR");
  ASSERT_NE(selector, nullptr);
  EXPECT_EQ(selector->Child<rt::Clip>("OBJ")->CurrentFrame(), 1 + AreaMarkerMov::OTHERS_RING);
  EXPECT_FALSE(rt::Tween::IsTweening(selector.get()));  // only a target or the selected area rings
  m->HideTargetAnim(true);
  EXPECT_FALSE(Shows(*m, "DISC"));  // the target disc is no player's
  syscode::Imitation::GotoFrame(*Part(*m, "DISC"), 2);
  m->HideTargetAnim(true);
  EXPECT_TRUE(Shows(*m, "DISC"));
  // A target rings for ever until it is hidden.
  Game::iam = 1;
  m->Setup(1, 200, 0);
  m->ShowTargetAnim(true);
  EXPECT_TRUE(m->target);
  const auto ring = Part(*m, "DISC")->Child<rt::Clip>("SELECTOR");  // the target disc's own
  EXPECT_EQ(ring->Child<rt::Clip>("OBJ")->CurrentFrame(), 1);
  Run(1500);
  EXPECT_TRUE(rt::Tween::IsTweening(ring.get()));
  m->HideTargetAnim();
  EXPECT_FALSE(rt::Tween::IsTweening(ring.get()));
}

TEST_F(AreaMarkerMovTest, HomePositionsComeBackOnlyOnceRecorded) {
  auto m = Marker();
  m->MoveDefaultPos();
  EXPECT_DOUBLE_EQ(m->X(), 200);
  m->InitDefaultPos();
  m->SetPosition(10, 20);
  Part(*m, "SHADOW")->SetY(40);
  m->MoveDefaultPos();
  EXPECT_DOUBLE_EQ(m->X(), 200);
  EXPECT_DOUBLE_EQ(m->Y(), 200);
  EXPECT_DOUBLE_EQ(Part(*m, "SHADOW")->Y(), 6);
}

}  // namespace
}  // namespace velmora
