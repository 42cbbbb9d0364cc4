// A stage of the match screen for the question windows alone: the base UI's and the game's art,
// the French wording, a sea and a shade under the windows as the game screen has them, the
// match's seats filled in, the global sequencer, and every command a window sends kept in order
// instead of reaching a server. Tests feed the question tags and the results as the match does.
#pragma once

#include <string>
#include <vector>

#include "../../syscode/comm/CommandTaker.h"
#include "../../uibase/UiFixture.h"
#include "runtime/display/Shape.h"
#include "syscode/displayutil/DisplayUtilHost.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "velmora/game/Game.h"
#include "velmora/game/MatchParts.h"
#include "velmora/questions/GuessQuestionMov.h"
#include "velmora/questions/MCQuestionMov.h"
#include "velmora/questions/QuestionHooks.h"

namespace velmora {

class QuestionStage : public uibase::UiFixture {
 protected:
  struct SentCommand {
    std::string cmd, params;
    syscode::CommResult result;
  };

  QuestionStage() {
    library.LoadFile(ModuleFile("castles"));
    library.LoadFile(ModuleFile("soldiers"));
    library.LoadFile(ModuleFile("velmora"));
    syscode::DisplayUtilHost::Current().new_instance = [this](const std::string&, const std::string& name) {
      return std::static_pointer_cast<rt::DisplayObject>(library.Create(name));
    };
    LoadTexts({"windows", "questions"});
    Game::ResetForTests();
    syscode::Sys::gsqc = std::make_shared<syscode::SqControl>("GSQC");
    syscode::Sys::tag_question = syscode::Sys::tag_tipquestion = syscode::Sys::tag_cmd = rt::Value();
    sea = rt::Make<rt::Shape>();
    shade = rt::Make<rt::Clip>();
    DrawBackdrop();
    syscode::Imitation::rootmc->AddChildAt(sea, 0);
    syscode::Imitation::rootmc->AddChildAt(shade, 1);
    shade->SetVisible(false);
    MatchParts::Current().screen = &screen;
    Seats();
  }
  ~QuestionStage() override {
    for (const auto& window :
         {std::static_pointer_cast<rt::DisplayObject>(mcq), std::static_pointer_cast<rt::DisplayObject>(tip)})
      if (window) rt::Tween::KillTweensOf(window.get(), rt::Tween::Scope::Subtree);
    MCQuestionMov::mc.reset();
    GuessQuestionMov::mc.reset();
    Game::ResetForTests();
    MatchParts::Reset();
    syscode::DisplayUtilHost::Reset();
    syscode::Sys::gsqc.reset();
    syscode::Sys::tag_question = syscode::Sys::tag_tipquestion = syscode::Sys::tag_cmd = rt::Value();
  }

  void DrawBackdrop() {
    auto& g = sea->GetGraphics();
    g.Clear();
    g.BeginFill(0x2b7594);
    g.DrawRect(0, 0, 4000, 4000);
    g.EndFill();
    shade->RemoveChildren();
    auto dark = rt::Make<rt::Shape>();
    dark->GetGraphics().BeginFill(0x101c2c, 1);
    dark->GetGraphics().DrawRect(-4000, -4000, 8000, 8000);
    dark->GetGraphics().EndFill();
    dark->SetName("S1");
    shade->AddChild(dark);
  }

  /// Camille (1), Gaspard (2) and Yanis (3); the player sits on seat 1, nobody duels.
  static void Seats() {
    Game::state = Game::offender = Game::defender = Game::attackedarea = Game::rules = Game::gameround = 0;
    Game::warobserver = Game::showcastleattack = Game::commandprocessed = false;
    Game::questionmarkable = Game::questionverified = false;
    Game::roomtype = "C";
    Game::mylastanswer = 0;
    Game::clocktimeout = QuestionHooks::DEFAULT_CLOCK_SECONDS;
    Game::tag_answerresult = Game::tag_tipinfo = Game::tag_tipresult = nullptr;
    const struct {
      const char* name;
      double points, id;
    } seats[] = {{"Camille", 2000, -1}, {"Gaspard", 1400, -2}, {"Yanis", 1800, -3}};
    for (int s = 1; s <= 3; ++s) {
      Game::players[static_cast<size_t>(s)].name = seats[s - 1].name;
      Game::players[static_cast<size_t>(s)].points = seats[s - 1].points;
      Game::players[static_cast<size_t>(s)].id = seats[s - 1].id;
    }
    Game::iam = 1;
    Game::myopp1 = 2;
    Game::myopp2 = 3;
  }

