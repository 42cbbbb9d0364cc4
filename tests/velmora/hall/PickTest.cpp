// The pick of an area and the map boosters, on a screen holding the pick's own clips and a map
// of five areas in a row, 100 units apart, with the player's commands caught.
#include <optional>

#include "HallFixture.h"
#include "runtime/tween/Tween.h"
#include "syscode/sequencer/SqControl.h"
#include "velmora/hall/MapHelps.h"
#include "velmora/hall/MapPick.h"
#include "velmora/map/Map.h"
#include "velmora/map/MapHelpMarker.h"

namespace velmora {
namespace {

using syscode::Sys;

/// The pick's view over the test's model: it records the arrow pulses and the turn bubbles, and
/// takes the stage right of `chatfrom` for the in-game chat.
struct TestView final : PickView {
  PickModel Model() override { return model; }
  bool AnimArrowTo(int area) override {
    pulses.push_back(area);
    return true;
  }
  void ShowTurnInfo() override { ++infos; }
  bool OnChat(double x, double) override { return chatfrom && x > *chatfrom; }

  PickModel model;
  std::vector<int> pulses;
  int infos = 0;
  std::optional<double> chatfrom;
};

class PickTest : public HallFixture {
 protected:
  static constexpr double SCALE = 1.0;

  PickTest() {
    screen = rt::Make<rt::Clip>();
    syscode::Imitation::rootmc->AddChild(screen);
    for (auto [name, symbol] : {std::pair{"SELECTRING", "velmora.SelectRing"}, {"MHSUBJECTS", "velmora.MHSubjects"}}) {
      auto clip = library.Create(symbol);
      clip->SetName(name);
      screen->AddChild(clip);
    }
    auto attack = rt::Make<rt::Clip>();
    attack->SetName("ATTACKANIM");
    screen->AddChild(attack);
    MapPick::Init(screen);
    MapHelps::Setup(5);
    model.iam = 1;
    model.nextplayer = 1;
    model.state = PickModel::SPREADING_STATE;
    model.markerscale = SCALE;
    model.areas.resize(6);
    for (int n = 1; n <= 5; ++n) model.areas[n].marker = {100.0 * n, 240};
    MapPick::SetView(&view);
    if (!Sys::gsqc) Sys::gsqc = std::make_shared<syscode::SqControl>("GSQC");
  }
  ~PickTest() override {
    Map::maphelpmarkers.fill(nullptr);
    MapPick::Reset();
    Sys::tag_cmd = rt::Value();
  }

  void Start(uint32_t available, int state = PickModel::SPREADING_STATE) {
    model.available = available;
    model.state = state;
    sent.clear();
    MapPick::StartAreaSelection();
  }
  void TapMap(double x, double y) { MapPick::OnMapMouseDown(x, y); }
  std::vector<std::string> Commands() const {
    std::vector<std::string> names;
    for (const Sent& s : sent) names.push_back(s.command + " " + s.attributes);
    return names;
  }
  static rt::Value Offer(const std::string& helps) {
    return rt::Value::MakeRecord({{"CMD", "SELECT"}, {"MAPHELPS", helps}});
  }

  std::shared_ptr<rt::Clip> screen;
  TestView view;
  PickModel& model = view.model;
  std::vector<int>& pulses = view.pulses;
};

TEST_F(PickTest, TapsOpenTheRingOnTheNearestAreaWithinReachAndASecondTapSendsOneSelect) {
  Start(0b01110);  // areas 2, 3 and 4
  // Exactly 100 units from area 2 opens the ring; a little farther changes nothing.
  TapMap(200, 340.5);
  EXPECT_EQ(MapPick::selectedarea, 0);
  TapMap(200, 340);
  EXPECT_EQ(MapPick::selectedarea, 2);
  // A second tap 60 units away closes the ring only.
  TapMap(200, 300);
  EXPECT_EQ(MapPick::selectedarea, 0);
  // Equal distances: the lower number wins.
  TapMap(250, 240);
  EXPECT_EQ(MapPick::selectedarea, 2);
  // The ring on area 2, a tap 80 units from it nearer to area 3: closed only; the next opens 3.
  TapMap(280, 240);
  EXPECT_EQ(MapPick::selectedarea, 0);
  TapMap(280, 240);
  EXPECT_EQ(MapPick::selectedarea, 3);
  // Exactly 55 units from the ring's area confirms.
  TapMap(300, 295);
  EXPECT_FALSE(MapPick::selection_enabled);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"SELECT AREA=\"3\""}));
  TapMap(300, 240);
  TapMap(300, 240);
  EXPECT_EQ(sent.size(), 1u) << "a stopped pick takes no taps";
}

