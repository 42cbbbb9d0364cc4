/*
 * Plays number roll-ups, lifted-off pictures and reward flights on a virtual clock, and checks
 * positions, scales, texts and clean-up at set times. Anim's functions add their steps to the
 * sequencer they are given, and nothing moves until the caller starts it; with a null sequencer
 * they make their own and start it at once. The fixture supplies a stage of 800 by 480, a root
 * that Anim reaches through its static rootmc, and a text field at (100, 50). Debug lines are
 * collected, so a test can also tell what was not done.
 */
#include "syscode/sequencer/Anim.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Loop.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/util/Util.h"

namespace syscode {
namespace {

// One frame every 10 ms of virtual time, so a look at 500 ms comes after about 50 frames.
constexpr double FRAMES_PER_SECOND = 100;

class AnimTest : public ::testing::Test {
 protected:
  AnimTest() {
    loop.SetFrameRate(FRAMES_PER_SECOND);
    Util::SetDebugConsole([this](const std::string& line) { console.push_back(line); });
    stage->AddChild(root);
    Anim::rootmc = root;
    field->SetX(100);
    field->SetY(50);
    field->SetWidth(80);
    field->SetHeight(20);
    root->AddChild(field);
  }
  ~AnimTest() override {
    // rootmc is static and shares ownership, so it would carry this test's root into the next
    // test. The console hook points at this fixture and has to go as well.
    Anim::rootmc.reset();
    Util::SetDebugConsole({});
  }

  /// Runs the loop until the sequencer's run ends, noting each new text of the field.
  std::vector<std::string> TextsUntilDone(SqControl& sqc) {
    // Begins with the text already showing, then adds a text only when it differs from the last
    // one noted. The watching is done inside the loop's end condition, so the last text is noted
    // before the run is seen to have ended.
    std::vector<std::string> texts{field->Text()};
    EXPECT_TRUE(loop.RunUntil(
        [&] {
          if (texts.back() != field->Text()) texts.push_back(field->Text());
          return !sqc.running;
        },
        5000));
    return texts;
  }

  rt::VirtualClock clock;
  rt::Loop loop{clock};
  std::shared_ptr<rt::Stage> stage = rt::Make<rt::Stage>(800, 480);
  std::shared_ptr<rt::Sprite> root = rt::Make<rt::Sprite>();
  std::shared_ptr<rt::TextField> field = rt::Make<rt::TextField>();
  std::vector<std::string> console;
  SqControl sqc{"TEST"};
};

TEST_F(AnimTest, EqualValuesRollNothingUp) {
  field->SetText("7");
  Anim::ValueRollUp(&sqc, field, 7, 7);
  Anim::ValueRollUp(nullptr, field, 7, 7);
  EXPECT_TRUE(sqc.anims.empty());
  // Neither form may leave a tween behind, not even one of no length.
  EXPECT_EQ(rt::Tween::Count(), 0u);
  // Only the two lines: no sequencer was made, which would have said so.
  EXPECT_EQ(console, (std::vector<std::string>{"ValueRollUp: diff=0", "ValueRollUp: diff=0"}));
}

TEST_F(AnimTest, ARollUpCountsThroughEveryValueAndSwellsAboutItsCentre) {
  struct Case {
    int32_t from, to;
    std::vector<std::string> texts;
  };
  // The cases count up, count down and cross a thousand, where the text gains a space: 999, then
  // "1 000".
  const Case cases[] = {
      {1, 4, {"1", "2", "3", "4"}},
      {4, 1, {"4", "3", "2", "1"}},
      {998, 1001, {"998", "999", "1 000", "1 001"}},
  };
  for (const Case& c : cases) {
    Anim::ValueRollUp(&sqc, field, c.from, c.to);
    // The first value is shown as soon as the roll-up is queued, before Start.
    EXPECT_EQ(field->Text(), c.texts.front());
    EXPECT_EQ(sqc.anims.size(), 2u);
    EXPECT_EQ(sqc.anims[0]->animid, "ValueRollUp");
    EXPECT_EQ(sqc.anims[1]->animid, "ValueRollUp-cooldown");
    sqc.Start();
    loop.RunFor(500);
    EXPECT_NEAR(field->ScaleX(), 1.5, 0.01);
    // At 1.5 times its size the 80 wide field is 40 wider. Half of that goes to the left, so X
    // moves from 100 to 80 and the centre stays put.
    EXPECT_NEAR(field->X(), 100 - 80 * 0.25, 0.5);
    EXPECT_EQ(field->Text(), c.texts.back());  // the whole count by the end of the growth
    sqc.Clear();
    // The run was cut off before the cooldown could shrink the field, so its scale and place are
    // put back by hand for the next case.
    field->SetScale(1), field->SetX(100), field->SetY(50);
  }
  for (const Case& c : cases) {
    Anim::ValueRollUp(&sqc, field, c.from, c.to);
    // This second pass lets the cooldown finish. The exact comparisons matter: small errors left
    // by each roll-up would add up over repeated ones.
    sqc.Start();
    EXPECT_EQ(TextsUntilDone(sqc), c.texts);
    EXPECT_EQ(field->ScaleX(), 1);  // back exactly where it was
    EXPECT_EQ(field->ScaleY(), 1);
    EXPECT_EQ(field->X(), 100);
    EXPECT_EQ(field->Y(), 50);
  }
}

TEST_F(AnimTest, WithAGivenSequencerTheStepsWaitForTheCallersStart) {
  std::vector<std::string> log;
  sqc.AddCallBack2([&] { log.push_back("mine"); });
  Anim::ValueRollUp(&sqc, field, 1, 2);
  // Queued behind both steps of the roll-up, so it reads the field only once the counting is over,
  // hence "after 2".
  sqc.AddCallBack2([&] { log.push_back("after " + field->Text()); });
  loop.RunFor(1000);
  EXPECT_EQ(field->Text(), "1");
  EXPECT_TRUE(log.empty());
  sqc.Start();
  // Start runs the first callback within the call, then stops at the roll-up, which needs the
  // loop.
  EXPECT_EQ(log, std::vector<std::string>{"mine"});
  ASSERT_TRUE(loop.RunUntil([&] { return !sqc.running; }, 5000));
  EXPECT_EQ(log, (std::vector<std::string>{"mine", "after 2"}));
}

TEST_F(AnimTest, AnItemLiftsOffAsAPictureThatGrowsAboutItsCentre) {
  auto item = rt::Make<rt::Shape>();
  item->GetGraphics().BeginFill(0xff0000);
  item->GetGraphics().DrawRect(0, 0, 40, 20);
  item->SetX(200);
  item->SetY(100);
  root->AddChild(item);
  auto copy = Anim::RaiseItemOff(nullptr, item, 1.5);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), root.get());
  EXPECT_EQ(copy->Data()->Width(), 40);
  // The fill was given without alpha; the copied picture's middle pixel reads as fully opaque red.
  EXPECT_EQ(copy->Data()->GetPixel32(20, 10), 0xffff0000u);
  EXPECT_FALSE(item->Visible());  // its own sequencer started at once
  EXPECT_TRUE(copy->Visible());
  ASSERT_TRUE(loop.RunUntil([&] { return !rt::Tween::IsTweening(copy.get()); }, 5000));
  // Growing from 40 by 20 to 60 by 30 adds 20 and 10. Half of each goes left and up, so the copy
  // ends at (190, 95).
  EXPECT_NEAR(copy->X(), 200 - 10, 1e-9);
  EXPECT_NEAR(copy->Y(), 100 - 5, 1e-9);
  EXPECT_NEAR(copy->Width(), 60, 1e-9);
  ASSERT_EQ(copy->Filters().size(), 1u);
  EXPECT_EQ(copy->Filters()[0].kind, rt::Filter::Kind::DropShadow);
  EXPECT_EQ(copy->Filters()[0].distance, 10);
  // The original stays hidden after the growth; RaiseItemOff does not show it again.
  EXPECT_FALSE(item->Visible());
}

