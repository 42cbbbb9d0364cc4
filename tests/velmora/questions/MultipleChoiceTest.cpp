// The multiple-choice window as the match drives it: shown by its steps, its input started by
// the command, answered by a tap, timed out, helped by a booster, evaluated and hidden; and the
// clock, taps and boosters of one question never acting on the next.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include "QuestionStage.h"

#include "runtime/text/TextField.h"
#include "syscode/guessquestion/BoosterButton.h"
#include "syscode/imitation/Imitator.h"
#include "uibase/widgets/UniqueButton.h"
#include "uibase/widgets/WidgetText.h"
#include "velmora/map/Map.h"

namespace velmora {
namespace {

// Drives the multiple-choice window through a stage that fills in a question and a pending
// command, shows the window and then taps its parts. Run lets a given number of milliseconds pass,
// so clocks and booster timings are checked by counting from the moment the input starts. What the
// window sends to the server collects in sent, and Sent filters it by command; its callbacks stay
// there, so Reply can answer a request later, even after another question has begun. Game, Map and
// Sys hold shared static state, so tests set the fields they depend on, and several put them back.
class MultipleChoiceTest : public QuestionStage {
 protected:
  MultipleChoiceTest() {
    MakeWindows();
    Game::state = static_cast<int>(MatchState::Spreading);
  }
  /// The question while spreading, its input handed over by the match.
  void AskSpreading(double seconds = 15, const std::string& help = "{HALF:2000,ANSWERS:0}") {
    // The question and its command must be in place before the window shows, and StartInput comes
    // last: while spreading, showing the window leaves the input closed.
    Question(help);
    Command("ANSWER", seconds);
    ShowMcq();
    mcq->StartInput();
  }
  /// A war question to the player as attacker of Yanis, with its command pending.
  void AskWar(double seconds = 15) {
    Game::state = static_cast<int>(MatchState::War);
    Game::offender = 1;
    Game::defender = 3;
    Game::attackedarea = 7;
    Question();
    Command("ANSWER", seconds);
    // StartInput is not called here, because in a war the window opens the input itself for the
    // two duel players; anyone else stays a watcher.
    ShowMcq();
  }
  std::string Caption(int answer) const {
    return uibase::LabelField(mcq->AnswerButton(answer)->ChildByName("TXT"))->Text();
  }
  // The frame tells who chose the answer: 1 is unmarked, 2 is seat 1, 3 is seat 2 and 6 is seats 1
  // and 3 together.
  int Face(int answer) const { return mcq->AnswerButton(answer)->Child<rt::Clip>("BTN")->CurrentFrame(); }
  /// How many images the mirror holds for the object's subtree.
  static int Images(const rt::DisplayObject& object) {
    // Walks the mirror's tree and adds one for each node that holds a bitmap. An object the mirror
    // has no node for counts as 0, the same as one whose images were let go.
    const auto count = [](const auto& self, const syscode::Imitator& node) -> int {
      int n = node.bitmapdata ? 1 : 0;
      for (const auto& child : node.children) n += self(self, *child);
      return n;
    };
    const syscode::Imitator* node = syscode::Imitator::FindImitator(&object);
    return node ? count(count, *node) : 0;
  }
  // Answers every HELP request still in sent, whichever booster asked; id only goes into the reply
  // document. A code other than 0 stands for a failed request.
  void Reply(const std::string& id, const std::string& result, int code = 0) {
    pugi::xml_document doc;
    auto help = doc.append_child("HELP");
    help.append_attribute("HELP") = id.c_str();
    help.append_attribute("RESULT") = result.c_str();
    ASSERT_FALSE(Sent("HELP").empty());
    for (auto& c : sent)
      if (c.cmd == "HELP" && c.result) c.result(code, doc);
  }
};

TEST_F(MultipleChoiceTest, ATapSendsItsAnswerOnceAndMarksIt) {
  AskSpreading();
  EXPECT_TRUE(mcq->Visible());
  EXPECT_EQ(Caption(2), "La Loire");
  EXPECT_TRUE(mcq->input);
  TapObject(*mcq->AnswerButton(2));
  TapObject(*mcq->AnswerButton(3));
  // Runs past the 15 s clock, so the single ANSWER shows both that the second tap was ignored and
  // that the clock sent nothing after the first.
  Run(20000);
  EXPECT_EQ(Sent("ANSWER"), std::vector<std::string>{"ANSWER=\"2\""});
  EXPECT_EQ(Game::mylastanswer, 2);
  EXPECT_EQ(Face(2), 2);  // the player's own mark, seat 1
  EXPECT_EQ(Face(3), 1);
}

TEST_F(MultipleChoiceTest, WhileSpreadingTheInputWaitsForTheCommand) {
  Question();
  Command("ANSWER");
  ShowMcq();
  EXPECT_FALSE(mcq->input);
  EXPECT_FALSE(syscode::Sys::gsqc->running);  // the show step handed the turn over
  mcq->StartInput();
  // A repeated StartInput must leave the open input as it is.
  mcq->StartInput();
  EXPECT_TRUE(mcq->input);
}

TEST_F(MultipleChoiceTest, ADuelPlayersInputStartsWithTheWindowAndIsNotRestarted) {
  AskWar(8);
  EXPECT_TRUE(mcq->input);
  EXPECT_EQ(Game::clocktimeout, 8);
  mcq->StartInput();  // the match's own processing of the same command
  Run(8100);
  // Exactly one answer may be sent. A second clock started by the repeated call would show up here
  // as a further ANSWER; 0 means the player chose nothing.
  EXPECT_EQ(Sent("ANSWER"), std::vector<std::string>{"ANSWER=\"0\""});
}

TEST_F(MultipleChoiceTest, TheClocksEndSendsTheBoostersAnswer) {
  struct Case {
    const char* id;
    const char* result;
    std::vector<std::string> allowed;
  };
  // In a poll the largest share wins, so 10,55,20,15 gives 2, and a tie goes to the first, so
  // 30,30,30,10 gives 1. HALF removes the named answers: 1,3 leaves 2 or 4, either of which may be
  // sent. 9,9 names no answer of the question, and 0 is sent.
  for (const Case& c :
       {Case{"ANSWERS", "10,55,20,15", {"ANSWER=\"2\""}}, Case{"ANSWERS", "30,30,30,10", {"ANSWER=\"1\""}},
        Case{"HALF", "1,3", {"ANSWER=\"2\"", "ANSWER=\"4\""}}, Case{"HALF", "9,9", {"ANSWER=\"0\""}}}) {
    sent.clear();
    AskSpreading(10);
    // The same button is pressed in all the cases, even for HALF: the HELP attribute of the reply,
    // not the button, decides how the result is read.
    TapObject(*mcq->HELP2);
    Reply(c.id, c.result);
    Run(10100);
    const auto answers = Sent("ANSWER");
    ASSERT_EQ(answers.size(), 1u) << c.id << " " << c.result;
    EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), answers[0]), c.allowed.end()) << answers[0];
    mcq->Hide();
  }
}