  /// Makes a window of the game's art and puts it on the screen, above the shade.
  template <class T>
  std::shared_ptr<T> MakeWindow(const std::string& symbol) {
    auto window = std::dynamic_pointer_cast<T>(library.Create(symbol));
    EXPECT_NE(window, nullptr) << symbol;
    if (window) syscode::Imitation::rootmc->AddChildAt(window, 2);
    return window;
  }
  void MakeWindows() {
    mcq = MakeWindow<MCQuestionMov>("velmora.MCQuestionMov");
    tip = MakeWindow<GuessQuestionMov>("velmora.GuessQuestionMov");
  }

  static rt::Value Tag(std::initializer_list<std::pair<std::string, rt::Value>> attributes) {
    return rt::Value::MakeRecord(attributes);
  }
  static void Question(const std::string& help = "{HALF:2000,ANSWERS:0}") {
    syscode::Sys::tag_question = Tag({{"QUESTION", "Quel fleuve traverse à la fois Orléans, Tours et Nantes ?"},
                                      {"OP1", "La Garonne"},
                                      {"OP2", "La Loire"},
                                      {"OP3", "La Seine"},
                                      {"OP4", "Le Rhône"},
                                      {"THEME", "3"},
                                      {"HELP", help},
                                      {"ALLOWMARK", "1"}});
    Game::questionmarkable = true;
  }
  static void TipQuestion(const std::string& help = "{AVERAGE:2000,RANGE:0}") {
    syscode::Sys::tag_tipquestion = Tag({{"QUESTION", "En quelle année la tour Eiffel a-t-elle été inaugurée ?"},
                                         {"THEME", "4"},
                                         {"HELP", help},
                                         {"ALLOWMARK", "1"}});
    Game::questionmarkable = true;
  }
  /// The match hands over a pending command as its command processing does.
  static void Command(const std::string& cmd, double seconds = 15) {
    syscode::Sys::tag_cmd = Tag({{"CMD", cmd}, {"TO", seconds}});
    Game::clocktimeout = seconds;
  }

  /// The show steps as the state machine queues them, run until they hand the turn over.
  void ShowMcq() {
    mcq->sqadd_ShowQuestion();
    syscode::Sys::gsqc->Start();
    Run(50);
  }
  void ShowTip() {
    tip->sqadd_ShowQuestion();
    syscode::Sys::gsqc->Start();
    Run(50);
  }
  /// Runs the global sequencer's queued steps to their end.
  void RunSteps(int64_t limit_ms = 20000) {
    if (!syscode::Sys::gsqc->running) syscode::Sys::gsqc->Start();
    loop.RunUntil([] { return !syscode::Sys::gsqc->running; }, limit_ms);
  }

  std::vector<std::string> Sent(const std::string& cmd) const {
    std::vector<std::string> params;
    for (const auto& c : sent)
      if (c.cmd == cmd) params.push_back(c.params);
    return params;
  }

  /// Pictures of the stage at its present size, under build/screens.
  void Picture(const std::string& name) {
    Run(100);
    SavePicture(name);
  }
  void Resize(int width, int height) {
    uibase::UiFixture::Resize(width, height);
    for (const auto& window :
         {std::static_pointer_cast<QuestionWindow>(mcq), std::static_pointer_cast<QuestionWindow>(tip)})
      if (window && window->Visible()) window->AlignFunc();
  }

  std::vector<SentCommand> sent;
  syscode::CommandTaker commands{[this](const std::string& cmd, const std::string& params, syscode::CommResult r) {
    sent.push_back({cmd, params, std::move(r)});
  }};
  std::shared_ptr<rt::Shape> sea;
  std::shared_ptr<rt::Clip> shade;
  /// The game screen's question shade, the one clip of it that the windows use here.
  struct TestScreen final : ScreenPart {
    explicit TestScreen(QuestionStage* stage) : stage_(stage) {}
    rt::Container* Screen() override { return nullptr; }
    rt::DisplayObject* Part(const char* name) override {
      return std::string(name) == "QSHADER" ? stage_->shade.get() : nullptr;
    }

   private:
    QuestionStage* stage_;
  } screen{this};
  std::shared_ptr<MCQuestionMov> mcq;
  std::shared_ptr<GuessQuestionMov> tip;
};

}  // namespace velmora
