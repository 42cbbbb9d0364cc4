// The castle and soldier wrappers of the match map: levels, towers, colours and skins shown on
// the right frames, the pictures made only once their modules are loaded, and their cached
// images kept until something really changes. Small stand-in art shows the wrappers' rules;
// the game's own art is checked against the frames the wrappers rely on, and pictured.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../widgets/WidgetFixture.h"
#include "components/ButtonComponent.h"
#include "components/ComponentClasses.h"
#include "runtime/module/ModuleParser.h"
#include "runtime/text/TextField.h"
#include "syscode/imitation/Imitator.h"
#include "uibase/army/CastleMov.h"
#include "uibase/army/SoldierMov.h"
#include "uibase/army/StatInfo.h"
#include "uibase/widgets/WidgetText.h"

namespace uibase {
namespace {

const char* const DOT =
    R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#808080"/></svg>)~";

/// A "Castles" of 15 frames, each with a CASTLE of four tower states whose standing towers fly
/// their flags; the frame of level 10 holds a clip that can play.
constexpr int SPARK_FRAME = 10;
std::string CastlesXml() {
  std::string xml = R"(<module name="castles">
    <symbol name="Flag"><frame label="P1"><draw file="dot.svg"/></frame><frame label="P2"><draw file="dot.svg"/></frame>
      <frame label="P3"><draw file="dot.svg"/></frame></symbol>
    <symbol name="Spark"><frame><draw file="dot.svg"/></frame><frame><draw file="dot.svg" at="1,1"/></frame></symbol>
    <symbol name="Towers">
      <frame label="T3"><place name="FLAG1" symbol="Flag"/><place name="FLAG2" symbol="Flag"/><place name="FLAG3" symbol="Flag"/></frame>
      <frame label="T2"><place name="FLAG2" symbol="Flag"/><place name="FLAG3" symbol="Flag"/></frame>
      <frame label="T1"><place name="FLAG3" symbol="Flag"/></frame>
      <frame label="T0"><draw file="dot.svg"/></frame>
    </symbol>
    <symbol name="Castles">)";
  for (int frame = 1; frame <= CastleMov::LEVEL0_FRAME; ++frame)
    xml += "<frame label=\"L" + std::to_string(frame) + "\"><place name=\"CASTLE\" symbol=\"Towers\"/>" +
           (frame == SPARK_FRAME ? "<place name=\"SPARK\" symbol=\"Spark\"/>" : "") + "</frame>";
  return xml + "</symbol></module>";
}

/// A "Soldiers" of five skins, each with a COLOR of four colours.
constexpr int SMALL_SKINS = 5;
std::string SoldiersXml() {
  std::string xml = R"(<module name="soldiers"><symbol name="Colours">)";
  for (int colour = 1; colour <= 4; ++colour) xml += "<frame><draw file=\"dot.svg\"/></frame>";
  xml += R"(</symbol><symbol name="Soldiers">)";
  for (int skin = 1; skin <= SMALL_SKINS; ++skin) xml += "<frame><place name=\"COLOR\" symbol=\"Colours\"/></frame>";
  return xml + "</symbol></module>";
}

class ArmyTest : public WidgetFixture {
 protected:
  ArmyTest() {
    // The class maker answers only for the modules that count as loaded.
    syscode::DisplayUtilHost::Current().new_instance =
        [this](const std::string& module, const std::string& name) -> std::shared_ptr<rt::DisplayObject> {
      return loaded.contains(module) ? Make(name) : nullptr;
    };
  }

  void UseSmallArt() {
    library.Add(rt::ModuleParser::Parse("castles", {{"castles.xml", CastlesXml()}, {"dot.svg", DOT}}, "test/castles"));
    library.Add(
        rt::ModuleParser::Parse("soldiers", {{"soldiers.xml", SoldiersXml()}, {"dot.svg", DOT}}, "test/soldiers"));
    loaded = {"uibase", "castles", "soldiers"};
  }
  void UseGameArt() {
    library.LoadFile(ModuleFile("castles"));
    library.LoadFile(ModuleFile("soldiers"));
    loaded = {"uibase", "castles", "soldiers"};
  }

