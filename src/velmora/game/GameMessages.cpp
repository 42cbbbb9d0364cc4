// The game module's handling of server messages: the change of screen, its own pass over the
// tags, the drawing by screen, the hand-over of the pending command and the next listen; and
// the game screen's layout.
#include <pugixml.hpp>

#include "runtime/display/Clip.h"
#include "syscode/api/FriendlyGameApi.h"
#include "syscode/api/MiniTournamentApi.h"
#include "syscode/api/ResultApi.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/diag/DBG.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/state/Sys.h"
#include "syscode/state/SysHost.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/windows/Aligner.h"
#include "velmora/chat/IngameChat.h"
#include "velmora/game/Game.h"
#include "velmora/game/Main.h"
#include "velmora/game/MatchParts.h"
#include "velmora/hall/Standings.h"
#include "velmora/hall/Waithall.h"
#include "velmora/questions/GuessQuestionMov.h"

namespace velmora {

using syscode::Sys;
using syscode::Util;

namespace {
MatchParts& Parts() { return MatchParts::Current(); }
constexpr const char* MATCH_PREFIX = "MAP";
constexpr const char* LEFTGAME = "LEFTGAME";
constexpr int MINI_TOURNAMENT_TYPE = 10;

// The layout of the game screen: the stage of 800 by 480 units, of which the boxes take 81 %
// of the width.
constexpr double LAYOUT_WIDTH = 800;
constexpr double LAYOUT_HEIGHT = 480;
constexpr double WIDTH_SHARE = 0.81;
constexpr double MIN_BOXSCALE = 0.5;

// Without a map to take their places from, the round table keeps to the bottom left corner and
// the waiting clock to the top middle.
constexpr double TABLE_LEFT = 16;
constexpr double TABLE_FROM_BOTTOM = 64;
constexpr double CLOCK_TOP = 48;

void PlaceWithoutMap(double w, double h) {
  const double s = syscode::Aligner::basescale;
  if (auto table = Main::Part("PHASEDISPLAY")) {
    table->SetScale(s);
    table->SetPosition(TABLE_LEFT * s, h - TABLE_FROM_BOTTOM * s);
  }
  if (auto clock = Main::Part("MAPCLOCK")) {
    clock->SetScale(s);
    clock->SetPosition(w / 2, CLOCK_TOP * s);
  }
  if (auto board = Main::Part("TURNTABLE")) board->SetX(w / 2);
  auto holder = Main::PartContainer("MAP");
  if (auto sea = holder ? holder->ChildByName("PLACEHOLDER") : nullptr)
    sea->SetScale(std::max(w / LAYOUT_WIDTH, h / LAYOUT_HEIGHT));
}

bool IsMatchScreen(const std::string& screen) { return screen.rfind(MATCH_PREFIX, 0) == 0; }

/// Whether a room also belongs in the mini-tournament window.
bool IsMiniTournamentRoom(const rt::Value& tag) {
  return Util::StringVal(tag["TITLE"]).rfind("MINI", 0) == 0 || syscode::IntVal(tag["TYPE"]) == MINI_TOURNAMENT_TYPE;
}

/// Whether my own id is the first comma field of a seat of a friendly room.
bool MySeat(const rt::Value& tag, const char* seat) {
  const std::vector<std::string> fields = Sys::Split(Util::StringVal(tag[seat]), ',');
  return !fields.empty() && fields[0] == std::to_string(Sys::mydata.id);
}

void HandleTag(const std::string& name, const rt::Value& tag) {
  if (name == "STATE") {
    Game::ClearPerMessageTags();
    Game::tagproc_STATE(tag);
    if (Sys::screen == "WAIT") Waithall::ResetRooms();
  } else if (name == "GAMEROOM") {
    Waithall::AddFixRoomTag(tag);
    if (auto* bracket = syscode::MiniTournamentApi::Get(); bracket && IsMiniTournamentRoom(tag))
      bracket->TakeTag(name, tag);
  } else if (name == "WAITSTATE") {
    Waithall::tagproc_WAITSTATE(tag);
  } else if (name == "SMALLUL") {
    Waithall::tagproc_SMALLUL(tag);
  } else if (name == "RECONNECT") {
    Game::tagproc_RECONNECT(tag);
  } else if (name == "PLAYERS") {
    Game::tag_players = tag;
    Game::tagproc_PLAYERS(tag);
  } else if (name == "ANSWERRESULT") {
    Game::tag_answerresult = tag;
  } else if (name == "TIPINFO") {
    Game::tag_tipinfo = tag;
    if (Parts().tip->Visible() && GuessQuestionMov::mc) GuessQuestionMov::mc->AnswerArrived();
  } else if (name == "TIPRESULT") {
    Game::tag_tipresult = tag;
  } else if (name == "QUESTION" || name == "TIPQUESTION") {
    Game::questionmarkable = Util::StringVal(tag["ALLOWMARK"]) == "1";
    Game::questionverified = Util::StringVal(tag["NONMARKABLE"]) == "1";
  } else if (name == "MESSAGE") {
    IngameChat::tagproc_MESSAGE(tag);
    Game::HandToResultWindow(name, tag);
  } else if (name == "GAMEOVER") {
    Game::tag_gameover = tag;
    if (Sys::screen == LEFTGAME && !Game::ResultWindowOpen()) Game::sqadd_GameOverWin(false);
  } else if (name == "LEVELCHANGE") {
    Game::tag_levelchange = tag;
  } else if (name == "MINITOUR") {
    if (auto* bracket = syscode::MiniTournamentApi::Get()) bracket->TakeTag(name, tag);
    Game::HandToResultWindow(name, tag);
  } else if (name == "MTGAME") {
    if (auto* bracket = syscode::MiniTournamentApi::Get()) bracket->TakeTag(name, tag);
  } else if (name == "SEPROOM") {
    auto* friendly = syscode::FriendlyGameApi::Get();
    if (friendly && !MySeat(tag, "P2") && !MySeat(tag, "P3")) friendly->AddRoom(tag);
  }
}

/// The end of a message that held too many elements: reported, and the client shows that it has
/// lost the server instead of waiting for a message that this one will never ask for.
void StopAtTagLimit(int count, size_t elements) {
  const std::string text = "main loop cycle counter reached threshold: " + std::to_string(count) +
                           ", tagcount was:" + std::to_string(elements);
  syscode::DBG::OnErrorLogger(text);
  syscode::Comm::StopCommunication("TagLoopThreshold", std::to_string(elements));
  Sys::CommunicationStopped(syscode::Lang::Get("server_connect_error"));
}
}  // namespace

void Game::ProcessDataXML(const pugi::xml_node& xml) {
  // A message sets up many parts (markers, soldiers, a question's evaluation), each brought up to
  // date on its own: their images are painted together.
  const syscode::Imitation::PaintTogether together;
  if (Sys::screen != prevgamescreen) {
    prevgamescreen = Sys::screen;
    ScreenChanged();
  }
  if (!ProcessXMLTags(xml)) return;
  bool ready = true;
  if (Sys::InWaitingHall(Sys::screen)) {
    Parts().hall->DrawScreen();
  } else {
    Parts().hall->Hide();
  }
  if (IsMatchScreen(Sys::screen)) {
    if (Sys::wasstatetag) {
      HandleState();
      if (!Sys::gsqc || !Sys::gsqc->running) Sys::ProcessCommandTag();
    }
    ready = !(Sys::gsqc && Sys::gsqc->running);
  } else if (Sys::screen != LEFTGAME && !Sys::InWaitingHall(Sys::screen)) {
    Util::DebugConsole("Game.ProcessDataXML: screen not handled: " + Sys::screen);
  }
  WatchSilence();
  if (!syscode::Comm::listening) syscode::Comm::Listen(ready);
}

void Game::WatchSilence() {
  if (!IsMatchScreen(Sys::screen)) return silence_.Cancel();
  silence_ = rt::Loop::Current().After(SILENCE_MS, [] {
    if (IsMatchScreen(Sys::screen) && Main::mc && !ResultWindowOpen()) Main::ShowWayBack(true);
  });
}

bool Game::ProcessXMLTags(const pugi::xml_node& xml, bool) {
  if (!xml) return false;
  if (auto* friendly = syscode::FriendlyGameApi::Get()) {
    friendly->ClearRooms();
    if (Held(Sys::tag_activeseproom)) friendly->AddRoom(Sys::tag_activeseproom);
  }
  const auto elements = static_cast<size_t>(std::distance(xml.children().begin(), xml.children().end()));
  int count = 0;
  for (const pugi::xml_node& element : xml.children()) {
    if (++count > MAX_MESSAGE_ELEMENTS) {
      StopAtTagLimit(count, elements);
      return false;
    }
    HandleTag(element.name(), Util::XMLTagToObject(element));
  }
  syscode::SysHost::Current().DispatchGlobalEvent(EVENT_TAGS_PROCESSED);
  if (!KeepBufferedMessages()) IngameChat::SendBufferedMessages();
  Standings::UpdateChatButtons();
  return true;
}

void Game::ProcessCommandTag(const std::string& cmd, const rt::Value& tag) {
  if (commandprocessed) return;
  if (cmd == "SELECT") {
    commandprocessed = true;
    clocktimeout = syscode::IntVal(tag["TO"], SELECT_TIMEOUT);
    Parts().map->StartAreaSelection();
  } else if (cmd == "ANSWER" || cmd == "TIP") {
    commandprocessed = true;
    clocktimeout = syscode::IntVal(tag["TO"], ANSWER_TIMEOUT);
    Parts().chat->Hide();
    (cmd == "ANSWER" ? Parts().mcq : Parts().tip)->StartInput();
    Standings::UpdateChatButtons();
  }
}

void Game::ScreenChanged() {
  if (IsMatchScreen(Sys::screen)) {
    Parts().hall->Hide();
    Parts().standings->SetVisible(true);
    return;
  }
  Reset();
  Main::ShowWayBack(false);
  Parts().map->Update();
  Parts().standings->SetVisible(false);
}

void Game::ClearPerMessageTags() {
  tag_answerresult = nullptr;
  tag_tipinfo = nullptr;
  if (auto* bracket = syscode::MiniTournamentApi::Get()) bracket->ClearPerMessageTags();
}

void Game::HandToResultWindow(const std::string& name, const rt::Value& tag) {
  syscode::ResultApi* result = syscode::ResultApi::Get();
  if (!result) return;
  if (name == "MESSAGE") result->TakeMessage(tag);
  if (name == "MINITOUR") result->TakeMiniTournament(tag);
}

void Game::UpdateBoxScale() {
  const double w = syscode::Aligner::stagewidth;
  const double h = syscode::Aligner::stageheight;
  const double s = syscode::Aligner::basescale;
  const double wscale = w < LAYOUT_WIDTH * s * WIDTH_SHARE ? w / LAYOUT_WIDTH * WIDTH_SHARE : WIDTH_SHARE * s;
  const double hscale = h < LAYOUT_HEIGHT * s ? h / LAYOUT_HEIGHT : s;
  boxscale = std::max(MIN_BOXSCALE, std::min(wscale, hscale));
}

void Game::AlignToStage() {
  const std::array<double, 3> stage = {syscode::Aligner::stagewidth, syscode::Aligner::stageheight,
                                       syscode::Aligner::basescale};
  if (stage != laidout) return AlignItems();
  for (QuestionPart* window : {Parts().mcq, Parts().tip})
    if (window->Visible()) window->Align();
}

void Game::AlignItems() {
  const double w = syscode::Aligner::stagewidth;
  const double h = syscode::Aligner::stageheight;
  laidout = {w, h, syscode::Aligner::basescale};
  UpdateBoxScale();
  if (auto leave = Main::Part("BTNLEAVEGAME"))
    leave->SetPosition(w - (leave->Width() + Main::EDGE), h - (leave->Height() + Main::EDGE));
  if (!Parts().map->AlignToStage()) PlaceWithoutMap(w, h);
  for (QuestionPart* window : {Parts().mcq, Parts().tip})
    if (window->Visible()) window->Align();
  Standings::UpdateLayout();
  Standings::HiliteCurrentPlayer();
  Standings::UpdateChatButtons();
  UpdateFullscreenButton();
  // Only the match screen has been laid out anew: what stands beside it (the notification bar,
  // the window that opens over it) keeps its images. Made again, the bar's were some 10 ms of
  // the frame in which the start window opens.
  if (Main::mc) syscode::Imitation::FreeBitmapAll(Main::mc.get());
}

void Game::UpdateFullscreenButton() {
  auto button = std::dynamic_pointer_cast<rt::Clip>(Main::Part("BTNFULLSCREEN"));
  if (!button) return;
  syscode::Sys::SetupFullScreenButton(*button);
  if (button->Visible())
    button->SetPosition(Main::FULLSCREEN_X, syscode::Aligner::stageheight - Main::FULLSCREEN_FROM_BOTTOM);
}

}  // namespace velmora