TEST_F(MultipleChoiceTest, OneBoosterServesAQuestionAndShowsItsResult) {
  AskSpreading();
  Run(500);
  EXPECT_TRUE(mcq->HELP1->Visible());
  EXPECT_TRUE(mcq->HELP2->Visible());
  EXPECT_EQ(mcq->HELP1->LabelText(), "2000");
  TapObject(*mcq->HELP1);
  // Pressed before the first booster has its reply: one request already uses up the question's
  // help, and both buttons go at once.
  TapObject(*mcq->HELP2);
  EXPECT_EQ(Sent("HELP"), std::vector<std::string>{"HELP=\"HALF\""});
  EXPECT_FALSE(mcq->HELP1->Visible());
  EXPECT_FALSE(mcq->HELP2->Visible());
  Reply("HALF", "1,4");
  EXPECT_FALSE(mcq->AnswerButton(1)->Visible());
  EXPECT_FALSE(mcq->AnswerButton(4)->Visible());
  EXPECT_TRUE(mcq->AnswerButton(2)->Visible());
  Picture("question-mcq-half");
  TapObject(*mcq->AnswerButton(3));
  // Choosing an answer brings back the two that HALF had taken away.
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(mcq->AnswerButton(i)->Visible()) << i;
}

TEST_F(MultipleChoiceTest, AFailedBoosterReplyChangesNothing) {
  AskSpreading(5);
  TapObject(*mcq->HELP2);
  // The result would favour answer 2, but with code 1 it is dropped: no poll appears, and the
  // clock's end sends 0 as if no booster had been pressed.
  Reply("ANSWERS", "10,55,20,15", 1);
  EXPECT_FALSE(mcq->HELPOVERLAY->Visible());
  Run(5100);
  EXPECT_EQ(Sent("ANSWER"), std::vector<std::string>{"ANSWER=\"0\""});
}