  std::shared_ptr<CastleMov> Castle(double x = 0, double y = 0) { return Place<CastleMov>("uibase.CastleMov", x, y); }
  std::shared_ptr<SoldierMov> Soldier(double x = 0, double y = 0) {
    return Place<SoldierMov>("uibase.SoldierMov", x, y);
  }
  static std::shared_ptr<rt::Clip> Towers(const CastleMov& castle) { return castle.mc->Child<rt::Clip>("CASTLE"); }
  static int FlagFrame(const CastleMov& castle, const char* name) {
    const auto flag = Towers(castle)->Child<rt::Clip>(name);
    return flag ? flag->CurrentFrame() : 0;
  }
  static syscode::Imitator* Node(const rt::Clip& picture) { return syscode::Imitation::FindImitator(&picture); }

  /// The base UI is loaded with the game; the graphics modules only when a test says so.
  std::set<std::string> loaded = {"uibase"};
};

TEST_F(ArmyTest, ACastleLevelShowsItsFrameAndAnUnknownLevelTheCamp) {
  UseSmallArt();
  auto castle = Castle();
  struct Case {
    int index, level, frame;
  };
  for (const Case& c : {Case{0, 0, 15}, Case{1, 1, 1}, Case{4, 4, 4}, Case{5, 6, 6}, Case{6, 7, 7}, Case{7, 10, 10},
                        Case{8, 13, 13}, Case{9, 14, 14}, Case{12, 0, 15}, Case{-1, 0, 15}, Case{3, 3, 3}}) {
    castle->Setup(c.index, 1, 3);
    EXPECT_EQ(castle->level, c.level) << c.index;
    EXPECT_EQ(castle->mc->CurrentFrame(), c.frame) << c.index;
    EXPECT_EQ(Towers(*castle)->CurrentFrame(), 1) << c.index;
  }
}

TEST_F(ArmyTest, TowersAndColoursAreHeldToTheirRangesAndEveryStandingFlagTakesTheColour) {
  UseSmallArt();
  auto castle = Castle();
  struct Case {
    int colour, towers;
    int heldcolour, heldtowers, towerframe;
    int flag1, flag2, flag3;  // 0: the flag's tower has fallen
  };
  for (const Case& c : {Case{1, 3, 1, 3, 1, 1, 1, 1}, Case{2, 2, 2, 2, 2, 0, 2, 2}, Case{3, 1, 3, 1, 3, 0, 0, 3},
                        Case{2, 0, 2, 0, 4, 0, 0, 0}, Case{0, 7, 1, 3, 1, 1, 1, 1}, Case{5, -2, 3, 0, 4, 0, 0, 0},
                        Case{3, 3, 3, 3, 1, 3, 3, 3}}) {
    castle->Setup(7, c.colour, c.towers);
    EXPECT_EQ(castle->color, c.heldcolour) << c.colour << " " << c.towers;
    EXPECT_EQ(castle->towers, c.heldtowers) << c.colour << " " << c.towers;
    EXPECT_EQ(Towers(*castle)->CurrentFrame(), c.towerframe) << c.colour << " " << c.towers;
    EXPECT_EQ(FlagFrame(*castle, "FLAG1"), c.flag1) << c.colour << " " << c.towers;
    EXPECT_EQ(FlagFrame(*castle, "FLAG2"), c.flag2) << c.colour << " " << c.towers;
    EXPECT_EQ(FlagFrame(*castle, "FLAG3"), c.flag3) << c.colour << " " << c.towers;
  }
  // A new level keeps the towers that stand.
  castle->Setup(2, 2, 1);
  castle->Setup(9, 2, 1);
  EXPECT_EQ(castle->mc->CurrentFrame(), 14);
  EXPECT_EQ(Towers(*castle)->CurrentFrame(), 3);
  EXPECT_EQ(FlagFrame(*castle, "FLAG3"), 2);
}

TEST_F(ArmyTest, BeforeTheirModulesAreLoadedTheWrappersOnlySaySoAndTheNextSetupMakesThePicture) {
  UseSmallArt();
  loaded = {"uibase"};
  auto castle = Castle();
  auto soldier = Soldier();
  EXPECT_EQ(castle->NumChildren(), 0) << "the stand-in of the layout is dropped";
  EXPECT_EQ(soldier->NumChildren(), 0);
  castle->Setup(5, 2, 3);
  soldier->Setup(3, 2);
  EXPECT_EQ(castle->mc, nullptr);
  EXPECT_EQ(soldier->mc, nullptr);
  EXPECT_EQ(castle->NumChildren(), 0);
  EXPECT_EQ(debug, (std::vector<std::string>{"Castles not loaded!", "Soldiers not loaded!"}));

  loaded = {"uibase", "castles", "soldiers"};
  castle->Setup(5, 2, 3);
  soldier->Setup(3, 2);
  ASSERT_NE(castle->mc, nullptr);
  ASSERT_NE(soldier->mc, nullptr);
  EXPECT_EQ(castle->NumChildren(), 1);
  EXPECT_EQ(castle->mc->ScaleX(), 1);
  EXPECT_EQ(castle->mc->CurrentFrame(), 6);
  EXPECT_EQ(soldier->mc->ScaleX(), SoldierMov::PICTURE_SCALE);
  EXPECT_EQ(soldier->mc->CurrentFrame(), 3);
  const auto first = castle->mc;
  castle->Setup(8, 3, 1);
  EXPECT_EQ(castle->mc, first) << "the picture is made once";
  EXPECT_EQ(castle->NumChildren(), 1);
  EXPECT_EQ(debug.size(), 2u);
}

TEST_F(ArmyTest, TheGroundBesideTheCastleShowsItsLevel) {
  UseSmallArt();
  auto marker = rt::Make<rt::Clip>();
  auto ground = Make("castles.Castles");  // any clip of 15 frames serves as a ground
  ground->SetName("GROUND");
  ground->SetVisible(false);
  marker->AddChild(ground);
  auto castle = std::dynamic_pointer_cast<CastleMov>(Make("uibase.CastleMov"));
  marker->AddChild(castle);
  layer->AddChild(marker);
  castle->Setup(5, 1, 3);
  EXPECT_TRUE(ground->Visible());
  EXPECT_EQ(ground->CurrentFrame(), 6);
  castle->Setup(0, 1, 3);
  EXPECT_EQ(ground->CurrentFrame(), CastleMov::LEVEL0_GROUND_FRAME);
  // Without a ground nothing else is touched.
  auto alone = Castle();
  alone->Setup(9, 1, 3);
  EXPECT_EQ(alone->mc->CurrentFrame(), 14);
}

TEST_F(ArmyTest, ACastleIsOneStoppedBitmapDrawnAgainOnlyWhenItReallyChanges) {
  UseSmallArt();
  auto castle = Castle(400, 300);
  castle->Setup(7, 1, 3);
  EXPECT_TRUE(castle->mc->CacheAsBitmap());
  const auto spark = castle->mc->Child<rt::Clip>("SPARK");
  spark->Play();
  castle->Setup(7, 1, 3);
  EXPECT_FALSE(spark->IsPlaying()) << "every clip inside is stopped";
  Frames(2);
  syscode::Imitator* node = Node(*castle->mc);
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->bitmapped);
  EXPECT_EQ(node->bitmapscale, CastleMov::BITMAP_SCALE);

