// The building clip over the real buildings module: what a class name makes, the workshops'
// clips and levels, and the art's promise of a frame for every level the game shows.
#include <gtest/gtest.h>

#include "BuildingFixture.h"
#include "uibase/buildings/Building.h"
#include "uibase/widgets/WidgetText.h"

namespace uibase {
namespace {

// Each test gets the real module freshly loaded and an empty player record from the fixture. The
// class adds nothing but its own suite name.
class BuildingTest : public BuildingFixture {};

// A workshop's class name is turned back into its number, while a building that is no workshop
// gets -1. The picture and the ground are already found before any level is set.
TEST_F(BuildingTest, ClassNamesGiveCategoryAndWorkshopNumber) {
  const struct {
    const char* name;
    const char* category;
    int type;
  } cases[] = {{"Inn", "forge", 2},
               {"Blacksmith", "forge", 1},
               {"University", "forge", 9},
               {"Castle", "castle", -1},
               {"StatueBadge", "general", -1}};
  for (const auto& c : cases) {
    const auto building = Building::Create(c.name);
    EXPECT_EQ(building->category, c.category) << c.name;
    EXPECT_EQ(building->type, c.type) << c.name;
    ASSERT_NE(building->mc, nullptr) << c.name;
    EXPECT_EQ(building->mc->Parent(), building.get());
    EXPECT_NE(building->BUILDINGGRAPH, nullptr) << c.name;
    EXPECT_NE(building->BG, nullptr) << c.name;
  }
}

// Without a class name there is no clip at all, and the type is 0 rather than the -1 of a named
// building that is no workshop. SetupForge can give such an empty building its clip later.
TEST_F(BuildingTest, TheLayoutPlaceholderGoesAtConstruction) {
  const auto building = Building::Create();
  EXPECT_EQ(building->NumChildren(), 0);
  EXPECT_EQ(building->mc, nullptr);
  EXPECT_EQ(building->type, 0);
  EXPECT_EQ(building->category, "general");
}

// Numbers 9 and 12 share the University class, so the clip is replaced because the number changed,
// not the class. With the number unchanged, only the level moves and the clip stays.
TEST_F(BuildingTest, AnotherWorkshopNumberMakesANewClipEvenOfTheSameClass) {
  const auto building = Building::Create();
  building->SetupForge(9, 2);
  // Holding the old clip keeps it alive, so the new one cannot reuse its address and the
  // comparison below means something.
  const auto first = building->mc;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->SymbolName(), "buildings.University");
  building->SetupForge(12, 3);
  EXPECT_NE(building->mc, first);
  EXPECT_EQ(building->mc->SymbolName(), "buildings.University");
  EXPECT_EQ(first->Parent(), nullptr);
  EXPECT_EQ(building->NumChildren(), 1);
  const auto second = building->mc;
  building->SetupForge(12, 4);
  EXPECT_EQ(building->mc, second);
  EXPECT_EQ(building->mc->CurrentLabel(), "l4");
  EXPECT_EQ(building->level, 4);
  EXPECT_EQ(building->category, "forge");
}

TEST_F(BuildingTest, ALevelWithoutItsFrameShowsTheLastFrame) {
  const auto building = Building::Create("Pirate");
  building->SetLevel(3);
  EXPECT_EQ(building->mc->CurrentLabel(), "l3");
  const auto graph3 = building->BUILDINGGRAPH;
  // The clip has no frame l40 and stops on its last one, yet level keeps the number asked for.
  // BUILDINGGRAPH must be looked up again after each change of frame, or it would point to a
  // picture that is no longer shown.
  building->SetLevel(40);
  EXPECT_EQ(building->level, 40);
  EXPECT_EQ(building->mc->CurrentFrame(), building->mc->TotalFrames());
  EXPECT_NE(building->BUILDINGGRAPH, graph3) << "the picture is taken again from the frame shown";
  EXPECT_EQ(building->BUILDINGGRAPH, building->mc->ChildByName("BUILDINGGRAPH"));
}

TEST_F(BuildingTest, AClassTheModuleLacksIsAnError) {
  EXPECT_THROW(Building::Create("Lighthouse"), std::runtime_error);
  const auto building = Building::Create();
  EXPECT_THROW(building->SetupForge(13, 1), std::out_of_range);
  // The reset comes last because the checks above need the module: they fail for an unknown class
  // and an unknown number, this one for want of any module.
  syscode::Modules::Reset();
  EXPECT_THROW(Building::Create("Inn"), std::runtime_error) << "the module must be loaded";
}

TEST_F(BuildingTest, LoadingTheModuleWhenItIsThereStillCallsBack) {
  int calls = 0;
  // The callback runs inside the call, as the count is checked without running the loop.
  Building::LoadGFX([&] { ++calls; });
  EXPECT_EQ(calls, 1);
}

TEST_F(BuildingTest, EveryBuildingHasAFrameForEachLevelTheGameShows) {
  const struct {
    const char* name;
    int top;
  } classes[] = {{"Blacksmith", 5}, {"Inn", 5},     {"Petmerchant", 5}, {"Scientist", 5},
                 {"Wizard", 5},     {"General", 5}, {"Architect", 5},   {"Pirate", 5},
                 {"University", 5}, {"Castle", 9},  {"StatueBadge", 1}};
  for (const auto& c : classes) {
    const auto building = Building::Create(c.name);
    // Levels start at 0, so a top of 5 asks for six frames, l0 to l5.
    for (int level = 0; level <= c.top; ++level) {
      building->SetLevel(level);
      // The label has to be compared, since a missing level would quietly show the last frame and
      // still have a picture.
      EXPECT_EQ(building->mc->CurrentLabel(), "l" + std::to_string(level)) << c.name;
      EXPECT_NE(building->BUILDINGGRAPH, nullptr) << c.name << " l" << level;
      EXPECT_NE(building->mc->ChildByName("BG"), nullptr) << c.name << " l" << level << " has its ground";
    }
  }
}

TEST_F(BuildingTest, TheStatueShowsEveryBadgeAtEveryRank) {
  const auto statue = Building::Create("StatueBadge");
  statue->SetLevel(1);
  const auto graph = std::dynamic_pointer_cast<rt::Clip>(statue->BUILDINGGRAPH);
  ASSERT_NE(graph, nullptr);
  for (const char* badge : {"EXT", "XPT", "TWD", "XPM", "CW1", "CW2"}) EXPECT_TRUE(graph->HasLabel(badge)) << badge;
  // The rank is a clip nested in the badge picture with frames of its own, so badge and rank are
  // chosen independently.
  const auto rank = graph->Child<rt::Clip>("LEVEL");
  ASSERT_NE(rank, nullptr);
  EXPECT_EQ(rank->TotalFrames(), 7);
  // The greyed statue of level 0 is the same picture, so a badge chosen before stays.
  graph->GotoAndStop("TWD");
  rank->GotoAndStop(5);
  statue->SetLevel(0);
  // It must be the same object, not merely a similar one: a new picture would have lost the chosen
  // badge and rank.
  EXPECT_EQ(statue->BUILDINGGRAPH, graph);
  EXPECT_EQ(graph->CurrentLabel(), "TWD");
  EXPECT_EQ(rank->CurrentFrame(), 5);
}

TEST_F(BuildingTest, AFarmKeepsItsCropAsItGrows) {
  const auto farm = Building::Create("Farmer");
  farm->SetLevel(0);
  const auto graph = std::dynamic_pointer_cast<rt::Clip>(farm->BUILDINGGRAPH);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->TotalFrames(), 3);
  // The crop is chosen once, before the loop. Every level from 1 to 5 must then carry on with the
  // same picture clip, unlike the Pirate, whose picture changes with the level.
  graph->GotoAndStop(3);
  for (int level = 1; level <= 5; ++level) {
    farm->SetLevel(level);
    EXPECT_EQ(farm->BUILDINGGRAPH, graph) << "level " << level;
    EXPECT_EQ(graph->CurrentFrame(), 3) << "level " << level;
  }
}

TEST_F(BuildingTest, TheStartBuildingHasItsBannerText) {
  const auto start = Building::Create("StartVelmora");
  start->SetLevel(1);
  const auto graph = std::dynamic_pointer_cast<rt::Container>(start->BUILDINGGRAPH);
  ASSERT_NE(graph, nullptr);
  // The text sits two levels down, in FIELD inside ROPE inside the picture, and code that fills
  // the banner depends on these names.
  const auto rope = graph->Child<rt::Container>("ROPE");
  ASSERT_NE(rope, nullptr);
  EXPECT_NE(LabelField(rope->ChildByName("FIELD")), nullptr);
}

}  // namespace
}  // namespace uibase
