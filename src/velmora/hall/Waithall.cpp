/*
 * Decides which single window stands in the waiting hall and brings it up. Room and state tags
 * fill the static fields, RequiredWindow reads those fields together with the current screen and
 * the open windows, and DrawScreen carries out the choice. If another window of the hall is open,
 * it is replaced by the required one; otherwise DrawWindow draws or opens the required window.
 * Init has to run before windows of other modules can be chosen, because until then they count as
 * unavailable. While a window from the player's own group is required, a stage listener waits for
 * it to close so that the hall can draw again.
 */
#include "velmora/hall/Waithall.h"

#include <algorithm>
#include <iterator>

#include "runtime/loop/Loop.h"
#include "syscode/api/MiniTournamentApi.h"
#include "syscode/diag/DBG.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/modules/Modules.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinMgr.h"
#include "velmora/hall/StartWindowMov.h"
#include "velmora/hall/WaitingGameMov.h"

namespace velmora {

using syscode::Sys;
using syscode::Util;

namespace {

struct WindowRow {
  Waithall::Window window;
  const char* module;  ///< the module whose loading decides whether the window takes part
  const char* symbol;
  bool opens;  ///< without a hook of its module, the hall opens it when it is needed
};

/// In the order in which an open window gives way to the one needed.
constexpr WindowRow WINDOW_ROWS[Waithall::WINDOWS] = {
    {Waithall::Window::Start, "velmora", StartWindowMov::SYMBOL, true},
    {Waithall::Window::Waiting, "velmora", WaitingGameMov::SYMBOL, true},
    {Waithall::Window::Minitournament, "minitournament", "minitournament.MinitournamentWin", true},
    {Waithall::Window::Tournament, "tournament", "tournament.TournamentWin", true},
    {Waithall::Window::FriendlyGame, "friendlygame", "friendlygame.FriendlyGame", false},
    {Waithall::Window::WrongQuestion, "wrongquestion", "wrongquestion.WrongQuestion", true},
    {Waithall::Window::Avatar, "settings", "settings.AvatarWin", false},
    {Waithall::Window::Clan, "clan", "clan.Clan", false},
    {Waithall::Window::Lobby, "lobby", "lobby.Lobby", false},
};

// The enum value is the index, so the rows must stand in the order of the Window enum; a row out
// of place would give a window another one's symbol and module.
const WindowRow& Row(Waithall::Window window) { return WINDOW_ROWS[static_cast<int>(window)]; }

/// The windows that the player opens over the hall, in front of its own while they are open.
constexpr Waithall::Window PLAYERS_WINDOWS[] = {Waithall::Window::Avatar, Waithall::Window::Clan,
                                                Waithall::Window::Lobby, Waithall::Window::FriendlyGame};

bool IsMinitournamentRoom(const std::string& title, int64_t type) {
  // The title test is a prefix test: MINI5 matches, a title with MINI further on does not.
  return title.rfind("MINI", 0) == 0 || type == Waithall::ROOM_MINITOURNAMENT;
}

int64_t IntegerOf(const rt::Value& value) { return syscode::IntVal<int64_t>(value); }

/// The open clip of a single window of that symbol, or null.
std::shared_ptr<rt::Clip> OpenClip(const char* symbol) {
  // A class that isn't registered, or that isn't a single window, counts as not open.
  const syscode::WinClass* cls = syscode::WinClasses::Find(symbol);
  return cls && cls->Single() ? cls->get_mc() : nullptr;
}

}  // namespace

void Waithall::Init() {
  if (initialized_) return;
  initialized_ = true;
  // The hall's own two windows skip the module lookup and are available in any case.
  for (const WindowRow& row : WINDOW_ROWS)
    available_[static_cast<int>(row.window)] = row.window == Window::Start || row.window == Window::Waiting ||
                                               syscode::Modules::GetClass(row.module, row.symbol) != nullptr;
}

void Waithall::Reset() {
  fixgamerooms.clear();
  mainroomid = 1;
  juniorroomid = longruleroomid = minitourroomid = 0;
  minitourroomtag = rt::Value();
  activefixroom = activeseproom = 0;
  waitstatetag = rt::Value();
  smalluserlist.clear();
  // The hooks go too, so modules have to put theirs in place again after a reset.
  drawscreens.clear();
  for (bool& available : available_) available = false;
  available_[static_cast<int>(Window::Start)] = available_[static_cast<int>(Window::Waiting)] = true;
  initialized_ = false;
  windowwatch_.Disconnect();
  watching_ = false;
}

const char* Waithall::Symbol(Window window) { return Row(window).symbol; }

bool Waithall::Available(Window window) { return available_[static_cast<int>(window)]; }

bool Waithall::IsOpen(Window window) { return Available(window) && OpenClip(Symbol(window)) != nullptr; }

void Waithall::Hide() {
  StartWindowMov::Hide();
  for (Window window : {Window::Minitournament, Window::Tournament})
    if (auto clip = IsOpen(window) ? OpenClip(Symbol(window)) : nullptr) syscode::WinMgr::CloseWindow(clip.get());
}

void Waithall::ResetRooms() {
  fixgamerooms.clear();
  longruleroomid = juniorroomid = minitourroomid = 0;
  minitourroomtag = rt::Value();
}

// The record is kept on any screen, but the room ids are set only on WAIT. The order of the tests
// matters: the first room becomes the main one whatever its title, then the titles and the
// minitournament type decide.
void Waithall::AddFixRoomTag(const rt::Value& tag) {
  fixgamerooms.push_back(tag);
  if (Sys::screen != SCREEN_WAIT) return;
  const std::string title = Util::StringVal(tag["TITLE"]);
  const int64_t id = IntegerOf(tag["ID"]);
  const int64_t type = IntegerOf(tag["TYPE"]);
  if (fixgamerooms.size() == 1) {
    mainroomid = id;  // the first room is never anything else
  } else if (title == "JUNIOR") {
    juniorroomid = id;
  } else if (title == "LONG") {
    longruleroomid = id;
  } else if (IsMinitournamentRoom(title, type)) {
    minitourroomid = id;
    minitourroomtag = tag;
  } else if (longruleroomid == 0) {
    longruleroomid = id;
  }
}

void Waithall::tagproc_WAITSTATE(const rt::Value& tag) {
  activefixroom = IntegerOf(tag["ROOMSEL"]);
  activeseproom = IntegerOf(tag["SEPROOMSEL"]);
  waitstatetag = tag;
}

void Waithall::tagproc_SMALLUL(const rt::Value& tag) {
  smalluserlist.clear();
  int marked = 0;
  const std::string own = std::to_string(Sys::mydata.id);
  for (const std::string& entry : Sys::Split(Util::StringVal(tag["UL"]), '|')) {
    const std::vector<std::string> parts = Sys::Split(entry, '^');
    // Entries that aren't exactly an id and a name are dropped, and so is the player's own.
    if (parts.size() != 2 || parts[0] == own) continue;
    smalluserlist.push_back({parts[0], parts[1]});
    if (syscode::Extdata::GetUserData(parts[0])) continue;
    // Known by name only: the web back end is asked for the rest in one batch.
    syscode::Extdata::SetUserData(parts[0], parts[1], "").loaded = syscode::Extdata::LOADED_WAIT_WEB;
    ++marked;
  }
  if (marked > 0) syscode::Extdata::GetSheduledData();
}

// The order of the tests is the priority. The minitournament room comes before the general test
// for an entered room, which would otherwise send it to the waiting window. Its id must be above
// 0, since with no such room and no room entered both ids are 0 and would match.
Waithall::Window Waithall::RequiredWindow() {
  if (Sys::screen == SCREEN_MINITOUR || (minitourroomid > 0 && minitourroomid == activefixroom))
    return Window::Minitournament;
  if (Sys::screen == SCREEN_TOURNAMENT) return Window::Tournament;
  if (activefixroom != 0) return Window::Waiting;
  for (Window window : PLAYERS_WINDOWS)
    if (IsOpen(window)) return window;
  if (!Sys::codegamecode.empty()) return Window::FriendlyGame;
  if (!Sys::tag_wrongq.IsAbsent() && !Sys::tag_wrongq.IsNull()) return Window::WrongQuestion;
  return Window::Start;
}

void Waithall::DrawScreen() {
  const Window required = RequiredWindow();
  // An unavailable window leaves whatever is open untouched.
  if (!Available(required)) {
    syscode::DBG::Trace("Waithall.DrawScreen: no window for " + std::string(Symbol(required)));
    return;
  }
  if (std::find(std::begin(PLAYERS_WINDOWS), std::end(PLAYERS_WINDOWS), required) != std::end(PLAYERS_WINDOWS))
    WatchThePlayersWindow();
  for (const WindowRow& row : WINDOW_ROWS) {
    if (row.window == required || !IsOpen(row.window)) continue;
    // With Start open and Waiting required, Start is replaced and DrawWindow isn't reached in this
    // pass. When nothing else is open, the call below redraws the required window or opens it.
    syscode::WinMgr::ReplaceWindow(OpenClip(row.symbol).get(), Symbol(required));
    return;  // one window gives way per message
  }
  DrawWindow(required);
}

void Waithall::WatchThePlayersWindow() {
  if (watching_) return;
  watching_ = true;
  // The manager announces a change before it records it: look once it has.
  windowwatch_ = syscode::Imitation::ListenStage(
      syscode::WinMgr::WINDOWCHANGE, [](rt::Event&) { rt::Loop::Current().Post([] { LookAtThePlayersWindow(); }); });
}

void Waithall::LookAtThePlayersWindow() {
  // The look is posted, so the watch may have ended between the announcement and this call.
  if (!watching_) return;
  for (Window window : PLAYERS_WINDOWS)
    if (IsOpen(window)) return;
  // The watch ends before the hall draws: DrawScreen may choose the friendly game by its code and
  // begin a new watch, which clearing afterwards would cut off.
  windowwatch_.Disconnect();
  watching_ = false;
  // Gone, it leaves the bare map behind unless the hall draws its window again.
  if (Sys::InWaitingHall(Sys::screen)) DrawScreen();
}

void Waithall::DrawWindow(Window window) {
  if (window == Window::Start) return StartWindowMov::DrawScreen();
  if (window == Window::Waiting) return WaitingGameMov::DrawScreen();
  // Without the minitournament module's interface the window falls through to the hook and the
  // plain opening below.
  if (window == Window::Minitournament)
    if (syscode::MiniTournamentApi* bracket = syscode::MiniTournamentApi::Get()) return bracket->DrawScreen();
  const WindowRow& row = Row(window);
  // A hook takes over completely: when one is set, the hall doesn't open the window itself.
  if (auto hook = drawscreens.find(row.symbol); hook != drawscreens.end()) return hook->second();
  if (row.opens && !IsOpen(window)) syscode::WinMgr::OpenWindow(row.symbol);
}

}  // namespace velmora