  castle->Setup(7, 1, 3);
  EXPECT_TRUE(node->bitmapped) << "the same castle again costs no redraw";
  castle->Setup(7, 0, 9);  // held to colour 1 and 3 towers: still the same castle
  EXPECT_TRUE(node->bitmapped);
  castle->Setup(7, 1, 2);
  EXPECT_FALSE(node->bitmapped) << "a fallen tower is drawn anew";
  Frames(1);
  EXPECT_TRUE(node->bitmapped);
  castle->Setup(7, 2, 2);
  EXPECT_FALSE(node->bitmapped) << "so is another colour";
  Frames(1);
  castle->Setup(8, 2, 2);
  EXPECT_FALSE(node->bitmapped) << "and another level";
  EXPECT_EQ(node->bitmapscale, CastleMov::BITMAP_SCALE);
}

TEST_F(ArmyTest, ASoldierShowsItsSkinInItsColourAndAnUnknownSkinTheFirst) {
  UseSmallArt();
  auto soldier = Soldier();
  struct Case {
    int skin, colour, shown;
  };
  for (const Case& c :
       {Case{1, 1, 1}, Case{3, 2, 3}, Case{5, 3, 5}, Case{0, 4, 1}, Case{6, 1, 1}, Case{-3, 2, 1}, Case{2, 4, 2}}) {
    soldier->Setup(c.skin, c.colour);
    EXPECT_EQ(soldier->skincount, SMALL_SKINS);
    EXPECT_EQ(soldier->skin, c.shown) << c.skin;
    EXPECT_EQ(soldier->mc->CurrentFrame(), c.shown) << c.skin;
    EXPECT_EQ(soldier->mc->Child<rt::Clip>("COLOR")->CurrentFrame(), c.colour) << c.skin;
  }
}

