// The game screen from the game's own module file: its preparation, the round table in each
// state, the turn board that names a state, the war pointer's soldier and the waiting clock,
// each pictured into the build's screens folder.
#include <pugixml.hpp>

#include <cmath>
#include <fstream>

#include "../../uibase/widgets/WidgetFixture.h"
#include "runtime/display/Shape.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/avatar/AvatarClasses.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/imitation/FallbackSprite.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/imitation/Imitator.h"
#include "syscode/platform/Platform.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/windows/Aligner.h"
#include "syscode/windows/WinMgr.h"
#include "velmora/game/Game.h"
#include "velmora/game/Main.h"
#include "velmora/game/MatchParts.h"
#include "velmora/game/PhaseDisplay.h"
#include "velmora/hall/Standings.h"
#include "velmora/map/Map.h"
#include "velmora/questions/GuessQuestionMov.h"
#include "velmora/questions/MCQuestionMov.h"

namespace velmora {
namespace {

using syscode::Sys;

class GameScreenTest : public uibase::WidgetFixture {
 protected:
  GameScreenTest() {
    syscode::RegisterAvatarClasses();
    library.LoadFile(ModuleFile("castles"));
    library.LoadFile(ModuleFile("soldiers"));
    library.LoadFile(ModuleFile("velmora"));
    std::ifstream wording(std::string(VELMORA_WORDING));
    LoadWording(std::string((std::istreambuf_iterator<char>(wording)), std::istreambuf_iterator<char>()));
    syscode::Aligner::stagewidth = WIDTH;
    syscode::Aligner::stageheight = HEIGHT;
    Sys::gsqc = std::make_shared<syscode::SqControl>("GSQC");
    screen = Place<Main>(Main::SYMBOL);
    Main::mc = screen;
    screen->Prepare(nullptr);
    Game::areanum = Game::MAX_AREAS;
    Game::Reset();
    for (int n = 1; n <= Game::SEATS; ++n) Game::players[static_cast<size_t>(n)].castlelevel = 3;
    Game::players[1].name = "Camille";
    Game::players[2].name = "Yanis";
    Game::players[3].name = "Gaspard";
    Game::iam = 1;
    Game::myopp1 = 2;
    Game::myopp2 = 3;
  }
  ~GameScreenTest() override {
    Sys::gsqc.reset();
    Main::mc.reset();
    PhaseDisplay::mc.reset();
    MatchParts::Reset();
    Game::Reset();
  }

  void State(int state, int round, int phase, int lpnum = 1, int next = 1) {
    Game::state = state;
    Game::gameround = round;
    Game::phase = phase;
    Game::lpnum = lpnum;
    Game::nextplayer = next;
    Game::HandleState();
  }
  bool RunOut() {
    return loop.RunUntil([] { return !Sys::gsqc->running; }, 30000);
  }
  std::shared_ptr<rt::Clip> Part(const char* name) { return Main::Part(name); }
  std::string Caption() {
    auto board = Main::PartContainer("TURNTABLE");
    auto field = board ? syscode::Util::FieldOf(board->ChildByName("CAPTION")) : nullptr;
    return field ? field->Text() : "";
  }