TEST_F(PickTest, TheDimmingAroundTheRingCoversTheWholeStageWhereverTheRingStands) {
  model.markerscale = 0.7;
  model.areas[1].marker = {240, 170};
  model.areas[5].marker = {560, 310};
  auto dim = Find(*screen, "SELECTRING.BG");
  ASSERT_NE(dim, nullptr);
  for (int area : {1, 5}) {
    Start(0b100010);
    MapPick::ShowSelectRing(area);
    ASSERT_EQ(MapPick::selectedarea, area);
    for (rt::Point corner : {rt::Point{1, 1}, {799, 1}, {1, 479}, {799, 479}}) {
      bool covered = false;
      for (const char* side : {"TOP", "BOTTOM", "LEFT", "RIGHT"})
        covered = covered || dim->ChildByName(side)->GetBounds(screen.get()).Contains(corner.x, corner.y);
      EXPECT_TRUE(covered) << "the corner " << corner.x << "," << corner.y << " with the ring on area " << area;
    }
    MapPick::StopAreaSelection();
  }
}

TEST_F(PickTest, AreasThatCannotBePickedAndOtherPlayersTurnsSendNothing) {
  Start(0b00100);
  TapMap(100, 240);  // area 1 is not available: area 3 is 200 away
  EXPECT_EQ(MapPick::selectedarea, 0);
  MapPick::StopAreaSelection();
  model.nextplayer = 2;
  TapMap(300, 240);
  EXPECT_EQ(view.infos, 1) << "another player's turn shows who is on turn";
  EXPECT_TRUE(sent.empty());
  model.nextplayer = 1;
  // A tap on the in-game chat lying over the map never reaches the pick.
  view.chatfrom = 450;
  Start(0b10000);
  TapMap(500, 240);
  TapMap(500, 240);
  EXPECT_EQ(MapPick::selectedarea, 0);
  EXPECT_TRUE(sent.empty());
  view.chatfrom.reset();
  MapPick::StopAreaSelection();
  // A mask naming areas beyond the map offers only the map's own.
  Start(0xFFFFFFFF);
  TapMap(5000, 240);
  TapMap(500, 240);
  TapMap(500, 240);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"SELECT AREA=\"5\""}));
}

TEST_F(PickTest, TheClockEndsThePickWithTheRingsAreaOrZeroAndTheRingConfirmsByItself) {
  model.clocktimeout = 7;
  Start(0b00110);
  Run(6500);
  EXPECT_TRUE(sent.empty());
  Run(1000);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"SELECT AREA=\"0\""}));
  // Outside the war the open ring confirms after 2 s, building its arc meanwhile.
  Start(0b00110);
  TapMap(200, 240);
  Run(1000);
  auto arc = Find(*screen, "SELECTRING.AUTOSELECT");
  EXPECT_NEAR(arc->NumChildren() - 1, 30, 2) << "half the circle of 6° segments";
  Run(1100);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"SELECT AREA=\"2\""}));
  EXPECT_EQ(arc->NumChildren(), 1) << "the arc is taken away with the ring";
  // In the war it waits 3 s.
  Start(0b00110, PickModel::WAR_STATE);
  TapMap(300, 240);
  Run(2500);
  EXPECT_TRUE(sent.empty());
  Run(600);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"SELECT AREA=\"3\""}));
  Run(15000);
  EXPECT_EQ(sent.size(), 1u) << "the stopped clock does not end the pick again";
}

TEST_F(PickTest, TheArrowsPulseTowardsEachAvailableAreaThenPause) {
  Start(0b00101);  // areas 1 and 3
  Run(2000);
  ASSERT_GE(pulses.size(), 2u);
  EXPECT_EQ(pulses[0], 1);
  EXPECT_EQ(pulses[1], 3);
  MapPick::StopAreaSelection();
  const size_t seen = pulses.size();
  Run(3000);
  EXPECT_EQ(pulses.size(), seen) << "stopping ends the pulses";
}

TEST_F(PickTest, TheOfferPutsEachBoosterOnItsAreasAndTheBoxSendsOneSelectMH) {
  model.areas[1].owner = 1;
  model.areas[2].owner = 2;
  model.areas[4].owner = 3;
  Sys::mydata.freehelps = {"0", "0", "0", "0", "0", "2", "1", "4"};
  Sys::tag_cmd = Offer("{AIRBORNE:1000,SUBJECT:-1,FORTRESS:0}");
  auto drawn = rt::Make<MapHelpMarker>();  // the map view's holder of area 4
  Map::maphelpmarkers[4] = drawn;
  Start(0b00110, PickModel::WAR_STATE);  // areas 2 and 3 attackable
  EXPECT_TRUE(drawn->active) << "the map view draws the same offers";
  EXPECT_EQ(drawn->type, "AIRBORNE");
  EXPECT_EQ(MapHelps::Holder(1)->helptype, "FORTRESS");
  EXPECT_EQ(MapHelps::Holder(1)->helpprice, 0);
  EXPECT_FALSE(MapHelps::Active(2)) << "no subject on offer";
  EXPECT_FALSE(MapHelps::Active(3));
  EXPECT_EQ(MapHelps::Holder(4)->helptype, "AIRBORNE");
  EXPECT_EQ(MapHelps::Holder(5)->helpprice, 1000);
  // The airborne target opens the ring with the booster's box, which takes pointer down and
  // click and still sends one command.
  TapMap(400, 240);
  ASSERT_EQ(MapPick::selectedarea, 4);
  auto box = Find(*screen, "SELECTRING.SELECTOR.TOP.BOOSTERBOX");
  ASSERT_TRUE(box->Visible());
  EXPECT_EQ(LabelText(box->ChildByName("PRICE")), "1 000");
  EXPECT_EQ(Find(*box, "ICON")->CurrentLabel(), "AIRBORNE");
  Run(300);
  SavePicture("hall-pick-airborne");
  TapObject(*box);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"SELECTMH AREA=\"4\" TYPE=\"1\""}));
  EXPECT_FALSE(drawn->active) << "withdrawn with the pick";
  // The clock running out on an airborne target sends a plain pick.
  Start(0b00110, PickModel::WAR_STATE);
  TapMap(500, 240);
  MapPick::OnSelectClockTimeout();
  EXPECT_EQ(Commands(), (std::vector<std::string>{"SELECT AREA=\"5\""}));
  // The ring left alone on it buys the booster.
  Start(0b00110, PickModel::WAR_STATE);
  TapMap(500, 240);
  Run(3100);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"SELECTMH AREA=\"5\" TYPE=\"1\""}));
}