TEST_F(MultipleChoiceTest, NothingOfAQuestionActsOnTheNext) {
  // The first question: its clock runs 15 s, its boosters' calls 1, 6 and 9 s.
  AskSpreading(15);
  Run(2000);
  mcq->Hide();
  // The next question comes 1 s later; its player answers nothing for a while.
  Run(1000);
  // Counted from the first question's start, this one begins at 3 s, so its boosters vanish at 12
  // s and its clock ends at 33 s. The three waits below stop at 10 s, 19 s and 34 s, on either
  // side of those moments.
  Question();
  Command("ANSWER", 30);
  ShowMcq();
  mcq->StartInput();
  Run(7000);  // the first question's 9 s have passed; this one's 9 s have not
  EXPECT_TRUE(mcq->HELP1->Visible());
  EXPECT_TRUE(mcq->input);
  Run(9000);  // past the first question's 15 s
  EXPECT_TRUE(Sent("ANSWER").empty());
  EXPECT_FALSE(mcq->HELP1->Visible());
  Run(15000);
  EXPECT_EQ(Sent("ANSWER"), std::vector<std::string>{"ANSWER=\"0\""});
}

TEST_F(MultipleChoiceTest, AReplyToAnEarlierQuestionsBoosterIsIgnored) {
  AskSpreading();
  TapObject(*mcq->HELP1);
  mcq->Hide();
  Question();
  Command("ANSWER");
  ShowMcq();
  mcq->StartInput();
  // This calls the callback that the first question left in sent. Were it still acting, answers 1
  // and 2 would disappear from the new question.
  Reply("HALF", "1,2");
  EXPECT_TRUE(mcq->AnswerButton(1)->Visible());
  EXPECT_TRUE(mcq->AnswerButton(2)->Visible());
}

TEST_F(MultipleChoiceTest, TheMarksShowEveryPlayersAnswer) {
  AskSpreading();
  TapObject(*mcq->AnswerButton(2));
  Game::tag_answerresult = Tag({{"GOOD", "2"}, {"PLAYER1", "2"}, {"PLAYER2", "4"}, {"PLAYER3", "2"}});
  mcq->sqadd_Evaluation();
  syscode::Sys::gsqc->Start();
  // Stops partway through the evaluation, while the marks and the winner can be seen; RunSteps
  // below finishes the queued steps before hiding is queued.
  Run(800);
  EXPECT_EQ(Face(2), 6);  // seats 1 and 3: "13"
  EXPECT_EQ(Face(4), 3);  // seat 2
  EXPECT_EQ(Face(1), 1);
  EXPECT_TRUE(mcq->AnswerButton(2)->Child<rt::Clip>("WINNER")->Visible());
  Picture("question-mcq-evaluation");
  RunSteps();
  mcq->sqadd_HideQuestion();
  RunSteps();
  EXPECT_FALSE(mcq->Visible());
  EXPECT_FALSE(shade->Visible());
}

