// The ways into the areas of a pick on the map of France: roads from the picker's own areas,
// arrows from the sky where none leads there or in the last war round, the choice of the road
// with fewest arrows, the pulses, the selected way and hiding everything.
#include <gtest/gtest.h>

#include "MapFixture.h"
#include "syscode/imitation/FallbackSprite.h"
#include "syscode/imitation/Imitator.h"
#include "velmora/map/MapShields.h"

namespace velmora {
namespace {

class MapWaysTest : public MapFixture {
 protected:
  void SetUp() override { MapFixture::SetUp("FR"); }
  using MapFixture::SetUp;

  static bool ArrowShown(int from, int to) {
    const MapWay& w = Map::ways[from][to];
    return w.a && w.a->Visible() && w.a->Alpha() > 0;
  }
  static bool RoadShown(int from, int to) {
    const MapWay& w = Map::ways[from][to];
    return w.ra && w.ra->Visible();
  }
  /// The images the mirror holds for a way's arrow and road.
  static int Images(const MapWay& way) {
    const auto count = [](const auto& self, const syscode::Imitator& node) -> int {
      int n = node.bitmapdata || (node.fspr && node.fspr->ShowsPicture()) ? 1 : 0;
      for (const auto& child : node.children) n += self(self, *child);
      return n;
    };
    int n = 0;
    for (const rt::Clip* part : {way.a.get(), way.ra.get()})
      if (const syscode::Imitator* node = part ? syscode::Imitator::FindImitator(part) : nullptr)
        n += count(count, *node);
    return n;
  }
  void Pick(int player, std::initializer_list<int> available) {
    Game::nextplayer = player;
    Game::availableareasmask = Mask(available);
    Map::HideAllWays();
    Map::ShowWays(true);
  }
};

TEST_F(MapWaysTest, APickerWithoutAreasGetsEveryWayFromTheSky) {
  Pick(1, {1, 6, 20});
  for (int n : {1, 6, 20}) EXPECT_TRUE(ArrowShown(0, n)) << n;
  EXPECT_FALSE(ArrowShown(0, 2));
  for (const auto& [from, row] : Map::ways)
    for (const auto& [to, way] : row) EXPECT_FALSE(way.ra && way.ra->Visible()) << from << "-" << to;
}

TEST_F(MapWaysTest, TheRoadWithFewestArrowsWinsEvenWhenFartherAndTheLastWarRoundComesFromTheSky) {
  Own(3, 1);   // Île-de-France
  Own(10, 1);  // Franche-Comté
  // Picardie is reached only from Île-de-France; Champagne then takes Franche-Comté, which has
  // no arrow yet, although Île-de-France is nearer.
  ASSERT_LT(Map::GetDistance(*Map::areamarkers[3], *Map::areamarkers[4]),
            Map::GetDistance(*Map::areamarkers[10], *Map::areamarkers[4]));
  Pick(1, {1, 4});
  EXPECT_TRUE(ArrowShown(3, 1));
  EXPECT_TRUE(RoadShown(3, 1));
  EXPECT_TRUE(ArrowShown(10, 4));
  EXPECT_TRUE(RoadShown(10, 4));
  EXPECT_FALSE(RoadShown(3, 4));
  EXPECT_FALSE(ArrowShown(0, 1));
  EXPECT_EQ(MapShields::RoadPlayer(Map::ways[10][4].r.get()), 1);  // tinted once for the picker
  // The way from Franche-Comté to Champagne runs against its arrow, which rests near its start.
  EXPECT_EQ(Map::ways[10][4].a->CurrentFrame(), Map::ways[10][4].o ? 15 : 105);
  Game::state = 4;
  Game::gameround = Game::warrounds;
  Pick(1, {1, 4});
  EXPECT_TRUE(ArrowShown(0, 1));
  EXPECT_TRUE(ArrowShown(0, 4));
  EXPECT_FALSE(RoadShown(3, 1));
  EXPECT_FALSE(RoadShown(10, 4));
}

TEST_F(MapWaysTest, PulsesAnswerFalseWhileTheArrowStillPulsesAndTheSkyIsAlwaysReady) {
  Pick(2, {6});
  EXPECT_TRUE(Map::AnimArrowTo(0));
  EXPECT_TRUE(Map::AnimArrowTo(6));
  EXPECT_FALSE(Map::AnimArrowTo(6));
  Run(1000);
  EXPECT_TRUE(Map::AnimArrowTo(6));
}

TEST_F(MapWaysTest, SelectingKeepsOnlyTheWayIntoTheAreaAndSelectingMyOwnHidesAll) {
  Game::iam = 1;
  Own(3, 1);
  Pick(1, {1, 4, 8});
  Map::ShowSelectedWay(4);
  EXPECT_TRUE(ArrowShown(3, 4));
  EXPECT_TRUE(rt::Tween::IsTweening(Map::ways[3][4].a.get()));
  EXPECT_FALSE(ArrowShown(3, 1));
  EXPECT_FALSE(RoadShown(3, 1));
  Map::ShowSelectedWay(3);  // a tower on my own castle
  for (const auto& [from, row] : Map::ways)
    for (const auto& [to, way] : row) {
      EXPECT_FALSE(way.a && way.a->Visible()) << from << "-" << to;
      EXPECT_FALSE(way.ra && way.ra->Visible()) << from << "-" << to;
    }
}

TEST_F(MapWaysTest, HiddenWaysKeepTheirImagesForTheNextPickAndLetThemGoOnceTheMatchIsOver) {
  Own(3, 1);
  Own(10, 1);
  Pick(1, {1, 4});
  Frames(3);
  const MapWay& road = Map::ways[3][1];
  const MapWay& sky = Map::ways[0][20];
  ASSERT_TRUE(RoadShown(3, 1));
  ASSERT_GT(Images(road), 0) << "the mirror drew the way";
  Game::availableareasmask = Mask({20});
  Map::HideAllWays();
  Map::ShowWays(true);
  Frames(3);
  ASSERT_TRUE(ArrowShown(0, 20));
  ASSERT_GT(Images(sky), 0);
  EXPECT_GT(Images(road), 0) << "a way hidden between picks keeps its images";
  Map::LetGoOfPicks();
  Frames(3);
  EXPECT_EQ(Images(road), 0) << "a hidden way lets them go";
  EXPECT_GT(Images(sky), 0) << "a way still shown keeps them";
}

TEST_F(MapWaysTest, WithArrowsSwitchedOffNoWayIsEverShown) {
  Map::ResetForTests();
  syscode::Config::noanims = "STANDINGS,ARROWS";
  SetUp("FR");
  syscode::Config::noanims.clear();
  EXPECT_TRUE(Map::ways.empty());
  EXPECT_EQ(Map::arrowsmc, nullptr);
  Pick(1, {1, 2});
  EXPECT_TRUE(Map::AnimArrowTo(1));
}

}  // namespace
}  // namespace velmora
