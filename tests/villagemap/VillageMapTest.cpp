// The village screen over its real art: the header's figures and countdown, what each building
// shows of the player's progress, the map's drags, glides and bounds, the taps, a badge list
// that failed to load, the edit mode's layout, and pictures of the village to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "VillageFixture.h"
#include "runtime/display/Clip.h"
#include "runtime/text/TextField.h"
#include "syscode/api/VillageApi.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/imitation/TouchEvent.h"
#include "syscode/modules/Modules.h"
#include "uibase/buildings/Building.h"
#include "villagemap/Fireworks.h"

namespace villagemap {
namespace {

using syscode::Sys;

class VillageMapTest : public VillageFixture {
 protected:
  /// The pointer at a stage point, as the platform reports it.
  void Point(double x, double y, bool down) {
    rt::MouseEvent move(rt::events::MOUSE_MOVE, x, y, down);
    stage->Dispatch(move);
    syscode::Imitation::HandleMouseMove({x, y, down});
  }
  std::shared_ptr<rt::Clip> MapChild(const std::string& name) {
    return std::dynamic_pointer_cast<rt::Clip>(VillageMap::mc->MapClip()->ChildByName(name));
  }
  int Level(const std::string& name) { return VillageMap::mc->FindItem(name)->clip->level; }
  /// A press on a map object, then the pointer moved by `step` pixels in each of `frames`
  /// frames, then the release.
  void Swipe(const std::string& target, double step, int frames) {
    auto v = VillageMap::mc;
    auto object = target == "MAP" ? v->MapClip() : v->MapClip()->ChildByName(target);
    double x = 400, y = 240;
    Point(x, y, false);
    rt::Value params;
    syscode::TouchEvent down{object, params, x, y, true, 0, 0};
    v->MapOnMouseDown(down);
    for (int i = 0; i < frames; ++i) {
      x += step;
      Point(x, y, true);
      v->MapOnFrame();
    }
    syscode::TouchEvent up{object, params, x, y, false, 0, 0};
    v->MapOnMouseUp(up);
  }
  /// Frames until the glide stops moving the map.
  int GlideFrames() {
    auto map = VillageMap::mc->MapClip();
    int frames = 0;
    for (double last = map->X();; last = map->X()) {
      VillageMap::mc->MapOnFrame();
      if (map->X() == last) return frames;
      ++frames;
    }
  }
};

TEST_F(VillageMapTest, TheHeaderShowsLevelExperienceEnergyAndGoldAndCountsDownToTheNextUnit) {
  syscode::MyData d = Player(12);
  d.xppoints = 5400;
  d.xpactmin = 5000;
  d.xptonextlevel = 6000;
  d.energy = 12;
  d.energymax = 10;
  d.gold = 70000;
  d.energynextupdate = 125;
  Sys::mydata = d;
  auto v = Show();
  ASSERT_TRUE(v);
  auto header = v->HeaderClip();
  EXPECT_EQ(Text(Part(header, "USERPROFILE/LVLFIELD")), "12");
  EXPECT_EQ(Text(Part(header, "USERPROFILE/NEXTLVLFIELD")), "13");
  EXPECT_EQ(Text(Part(header, "USERPROFILE/XPPOINTS")), "400 / 1 000 XP");
  EXPECT_EQ(Text(Part(header, "ENERGY/LABEL")), "12/10");
  EXPECT_EQ(Text(Part(header, "GOLD")), "70 000");
  Run(3500);
  EXPECT_NEAR(Part(header, "USERPROFILE/BAR")->ScaleX(), 0.4, 1e-6);
  EXPECT_NEAR(Part(header, "ENERGY/BAR")->ScaleX(), 1, 1e-6) << "more energy than the maximum fills the bar";
  Sys::mydata.time = loop.NowMs() - 5000;
  v->HeaderUpdateNextLifeTime();
  EXPECT_EQ(Text(Part(header, "ENERGY/TIME")), "02:00");
  Sys::mydata.energynextupdate = 3725;
  Sys::mydata.time = loop.NowMs();
  v->HeaderUpdateNextLifeTime();
  EXPECT_EQ(Text(Part(header, "ENERGY/TIME")), "01:02:05");
  Sys::mydata.energynextupdate = 0;
  v->HeaderUpdateNextLifeTime();
  EXPECT_EQ(Text(Part(header, "ENERGY/TIME")), "");
  // The next second's empty countdown leaves the field as it is, not drawn again.
  const uint64_t drawn = uibase::LabelField(Part(header, "ENERGY/TIME"))->Version();
  v->HeaderUpdateNextLifeTime();
  EXPECT_EQ(uibase::LabelField(Part(header, "ENERGY/TIME"))->Version(), drawn);
  // An unchanged record leaves the bars alone; a changed one runs them again from empty.
  v->HeaderDraw();
  EXPECT_NEAR(Part(header, "USERPROFILE/BAR")->ScaleX(), 0.4, 1e-6);
  d.xppoints = 5900;
  Changed(d);
  EXPECT_DOUBLE_EQ(Part(header, "USERPROFILE/BAR")->ScaleX(), 0);
  Run(3500);
  EXPECT_NEAR(Part(header, "USERPROFILE/BAR")->ScaleX(), 0.9, 1e-6);
}

TEST_F(VillageMapTest, BuildingsShowTheirLevelsLocksRingsAndBubbles) {
  syscode::MyData d = Player(9);
  d.uls[9] = "1";   // SELHALF
  d.uls[10] = "1";  // SELANSW
  d.helpforges[1].level = 3;
  d.helpforges[1].remainingtime = 0;
  d.helpforges[2].level = 2;
  d.helpforges[2].remainingtime = 3600;
  d.helpforges[3].remainingtime = 0;  // TIPAVER, still locked
  d.castlelevel = 5;
  d.taxremaining = 0;
  d.flags = VillageMap::UF_ELDORADO;
  d.uls[4] = "1";  // LOBBY: unlocked, but a building without a workshop never bubbles
  Sys::mydata = d;
  Sys::myclanproperties = rt::Value::MakeRecord({{"invites", 2}});
  auto v = Show();
  EXPECT_FALSE(MapChild("LOBBY_NOTIFICATION"));
  EXPECT_TRUE(MapChild("CLAN_NOTIFICATION")) << "invitations, though the clan's entry is not unlocked";
  EXPECT_EQ(Level("SELHALF"), 3);
  EXPECT_TRUE(MapChild("SELHALF_NOTIFICATION")) << "a finished run";
  EXPECT_FALSE(MapChild("SELHALF_PB"));
  EXPECT_EQ(Level("TIPAVER"), 0);
  EXPECT_FALSE(MapChild("TIPAVER_NOTIFICATION")) << "a locked workshop";
  EXPECT_FALSE(MapChild("TIPAVER_PB"));
  EXPECT_FALSE(v->FindItem("TIPAVER")->labelmc->Visible());
  auto castle = v->FindItem("CASTLE")->clip;
  auto bubble = MapChild("CASTLE_NOTIFICATION");
  ASSERT_TRUE(bubble) << "the tax is due";
  EXPECT_DOUBLE_EQ(bubble->Y(), castle->Y() - 100);
  EXPECT_EQ(bubble->CurrentLabel(), "CASTLE");
  EXPECT_EQ(Level("CASTLE"), 5);
  EXPECT_EQ(Level("BANK"), 10);
  EXPECT_EQ(Level("ATHENEUM"), 0);
  EXPECT_FALSE(MapChild("START_VELMORA_FX")) << "bubbles are shown, so the start building does not shine";
  // Half of a two-hour run has passed since the record: the ring stands at three quarters.
  Run(1800 * 1000);
  v->MapDraw();
  auto ring = MapChild("SELANSW_PB");
  ASSERT_TRUE(ring);
  EXPECT_EQ(std::dynamic_pointer_cast<rt::Clip>(ring->ChildByName("MASK"))->CurrentFrame(), 75);
  EXPECT_FALSE(MapChild("SELANSW_NOTIFICATION"));
  // Without anything to collect the bubbles go and the start building shines.
  d = Player(1);
  d.taxremaining = 0;
  Sys::myclanproperties = rt::Value::MakeRecord({{"invites", 0}});
  Changed(d);
  EXPECT_FALSE(MapChild("CASTLE_NOTIFICATION")) << "no tax below level 2";
  EXPECT_FALSE(MapChild("SELHALF_NOTIFICATION"));
  EXPECT_TRUE(MapChild("START_VELMORA_FX"));
  EXPECT_EQ(Level("FARMER1"), 1);
  EXPECT_EQ(Level("FARMER2"), 0);
}

TEST_F(VillageMapTest, AFingerThatMovesOverFivePixelsAFrameDragsAndTheMapGlidesOnWithinItsEdges) {
  auto v = Show();
  const std::vector<std::string>& asked = WithTutorials();
  Sys::mydata.uls[9] = "1";
  Swipe("HIT_SELHALF", 5, 3);
  EXPECT_EQ(asked, (std::vector<std::string>{"UL:SELHALF"})) << "5 pixels a frame is still a tap";
  Swipe("HIT_SELHALF", 6, 3);
  EXPECT_EQ(asked.size(), 1u) << "6 pixels a frame make a drag";
  EXPECT_EQ(GlideFrames(), 35);
  Swipe("MAP", -20, 2);
  EXPECT_EQ(GlideFrames(), 59);
  Swipe("MAP", 0, 2);
  EXPECT_EQ(GlideFrames(), 0);
  // Far to the east and beyond: the map stops at its corner.
  for (int i = 0; i < 4; ++i) Swipe("MAP", 200, 4);
  GlideFrames();
  EXPECT_DOUBLE_EQ(v->MapClip()->X(), 0);
  for (int i = 0; i < 8; ++i) Swipe("MAP", -200, 4);
  GlideFrames();
  EXPECT_DOUBLE_EQ(v->MapClip()->X(), WIDTH - VillageMap::MAP_WIDTH);
}

TEST_F(VillageMapTest, AStageWiderThanTheMapKeepsTheMapAtItsRightEdgeAndAResizeCentresItAgain) {
  auto v = Show();
  const auto start = v->FindItem("START_VELMORA")->clip;
  EXPECT_DOUBLE_EQ(v->MapClip()->X(), std::round(WIDTH / 2.0 - start->X())) << "centred on the start building";
  Resize(2400, 1080);
  Run(100);
  EXPECT_DOUBLE_EQ(v->MapClip()->X(), 2400 - VillageMap::MAP_WIDTH);
  EXPECT_DOUBLE_EQ(v->MapClip()->Y(), 1080 - VillageMap::MAP_HEIGHT);
  Resize(1024, 600);
  Run(100);
  EXPECT_DOUBLE_EQ(v->MapClip()->X(), std::round(1024 / 2.0 - start->X())) << "centred again on the last item";
}

TEST_F(VillageMapTest, TapsOpenOnlyWhatIsThereAndALockedWorkshopDoesNothing) {
  auto v = Show();
  const std::vector<std::string>& asked = WithTutorials();
  v->BuildingButtonClick("HIT_SELHALF");
  v->BuildingButtonClick("HIT_SERIES2");
  v->BuildingButtonClick("HIT_RANKLIST");  // its window comes with a later screen
  v->BuildingButtonClick("MAP");
  EXPECT_TRUE(asked.empty());
  EXPECT_FALSE(syscode::WinMgr::currentwindow);
  Sys::mydata.uls[9] = "1";
  Sys::mydata.windowflags = 0;
  v->BuildingButtonClick("SELHALF");
  EXPECT_EQ(asked, (std::vector<std::string>{"UL:SELHALF"}));
  Sys::mydata.windowflags = 1;
  v->BuildingButtonClick("SELHALF");
  EXPECT_EQ(asked.size(), 1u) << "once seen, the workshop opens without its introduction";
  EXPECT_TRUE(errors.empty()) << errors.front();
  syscode::Modules::SetModuleData("settings", "settings");
  VillageMap::OnChangeWaithallResult(88);
  EXPECT_TRUE(syscode::WinMgr::WindowOpened("settings.AvatarWin")) << "a player without a name chooses one";
}

TEST_F(VillageMapTest, AVideoOverTheVillageHidesItAndOneAskedForLaterStartsAtTheNextShowing) {
  syscode::VillageApi* village = syscode::VillageApi::Get();
  ASSERT_TRUE(village);
  village->PauseForVideo();
  EXPECT_TRUE(VillageMap::clientVisible) << "no village screen, nothing to hide";
  auto v = Show();
  village->PauseForVideo();
  EXPECT_FALSE(VillageMap::clientVisible);

  int started = 0;
  auto onstart = std::make_shared<std::function<void(rt::Event&)>>([&](rt::Event&) { ++started; });
  syscode::Imitation::AddStageEventListener("VIDEOAD_START_VIDEO", onstart);
  village->StartVideoAdWhenShown();
  EXPECT_EQ(started, 0);
  syscode::WinMgr::HideBaseHandler(VillageMap::SYMBOL);
  Run(1000);
  Show();
  syscode::Imitation::RemoveStageEventListener("VIDEOAD_START_VIDEO", onstart);
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(VillageMap::clientVisible);
  EXPECT_FALSE(VillageMap::AutoStartVideoAd);
}

TEST_F(VillageMapTest, AFailedBadgeListShowsTheVillageWithEmptyPlinthsAndALaterListFillsThem) {
  rt::Value failed = rt::Value::MakeList({rt::Value::MakeRecord({{"error", 602}})});
  VillageMap::BadgesOnLoaded(failed);
  // The screen is made once its drawings were parsed and its items made a few a frame, and shows
  // once its ground is in, painted a band a frame.
  loop.RunFor(1200);
  ASSERT_TRUE(VillageMap::mc) << "the village shows instead of the wait overlay";
  EXPECT_TRUE(VillageMap::mc->Visible());
  EXPECT_TRUE(VillageMap::loadingfinished);
  for (int n = 0; n < 6; ++n) EXPECT_EQ(Level("STATUEBADGE_" + std::to_string(n)), 0);
  rt::Value slots = rt::Value::MakeList({rt::Value::MakeRecord({{"type", "CW1"}, {"level", 3}}), rt::Value(),
                                         rt::Value::MakeRecord({{"type", "XPT"}, {"level", 6}})});
  rt::Value answer = rt::Value::MakeList(
      {rt::Value::MakeRecord({{"error", 0}, {"data", rt::Value::MakeRecord({{"castlebadges", slots}})}})});
  VillageMap::BadgesOnLoaded(answer);
  EXPECT_EQ(Level("STATUEBADGE_0"), 1);
  EXPECT_EQ(Level("STATUEBADGE_1"), 0) << "an empty slot";
  EXPECT_EQ(Level("STATUEBADGE_2"), 1);
  auto graph = std::dynamic_pointer_cast<rt::Clip>(VillageMap::mc->FindItem("STATUEBADGE_2")->clip->BUILDINGGRAPH);
  EXPECT_EQ(graph->CurrentLabel(), "XPT");
}

TEST_F(VillageMapTest, TheEditModeWritesOneStatementAnItemAndNamesNewPiecesByTheirPlace) {
  auto v = Show();
  const std::string layout = v->LayoutText();
  EXPECT_EQ(std::count(layout.begin(), layout.end(), '\n'), 82);
  EXPECT_NE(layout.find("buildingsData.push({building:\"Castle\", booster:\"CASTLE\", label:\"village_castle\", "
                        "x:\"21\", y:\"48\", uls:null, size:\"7x7\", type:\"win\"});"),
            std::string::npos);
  EXPECT_NE(layout.find("booster:\"SELHALF\", label:\"village_blacksmith\", x:\"26\", y:\"40\", uls:9"),
            std::string::npos);
  v->SwitchGridMode();
  Run(500);
  EXPECT_TRUE(v->GridEditMode());
  EXPECT_EQ(v->FindItem("CASTLE")->clip->Parent(), v->MapClip().get()) << "the live items stand on the map";
  EXPECT_TRUE(v->FindItem("START_VELMORA")->clip->Visible());
  EXPECT_TRUE(v->FindItem("START_VELMORA")->clip->ChildByName("MYGRID")->Visible());
  SavePicture("village-edit-mode");
  // A wood from the strip is named after its place in the list; dropped back on the strip it goes,
  // while the castle dropped there stays.
  auto piece = Part(v, "INVENTORY/MASKHOLDER/ITEMSHOLDER/INVENTORY_WOOD1_1X1");
  ASSERT_TRUE(piece);
  rt::Value params;
  syscode::TouchEvent press{piece, params, 100, 40, true, 0, 0};
  Point(100, 40, true);
  v->MapOnMouseDown(press);
  ASSERT_TRUE(v->FindItem("WOOD1_1X1_82"));
  Point(400, 300, true);
  v->MapOnFrame();
  const MapItem* wood = v->FindItem("WOOD1_1X1_82");
  EXPECT_GT(wood->row, 0) << "the wood snapped to a cell";
  Point(400, 30, true);
  v->MapOnMouseUp(press);
  EXPECT_FALSE(v->FindItem("WOOD1_1X1_82"));
  auto castle = v->FindItem("CASTLE")->clip;
  syscode::TouchEvent grab{castle, params, 400, 300, true, 0, 0};
  Point(400, 300, true);
  v->MapOnMouseDown(grab);
  Point(400, 30, true);
  v->MapOnMouseUp(grab);
  EXPECT_TRUE(v->FindItem("CASTLE"));
  v->SwitchGridMode();
  Run(1000);
  EXPECT_FALSE(v->GridEditMode());
  EXPECT_NE(v->FindItem("CASTLE")->clip->Parent(), v->MapClip().get());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

/// Every object of a subtree, one a line: name, place, visibility, alpha and frame, in tree order.
void Describe(const rt::DisplayObject& object, std::ostringstream& out, int depth = 0) {
  out << std::string(static_cast<size_t>(depth), ' ') << object.Name() << ' ' << object.X() << ',' << object.Y() << ' '
      << object.Visible() << ' ' << object.Alpha();
  if (const auto* clip = dynamic_cast<const rt::Clip*>(&object)) out << " f" << clip->CurrentFrame();
  if (const auto* field = dynamic_cast<const rt::TextField*>(&object)) out << " \"" << field->Text() << '"';
  out << '\n';
  if (const auto* container = dynamic_cast<const rt::Container*>(&object))
    for (int i = 0; i < container->NumChildren(); ++i) Describe(*container->ChildAt(i), out, depth + 1);
}
std::string Describe(const VillageMap& v) {
  std::ostringstream out;
  Describe(*v.MapClip(), out);
  Describe(*v.Items().front().clip->Parent(), out);
  return out.str();
}

TEST_F(VillageMapTest, TheVillageMadeOverFramesEndsAsOneMadeAtOnceAndNothingOfItShowsOrTakesTapsBefore) {
  Sys::mydata.uls[9] = "1";  // SELHALF
  const std::string atonce = Describe(*Show());
  VillageMap::HideModule();
  Run(1000);

  // The module's showing: the items made a few a frame ahead of the screen, which takes them.
  std::vector<size_t> ahead;
  bool shownbefore = false;
  rt::Connection frames = loop.AddFrameListener([&] {
    if (VillageMap::mc) return;
    ahead.push_back(VillageMap::madeahead.size());
    shownbefore = shownbefore || syscode::WinMgr::basehandler;
  });
  VillageMap::ShowModule();
  ASSERT_TRUE(loop.RunUntil([] { return VillageMap::mc != nullptr; }, 5000));
  frames.Disconnect();
  EXPECT_FALSE(shownbefore) << "no screen of the village before its items are all made";
  ASSERT_GE(ahead.size(), 3u);
  EXPECT_EQ(ahead.back(), Stuff::ITEMS) << "every item made ahead";
  for (size_t f = 1; f < ahead.size(); ++f)
    EXPECT_LE(ahead[f] - ahead[f - 1], VillageMap::ITEMS_AHEAD_PER_FRAME) << "frame " << f;
  EXPECT_TRUE(VillageMap::madeahead.empty()) << "taken by the screen";
  EXPECT_EQ(Describe(*VillageMap::mc), atonce);

  // Once it shows, a tap on a building reaches it through the tap area made ahead.
  const std::vector<std::string>& asked = WithTutorials();
  ASSERT_TRUE(loop.RunUntil([] { return VillageMap::mc->Visible(); }, 5000));
  Run(500);
  TapObject(*VillageMap::mc->MapClip()->ChildByName("HIT_SELHALF"));
  EXPECT_EQ(asked, (std::vector<std::string>{"UL:SELHALF"}));

  // A showing dropped while its items are made leaves nothing behind and shows nothing.
  VillageMap::HideModule();
  VillageMap::ShowModule();
  ASSERT_TRUE(loop.RunUntil([] { return !VillageMap::madeahead.empty(); }, 5000));
  VillageMap::HideModule();
  EXPECT_TRUE(VillageMap::madeahead.empty());
  Run(2000);
  EXPECT_FALSE(VillageMap::mc);
  EXPECT_TRUE(VillageMap::madeahead.empty());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Pictures to look at: a new player's village, a grown one with its rings, bubbles and
// statues, the village at 1280 x 720 and the winter set.
TEST_F(VillageMapTest, Pictures) {
  Show();
  Run(3000);
  SavePicture("village-new-player");
  VillageMap::HideModule();
  syscode::MyData d = Player(45);
  for (int k = 9; k <= 17; ++k) d.uls[static_cast<size_t>(k)] = "1";
  d.uls[4] = d.uls[8] = "1";
  for (size_t k = 1; k <= 9; ++k) d.helpforges[k].level = 1 + static_cast<double>(k % 5);
  d.helpforges[2].remainingtime = 3600;
  d.helpforges[6].remainingtime = 1800;
  d.castlelevel = 6;
  d.taxremaining = 0;
  Sys::mydata = d;
  Sys::castle_badges = rt::Value::MakeList({rt::Value::MakeRecord({{"type", "CW1"}, {"level", 3}}),
                                            rt::Value::MakeRecord({{"type", "XPT"}, {"level", 5}}),
                                            rt::Value::MakeRecord({{"type", "TWD"}, {"level", 7}})});
  auto v = Show();
  Run(3000);
  SavePicture("village-grown");
  for (int i = 0; i < 3; ++i) {
    rt::Value params;
    syscode::TouchEvent down{v->MapClip(), params, 400, 240, true, 0, 0};
    Point(400, 240, true);
    v->MapOnMouseDown(down);
    Point(200, 60, true);
    v->MapOnFrame();
    v->MapOnMouseUp(down);
    for (int f = 0; f < 80; ++f) v->MapOnFrame();
  }
  Run(500);
  SavePicture("village-grown-east");
  v->ShowSelectRing("CASTLE", [] {});
  Run(700);
  auto fx = v->FindItem("CASTLE")->fireworks;
  ASSERT_TRUE(fx);
  EXPECT_FALSE(fx->Destroyed());
  EXPECT_GT(fx->Sparks().numOnStage, 0);
  EXPECT_EQ(fx->Parent(), v->MapClip().get());
  SavePicture("village-fireworks");
  v->HideSelectRing();
  VillageMap::HideModule();
  syscode::Config::season = 1;
  Show();
  Run(3000);
  SavePicture("village-winter");
  syscode::Config::season = 0;
}

}  // namespace
}  // namespace villagemap