TEST_F(MultipleChoiceTest, AWatcherRatesOnceAndHasNoInput) {
  // Seat 2 is neither the offender 1 nor the defender 3 that AskWar sets, so this player has no
  // part in the duel.
  Game::iam = 2;
  Game::warobserver = true;
  AskWar();
  EXPECT_FALSE(mcq->input);
  EXPECT_TRUE(mcq->BTNRATE5->Visible());
  EXPECT_TRUE(mcq->ChildByName("PASSIVE")->Visible());
  Picture("question-mcq-watcher");
  TapObject(*mcq->BTNRATE5);
  Run(100);
  // A different rating shortly after the first must not be sent, so only the 5 goes out.
  TapObject(*mcq->BTNRATE1);
  Run(2000);
  EXPECT_EQ(Sent("RATEQUESTION"), std::vector<std::string>{"RATE=\"5\""});
}

TEST_F(MultipleChoiceTest, TheReportControlFollowsTheQuestionsFlags) {
  struct Case {
    bool markable, verified;
    const char* room;
    bool shown;
    const char* caption;
  };
  // A question that is not markable hides the control, and so does room type M even for a markable
  // one. Being verified only changes the caption.
  for (const Case& c :
       {Case{true, false, "", true, "Signaler une erreur"}, Case{true, true, "", true, "Question vérifiée"},
        Case{false, false, "", false, ""}, Case{true, false, "M", false, ""}}) {
    Game::questionmarkable = c.markable;
    Game::questionverified = c.verified;
    Game::roomtype = c.room;
    QuestionWindow::ShowWRQReport(mcq.get(), false);
    EXPECT_EQ(mcq->REPORT->Visible(), c.shown) << c.caption;
    if (c.shown) {
      EXPECT_EQ(uibase::LabelField(mcq->REPORT->ChildByName("CAPTION"))->Text(), c.caption);
    }
  }
  // The last row above left the room type at M, which would keep the control hidden.
  Game::roomtype = "";
  AskSpreading();
  Game::questionverified = false;
  QuestionWindow::ShowWRQReport(mcq.get(), false);
  const auto button = mcq->REPORT->ChildByName("BUTTON");
  TapObject(*button);
  // The first press uses up the control: the second sends nothing, and the caption keeps its
  // thanks.
  TapObject(*button);
  EXPECT_EQ(Sent("WRONGQMARK").size(), 1u);
  EXPECT_EQ(uibase::LabelField(mcq->REPORT->ChildByName("CAPTION"))->Text(), "Signalée, merci !");
}

TEST_F(MultipleChoiceTest, ThePollShowsEveryAnswersShare) {
  AskSpreading();
  Run(2500);
  TapObject(*mcq->HELP2);
  Reply("ANSWERS", "12,61,20,7");
  ASSERT_TRUE(mcq->HELPOVERLAY->Visible());
  const auto indicator = mcq->HELPOVERLAY->Child<rt::Container>("INDICATOR2");
  EXPECT_EQ(uibase::LabelField(indicator->ChildByName("PERCENT"))->Text(), "61%");
  EXPECT_EQ(indicator->ChildByName("BAR")->ScaleX(), 1);
  // Bars are scaled to the largest share rather than to 100: the 61 fills its bar, and the 7 gets
  // 7/61, about 0.11. The captions keep the plain percentages.
  EXPECT_NEAR(mcq->HELPOVERLAY->Child<rt::Container>("INDICATOR4")->ChildByName("BAR")->ScaleX(), 7.0 / 61, 1e-9);
  Picture("question-mcq-poll");
}

