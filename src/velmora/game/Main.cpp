#include "velmora/game/Main.h"

#include <pugixml.hpp>

#include <optional>
#include <utility>

#include "runtime/display/Clip.h"
#include "runtime/display/SvgDocument.h"
#include "runtime/loop/Loop.h"
#include "runtime/module/Library.h"
#include "runtime/tween/Tween.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/debug/DebugInfo.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/sound/Sounds.h"
#include "syscode/state/Sys.h"
#include "syscode/sys/ProcessorRegistry.h"
#include "syscode/util/Util.h"
#include "syscode/windows/Aligner.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/Button.h"
#include "velmora/game/Game.h"
#include "velmora/game/MatchParts.h"
#include "velmora/game/PhaseDisplay.h"
#include "velmora/hall/MapPick.h"
#include "velmora/hall/Standings.h"
#include "velmora/hall/WaitingGameMov.h"
#include "velmora/map/Map.h"
#include "velmora/questions/GuessQuestionMov.h"
#include "velmora/questions/MCQuestionMov.h"

namespace velmora {

using syscode::Imitation;
using syscode::Util;

namespace {
MatchParts& Parts() { return MatchParts::Current(); }
const syscode::WinRegistration<Main> REGISTRATION(Main::SYMBOL);

/// The dispatch's way in: it calls the module's static functions.
class Processor : public syscode::MainProcessor {
 public:
  void ShowModule() override { Main::ShowModule(); }
  void HideModule() override { Main::HideModule(); }
  void ProcessDataXML(const pugi::xml_node& xml) override { Main::ProcessDataXML(xml); }
  bool HasProcessCommandTag() const override { return true; }
  void ProcessCommandTag(const std::string& cmd, const rt::Value& tag) override { Main::ProcessCommandTag(cmd, tag); }
};

const bool REGISTERED = [] {
  syscode::ProcessorRegistry::Register(Main::MODULE, std::make_shared<Processor>());
  return true;
}();

/// The children that start hidden, for the state machine to show.
constexpr const char* HIDDEN_PARTS[] = {"MAPCLOCK",   "SELECTRING", "MHSUBJECTS", "ATTACKANIM", "FASOLDIER1",
                                        "FASOLDIER2", "FASOLDIER3", "QSHADER",    "MCQWIN",     "GQWIN"};

/// The screen's new images made in one frame while it is out of sight, in pixels, as for an
/// opening window, and the most frames that takes: a screen whose images change at every frame
/// is never done, and has the rest made when it shows.
constexpr int64_t IMAGE_PIXELS_PER_FRAME = 400000;
constexpr int MAX_IMAGE_FRAMES = 12;

/// The fade of the round table's info bubble, in seconds.
constexpr double INFO_FADE_SECONDS = 0.3;

uibase::Button* ButtonOf(const std::shared_ptr<rt::DisplayObject>& object) {
  return dynamic_cast<uibase::Button*>(object.get());
}

void SwapSkinOf(const std::shared_ptr<rt::Container>& holder, const char* child, const char* symbol) {
  if (!holder) return;
  if (auto part = holder->ChildByName(child)) Util::SwapSkin(part, Main::SKIN_MODULE, symbol);
}

void SwapTextColourOf(const std::shared_ptr<rt::DisplayObject>& label, const char* variable) {
  if (auto field = Util::FieldOf(label)) Util::SwapTextcolor(*field, variable, Main::SKIN_MODULE);
}
}  // namespace

void Main::ShowModule() {
  (void)REGISTERED;
  // The screen is set up in parts, each after a frame event, behind the module's wait overlay:
  // together they would hold one frame for a sixth of a second. Messages and commands that come
  // meanwhile wait for the last part. A hiding, or another showing, drops the parts still to come.
  const uint64_t showing = ++showings;
  loadingfinished = false;
  settingup = true;
  if (!initialized) {
    initialized = true;
    Game::Init();
    Map::Init();
    Parts().hall->Init();
  }
  // A showing begins with no window of the hall and no request to leave it left over from the
  // village's time: a request that the village's screen had already answered would keep the
  // hall's rooms from ever being shown again.
  Parts().hall->Hide();
  Map::LetGoOfLoadedMovie(DefaultMap());
  NextPart(showing, &ParseScreen);
}

std::string Main::DefaultMap() { return Util::StringVal(syscode::Config::settings["DEFAULTMAP"]); }

void Main::NextPart(uint64_t showing, void (*part)(uint64_t)) {
  if (!rt::Loop::HasCurrent()) return part(showing);
  rt::Loop::Current().AfterNextFrame([showing, part] {
    if (showing == showings) part(showing);
  });
}

void Main::ParseScreen(uint64_t showing) {
  // Parsed on a worker, the screen's drawings and those of the map's movie when it is to be made
  // again, and held until the map is set up: the screen that went lets go of the drawings no
  // object uses.
  const rt::Library* library = syscode::ClassSpace::Library();
  if (!library) return NextPart(showing, &MakeScreen);
  std::vector<std::string> symbols{SYMBOL};
  if (std::string movie = Map::MovieSymbol(DefaultMap()); !movie.empty()) symbols.push_back(std::move(movie));
  library->ParseAheadAside(symbols, [showing](std::vector<std::shared_ptr<const rt::SvgDocument>> parsed) {
    if (showing != showings) return;
    parsedahead = std::move(parsed);
    // Made in the frame that its drawings came in, which holds little else.
    Map::MakeMovie(DefaultMap());
    NextPart(showing, &MakeScreen);
  });
}

void Main::MakeScreen(uint64_t showing) {
  syscode::WinMgr::ShowBaseHandler(syscode::WinClasses::Of<Main>());
  // Out of sight until it is laid out, its map chosen and its messages taken.
  if (mc) mc->SetVisible(false);
  NextPart(showing, &ChooseMap);
}

void Main::ChooseMap(uint64_t showing) {
  syscode::DebugInfo::Init();
  syscode::Sounds::LoadSounds(SOUND_TAG);
  // The map takes its place from the boxes' scale: set for this stage before the map is drawn,
  // the layout that follows finds it where it is and keeps its pictures.
  Game::UpdateBoxScale();
  Map::SelectMap(DefaultMap());
  parsedahead.clear();
  imageframes = 0;
  NextPart(showing, &MakeImages);
}

void Main::MakeImages(uint64_t showing) {
  // Made in one frame with everything else that shows the screen, its images (the filtered
  // panels and the map's pictures among them) would hold that frame for a tenth of a second.
  // Shown only within this call, the screen paints nothing meanwhile.
  bool done = true;
  if (mc && !mc->Visible()) {
    mc->SetVisible(true);
    done = ++imageframes >= MAX_IMAGE_FRAMES || Imitation::UpdateSome(*mc, IMAGE_PIXELS_PER_FRAME);
    mc->SetVisible(false);
  }
  NextPart(showing, done ? &FinishShowing : &MakeImages);
}

void Main::FinishShowing(uint64_t showing) {
  if (mc) Util::StopAllChildrenMov(mc.get());
  // The match lays itself out anew for each showing; after that, a change of the margins alone
  // moves only its question windows.
  Game::laidout = {};
  if (mc) syscode::Aligner::SetAutoAlignFunc(mc, &Game::AlignToStage);
  if (mc) mc->SetVisible(true);
  loadingfinished = true;
  settingup = false;
  TakeHeldMessage();
  Imitation::UpdateAll();
  // The wait overlay stays until the map shows, which may be painted on a worker meanwhile; not
  // if the module has been hidden since, when the overlay may be another switch's.
  const auto hide = [showing] {
    if (showing == showings) syscode::Modules::HideModuleWait();
  };
  Map::WhenDrawn(hide);
}

namespace {}  // namespace

void Main::FadeInfoBubble(double alpha) {
  auto table = Main::Part("PHASEDISPLAY");
  auto info = table ? table->ChildByName("INFO") : nullptr;
  if (!info) return;
  if (alpha > 0) PhaseDisplay::InitInfo();
  rt::Tween::KillTweensOf(info.get());
  rt::Tween::To(info, INFO_FADE_SECONDS, {{"alpha", alpha}});
}

void Main::TakeHeldMessage() {
  const uint64_t showing = showings;
  const std::vector<std::shared_ptr<pugi::xml_document>> held = std::exchange(xmltoprocess, {});
  for (const auto& message : held) {
    Game::ProcessDataXML(message->first_child());
    if (showing != showings) return;  // a message took the player to another module
  }
  for (const HeldCommand& command : std::exchange(heldcommands, {})) {
    Game::ProcessCommandTag(command.cmd, command.tag);
    if (showing != showings) return;
  }
}

void Main::HideModule() {
  // The screen's and the map's drawings are freed once their objects have gone.
  const rt::SvgDocument::HoldFreeing drawings;
  ++showings;
  settingup = false;
  parsedahead.clear();
  Parts().hall->Hide();
  WaitingGameMov::Hide();
  Map::Clear();
  ShowWayBack(false);
  LetGoOfScreenParts();
  // Some 8 MB of samples that the village never plays; the next showing loads them again, a
  // file a frame, as the first did, and so does the mini quiz, which plays a few of them.
  syscode::Sounds::LetGoOf(SOUND_TAG);
  syscode::WinMgr::HideBaseHandler(syscode::WinClasses::Of<Main>());
}

void Main::LetGoOfScreenParts() {
  // The window manager lets go of the screen as it hides; the parts of it that the match's
  // classes keep would keep them whole, with their objects and the drawings these use, while
  // the village shows. The next showing finds them anew in its own screen.
  MapPick::Init(nullptr);
  Standings::LetGoOfScreen();
  GuessQuestionMov::mc = nullptr;
  MCQuestionMov::mc = nullptr;
}

void Main::ProcessDataXML(const pugi::xml_node& xml) {
  if (loadingfinished) return Game::ProcessDataXML(xml);
  // Held until the showing has finished. Before the showing a later message takes the slot;
  // those that come while the screen is set up follow it in order.
  auto message = std::make_shared<pugi::xml_document>();
  message->append_copy(xml);
  if (!settingup) xmltoprocess.clear();
  xmltoprocess.push_back(std::move(message));
}

void Main::ProcessCommandTag(const std::string& cmd, const rt::Value& tag) {
  if (loadingfinished) return Game::ProcessCommandTag(cmd, tag);
  // After the held messages, which may set up what it asks for; each kept, in order.
  heldcommands.push_back({cmd, tag});
}

void Main::Prepare(const std::shared_ptr<syscode::WinProperties>&) {
  Util::StopAllChildrenMov(this);
  // Until a map view comes, the holder's own sea stands in for it.
  auto holder = Child<rt::Container>("MAP");
  if (holder && Map::mc) {
    if (auto placeholder = holder->ChildByName("PLACEHOLDER")) placeholder->SetVisible(false);
    holder->AddChild(Map::mc);
  }
  for (const char* name : HIDDEN_PARTS)
    if (auto part = ChildByName(name)) part->SetVisible(false);
  SkinParts();
  PrepareButtons();
  // The pick drives the screen's clock, select ring and subject panel itself.
  MapPick::Init(SharedAs<rt::Container>());
}

void Main::SkinParts() {
  if (auto standings = Child<rt::Clip>("STANDINGS")) {
    if (auto status = standings->ChildByName("STATUS")) status->SetVisible(false);
    for (const char* box : {"BOX1", "BOX2", "BOX3"}) {
      auto clip = standings->Child<rt::Container>(box);
      SwapSkinOf(clip, "BASE", "StandingBase");
      SwapSkinOf(clip, "SCOREANIM", "ScoreChangeAnim");
    }
    Standings::Init(standings);
  }
  if (auto turn = Child<rt::Container>("TURNTABLE")) {
    SwapSkinOf(turn, "BG", "TurnDisplayBackground");
    SwapTextColourOf(turn->ChildByName("CAPTION"), "TurnDisplayCaptionColor");
  }
  PhaseDisplay::Init(Child<rt::Clip>("PHASEDISPLAY"), Child<rt::Clip>("TURNTABLE"), Child<rt::Clip>("TURNSHADER"));
  auto table = Child<rt::Container>("PHASEDISPLAY");
  SwapSkinOf(table, "BG", "PhaseStateBg");
  SwapSkinOf(table, "ICON", "PhaseDispIcon");
  if (auto label = table ? table->Child<rt::Container>("LONGFREEAREA") : nullptr)
    SwapTextColourOf(label->ChildByName("ROUND"), "phasedisplayLabelColor");
}

void Main::PrepareButtons() {
  const auto close = [](syscode::TouchEvent&) {
    if (Main::mc) Main::mc->OnCloseGameClick();
  };
  if (auto leave = ChildByName("BTNLEAVEGAME")) {
    leave->SetVisible(false);
    if (auto* button = ButtonOf(leave)) button->SetLangAndClick("leave_the_game", close);
  }
  if (auto panel = Child<rt::Container>("GAMEOVER")) {
    syscode::Aligner::SetAutoAlign(panel);
    if (auto* button = ButtonOf(panel->ChildByName("BTNCLOSEGAME"))) button->SetLangAndClick("back_to_lobby", close);
    panel->SetVisible(false);
  }
  Game::UpdateFullscreenButton();
}

void Main::OnCloseGameClick() {
  if (syscode::Sys::gsqc) syscode::Sys::gsqc->Clear();
  for (QuestionPart* window : {Parts().tip, Parts().mcq}) {
    window->Hide();
    window->Dispose();
  }
  syscode::Sounds::StopMusic("passive_player");
  if (auto clock = Child<rt::Container>("MAPCLOCK")) {
    rt::Tween::KillTweensOf(clock.get());
    if (auto strip = clock->ChildByName("STRIP")) rt::Tween::KillTweensOf(strip.get());
  }
  Parts().map->StopAreaSelection();
  Game::StopAttackAnim(true);
  Game::Reset();
  syscode::Comm::SendCommand("CLOSEGAME");
  for (const char* name : {"BTNLEAVEGAME", "GAMEOVER"}) {
    if (auto part = ChildByName(name)) {
      rt::Tween::KillTweensOf(part.get());
      part->SetVisible(false);
    }
  }
  ShowWayBack(false);
}

void Main::ShowWayBack(bool shown) {
  if (wayback_) syscode::Platform::RemoveBackHandler(wayback_);
  wayback_.reset();
  auto panel = Part("GAMEOVER");
  if (!panel) return;
  panel->SetVisible(shown);
  if (!shown) return;
  wayback_ = std::make_shared<std::function<void(rt::Event&)>>([](rt::Event&) {
    if (mc) mc->OnCloseGameClick();
  });
  syscode::Platform::AddBackHandler(wayback_);
}

std::shared_ptr<rt::Clip> Main::Part(const char* name) { return mc ? mc->Child<rt::Clip>(name) : nullptr; }

std::shared_ptr<rt::Container> Main::PartContainer(const char* name) {
  return mc ? mc->Child<rt::Container>(name) : nullptr;
}

void Main::ResetForTests() {
  initialized = false;
  loadingfinished = false;
  xmltoprocess.clear();
  settingup = false;
  heldcommands.clear();
  parsedahead.clear();
  mc.reset();
}

}  // namespace velmora
