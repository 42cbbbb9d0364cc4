// The tip window as the match drives it: the keypad and the keyboard, the one TIP of a question,
// the clock's end, the two boosters, who has shot, the boxes of each state, the archery
// evaluation, and the clock and keys of one question never acting on the next.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "../../uibase/MirrorCompare.h"
#include "QuestionStage.h"
#include "runtime/display/InputEvents.h"
#include "runtime/text/TextField.h"
#include "syscode/guessquestion/BoosterButton.h"
#include "syscode/imitation/Imitation.h"
#include "uibase/widgets/UniqueButton.h"
#include "uibase/widgets/WidgetText.h"

namespace velmora {
namespace {

// Drives the tip window with taps, key events, server replies and passing time, then reads back
// the recorded commands, the labels and the rendered pixels. The window takes its question,
// command and seats from the statics of Sys and Game, so each test fills those before showing it.
// Ask makes a question the player answers; a test that clears the command and shows the window
// without StartInput makes one that is watched. Evaluations are queued on the global sequencer and
// take effect as it runs.
class TipWindowTest : public QuestionStage {
 protected:
  TipWindowTest() {
    MakeWindows();
    // The boxes follow the match state, so the default is one in which all three seats tip; tests
    // about a duel switch to War themselves.
    Game::state = static_cast<int>(MatchState::FreeAreas);
  }
  // The question and the command must be in place before the window is shown, and input starts
  // after the show steps have run. The seconds become the length of the answer clock.
  void Ask(double seconds = 15, const std::string& help = "{AVERAGE:2000,RANGE:0}") {
    TipQuestion(help);
    Command("TIP", seconds);
    ShowTip();
    tip->StartInput();
  }
  // Goes to the stage and not to the window, so a key still reaches any listener that a hidden
  // window might have left behind.
  void Key(int code) {
    rt::KeyboardEvent down(rt::events::KEY_DOWN, static_cast<rt::Key>(code), static_cast<uint32_t>(code));
    stage->Dispatch(down);
  }
  void TapKey(const std::string& key, int digit = 0) { TapObject(*tip->KeyButton(key, digit)); }
  // Answers every HELP command still held in sent, whatever it asked for. Tests with several
  // questions clear sent in between, so that a reply does not also reach the callbacks of an
  // earlier one.
  void Reply(const std::string& id, const std::string& result) {
    pugi::xml_document doc;
    auto help = doc.append_child("HELP");
    help.append_attribute("HELP") = id.c_str();
    help.append_attribute("RESULT") = result.c_str();
    for (auto& c : sent)
      if (c.cmd == "HELP" && c.result) c.result(0, doc);
  }
  std::string BoxText(int box, const char* field) const {
    return uibase::LabelField(tip->Child<rt::Container>("BOX_" + std::to_string(box))->ChildByName(field))->Text();
  }
};

TEST_F(TipWindowTest, KeysAndKeyboardTypeAtMostNineDigits) {
  Ask();
  for (int d : {1, 2, 3, 4, 5, 6, 7, 8, 9}) TapKey("number", d);
  TapKey("number", 0);  // a tenth digit
  EXPECT_EQ(tip->Typed(), "123456789");
  Key(8);
  Key('A');
  EXPECT_EQ(tip->Typed(), "12345678");
  // Eight digits are left, so the last four taps hit an empty input and must do nothing.
  for (int i = 0; i < 12; ++i) TapKey("del");
  EXPECT_EQ(tip->Typed(), "");
  Key('0');
  Key('0');
  Key('7');
  Key(13);
  Key('5');
  // Outlasts the 15 second clock, to show that its end adds no second TIP after the one sent by
  // Enter.
  Run(20000);
  EXPECT_EQ(Sent("TIP"), std::vector<std::string>{"TIP=\"007\" HUMAN=\"1\""});
  EXPECT_EQ(tip->mytip, 7);
}

TEST_F(TipWindowTest, TheClocksEndSendsWhatIsTypedOrZeroWithoutHuman) {
  Ask(10);
  TapKey("number", 4);
  TapKey("number", 2);
  Run(10100);
  Ask(10);
  // Nothing is typed this time, and the 42 of the question before must not be carried over, so the
  // clock sends 0.
  Run(10100);
  EXPECT_EQ(Sent("TIP"), (std::vector<std::string>{"TIP=\"42\"", "TIP=\"0\""}));
}

TEST_F(TipWindowTest, TheBoostersFillTheInputOrOfferFourValues) {
  Ask();
  Run(500);
  EXPECT_TRUE(tip->HELP1->Visible());
  TapObject(*tip->HELP1);
  EXPECT_EQ(Sent("HELP"), std::vector<std::string>{"HELP=\"AVERAGE\""});
  Reply("AVERAGE", "1887.6");
  // The fraction is cut off, not rounded, which would give 1888. The player can still edit the
  // filled-in value: del leaves 188, and 9 makes it 1889.
  EXPECT_EQ(tip->Typed(), "1887");
  Run(2000);
  Picture("question-tip-average");
  TapKey("del");
  TapKey("number", 9);
  TapKey("send");
  EXPECT_EQ(Sent("TIP"), std::vector<std::string>{"TIP=\"1889\" HUMAN=\"1\""});

  sent.clear();
  Ask(10);
  Run(2000);
  TapObject(*tip->HELP2);
  Reply("RANGE", "1850,1875,1889,1900,1950");
  EXPECT_TRUE(tip->HELPOVERLAY->Visible());
  Picture("question-tip-range");
  TapObject(*tip->HELPOVERLAY->ChildByName("BTN3"));
  EXPECT_EQ(Sent("TIP"), std::vector<std::string>{"TIP=\"1889\" HUMAN=\"1\""});

  sent.clear();
  Ask(10);
  TapObject(*tip->HELP2);
  Reply("RANGE", "10,20,30,40");
  // The clock runs on while the values are on offer. Nobody picks one, so the TIP goes out without
  // HUMAN.
  Run(10100);
  EXPECT_EQ(Sent("TIP"), std::vector<std::string>{"TIP=\"10\""});  // the first offered value
}

TEST_F(TipWindowTest, AReplyAfterTheTipSendsNothingMore) {
  Ask();
  TapObject(*tip->HELP2);
  TapKey("send");
  // The reply's callback is still held in sent, so it can arrive after the tip as a slow server's
  // would. It must neither open the overlay nor lead to another TIP when the clock's time is up.
  Reply("RANGE", "10,20,30,40");
  EXPECT_FALSE(tip->HELPOVERLAY->Visible());
  Run(20000);
  EXPECT_EQ(Sent("TIP").size(), 1u);
}

TEST_F(TipWindowTest, NeitherTheClockNorTheKeysOfAQuestionActOnTheNext) {
  Ask(15);
  TapKey("number", 3);
  tip->Hide();
  Key('9');
  Key(13);
  Run(1000);
  TipQuestion();
  syscode::Sys::tag_cmd = rt::Value();
  ShowTip();  // the next question, watched: no input
  Key('5');
  Key(13);
  // Long enough for what was left of the first question's 15 seconds to run out. A clock that
  // survived Hide would send a TIP here.
  Run(20000);
  EXPECT_TRUE(Sent("TIP").empty());
  EXPECT_EQ(tip->Typed(), "");
}

TEST_F(TipWindowTest, TheBoxesFollowTheMatchState) {
  struct Case {
    MatchState state;
    int iam, offender, defender;
    std::array<double, 4> points;
    std::array<int, 4> boxes;
    int count;
  };
  // The boxes are indexed by seat, and 0 means no box. With three tippers the player takes box 1
  // and the others follow in seat order, wrapping round: for seat 3 that puts seat 1 in box 2 and
  // seat 2 in box 3. Two tippers use boxes 1 and 3, the offender in box 1. In a tie-break the
  // seats tied for the most points tip, so 500, 900, 900 leaves out seat 1.
  for (const Case& c : {Case{MatchState::FreeAreas, 1, 0, 0, {0, 1, 2, 3}, {0, 1, 2, 3}, 3},
                        Case{MatchState::War, 2, 3, 1, {0, 1, 2, 3}, {0, 3, 0, 1}, 2},
                        Case{MatchState::WarTieBreak, 1, 0, 0, {0, 500, 900, 900}, {0, 0, 1, 3}, 2},
                        Case{MatchState::WarTieBreak, 3, 0, 0, {0, 700, 700, 700}, {0, 2, 3, 1}, 3}}) {
    Game::state = static_cast<int>(c.state);
    Game::iam = c.iam;
    Game::offender = c.offender;
    Game::defender = c.defender;
    for (int s = 1; s <= 3; ++s) Game::players[static_cast<size_t>(s)].points = c.points[static_cast<size_t>(s)];
    TipQuestion();
    syscode::Sys::tag_cmd = rt::Value();
    tip->Show();
    EXPECT_EQ(tip->playertipboxnum, c.boxes) << static_cast<int>(c.state) << " seat " << c.iam;
    EXPECT_EQ(tip->playercount, c.count);
    tip->Hide();
  }
  // A tip question whose match has moved on to a state without tips shows no box, and goes on.
  Game::state = static_cast<int>(MatchState::GameOver);
  tip->Show();
  EXPECT_EQ(tip->playertipboxnum, (std::array<int, 4>{}));
  EXPECT_EQ(tip->playercount, 0);
}

TEST_F(TipWindowTest, TheShootSignsFollowTheOrderOfTheTips) {
  Ask();
  TapKey("number", 5);
  TapKey("send");
  // Seat 3 shot first and seat 1 second, and the sign's frame is that place: 1 on seat 3's small
  // sign, 2 on the player's large one. Seat 2 is missing from the order, so its small sign, number
  // 1, still waits.
  Game::tag_tipinfo = Tag({{"TIMEORDER", "31"}, {"V1", "-1"}, {"V3", "-1"}});
  tip->AnswerArrived();
  EXPECT_TRUE(tip->ChildByName("SHOOT_SMALL_2")->Visible());
  EXPECT_EQ(tip->Child<rt::Clip>("SHOOT_SMALL_2")->CurrentFrame(), 1);
  EXPECT_EQ(tip->Child<rt::Clip>("SHOOT_LARGE_1")->CurrentFrame(), 2);
  EXPECT_FALSE(tip->ChildByName("SHOOT_SMALL_1")->Visible());
  EXPECT_TRUE(tip->ChildByName("WAIT_SMALL_1")->Visible());
  EXPECT_EQ(tip->scoring.playertips[1].value, 5);  // the own tip, not yet revealed
}

TEST_F(TipWindowTest, TheEvaluationShootsTheArrowsAndRanksTheBoxes) {
  Ask();
  for (int d : {1, 8, 8, 0}) TapKey("number", d);
  TapKey("send");
  Game::tag_tipinfo = Tag({{"TIMEORDER", "213"},
                           {"V1", "1880"},
                           {"T1", "4.5"},
                           {"A1", "92"},
                           {"V2", "1889"},
                           {"T2", "3.2"},
                           {"A2", "100"},
                           {"V3", "1950"},
                           {"T3", "6.75"},
                           {"A3", "40"}});
  Game::tag_tipresult = Tag({{"GOOD", "1889"}, {"WINNER", "2"}, {"SECOND", "1"}});
  tip->sqadd_Evaluate();
  syscode::Sys::gsqc->Start();
  // Stops partway through the evaluation for a picture of the arrows; RunSteps then plays the
  // rest.
  Run(2500);
  Picture("question-tip-evaluation-arrows");
  RunSteps();
  EXPECT_EQ(BoxText(2, "VALUE"), "1889");
  EXPECT_EQ(BoxText(1, "VALUE_DIFF"), "-9");
  EXPECT_EQ(BoxText(3, "VALUE_DIFF"), "+61");
  EXPECT_EQ(BoxText(3, "VALUE_TIME"), "6.75") << "a plain number under its caption";
  EXPECT_EQ(tip->bull.frame, 2);
  ASSERT_EQ(tip->rings.size(), 1u);  // the second's ring; the third's does not count
  EXPECT_EQ(tip->rings[0].seats, std::vector<int>{1});
  // The boxes are stacked by rank, 20 apart with the winner on top: seats 2, 1 and 3.
  EXPECT_EQ(tip->ChildByName("BOX_2")->Y(), 150);
  EXPECT_EQ(tip->ChildByName("BOX_1")->Y(), 170);
  EXPECT_EQ(tip->ChildByName("BOX_3")->Y(), 190);
  Picture("question-tip-evaluation");
  Resize(1920, 1080);
  Picture("question-tip-evaluation-1920x1080");
  Resize(800, 480);
  tip->sqadd_HideQuestion();
  RunSteps();
  EXPECT_FALSE(tip->Visible());
}

TEST_F(TipWindowTest, InTheWarTheEvaluationLetsGoOfTheKeypadsImagesWhichAQuestionOfTheFreeAreasKeeps) {
  for (const MatchState state : {MatchState::FreeAreas, MatchState::War}) {
    Game::state = static_cast<int>(state);
    Game::iam = 1;
    Game::offender = 1;  // in the war, a duel of seats 1 and 2
    Game::defender = 2;
    Ask();
    const auto keypad = tip->ChildByName("INPUT");
    ASSERT_TRUE(keypad);
    // Images are counted after a frame has been drawn. The count must be above zero here, or
    // finding none after the war's evaluation would prove nothing.
    syscode::Imitation::UpdateFrame();
    const int held = uibase::ImagesHeld(keypad.get());
    ASSERT_GT(held, 0);
    TapKey("number", 5);
    TapKey("send");
    Run(1000);
    ASSERT_FALSE(keypad->Visible()) << "faded out";
    Game::tag_tipinfo = Tag({{"TIMEORDER", "213"},
                             {"V1", "5"},
                             {"T1", "4.5"},
                             {"A1", "92"},
                             {"V2", "7"},
                             {"T2", "3.2"},
                             {"A2", "100"},
                             {"V3", "9"},
                             {"T3", "6.75"},
                             {"A3", "40"}});
    Game::tag_tipresult = Tag({{"GOOD", "7"}, {"WINNER", "2"}, {"SECOND", "1"}});
    tip->sqadd_Evaluate();
    syscode::Sys::gsqc->Start();
    RunSteps();
    syscode::Imitation::UpdateFrame();
    EXPECT_EQ(uibase::ImagesHeld(keypad.get()), state == MatchState::War ? 0 : held) << static_cast<int>(state);
    tip->sqadd_HideQuestion();
    RunSteps();
  }
}

TEST_F(TipWindowTest, EachEvaluationShowsItsOwnTipsInEveryBox) {
  struct Round {
    const char* v1;
    const char* v2;
    const char* v3;
    const char* good;
  };
  // What the player sees of each robot's value: the pixels of the field, not only its text.
  std::vector<std::vector<uint32_t>> seen;
  // Both robots' values change between the rounds, from two digits to four, so a box still showing
  // its old picture would give the same pixels twice.
  for (const Round& round : {Round{"1880", "42", "37", "40"}, Round{"1887", "1893", "1975", "1890"}}) {
    SCOPED_TRACE(round.good);
    Ask();
    for (int d : {1, 8, 8, 0}) TapKey("number", d);
    TapKey("send");
    Game::tag_tipinfo = Tag({{"TIMEORDER", "213"},
                             {"V1", round.v1},
                             {"T1", "4.5"},
                             {"A1", "92"},
                             {"V2", round.v2},
                             {"T2", "3.2"},
                             {"A2", "100"},
                             {"V3", round.v3},
                             {"T3", "6.75"},
                             {"A3", "40"}});
    Game::tag_tipresult = Tag({{"GOOD", round.good}, {"WINNER", "2"}, {"SECOND", "1"}});
    tip->sqadd_Evaluate();
    RunSteps();
    Run(100);
    EXPECT_EQ(BoxText(2, "VALUE"), round.v2);
    EXPECT_EQ(BoxText(3, "VALUE"), round.v3);
    const auto shown = syscode::Imitation::Capture();
    std::vector<uint32_t> pixels;
    for (int box : {2, 3}) {
      const auto value = tip->Child<rt::Container>("BOX_" + std::to_string(box))->ChildByName("VALUE");
      // Measured against the stage, so that the rectangle can be used directly as pixel positions
      // in the captured picture.
      const rt::Rect r = value->GetRect(stage.get());
      for (int y = int(r.Top()); y < int(r.Bottom()); ++y)
        for (int x = int(r.Left()); x < int(r.Right()); ++x) pixels.push_back(shown->GetPixel32(x, y));
    }
    seen.push_back(std::move(pixels));
    tip->sqadd_HideQuestion();
    RunSteps();
  }
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0], seen[1]) << "the second question's boxes show its own values";
}

TEST_F(TipWindowTest, PicturesOfTheWindowAtBothSizes) {
  Ask();
  TapKey("number", 1);
  TapKey("number", 8);
  Run(2500);
  Picture("question-tip-800x480");
  Resize(1920, 1080);
  Picture("question-tip-1920x1080");
  Resize(800, 480);
  tip->Hide();
  // Seats 2 and 3 duel while the player on seat 1 watches, so there is no command and no input,
  // but the question can still be rated.
  Game::state = static_cast<int>(MatchState::War);
  Game::offender = 2;
  Game::defender = 3;
  Game::iam = 1;
  Game::warobserver = true;
  TipQuestion();
  syscode::Sys::tag_cmd = rt::Value();
  ShowTip();
  Run(2500);
  EXPECT_TRUE(tip->BTNRATE1->Visible());
  Picture("question-tip-watcher");
}

}  // namespace
}  // namespace velmora