  std::shared_ptr<Main> screen;
};

TEST_F(GameScreenTest, PreparingHidesWhatTheStatesShow) {
  for (const char* name : {"MAPCLOCK", "ATTACKANIM", "FASOLDIER2", "QSHADER", "TURNTABLE", "TURNSHADER", "GAMEOVER",
                           "BTNLEAVEGAME", "PHASEDISPLAY", "BTNFULLSCREEN"}) {
    ASSERT_NE(Part(name), nullptr) << name;
    EXPECT_FALSE(Part(name)->Visible()) << name;
  }
  EXPECT_TRUE(Main::PartContainer("MAP")->ChildByName("PLACEHOLDER")->Visible()) << "no map view: the sea stays";
  SavePicture("match-screen-prepared");
}

TEST_F(GameScreenTest, TheWarOpensWithItsBoardAndTheCellsOfItsOrder) {
  Game::rules = Game::NORMAL_RULES;
  Game::warorder = "123231312213";
  Game::warrounds = 4;
  syscode::Aligner::basescale = 2;
  State(+MatchState::War, 1, 0);
  syscode::Aligner::basescale = 1;
  EXPECT_EQ(Caption(), "La bataille");
  Run(1100);
  EXPECT_TRUE(Part("TURNTABLE")->Visible());
  EXPECT_DOUBLE_EQ(Part("TURNTABLE")->ScaleX(), 1) << "the board is drawn at its own size on a dense screen too";
  SavePicture("match-war-board");
  ASSERT_TRUE(RunOut());
  EXPECT_FALSE(Part("TURNTABLE")->Visible());
  EXPECT_TRUE(Part("PHASEDISPLAY")->Visible());
  EXPECT_EQ(PhaseDisplay::Cell(1, 2)->CurrentFrame(), 2);
  EXPECT_EQ(PhaseDisplay::Cell(4, 3)->CurrentFrame(), 3);
  EXPECT_FALSE(PhaseDisplay::Cell(5, 1)->Visible());

  State(+MatchState::War, 1, 1, 2, 2);
  ASSERT_TRUE(RunOut());
  auto soldier = Part("ATTACKANIM");
  EXPECT_TRUE(soldier->Visible());
  EXPECT_DOUBLE_EQ(soldier->Alpha(), 1);
  const rt::Point above = PhaseDisplay::SoldierPos(2);
  EXPECT_DOUBLE_EQ(soldier->X(), above.x);
  EXPECT_DOUBLE_EQ(soldier->Y(), above.y);
  EXPECT_TRUE(Part("MAPCLOCK")->Visible()) << "the waiting clock of the opponent's pick";
  Run(600);
  SavePicture("match-war-opponent-picks");
  // A tap on the map then lets the info bubble say whose turn it is.
  auto info = Main::PartContainer("PHASEDISPLAY")->Child<rt::Container>("INFO");
  ASSERT_TRUE(info->Visible());
  EXPECT_EQ(syscode::Util::FieldOf(info->ChildByName("OPPNAME"))->Text(), "Au tour de Yanis");
  EXPECT_EQ(syscode::Util::FieldOf(info->ChildByName("GAMEROUND"))->Text(), "Manche 1");
  EXPECT_GT(info->ChildByName("CHAR")->ScaleX(), 0) << "the table stands left: the character looks right";
  info->SetAlpha(1);
  info->SetY(-150);
  SavePicture("match-war-info-bubble");
}

TEST_F(GameScreenTest, TheInfoBubbleKeepsTheCaptionOfEveryStateInside) {
  auto info = Main::PartContainer("PHASEDISPLAY")->Child<rt::Container>("INFO");
  ASSERT_NE(info, nullptr);
  const rt::Rect bubble = info->ChildByName("BUBBLE")->GetBounds(info.get());
  struct Case {
    int state, rules, round;
  };
  // The castle choice of the long rules has the longest caption, the war's last round the longest
  // round; the castle choice comes again last, so that a line squeezed once fits again.
  for (const Case c :
       {Case{+MatchState::CastleChoice, Game::LONG_RULES, 0}, Case{+MatchState::CastleChoice, Game::NORMAL_RULES, 0},
        Case{+MatchState::Spreading, 0, 3}, Case{+MatchState::FreeAreas, 0, 1}, Case{+MatchState::War, 0, 7},
        Case{+MatchState::WarTieBreak, 0, 1}, Case{+MatchState::CastleChoice, Game::LONG_RULES, 0}}) {
    Game::state = c.state;
    Game::rules = c.rules;
    Game::gameround = c.round;
    Game::nextplayer = 2;
    PhaseDisplay::InitInfo();
    for (const char* name : {"GAMESTATE", "GAMEROUND"}) {
      auto field = syscode::Util::FieldOf(info->ChildByName(name));
      ASSERT_NE(field, nullptr) << name;
      if (!info->ChildByName(name)->Visible()) continue;
      const std::string what = std::string(name) + " \"" + field->Text() + "\"";
      const rt::Rect box = field->GetBounds(info.get());
      EXPECT_LE(field->TextWidth() * std::abs(field->ScaleX()), field->Width()) << what;
      EXPECT_GE(box.x, bubble.x) << what;
      EXPECT_LE(box.x + box.width, bubble.x + bubble.width) << what;
    }
  }
  info->SetAlpha(1);
  SavePicture("match-castle-choice-info-bubble");
}

// The waiting clock names the player on turn; the screen shows the mirror's images, which must
// be made again for each name: a watched match showed the name of the last turn beside the
// avatar of this one.
TEST_F(GameScreenTest, TheWaitingClockNamesThePlayerOnTurnEachTurnOnTheScreen) {
  constexpr double CLOCK_Y = 60;
  Game::rules = Game::NORMAL_RULES;
  Game::warorder = "123231312213";
  Game::warrounds = 4;
  Game::players[2].id = 102;
  Game::players[3].id = 103;
  const auto clock_of = [this](int seat) {
    State(+MatchState::War, 1, 1, seat, seat);
    EXPECT_TRUE(RunOut());
    Run(1000);  // the clock has popped in; it stops bobbing for the picture
    auto clock = Main::PartContainer("MAPCLOCK");
    rt::Tween::KillTweensOf(clock.get());
    clock->SetY(CLOCK_Y);
    Run(100);
    auto name = syscode::Util::FieldOf(clock->ChildByName("NAME"));
    auto avatar = clock->Child<syscode::AvatarMov>("AVATAR");
    return std::pair<std::string, std::string>(name ? name->Text() : "", avatar ? avatar->uid() : "");
  };
  // The mirror's picture of the name's line.
  const auto shown_name = [] {
    auto field = syscode::Util::FieldOf(Main::PartContainer("MAPCLOCK")->ChildByName("NAME"));
    const rt::Rect box = field->GetBounds(syscode::Imitation::rootmc.get());
    auto picture = syscode::Imitation::Capture();
    std::vector<uint32_t> pixels;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
      for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x)
        pixels.push_back(picture->GetPixel32(x, y));
    return pixels;
  };
  EXPECT_EQ(clock_of(2), (std::pair<std::string, std::string>("Au tour de Yanis", "102")));
  const auto yanis = shown_name();
  EXPECT_EQ(clock_of(3), (std::pair<std::string, std::string>("Au tour de Gaspard", "103")));
  const auto gaspard = shown_name();
  EXPECT_NE(yanis, gaspard) << "the screen still shows the name of the last turn";
  EXPECT_EQ(clock_of(2), (std::pair<std::string, std::string>("Au tour de Yanis", "102")));
  EXPECT_EQ(shown_name(), yanis);
}

TEST_F(GameScreenTest, TheLongRulesBaseSelectionShowsTheCastlesStillToBePlaced) {
  Game::rules = Game::LONG_RULES;
  State(+MatchState::CastleChoice, 0, 0);
  ASSERT_TRUE(RunOut());
  State(+MatchState::CastleChoice, 0, 1, 2, 2);
  ASSERT_TRUE(RunOut());
  // The second turn: the first two castles are on their way or placed, the third waits.
  EXPECT_FALSE(PhaseDisplay::GetCastle(1)->Visible());
  EXPECT_FALSE(PhaseDisplay::GetCastle(2)->Visible());
  EXPECT_TRUE(PhaseDisplay::GetCastle(3)->Visible());
  Run(600);
  SavePicture("match-base-selection");
}

TEST_F(GameScreenTest, TheTurnShadeLetsGoOfItsImageOnceTheBoardHasGoneAndShowsAsBeforeAtTheNextPhase) {
  Game::rules = Game::NORMAL_RULES;
  Game::warorder = "123231312213";
  Game::warrounds = 4;
  // The images the mirror holds for the shade and what it holds, whole pictures or rows.
  const auto images = [this] {
    const auto count = [](const auto& self, const syscode::Imitator& node) -> int {
      int n = node.bitmapdata || (node.fspr && node.fspr->ShowsPicture()) ? 1 : 0;
      for (const auto& child : node.children) n += self(self, *child);
      return n;
    };
    const syscode::Imitator* node = syscode::Imitator::FindImitator(Part("TURNSHADER").get());
    return node ? count(count, *node) : 0;
  };
  State(+MatchState::War, 1, 0);
  Run(1100);
  ASSERT_TRUE(Part("TURNSHADER")->Visible());
  ASSERT_GT(images(), 0);
  const std::shared_ptr<rt::BitmapData> first = syscode::Imitation::Capture();
  ASSERT_TRUE(RunOut());
  EXPECT_FALSE(Part("TURNSHADER")->Visible());
  EXPECT_EQ(images(), 0);
  State(+MatchState::War, 1, 0);
  Run(1100);
  ASSERT_TRUE(Part("TURNSHADER")->Visible());
  const std::shared_ptr<rt::BitmapData> again = syscode::Imitation::Capture();
  ASSERT_TRUE(first && again);
  ASSERT_EQ(again->Width(), first->Width());
  ASSERT_EQ(again->Height(), first->Height());
  int differing = 0;
  for (int y = 0; y < first->Height(); ++y)
    for (int x = 0; x < first->Width(); ++x) differing += first->GetPixel32(x, y) != again->GetPixel32(x, y);
  EXPECT_EQ(differing, 0);
}

TEST_F(GameScreenTest, LayingTheScreenOutAnewMakesItsImagesAgainAndLeavesThoseBesideIt) {
  // What stands beside the match screen under the mirror's root (the notification bar, a window
  // opening over it) keeps its images when the screen is laid out for a showing.
  auto beside = rt::Make<rt::Shape>();
  beside->GetGraphics().BeginFill(0x8d5a2e, 1);
  beside->GetGraphics().DrawRect(0, 0, 120, 80);
  beside->GetGraphics().EndFill();
  syscode::Imitation::rootmc->AddChild(beside);
  const auto held = [](const rt::DisplayObject* object) {
    const auto count = [](const auto& self, const syscode::Imitator& node) -> int {
      int n = node.bitmapdata || (node.fspr && node.fspr->ShowsPicture()) ? 1 : 0;
      for (const auto& child : node.children) n += self(self, *child);
      return n;
    };
    const syscode::Imitator* node = syscode::Imitator::FindImitator(object);
    return node ? count(count, *node) : 0;
  };
  Run(100);
  ASSERT_EQ(held(beside.get()), 1);
  ASSERT_GT(held(screen.get()), 0);
  Game::laidout = {};
  Game::AlignItems();
  EXPECT_EQ(held(screen.get()), 0) << "the screen's images are made again at its new layout";
  EXPECT_EQ(held(beside.get()), 1);
  syscode::Imitation::rootmc->RemoveChild(beside.get());
}

TEST_F(GameScreenTest, ALaterRoundShowsNoBoard) {
  Game::rules = Game::NORMAL_RULES;
  State(+MatchState::War, 2, 0);
  EXPECT_EQ(Caption(), "") << "the board names a state in its first round only";
  bool shown = false;
  loop.RunUntil(
      [&] {
        shown = shown || Part("TURNTABLE")->Visible();
        return !Sys::gsqc->running;
      },
      30000);
  EXPECT_FALSE(shown);
}

/// The module shown and hidden by the dispatch, with the window manager making its base screen.
class GameModuleTest : public uibase::WidgetFixture {
 protected:
  GameModuleTest() {
    library.LoadFile(ModuleFile("castles"));
    library.LoadFile(ModuleFile("velmora"));
    syscode::WinMgr::makesymbol = [this](const std::string& symbol) { return Make(symbol); };
    syscode::WinMgr::Init();
    Sys::gsqc = std::make_shared<syscode::SqControl>("GSQC");
    Main::ResetForTests();
    Game::ResetForTests();
  }
  ~GameModuleTest() override {
    MatchParts::Reset();
    Main::HideModule();
    Main::ResetForTests();
    syscode::WinMgr::Reset();
    // A window that opened as the screen went (the start window) leaves its back handler.
    syscode::Platform::Reset();
    syscode::Aligner::Reset();
    Sys::gsqc.reset();
    Sys::screen.clear();
    Game::ResetForTests();
    // The shown module made the map view: the next screen would take it for its own.
    Map::ResetForTests();
  }
  pugi::xml_node Message(pugi::xml_document& doc, const std::string& elements) {
    doc.load_string(("<LISTEN><H R=\"0\"/>" + elements + "</LISTEN>").c_str());
    return doc.first_child();
  }
  /// Shows the module and turns the loop until the screen is set up.
  void Show() {
    Main::ShowModule();
    ASSERT_TRUE(loop.RunUntil([] { return Main::loadingfinished; }, 5000));
  }
};

/// The waiting hall, counting its one-time set-ups.
struct CountingHall final : HallPart {
  HallPart* own = MatchParts::Current().hall;
  int inits = 0;
  void Init() override { ++inits; }
  void Hide() override { own->Hide(); }
  void DrawScreen() override { own->DrawScreen(); }
};

/// The map view, counting the area picks it is asked to start.
struct CountingMap final : MapPart {
  MapPart* own = MatchParts::Current().map;
  int selections = 0;
  void Update() override { own->Update(); }
  void StartAreaSelection() override { ++selections; }
  void StopAreaSelection() override { own->StopAreaSelection(); }
  void SqAddMapChanges() override { own->SqAddMapChanges(); }
  void ShowAvailableAreas(bool show) override { own->ShowAvailableAreas(show); }
  bool AlignToStage() override { return own->AlignToStage(); }
  void LetGoOfPicks() override { own->LetGoOfPicks(); }
};

TEST_F(GameModuleTest, AMessageBeforeTheFirstShowingWaitsAndOnlyTheLastIsHandled) {
  CountingHall hall;
  MatchParts::Current().hall = &hall;
  const int& inits = hall.inits;
  Sys::screen = "WAIT";
  pugi::xml_document first, second;
  Main::ProcessDataXML(Message(first, "<PLAYERS YOU=\"1,2,3\" />"));
  Main::ProcessDataXML(Message(second, "<PLAYERS YOU=\"2,3,1\" />"));
  EXPECT_EQ(Game::iam, 0) << "held";
  Show();
  ASSERT_NE(Main::mc, nullptr);
  EXPECT_EQ(Game::iam, 2) << "the later message took the slot";
  ASSERT_NE(Map::mc, nullptr);
  EXPECT_EQ(Map::mc->Parent(), Main::PartContainer("MAP").get()) << "the map view stands in the screen's holder";
  EXPECT_EQ(inits, 1);

  Main::HideModule();
  EXPECT_EQ(Main::mc, nullptr);
  Show();
  EXPECT_NE(Main::mc, nullptr) << "a fresh game screen";
  EXPECT_EQ(inits, 1) << "the one-time set-up runs once";
}

TEST_F(GameModuleTest, AHiddenScreenGoesWholeWithThePartsThatOtherClassesKeep) {
  Show();
  ASSERT_NE(GuessQuestionMov::mc, nullptr);
  ASSERT_NE(MCQuestionMov::mc, nullptr);
  ASSERT_NE(Standings::mc, nullptr);
  const std::weak_ptr tip(GuessQuestionMov::mc);
  const std::weak_ptr mcq(MCQuestionMov::mc);
  const std::weak_ptr boxes(Standings::mc);
  Main::HideModule();
  Run(1000);
  EXPECT_TRUE(tip.expired()) << "the tip window";
  EXPECT_TRUE(mcq.expired()) << "the multiple-choice window";
  EXPECT_TRUE(boxes.expired()) << "the score boxes";
  Show();
  EXPECT_NE(GuessQuestionMov::mc, nullptr) << "the next showing finds them in its own screen";
  EXPECT_NE(MCQuestionMov::mc, nullptr);
  EXPECT_NE(Standings::mc, nullptr);
}

TEST_F(GameModuleTest, TheScreenIsSetUpOverFramesWhileMessagesAndCommandsWaitAndAHidingDropsTheRest) {
  CountingMap map;
  MatchParts::Current().map = &map;
  const int& selections = map.selections;
  Sys::screen = "WAIT";
  const uint64_t first = loop.FrameCount();
  Main::ShowModule();
  EXPECT_EQ(Main::mc, nullptr) << "made in a later frame";
  // Unlike those before a showing, the messages that come during one all count, in order.
  pugi::xml_document doc, later;
  Main::ProcessDataXML(Message(doc, "<PLAYERS YOU=\"2,3,1\" />"));
  Main::ProcessDataXML(Message(later, ""));
  Main::ProcessCommandTag("SELECT", rt::Value::MakeRecord());
  Main::ProcessCommandTag("ANSWER", rt::Value::MakeRecord());
  ASSERT_TRUE(loop.RunUntil([] { return Main::mc != nullptr; }, 5000));
  EXPECT_FALSE(Main::mc->Visible()) << "out of sight until it is set up";
  EXPECT_EQ(Game::iam, 0);
  EXPECT_EQ(selections, 0);
  ASSERT_TRUE(loop.RunUntil([] { return Main::loadingfinished; }, 5000));
  EXPECT_GE(loop.FrameCount() - first, 4u) << "a part after each of four frame events";
  EXPECT_TRUE(Main::mc->Visible());
  EXPECT_EQ(Game::iam, 2) << "the held messages, then the held commands";
  EXPECT_EQ(selections, 1) << "the first command counts, as it would have unheld, not the last";

  // Hidden before its screen is made, a showing makes nothing more.
  Main::HideModule();
  Main::ShowModule();
  Main::HideModule();
  Run(1000);
  EXPECT_EQ(Main::mc, nullptr);
  EXPECT_FALSE(Main::loadingfinished);
}

TEST_F(GameModuleTest, AMatchScreenWithoutAMatchOffersTheWayBackWhileItHoldsNone) {
  Show();
  Sys::screen = "MAP_fr";
  auto panel = Main::Part("GAMEOVER");
  ASSERT_NE(panel, nullptr);
  struct Case {
    const char* elements;
    bool offered;
  };
  for (const Case& c :
       {Case{R"(<STATE SCR="MAP_fr" ST="4,1,1" />)", true},
        Case{R"(<STATE SCR="MAP_fr" ST="4,1,1" /><PLAYERS YOU="1,2,3" />)", false},
        Case{R"(<STATE SCR="MAP_fr" ST="9,1,1" />)", true}, Case{R"(<STATE SCR="MAP_fr" ST="2,1,0" />)", false}}) {
    pugi::xml_document doc;
    Sys::wasstatetag = true;  // as the shared state's pass over the message leaves it
    Main::ProcessDataXML(Message(doc, c.elements));
    EXPECT_EQ(panel->Visible(), c.offered) << c.elements;
    EXPECT_EQ(syscode::Platform::BackHandlerCount(), c.offered ? 1u : 0u) << c.elements;
  }
  pugi::xml_document doc;
  Sys::wasstatetag = true;
  Main::ProcessDataXML(Message(doc, R"(<STATE SCR="MAP_fr" ST="0,0,0" />)"));
  ASSERT_TRUE(panel->Visible());
  Main::mc->OnCloseGameClick();  // the panel's button; the back key leads here too
  EXPECT_FALSE(panel->Visible());
  EXPECT_EQ(syscode::Platform::BackHandlerCount(), 0u);
  EXPECT_FALSE(Game::Held(Game::tag_players)) << "the model is reset";
}

// A match that the server no longer plays (its news damaged or lost) once held the player on
// the map with nothing to tap: after a long silence the way back is offered, and news hide it.
TEST_F(GameModuleTest, AMatchThatFallsSilentOffersTheWayBackUntilItsNewsCome) {
  Show();
  Sys::screen = "MAP_fr";
  auto panel = Main::Part("GAMEOVER");
  ASSERT_NE(panel, nullptr);
  const char* const running = R"(<STATE SCR="MAP_fr" ST="2,1,0" /><PLAYERS YOU="1,2,3" />)";
  pugi::xml_document doc;
  Sys::wasstatetag = true;
  Main::ProcessDataXML(Message(doc, running));
  ASSERT_FALSE(panel->Visible());
  Run(Game::SILENCE_MS / 2);
  pugi::xml_document news;
  Sys::wasstatetag = true;
  Main::ProcessDataXML(Message(news, running));
  Run(Game::SILENCE_MS - 1000);
  EXPECT_FALSE(panel->Visible()) << "each message starts the wait again";
  Run(2000);
  EXPECT_TRUE(panel->Visible());
  EXPECT_EQ(syscode::Platform::BackHandlerCount(), 1u);
  pugi::xml_document again;
  Sys::wasstatetag = true;
  Main::ProcessDataXML(Message(again, running));
  EXPECT_FALSE(panel->Visible());

  // Off the match screens nothing is offered.
  pugi::xml_document hall;
  Sys::screen = "WAIT";
  Main::ProcessDataXML(Message(hall, R"(<STATE SCR="WAIT" />)"));
  Run(2 * Game::SILENCE_MS);
  EXPECT_FALSE(panel->Visible());
}

TEST_F(GameModuleTest, LeavingResetsTheMatchAndHidesTheButton) {
  Show();
  Game::players[1].name = "Camille";
  Game::state = +MatchState::War;
  auto leave = Main::Part("BTNLEAVEGAME");
  leave->SetVisible(true);
  Sys::gsqc->AddDelay(5);
  Sys::gsqc->Start();
  int finished = 0;
  Sys::gsqc->OnFinished = [&finished] { ++finished; };
  Main::mc->OnCloseGameClick();
  EXPECT_EQ(Game::players[1].name, "");
  EXPECT_FALSE(leave->Visible());
  EXPECT_FALSE(Sys::gsqc->running);
  EXPECT_EQ(finished, 0) << "the sequencer is cleared without reporting ready";
}

}  // namespace
}  // namespace velmora