TEST_F(ArmyTest, ASoldierIsDrawnAgainOnlyForAnotherSkinOrColour) {
  UseSmallArt();
  auto soldier = Soldier(400, 300);
  soldier->Setup(7, 2);  // no such skin: the first
  Frames(2);
  syscode::Imitator* node = Node(*soldier->mc);
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->bitmapped);
  EXPECT_EQ(node->bitmapscale, SoldierMov::BITMAP_SCALE);
  soldier->Setup(7, 2);
  soldier->Setup(1, 2);
  EXPECT_TRUE(node->bitmapped) << "the same soldier again costs no redraw";
  soldier->Setup(2, 2);
  EXPECT_FALSE(node->bitmapped);
  Frames(1);
  soldier->Setup(2, 4);
  EXPECT_FALSE(node->bitmapped);
}

// The game's art: every frame that the wrappers go to exists, and the marker-sized pictures are
// written to the screens folder to look at.
TEST_F(ArmyTest, TheGameArtHasEveryLevelTowerStateFlagSkinAndColour) {
  constexpr int PICTURE_HEIGHT = 640;
  UseGameArt();
  auto castles = Make("castles.Castles");
  ASSERT_NE(castles, nullptr);
  EXPECT_EQ(castles->TotalFrames(), CastleMov::LEVEL0_FRAME);
  for (int frame = 1; frame <= castles->TotalFrames(); ++frame) {
    castles->GotoAndStop(frame);
    const auto towers = castles->Child<rt::Clip>("CASTLE");
    ASSERT_NE(towers, nullptr) << frame;
    EXPECT_EQ(towers->TotalFrames(), 4) << frame;
    for (int state = 1; state <= 4; ++state) {
      towers->GotoAndStop(state);
      for (int flag = 1; flag <= 3; ++flag) {
        const auto clip = towers->Child<rt::Clip>("FLAG" + std::to_string(flag));
        // Flag 1 flies on the first tower to fall, flag 3 on the last.
        EXPECT_EQ(clip != nullptr, state <= flag) << frame << " " << state << " " << flag;
        if (clip) {
          EXPECT_EQ(clip->TotalFrames(), 3);
        }
      }
    }
  }
  auto soldiers = Make("soldiers.Soldiers");
  ASSERT_NE(soldiers, nullptr);
  EXPECT_GE(soldiers->TotalFrames(), 9);
  for (int skin = 1; skin <= soldiers->TotalFrames(); ++skin) {
    soldiers->GotoAndStop(skin);
    const auto colours = soldiers->Child<rt::Clip>("COLOR");
    ASSERT_NE(colours, nullptr) << skin;
    EXPECT_EQ(colours->TotalFrames(), 4) << skin;
  }

  // The active castle levels of the three players, then soldiers of every skin in every colour,
  // at the size of the match map's markers.
  for (int index = 0; index < 10; ++index)
    Castle(80 + index % 5 * 160, 110 + index / 5 * 140)->Setup(index, index % 3 + 1, 3 - index % 4);
  for (int skin = 1; skin <= soldiers->TotalFrames(); ++skin)
    for (int colour = 1; colour <= 4; ++colour)
      Soldier(36 + (skin - 1) * 72, 350 + (colour - 1) * 88)->Setup(skin, colour);
  const auto picture = SavePicture("army-markers", WIDTH, PICTURE_HEIGHT, 2);
  EXPECT_NE(picture->GetPixel32(160, 190), 0xff5d3819u) << "the camp is drawn";
}

TEST_F(ArmyTest, TheStatisticsPanelIsMadeWithItsButtonsAndTexts) {
  components::RegisterComponentClasses();
  auto panel = Place<StatInfo>("uibase.StatInfo", 240, 200);
  ASSERT_NE(panel, nullptr);
  // Set up as a layout would: arrows either side, a button that clears.
  const std::pair<const char*, const char*> buttons[] = {{"LEFT", "LEFT"}, {"RIGHT", "RIGHT"}, {"RESET", "CLEAR"}};
  for (const auto& [name, icon] : buttons) {
    const auto button = panel->Child<components::ButtonComponent>(name);
    ASSERT_NE(button, nullptr) << name;
    button->SetIconParam(icon);
  }
  for (const char* name : {"NUM", "TEXT"}) ASSERT_NE(LabelField(panel->ChildByName(name)), nullptr) << name;
  LabelField(panel->ChildByName("NUM"))->SetText("1 250");
  LabelField(panel->ChildByName("TEXT"))->SetText("Victoires éclatantes");
  Frames(2);
  SavePicture("army-statinfo", WIDTH, HEIGHT, 2);
}

}  // namespace
}  // namespace uibase
