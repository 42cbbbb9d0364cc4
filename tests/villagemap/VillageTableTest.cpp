// The village's fixed content and the rules that need no screen: the item table, the staggered
// grid and its footprints, the application scale and the farms' levels and pictures.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "villagemap/Stuff.h"
#include "villagemap/VillageGrid.h"
#include "villagemap/VillageMap.h"

namespace villagemap {
namespace {

// The kind counts add up to 82, so index 81, checked further down, is the last row of the table.
TEST(VillageTable, HoldsEveryItemOnceWithItsKindAndTheFarmLevelRecord) {
  const Stuff stuff;
  ASSERT_EQ(stuff.buildingsData.size(), Stuff::ITEMS);
  std::map<std::string, int> kinds;
  std::set<std::string> names;
  for (const VillageItem& item : stuff.buildingsData) {
    ++kinds[item.type];
    // insert reports false in `second` for a name already held, so a duplicate fails here by name
    // and the loop goes on to the other rows.
    EXPECT_TRUE(names.insert(item.booster).second) << item.booster << " twice";
  }
  // Comparing whole maps also catches a kind that is misspelt or new, which separate lookups would
  // let through.
  EXPECT_EQ(kinds, (std::map<std::string, int>{
                       {"win", 10}, {"forge", 9}, {"farm", 40}, {"badgestatue", 6}, {"environment", 17}}));
  ASSERT_EQ(stuff.inventoryItems.size(), Stuff::PIECES);
  for (const VillageItem& piece : stuff.inventoryItems) EXPECT_EQ(piece.type, "environment") << piece.booster;
  EXPECT_EQ(stuff.buildingsData[0].booster, "CASTLE");
  EXPECT_EQ(stuff.buildingsData[0].Side(), 7);
  // FARMER1 has to stay on row 19, because the farm test below passes table rows to FarmVariant.
  EXPECT_EQ(stuff.buildingsData[19].booster, "FARMER1");
  EXPECT_EQ(stuff.buildingsData[81].booster, "WOOD3_1X1_88");
  // The unlock entries of the buildings that have one.
  for (const auto& [name, entry] :
       std::map<std::string, int>{{"LOBBY", 4}, {"ATHENEUM", 8}, {"CLAN", 0}, {"SELHALF", 9}}) {
    // The init capture copies the name, as a lambda could not capture a structured binding
    // directly before C++20.
    const auto item = std::find_if(stuff.buildingsData.begin(), stuff.buildingsData.end(),
                                   [&, wanted = name](const VillageItem& i) { return i.booster == wanted; });
    // This has to stop the test, since the next line dereferences the iterator.
    ASSERT_NE(item, stuff.buildingsData.end());
    EXPECT_EQ(item->uls, entry) << name;
  }
  EXPECT_EQ(stuff.farmLevels.size(), 200u);
  EXPECT_EQ(stuff.farmLevels.at("lvl1"), 1);
  EXPECT_EQ(stuff.farmLevels.at("lvl21"), 1);
  // The values do not rise steadily with the level: lvl31 holds 21 but lvl41 holds 11, so the
  // record cannot be replaced by a rising formula.
  EXPECT_EQ(stuff.farmLevels.at("lvl31"), 21);
  EXPECT_EQ(stuff.farmLevels.at("lvl41"), 11);
  EXPECT_EQ(stuff.farmLevels.at("lvl81"), 31);
  EXPECT_EQ(stuff.farmLevels.at("lvl200"), 40);
}

TEST(VillageGridTest, RowsAreStaggeredAndFootprintsRiseFromTheirAnchor) {
  const VillageGrid grid(2048, 1024, 50, 25);
  // 2048 / 50 is 40.96, of which 40 whole columns remain. Rows lie 12.5 apart, half a cell height,
  // so 40 whole heights of 25 make 80 rows.
  EXPECT_EQ(grid.Columns(), 40);
  EXPECT_EQ(grid.Rows(), 80);
  const GridCell even = *grid.Find(21, 48), odd = *grid.Find(16, 39);
  EXPECT_DOUBLE_EQ(even.x, 25 + 50 * 21);
  EXPECT_DOUBLE_EQ(even.y, 25 + 12.5 * 48);
  // Odd rows sit half a cell further right: column 0 starts at 50 instead of 25, which puts column
  // 16 at 850.
  EXPECT_DOUBLE_EQ(odd.x, 50 + 50 * 16);
  // Indices start at 0, so column 40 and row 80 are the first ones outside.
  EXPECT_FALSE(grid.Find(40, 0));
  EXPECT_FALSE(grid.Find(0, 80));
  for (int side = 1; side <= 7; ++side) {
    const auto cells = grid.Footprint(side, 20, 40);
    ASSERT_TRUE(cells) << side;
    EXPECT_EQ(cells->size(), static_cast<size_t>(side * side)) << side;
    EXPECT_EQ(cells->front(), *grid.Find(20, 40)) << "the anchor comes first";
    // The size alone would not show a cell listed twice, so the index pairs are counted as well.
    std::set<std::pair<int, int>> distinct;
    for (const GridCell& c : *cells) distinct.insert({c.xindex, c.yindex});
    EXPECT_EQ(distinct.size(), cells->size()) << side;
  }
  // An even-row anchor's upper neighbours are (j - 1, i - 1) and (j, i - 1); an odd row's (j, i - 1)
  // and (j + 1, i - 1).
  const auto even2 = *grid.Footprint(2, 10, 40);
  const auto odd2 = *grid.Footprint(2, 10, 41);
  std::set<std::pair<int, int>> e, o;
  for (const GridCell& c : even2) e.insert({c.xindex, c.yindex});
  for (const GridCell& c : odd2) o.insert({c.xindex, c.yindex});
  // Two rows up the column is the anchor's own again, so the four cells form a diamond over rows
  // 40, 39 and 38.
  EXPECT_EQ(e, (std::set<std::pair<int, int>>{{10, 40}, {9, 39}, {10, 39}, {10, 38}}));
  EXPECT_EQ(o, (std::set<std::pair<int, int>>{{10, 41}, {10, 40}, {11, 40}, {10, 39}}));
  // From row 1 a side of 3 would have to reach four rows up, to row -3.
  EXPECT_FALSE(grid.Footprint(3, 0, 1)) << "a footprint that leaves the grid does not fit";
}

TEST(VillageScale, FollowsTheShorterSideOfWideScreensAndIsOneOffMobiles) {
  // The mobile values agree with the smaller of longer side / 800 and shorter side / 480. For
  // 1280x800 that is min(1.6, 1.67) = 1.6, and for 1280x720 it is min(1.6, 1.5) = 1.5.
  const struct {
    double w, h;
    bool mobile;
    double scale;
  } cases[] = {{2400, 1080, true, 2.25}, {1080, 2400, true, 2.25}, {1280, 800, true, 1.6},
               {800, 480, true, 1},      {1920, 1080, false, 1},   {1280, 720, true, 1.5}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(VillageMap::CalculateAppScale(c.w, c.h, c.mobile), c.scale) << c.w << "x" << c.h;
}

TEST(VillageFarms, EachOfTheFirstFortyLevelsAddsAFarmAndLaterOnesRaiseThem) {
  // Up to level 200 a farm shows 0 below its own number, then 1, plus 1 for each 40 levels more:
  // farm 1 at 200 gives 1 + 199 / 40 = 5, rounded down. Farm 40 at 250 would reach 6 that way, but
  // stays at 5.
  const struct {
    int farm;
    double level;
    int shown;
  } cases[] = {{1, 1, 1},   {2, 1, 0},   {1, 41, 2},   {2, 41, 1},   {40, 40, 1},
               {40, 39, 0}, {1, 200, 5}, {40, 200, 5}, {40, 250, 5}, {1, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(VillageMap::FarmLevel(c.farm, c.level), c.shown) << c.farm << "@" << c.level;
  // Rows 19, 20, 21 and 24 of the table: FARMER1, 2, 3 and 6.
  EXPECT_EQ(VillageMap::FarmVariant(19), 1);
  EXPECT_EQ(VillageMap::FarmVariant(20), 2);
  EXPECT_EQ(VillageMap::FarmVariant(21), 3);
  // Repeating 1, 2, 3 along the rows would give 3 here, so the variant cannot be worked out from
  // the row modulo three.
  EXPECT_EQ(VillageMap::FarmVariant(24), 2);
}

}  // namespace
}  // namespace villagemap