TEST_F(PickTest, UnderTheLongRulesTheOwnCastleOffersTheFortressAndTheTowerBuild) {
  model.rules = 0;
  model.nextbase = model.mybase = 1;
  model.areas[1].owner = 1;
  model.areas[1].towers = 2;
  Sys::tag_cmd = Offer("{AIRBORNE:-1,SUBJECT:-1,FORTRESS:900}");
  Start(0b00011, PickModel::WAR_STATE);
  EXPECT_EQ(MapHelps::Holder(1)->helptype, "FORTRESS") << "an own area that is also available";
  TapMap(100, 240);
  auto top = Find(*screen, "SELECTRING.SELECTOR.TOP");
  EXPECT_EQ(top->CurrentFrame(), 3);
  EXPECT_TRUE(Find(*top, "BOOSTERBOX")->Visible());
  EXPECT_TRUE(Find(*top, "TOWERBUILDBOX")->Visible());
  TapMap(100, 240);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"SELECTMH AREA=\"1\" TYPE=\"3\""}));
  Start(0b00011, PickModel::WAR_STATE);
  TapMap(100, 240);
  Run(3100);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"SELECT AREA=\"1\""})) << "the countdown rebuilds a tower";
}

TEST_F(PickTest, AChosenSubjectIsShownThenSentOnceWithItsNumber) {
  model.areas[3].owner = 2;
  Sys::tag_cmd = Offer("{AIRBORNE:-1,SUBJECT:500,FORTRESS:-1}");
  Start(0b00100, PickModel::WAR_STATE);
  TapMap(300, 240);
  auto panel = Find(*screen, "MHSUBJECTS");
  ASSERT_TRUE(panel->Visible());
  EXPECT_DOUBLE_EQ(panel->X(), 300 + MapHelps::PANEL_SIDE) << "a ring left of the middle has it on its right";
  EXPECT_FALSE(Find(*screen, "SELECTRING.SELECTOR.TOP.BOOSTERBOX")->Visible());
  Run(500);
  SavePicture("hall-pick-subject");
  TapObject(*Find(*panel, "SUBJECT7"));
  TapObject(*Find(*panel, "SUBJECT2"));
  EXPECT_TRUE(sent.empty()) << "the choice is shown first";
  Run(1000);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"SELECTMH AREA=\"3\" TYPE=\"2\" CATID=\"7\""}));
  // A second tap on a subject area, and its ring left alone, send a plain pick.
  Start(0b00100, PickModel::WAR_STATE);
  TapMap(300, 240);
  TapMap(300, 240);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"SELECT AREA=\"3\""}));
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST_F(PickTest, TheClockAsksInFrenchAndItsBarRunsDownWithThePicksTime) {
  auto clock = std::dynamic_pointer_cast<rt::Clip>(library.Create("velmora.HallMapClock"));
  clock->SetName("MAPCLOCK");
  clock->SetPosition(400, 40);
  screen->AddChild(clock);
  auto strip = Find(*clock, "STRIP");
  auto caption = clock->ChildByName("CAPTION");
  MapPick::Init(screen);
  model.clocktimeout = 8;
  Start(0b00010);
  EXPECT_TRUE(clock->Visible());
  EXPECT_EQ(LabelText(caption), "Choisis une région\u00a0!");
  Run(4000);
  EXPECT_NEAR(strip->ScaleX(), 0.5, 0.05);
  SavePicture("hall-pick-clock");
  TapMap(200, 240);
  TapMap(200, 240);
  Run(500);
  EXPECT_FALSE(clock->Visible()) << "the clock goes with the pick";
  const double left = strip->ScaleX();
  Run(5000);
  EXPECT_DOUBLE_EQ(strip->ScaleX(), left) << "and its bar stops";
  EXPECT_EQ(sent.size(), 1u);
}

}  // namespace
}  // namespace velmora