TEST_F(AnimTest, ARewardWithoutAFieldFliesToTheBottomMiddleAndIsTakenAway) {
  auto reward = rt::Make<rt::Shape>();
  reward->SetX(300);
  reward->SetY(100);
  reward->SetScale(2);
  root->AddChild(reward);
  Anim::AnimateRewardTo(&sqc, reward, nullptr, 5, 9);
  // Without a field the values 5 and 9 go unused and no roll-up steps are added.
  ASSERT_EQ(sqc.anims.size(), 2u);  // nothing to roll up
  sqc.Start();
  loop.RunFor(600);
  // The bottom middle of the 800 by 480 stage is (400, 480). On the way the reward also shrinks
  // from scale 2 to 1.
  EXPECT_NEAR(reward->X(), 400, 1e-9);
  EXPECT_NEAR(reward->Y(), 480, 1e-9);
  EXPECT_NEAR(reward->ScaleX(), 1, 1e-9);
  ASSERT_TRUE(loop.RunUntil([&] { return !sqc.running; }, 5000));
  // The test's own pointer keeps the reward alive, so it can still be examined after its removal
  // from the root.
  EXPECT_EQ(reward->Parent(), nullptr);
  EXPECT_FALSE(reward->Visible());
  EXPECT_TRUE(reward->Filters().empty());
}

TEST_F(AnimTest, ARewardWithAFieldFliesToItThenTheFieldRollsUp) {
  auto reward = rt::Make<rt::Shape>();
  root->AddChild(reward);
  Anim::AnimateRewardTo(nullptr, reward, field, 10, 12);
  // The old total shows from the start, although the counting only begins after the flight.
  EXPECT_EQ(field->Text(), "10");
  loop.RunFor(600);
  EXPECT_NEAR(reward->X(), 100, 1e-9);
  EXPECT_NEAR(reward->Y(), 50, 1e-9);
  loop.RunFor(1000);
  EXPECT_EQ(reward->Parent(), nullptr);
  EXPECT_EQ(field->Text(), "12");
  EXPECT_EQ(field->ScaleX(), 1);
}

}  // namespace
}  // namespace syscode