TEST_F(MultipleChoiceTest, BoostersThatCannotBeUsedShowWhyAndTakeNoPress) {
  // Zero or more is a usable booster's price, while negative values are states: -1 is too little
  // gold, -2 used, -5 locked and -6 not offered at all. A help text that cannot be read hides both
  // boosters.
  AskSpreading(15, "{HALF:-2,ANSWERS:-5}");
  Run(2500);
  EXPECT_EQ(mcq->HELP1->CurrentFrameLabel(), "USED");
  EXPECT_EQ(mcq->HELP1->LabelText(), "Utilisé");
  EXPECT_EQ(mcq->HELP2->CurrentFrameLabel(), "LOCKED");
  Picture("question-mcq-boosters-used-locked");
  TapObject(*mcq->HELP1);
  TapObject(*mcq->HELP2);
  EXPECT_TRUE(Sent("HELP").empty());
  mcq->Hide();
  AskSpreading(15, "{HALF:-1,ANSWERS:-6}");
  Run(2500);
  EXPECT_EQ(mcq->HELP1->CurrentFrameLabel(), "NOGOLD");
  EXPECT_TRUE(mcq->HELP1->Visible());
  EXPECT_FALSE(mcq->HELP2->Visible());
  Picture("question-mcq-boosters-nogold");
  mcq->Hide();
  AskSpreading(15, "not an object");
  Run(2500);
  EXPECT_FALSE(mcq->HELP1->Visible());
  EXPECT_FALSE(mcq->HELP2->Visible());
}

TEST_F(MultipleChoiceTest, TheBoostersComeInTurnSwellShakeAndVanish) {
  syscode::Sys::mydata.tutorialmission = "TUTORIALMISSION:SELANSW,0;MISSION:7,1";
  // The 30 s clock outlasts all the waits, which stop at 0.1, 1.2, 6.2 and 9.2 s, so the boosters
  // vanish by their own 9 s timing and not because the question ended.
  AskSpreading(30);
  Run(100);
  EXPECT_GT(mcq->HELP2->Alpha(), 0);  // at once
  EXPECT_EQ(mcq->HELP1->Alpha(), 0);  // 0.2 s later
  Run(1100);
  EXPECT_NE(mcq->HELP2->Rotation(), 0);  // the tutorial's booster shakes after 1 s
  EXPECT_EQ(mcq->HELP1->Rotation(), 0);
  Run(5000);
  EXPECT_NE(mcq->HELP1->Rotation(), 0);  // every booster after 6 s
  Run(3000);
  EXPECT_FALSE(mcq->HELP1->Visible());
  EXPECT_FALSE(mcq->HELP2->Visible());
  // The mission text is shared state: left set, it would make a booster shake early in later
  // tests.
  syscode::Sys::mydata.tutorialmission.clear();
  EXPECT_FALSE(QuestionWindow::IsTutorialMission("SELANSW"));
}

TEST_F(MultipleChoiceTest, TheWindowKeepsInsideTheMapsFreeRectangle) {
  AskSpreading();
  Run(2000);
  const auto bounds = [this] { return mcq->BOUNDS->GetBounds(syscode::Imitation::rootmc.get()); };
  // The window is 480 units high: a free rectangle of 520 holds it with both margins.
  Map::cleany = 120;
  // The free rectangle runs from 120 to 640, and the margin of 10 at either end leaves 130 to 630.
  Map::cleanheight = 520;
  mcq->AlignFunc();
  // Guards the checks below, which an empty or collapsed bounds could otherwise pass.
  ASSERT_GT(bounds().height, 400);
  EXPECT_GE(bounds().y, 130 - 0.5) << bounds().height;
  EXPECT_LE(bounds().y + bounds().height, 630 + 0.5);
  Map::cleany = 200;  // too small for both margins: the bottom one holds
  Map::cleanheight = 200;
  mcq->AlignFunc();
  // The rectangle ends at 400, so the bottom edge rests at 390 and the window's 480 units reach up
  // beyond the rectangle's top.
  EXPECT_NEAR(bounds().y + bounds().height, 390, 0.5);
  EXPECT_LT(bounds().y, 210);
  EXPECT_EQ(shade->X(), mcq->X());
  EXPECT_EQ(shade->Y(), mcq->Y());
  Map::cleany = Map::cleanheight = 0;
}

