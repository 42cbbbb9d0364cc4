// The score boxes over their art, reading the seats of a match set up directly.
#include "HallFixture.h"
#include "syscode/sequencer/SqControl.h"
#include "velmora/game/Game.h"
#include "velmora/hall/Standings.h"
#include "velmora/map/Map.h"

namespace velmora {
namespace {

using syscode::Sys;

// The constructor registers one clip with the static Standings and writes three seats straight
// into Game, with seat 1 as the own player. Tests that read the boxes call UpdateLayout and then
// Update first. The order test needs neither, since it sets the positions itself.
class StandingsTest : public HallFixture {
 protected:
  StandingsTest() {
    auto clip = std::dynamic_pointer_cast<rt::Clip>(library.Create("velmora.Standings"));
    syscode::Imitation::rootmc->AddChild(clip);
    Standings::Init(clip);
    Game::iam = 1;
    Game::boxscale = 1;
    const char* names[] = {"", "Camille", "Yanis", "Gaspard"};
    for (int n = 1; n <= 3; ++n) {
      Game::players[n].name = names[n];
      // Seat 1 gets id 42, seats 2 and 3 get 102 and 103. The friend test relies on these ids to
      // match its list entries to seats.
      Game::players[n].id = n == 1 ? 42 : 100 + n;
      Game::players[n].points = 1000;
    }
    // The sequencer is created once and then shared by later tests, so it is emptied both here and
    // in the destructor. A step left over would upset the counts of queued steps.
    if (!Sys::gsqc) Sys::gsqc = std::make_shared<syscode::SqControl>("GSQC");
    Sys::gsqc->Clear();
    voices.clear();
  }
  // Standings, Game and Map keep their state in statics that outlive the fixture. Without this
  // reset the vertical layout set by the order test would carry over into the next one.
  ~StandingsTest() override {
    Sys::gsqc->Clear();
    Standings::Reset();
    Game::ResetForTests();
    Map::verticallayout = false;
  }
  static std::string Score(int pnum, const char* field = "SCORE1") {
    return LabelText(Find(*Standings::Box(pnum), std::string("SCOREANIM.SCOREMOV.") + field));
  }
  // Plays what is queued until the sequencer stops running, with 10000 as the limit so that a
  // stuck step cannot hang the test.
  void RunSequence() {
    Sys::gsqc->Start("test");
    loop.RunUntil([] { return !Sys::gsqc->running; }, 10000);
  }

  std::vector<std::string> voices;
};

TEST_F(StandingsTest, EqualScoresKeepTheOrderInWhichTheBoxesStand) {
  // Index 0 is unused and the values are x positions per box. Boxes 2 and 3 tie at 1400, and box 3
  // at x 0 stands left of box 2 at 188, so it comes first.
  Standings::currentx = {0, 376, 188, 0};  // boxes 3, 2, 1 from the left
  EXPECT_EQ(Standings::CalculateBoxOrder({0, 1000, 1400, 1400}), (std::array<int, 3>{3, 2, 1}));
  Standings::currentx = {0, 0, 188, 376};
  EXPECT_EQ(Standings::CalculateBoxOrder({0, 1400, 1000, 1400}), (std::array<int, 3>{1, 3, 2}));
  // In the vertical layout y breaks the tie instead: all three have 500, and the boxes stand at 0
  // (box 2), 68 (box 3) and 136 (box 1).
  Map::verticallayout = true;
  Standings::currenty = {0, 136, 0, 68};
  EXPECT_EQ(Standings::CalculateBoxOrder({0, 500, 500, 500}), (std::array<int, 3>{2, 3, 1}));
}

TEST_F(StandingsTest, AScoreChangeRollsToTheNewPointsAndIsFollowedByItsPause) {
  Standings::UpdateLayout();
  Standings::Update();
  EXPECT_EQ(Score(1), "1 000");
  Game::lpnum = 1;
  // Going from 1000 to 800 queues two steps, the roll and a pause of 100.
  Standings::sqadd_ScoreChange(1, 800);
  Standings::sqadd_ScoreChange(2, 1000);  // no change queues nothing
  ASSERT_EQ(Sys::gsqc->anims.size(), 2u);
  EXPECT_DOUBLE_EQ(Sys::gsqc->anims[1]->delayms, 100);
  // The stored score moves on when the change is queued, before any step has played.
  EXPECT_EQ(Standings::scores[1], 800) << "the next change starts from the new points";
  Sys::gsqc->Start("test");
  Run(50);
  auto anim = Find(*Standings::Box(1), "SCOREANIM");
  // During the roll SCORE1 already holds the new points and SCORE2 still the old ones. At the end
  // both show 800.
  EXPECT_EQ(Score(1), "800");
  EXPECT_EQ(Score(1, "SCORE2"), "1 000");
  EXPECT_EQ(LabelText(Find(*anim, "CHANGEMOV1.CHANGE")), "-200");
  EXPECT_GE(anim->CurrentFrame(), anim->FrameOfLabel("DECREMENT_BEGIN"));
  Run(1000);
  EXPECT_EQ(Score(1), "800");
  EXPECT_EQ(Score(1, "SCORE2"), "800");
  EXPECT_FALSE(Find(*anim, "CHANGEMOV1")->Visible());
  Game::state = Standings::WAR_STATE;
  Standings::sqadd_ScoreChange(2, 1400);
  EXPECT_DOUBLE_EQ(Sys::gsqc->anims.back()->delayms, 1000);
}

TEST_F(StandingsTest, BoxesChangingPlacesRiseMoveAndDropAndOnlyTheOwnBoxSpeaks) {
  Standings::UpdateLayout();
  Standings::Update();
  EXPECT_EQ(Standings::boxorder, (std::array<int, 3>{1, 2, 3}));
  // The scores are written directly, so that only the steps of the reordering are in the queue.
  // 900, 1000 and 1200 turn the order 1, 2, 3 into 3, 2, 1.
  Standings::scores = {0, 900, 1000, 1200};
  Standings::sqadd_ReorderBoxes();
  std::vector<std::string> steps;
  for (const auto& step : Sys::gsqc->anims) steps.push_back(step->animid);
  EXPECT_EQ(steps, (std::vector<std::string>{"BOXRISE", "BOXMOVE", "BOXDROP", "gsqc.PlayVoiceWaitForEnd:FallBack"}))
      << "the own box fell back";
  RunSequence();
  EXPECT_EQ(Standings::boxorder, (std::array<int, 3>{3, 2, 1}));
  EXPECT_DOUBLE_EQ(Standings::Box(3)->X(), 0);
  // The positions are indexed by place, not by box: box 1 now stands in the third place.
  EXPECT_DOUBLE_EQ(Standings::Box(1)->X(), Standings::boxpositionx[3]);
  EXPECT_DOUBLE_EQ(Standings::Box(1)->ScaleX(), 1);
  // Rising to the second place says nothing.
  Standings::scores = {0, 1100, 1000, 1200};
  // 1100 lifts the own box from third to second, which leaves the three movement steps without a
  // voice.
  Standings::sqadd_ReorderBoxes();
  EXPECT_EQ(Sys::gsqc->anims.size(), 3u);
  RunSequence();
  // Back on top: the lead.
  Standings::scores = {0, 1300, 1000, 1200};
  // 1300 takes the own box to the top, and the fourth step is back. The queue is cleared instead
  // of played, as only its length matters here.
  Standings::sqadd_ReorderBoxes();
  ASSERT_EQ(Sys::gsqc->anims.size(), 4u);
  Sys::gsqc->Clear();
}

TEST_F(StandingsTest, TheAttackerAndTheDefenderStandOutAndTheThirdIsDimmed) {
  Standings::UpdateLayout();
  Standings::Update();
  Game::offender = 2;
  Game::state = Standings::WAR_STATE;
  Standings::current_player = 2;
  Standings::defender_player = 3;
  Standings::HiliteCurrentPlayer();
  // Both fighters are expected at 1.1 and the third box at 0.93, each divided by 1.05.
  EXPECT_NEAR(Standings::Box(2)->ScaleX(), 1.1 / 1.05, 1e-9);
  EXPECT_NEAR(Standings::Box(3)->ScaleX(), 1.1 / 1.05, 1e-9);
  EXPECT_NEAR(Standings::Box(1)->ScaleX(), 0.93 / 1.05, 1e-9);
  EXPECT_DOUBLE_EQ(Standings::Box(1)->ChildByName("DARK")->Alpha(), 0.4);
  EXPECT_TRUE(Standings::Box(2)->ChildByName("ATTACK")->Visible());
  EXPECT_TRUE(Standings::Box(3)->ChildByName("DEFEND")->Visible());
  EXPECT_FALSE(Standings::Box(1)->ChildByName("FLAG")->Visible());
  // Packed from the left by their scaled widths.
  EXPECT_NEAR(Standings::Box(2)->X(), 184 * 0.93 / 1.05 + 4, 1e-9);
  SavePicture("hall-standings");
}

TEST_F(StandingsTest, OnlyAnotherRealPlayersAvatarOpensTheFriendButtons) {
  Game::players[3].id = -7;  // a robot
  // Only the entry for 102 meets a seat, and its flag 3 shows as blocked. Seat 3 had the id 103
  // until the line above replaced it.
  syscode::Friends::all = rt::Value::MakeList(
      {rt::Value::MakeRecord({{"id", 102}, {"flag", 3}}), rt::Value::MakeRecord({{"id", 103}, {"flag", 4}})});
  Standings::UpdateLayout();
  Standings::Update();
  EXPECT_TRUE(Standings::Box(2)->ChildByName("BLOCKED")->Visible());
  EXPECT_FALSE(Standings::Box(2)->ChildByName("FRIEND")->Visible());
  // Seat 1 is the player's own and seat 3 the robot, so neither tap may create the buttons.
  for (int n : {1, 3}) {
    TapObject(*Standings::Box(n)->ChildByName("AVATAR"));
    EXPECT_FALSE(Standings::buttons) << n;
  }
  TapObject(*Standings::Box(2)->ChildByName("AVATAR"));
  ASSERT_TRUE(Standings::buttons);
  EXPECT_EQ(Standings::Box(2)->CurrentFrame(), Standings::FRAME_BUTTONS);
  EXPECT_EQ(Standings::buttons->CurrentFrame(), 3) << "a blocked player offers to lift the block";
  Run(500);
  SavePicture("hall-standings-buttons");
}

}  // namespace
}  // namespace velmora