TEST_F(MultipleChoiceTest, BothWindowsHoldEveryLineOfTheirQuestionWhole) {
  const std::string two_lines = "Qui dirige l'école de Poudlard dans « Harry Potter » ?";
  Question();
  // Replaces the text that Question supplied, and must come before the window shows for its field
  // to be laid out with the long one.
  syscode::Sys::tag_question.Set("QUESTION", two_lines);
  ShowMcq();
  TipQuestion();
  syscode::Sys::tag_tipquestion.Set("QUESTION", two_lines + " Et en quelle année l'école a-t-elle ouvert ses portes ?");
  Game::state = static_cast<int>(MatchState::FreeAreas);
  ShowTip();
  for (const auto& field : {mcq->QUESTION, tip->QUESTION}) {
    ASSERT_GE(field->NumLines(), 2);
    // The gutter counts twice, above and below the text; a field shorter than this would cut off
    // its last line.
    EXPECT_GE(field->Height(), field->TextHeight() + 2 * rt::TextField::GUTTER) << field->Text();
  }
}

TEST_F(MultipleChoiceTest, AWindowLetsGoOfItsImagesWhileTheOtherKindShowsAndComesBackAsItWas) {
  AskSpreading();
  Run(2500);
  const std::shared_ptr<rt::BitmapData> first = syscode::Imitation::Capture();
  EXPECT_GT(Images(*mcq), 0);
  mcq->Hide();
  Game::state = static_cast<int>(MatchState::FreeAreas);
  TipQuestion();
  Command("TIP");
  ShowTip();
  Run(2500);
  EXPECT_EQ(Images(*mcq), 0);
  EXPECT_GT(Images(*tip), 0);
  tip->Hide();
  Game::state = static_cast<int>(MatchState::Spreading);
  AskSpreading();
  // The same wait as before the first capture, so that the clock and boosters stand at the same
  // point and the two pictures can match pixel for pixel.
  Run(2500);
  EXPECT_EQ(Images(*tip), 0);
  const std::shared_ptr<rt::BitmapData> again = syscode::Imitation::Capture();
  ASSERT_TRUE(first && again);
  // The sizes must agree before the loop, which reads both pictures with the first one's
  // coordinates.
  ASSERT_EQ(again->Width(), first->Width());
  ASSERT_EQ(again->Height(), first->Height());
  int differing = 0;
  for (int y = 0; y < first->Height(); ++y)
    for (int x = 0; x < first->Width(); ++x) differing += first->GetPixel32(x, y) != again->GetPixel32(x, y);
  EXPECT_EQ(differing, 0);
}

TEST_F(MultipleChoiceTest, TheTowerViewClearsTheAnswersAndKeepsTheBoxes) {
  AskWar();
  // The towers take the place of the answers and boosters within the same window, while the player
  // boxes stay.
  mcq->ShowTowers();
  EXPECT_TRUE(mcq->BIG_AREAMARKER->Visible());
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(mcq->AnswerButton(i)->Visible());
  EXPECT_FALSE(mcq->HELP1->Visible());
  EXPECT_TRUE(mcq->ChildByName("LARGE_PBOX_2")->Visible());
}

TEST_F(MultipleChoiceTest, PicturesOfTheWindowAtBothSizes) {
  AskSpreading();
  Run(2500);
  Picture("question-mcq-800x480");
  Resize(1920, 1080);
  Picture("question-mcq-1920x1080");
  // Returns to the first size, so the war picture is taken at 800 by 480 too.
  Resize(800, 480);
  Game::state = static_cast<int>(MatchState::War);
  mcq->Hide();
  AskWar();
  Run(2500);
  Picture("question-mcq-war");
}

}  // namespace
}  // namespace velmora
