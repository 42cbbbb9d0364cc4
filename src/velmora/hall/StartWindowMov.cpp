/*
 * Draws the hall's room menu, turns taps on its buttons into server commands or other windows, and
 * manages the way back to the village. A hall message enters through DrawScreen, which opens the
 * window or redraws the open one. DrawStartMenu then filters and sorts Waithall::fixgamerooms into
 * listed_, and SetupRoom and SetLocked dress each button and bind its tap to OnRoomTap. The flag
 * backtothevillage and its retry timer are static because they must outlive the window: AfterClose
 * reads the flag to decide whether to ask for the village. The countdowns keep a reference time
 * and the seconds left at that time, from which the ticks started in AfterOpen work out the text.
 */
#include "velmora/hall/StartWindowMov.h"

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>

#include "runtime/codec/XmlAttributes.h"
#include "runtime/display/Clip.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/api/StartWindowApi.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/diag/DBG.h"
#include "syscode/friends/Friends.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/link/ResultCode.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/windows/UIBase.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/dialogs/ShutdownWait.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/VuzoCharacters.h"
#include "uibase/widgets/WidgetText.h"
#include "velmora/hall/HallHost.h"
#include "velmora/hall/Waithall.h"

namespace velmora {

using syscode::Imitation;
using syscode::Sys;
using syscode::Util;

namespace {

const syscode::WinRegistration<StartWindowMov> REGISTRATION(StartWindowMov::SYMBOL);

constexpr const char* FRIENDLY_TITLE = "FRIENDLY";
constexpr const char* VILLAGE = "VILLAGE";
constexpr const char* TOURNAMENT_HALL = "TOURNAMENT";
constexpr const char* VETERAN = "VETERAN";
constexpr const char* FRIENDLY_GAME_WINDOW = "friendlygame.FriendlyGame";
constexpr const char* AVATAR_WINDOW = "settings.AvatarWin";
constexpr const char* TOURNAMENT_WINDOW = "tournament.TournamentWin";
constexpr const char* ENERGY_WINDOW = "energy.Energy";
constexpr const char* PROFILE_WINDOW = "profile2.Profile2";
constexpr const char* HELP_WINDOW = "help.Help";
/// The profile's page of settings.
constexpr int PROFILE_SETTINGS_PAGE = 4;
/// Where the room row stands in the full and in the beginner look, and the spacing of buttons.
constexpr double MENU_Y_FULL = 66;
constexpr double MENU_Y_BEGINNER = 156;
/// The stock of boosters stays in the beginner's look, below the rooms.
constexpr double INVENTORY_Y_FULL = 226;
constexpr double INVENTORY_Y_BEGINNER = 326;
constexpr double INVENTORY_X_FULL = 268;
constexpr double INVENTORY_X_BEGINNER = 144;
/// The veteran's second sentence starts this far below the lines of the first.
constexpr double NPC_GAP = 1;
constexpr double ROOM_STEP = 120;
constexpr double MENU_CENTRE = 380;
/// The room row is placed inside STARTMENU, which stands at this x.
constexpr double MENU_X = 24;
constexpr double ROOM_WIDTH = 112;
/// The energy a room costs, as its stamp shows it.
constexpr const char* STAMP_GAME = "-15";
constexpr const char* STAMP_MINI = "-30";
/// The pulse of the friendly room's notice.
constexpr double NOTIFY_SCALE = 1.1;
constexpr double NOTIFY_SECONDS = 0.5;

int64_t IntegerOf(const rt::Value& value) { return syscode::IntVal<int64_t>(value); }

double Level() { return Sys::mydata.xplevel; }

double CalendarNowMs() { return static_cast<double>(rt::Loop::Current().GetClock().EpochMs()); }

// Rounds to the nearest second, halves upwards: 1499 ms gives 1 and 1500 ms gives 2. The result is
// negative when the clock reads earlier than the reference.
int64_t RoundedSecondsSince(double reference_ms, double now_ms) {
  return static_cast<int64_t>(std::floor((now_ms - reference_ms) / 1000.0 + 0.5));
}

void SetLabel(const std::shared_ptr<rt::DisplayObject>& holder, const std::string& text) {
  if (auto field = uibase::LabelField(holder)) field->SetText(text);
}

void SetLabelLang(const std::shared_ptr<rt::DisplayObject>& holder, const std::string& id) {
  if (auto field = uibase::LabelField(holder)) syscode::Lang::Set(field, id);
}

std::shared_ptr<rt::Clip> ChildClip(const rt::Container& parent, const char* name) {
  return parent.Child<rt::Clip>(name);
}

// Accepts null, so callers can pass the result of a child lookup without checking it.
void SetShown(const std::shared_ptr<rt::DisplayObject>& object, bool visible) {
  if (object) object->SetVisible(visible);
}

// Points at the first tournament record inside Sys::tag_tournament, or is null when there is none.
// Look it up anew for each use instead of storing it: OnTournamentTick replaces the whole list
// when the countdown ends.
const rt::Value* Tournament() {
  const rt::Value& list = Sys::tag_tournament;
  return list.IsList() && list.Size() > 0 && list[0].IsRecord() ? &list[0] : nullptr;
}

/// The ids of the player's friends, joined by ",".
std::string FriendIds() {
  std::string ids;
  for (const rt::Value& user : syscode::Friends::all.Items()) {
    if (IntegerOf(user["flag"]) != syscode::Friends::FLAG_FRIEND) continue;
    // The comma goes in front of every id except the first, so ids 7 and 9 give "7,9" with no
    // trailing separator.
    ids += (ids.empty() ? "" : ",") + Util::StringVal(user["id"]);
  }
  return ids;
}

/// What other modules reach of the start window: its player panels, drawn again while it is open.
class OpenStartWindow : public syscode::StartWindowApi {
 public:
  void DrawMyData() override {
    // Other modules may call at any time. With no window open the call does nothing, and Prepare
    // draws the current state at the next opening.
    if (StartWindowMov::mc) StartWindowMov::mc->DrawMyData();
  }
  void ShowNotification() override {
    if (StartWindowMov::mc) StartWindowMov::mc->ShowNotification();
  }
  void HideNotification() override {
    if (StartWindowMov::mc) StartWindowMov::mc->HideNotification();
  }
};
// Prepare hands out this object's address, so it has static lifetime and looks up the open window
// at each call instead of holding one.
OpenStartWindow open_start_window;

}  // namespace

// ---- Life of the window ----

void StartWindowMov::DrawScreen() {
  if (mc) return mc->DoDrawScreen();
  if (!backtothevillage) return Show();
  // A hall message on the connection that already carried the request sends nothing here; the
  // retry timer covers that case. Only a changed connid makes the request go out again at once.
  if (backtothevillage_connid != syscode::Comm::connid) SendBackToVillage();
}

void StartWindowMov::SendBackToVillage() {
  // Noted before sending, so that further hall messages on this connection do not make DrawScreen
  // repeat the command.
  backtothevillage_connid = syscode::Comm::connid;
  syscode::Comm::SendCommand("CHANGEWAITHALL", rt::XmlAttributes{{"WH", VILLAGE}});
  // The village's screen leaves the hall, whose hiding clears the flag and ends the retries.
  backtothevillage_retry_.Cancel();
  // The timer fires once, but the call it makes arms the next one, so the request repeats every 5
  // seconds until the flag is cleared or a window is open. Cancelling the old timer first keeps it
  // to one such chain, even when DrawScreen calls in between. The callback uses static state only
  // and so does not depend on a window instance.
  backtothevillage_retry_ = rt::Loop::Current().After(VILLAGE_RETRY_MS, [] {
    if (backtothevillage && !mc) SendBackToVillage();
  });
}

void StartWindowMov::GoBackToVillage() {
  // Must be set before the close, because AfterClose sends the request only if it finds the flag
  // set.
  backtothevillage = true;
  if (mc) return syscode::WinMgr::CloseWindow(mc.get());  // its close asks for the village
  SendBackToVillage();
}

void StartWindowMov::Show() {
  if (!mc) syscode::WinMgr::OpenWindow(syscode::WinClasses::Of<StartWindowMov>());
}

void StartWindowMov::Hide() {
  // Cleared before the close begins: AfterClose asks for the village whenever the flag is still
  // set. Cancelling the timer as well stops a retry that is already waiting.
  backtothevillage = false;
  backtothevillage_retry_.Cancel();
  if (mc) return syscode::WinMgr::CloseWindow(mc.get());
  // Asked for behind another window and not open yet: left in the queue, it would open over the
  // village once that window closed, and its close would ask for a village already shown.
  syscode::WinMgr::RemoveWindow(syscode::WinClasses::Of<StartWindowMov>());
}

std::shared_ptr<rt::Clip> StartWindowMov::Part(const char* name) const { return Child<rt::Clip>(name); }

// Buttons are numbered from 1, BTN1 to BTN6, while listed_ counts from 0. Gives null if the menu
// or the button is missing, which callers check.
std::shared_ptr<rt::Clip> StartWindowMov::RoomButton(int n) const {
  auto menu = Part("STARTMENU");
  return menu ? menu->Child<rt::Clip>("BTN" + std::to_string(n)) : nullptr;
}

// The order matters. The weekly timer is stopped before DrawStartMenu, which may start it again
// through ApplyLook, and TakeWeeklyReset comes before the panels are drawn. Clearing the flag and
// the retry here means that an opening window ends any departure still under way.
void StartWindowMov::Prepare(const std::shared_ptr<syscode::WinProperties>& /*properties*/) {
  Util::StopAllChildrenMov(this);
  WeeklyTimerStop();
  backtothevillage = false;
  backtothevillage_retry_.Cancel();
  UpdateShutdownWait();
  SetUpHeader();
  SetUpPanelTaps();
  TakeWeeklyReset();
  DrawStartMenu();
  DrawMyData();
  syscode::StartWindowApi::Provide(&open_start_window);
}

void StartWindowMov::SetUpHeader() {
  if (auto* close = dynamic_cast<uibase::VuzoButton*>(ChildByName("BTNCLOSE").get())) {
    close->SetIcon("X");
    close->AddEventClick([](syscode::TouchEvent&) {
      // The handler only marks the departure and closes; the command itself goes out from
      // AfterClose.
      backtothevillage = true;
      if (mc) syscode::WinMgr::CloseWindow(mc.get());
    });
  }
  if (auto* help = dynamic_cast<uibase::VuzoButton*>(ChildByName("BTNHELP").get())) {
    help->SetIcon("HELP");
    help->AddEventClick([](syscode::TouchEvent&) {
      auto properties = std::make_shared<syscode::WinProperties>();
      properties->values = rt::Value::MakeRecord({{"tab", 1}, {"subtab", 1}});
      syscode::WinMgr::OpenWindow(HELP_WINDOW, properties);
    });
  }
  if (auto* settings = dynamic_cast<uibase::VuzoButton*>(ChildByName("BTNSETTINGS").get())) {
    settings->SetIcon("SETTINGS");
    settings->SetEnabled(Level() >= 1);
    settings->AddEventClick([](syscode::TouchEvent&) {
      auto properties = std::make_shared<syscode::WinProperties>();
      properties->values = rt::Value::MakeRecord({{"page", PROFILE_SETTINGS_PAGE}});
      syscode::WinMgr::OpenWindow(PROFILE_WINDOW, properties);
    });
  }
}

void StartWindowMov::AfterOpen() {
  // AfterClose does not end this connection, so the listener can still be called on an instance
  // that has closed. The comparison with mc lets only the open window draw.
  mydatachange_ = Imitation::AddGlobalListener(Sys::MYDATACHANGE, rt::Bind(this, [this] {
                                                 if (mc.get() == this) DrawMyData();
                                               }));
  minitimer_ = rt::Loop::Current().Every(MINI_TICK_MS, rt::Bind(this, &StartWindowMov::OnMiniTick));
  tournamenttimer_ = rt::Loop::Current().Every(TOURNAMENT_TICK_MS, rt::Bind(this, &StartWindowMov::OnTournamentTick));
}

// Never refuses, but has a side effect: a close that passes through this question counts as
// leaving for the village, so AfterClose sends the request.
std::optional<bool> StartWindowMov::CanClose() {
  backtothevillage = true;
  return true;
}

void StartWindowMov::StepAsideFor(const std::string& window) {
  // If the window already stands aside for another one, only the name is exchanged and the
  // existing listener is kept.
  const bool watching = !aside_.empty();
  aside_ = window;
  // Listening first: a window whose module is loaded is made, and announced, inside the call.
  if (!watching) WatchAside();
  syscode::WinMgr::OpenWindow(window);
}

void StartWindowMov::WatchAside() {
  // The manager announces a change before it records it: look once it has.
  auto later = [this](rt::Event&) { rt::Loop::Current().Post(rt::Bind(this, &StartWindowMov::LookAside)); };
  // Runs LookAside from the loop and not inside the announcement, so that WindowOpened answers
  // with the state after the change.
  windowchange_ = Imitation::ListenStage(syscode::WinMgr::WINDOWCHANGE, rt::Bind(this, later));
}

void StartWindowMov::LookAside() {
  // Several changes in a row post several looks. Once one of them, or AfterClose, has cleared the
  // name, the remaining ones have nothing to do.
  if (aside_.empty()) return;
  const bool covered = syscode::WinMgr::WindowOpened(aside_);
  // Equal values mean that the hall is in the wrong state: visible though covered, or hidden
  // though uncovered. Otherwise nothing is switched or redrawn.
  if (Visible() == covered) {
    SetVisible(!covered);
    // Covered, the hall may already be drawn into the picture behind the window in front.
    Imitation::Redraw(*this);
  }
  if (covered) return;
  aside_.clear();
  // The window in front has gone, so the listening ends too. The next StepAsideFor sees the empty
  // name and connects again.
  windowchange_.Disconnect();
}

// Does nothing until SetupRoom has drawn a friendly room and stored its icon. A repeated call
// leaves a running pulse alone instead of starting it over.
void StartWindowMov::ShowNotification() {
  if (!friendly_icon) return;
  SetShown(friendly_icon->ChildByName("NOTIFY"), true);
  if (rt::Tween::IsTweening(friendly_icon.get())) return;
  // The tween repeats without end and runs back and forth: half a second up to 1.1 and half a
  // second back to 1, one pulse a second, until HideNotification kills it.
  rt::Tween::FromTo(friendly_icon, NOTIFY_SECONDS, {{"scaleX", 1}, {"scaleY", 1}},
                    {{"scaleX", NOTIFY_SCALE}, {"scaleY", NOTIFY_SCALE}}, {.repeat = -1, .yoyo = true});
}

void StartWindowMov::HideNotification() {
  if (!friendly_icon) return;
  SetShown(friendly_icon->ChildByName("NOTIFY"), false);
  // A killed tween leaves the icon at whatever scale it had reached, 1.06 for example, so both
  // scales are put back to 1 afterwards.
  rt::Tween::KillTweensOf(friendly_icon.get());
  friendly_icon->SetScaleX(1);
  friendly_icon->SetScaleY(1);
}

// The single place where closing turns into a request for the village, and only if the flag is
// set. Emptying aside_ makes a look that is already posted do nothing, and the cancelled timers no
// longer tick on a closed window.
void StartWindowMov::AfterClose() {
  windowchange_.Disconnect();
  aside_.clear();
  if (backtothevillage) SendBackToVillage();
  minitimer_.Cancel();
  tournamenttimer_.Cancel();
  lifeupdatetimer_.Cancel();
  WeeklyTimerDestroy();
}

// ---- The room menu ----

void StartWindowMov::DoDrawScreen() {
  // A room counts as the minitournament by its type or by a title that begins with MINI. The
  // search with position 0 tests the beginning only, so "GEMINI" does not match.
  const auto mini = std::find_if(Waithall::fixgamerooms.begin(), Waithall::fixgamerooms.end(), [](const rt::Value& r) {
    return Util::StringVal(r["TITLE"]).rfind("MINI", 0) == 0 || IntegerOf(r["TYPE"]) == Waithall::ROOM_MINITOURNAMENT;
  });
  if (mini != Waithall::fixgamerooms.end()) {
    minireftime = CalendarNowMs();
    miniremsec = Util::NumberVal((*mini)["REMAINING"]);
  } else {
    // Without a field OnMiniTick returns at once, so the old countdown stops when the room has
    // left the list.
    miniremmov.reset();
  }
  DrawStartMenu();
}

// For game rooms the title is checked before the id: a room titled JUNIOR is Junior even with id
// 2, any other game room with id 2 is Long, and the rest are Normal. An unknown type becomes
// Other, which is drawn but takes no taps.
StartWindowMov::RoomKind StartWindowMov::KindOf(const rt::Value& room) {
  switch (IntegerOf(room["TYPE"])) {
    case Waithall::ROOM_GAME:
      if (Util::StringVal(room["TITLE"]) == "JUNIOR") return RoomKind::Junior;
      return IntegerOf(room["ID"]) == 2 ? RoomKind::Long : RoomKind::Normal;
    case Waithall::ROOM_MINITOURNAMENT: return RoomKind::Minitournament;
    case Waithall::ROOM_FRIENDLY: return RoomKind::Friendly;
    case Waithall::ROOM_TOURNAMENT: return RoomKind::Tournament;
    default: return RoomKind::Other;
  }
}

std::vector<rt::Value> StartWindowMov::RoomsToList(bool& any) {
  std::vector<rt::Value> rooms;
  // Taken before the level filter: it tells whether the hall has any rooms at all, not whether
  // this player sees one.
  any = !Waithall::fixgamerooms.empty();
  for (const rt::Value& room : Waithall::fixgamerooms) {
    const int64_t type = IntegerOf(room["TYPE"]);
    const bool beginner_room =
        type == Waithall::ROOM_FRIENDLY || (type == Waithall::ROOM_GAME && Util::StringVal(room["TITLE"]) == "DEFAULT");
    // At level 9 only the friendly room and the game room titled DEFAULT pass; from level 10 every
    // room does.
    if (Level() >= BEGINNER_LEVEL || beginner_room) rooms.push_back(room);
  }
  // Ordered by type, then by id within a type. Rooms equal in both keep the order in which they
  // arrived.
  std::stable_sort(rooms.begin(), rooms.end(), [](const rt::Value& a, const rt::Value& b) {
    const int64_t ta = IntegerOf(a["TYPE"]), tb = IntegerOf(b["TYPE"]);
    return ta != tb ? ta < tb : IntegerOf(a["ID"]) < IntegerOf(b["ID"]);
  });
  return rooms;
}

void StartWindowMov::DrawStartMenu() {
  // The friendly room's button is added once: the window draws again at messages that bring no
  // new room list.
  const bool friendly_listed =
      std::any_of(Waithall::fixgamerooms.begin(), Waithall::fixgamerooms.end(),
                  [](const rt::Value& room) { return IntegerOf(room["TYPE"]) == Waithall::ROOM_FRIENDLY; });
  if (Sys::CheckFeature(Sys::FEATURE_SEPARATE_ROOMS) && !friendly_listed)
    Waithall::AddFixRoomTag(rt::Value::MakeRecord({{"TYPE", Waithall::ROOM_FRIENDLY}, {"TITLE", FRIENDLY_TITLE}}));
  // Both settings are the full look's, and ApplyLook changes them only for beginners. Resetting
  // them at each draw lets an open window pass from the beginner's look to the full one when the
  // player reaches level 10.
  SetShown(Part("NPCS"), false);
  if (auto menu = Part("STARTMENU")) menu->SetY(MENU_Y_FULL);
  bool any = false;
  listed_ = RoomsToList(any);
  // With no rooms yet, neither look is applied and the panels stay as they are.
  if (any) ApplyLook(Level() < BEGINNER_LEVEL ? Look::Beginner : Look::Full);
  const rt::Value* tournament = Tournament();
  // The comparison is strict, so the tournament is offered from level 11.
  if (tournament && Util::NumberVal((*tournament)["REMAINING"]) > 1 && Level() > TOURNAMENT_LEVEL) {
    // Put in front after the sorting, so that the cut to six buttons below cannot drop it. It goes
    // into listed_ only, which is built anew at each draw, so redrawing does not pile up copies.
    // CLOSED is 0 so that SetupRoom leaves it unlocked and shows its countdown.
    listed_.insert(listed_.begin(), rt::Value::MakeRecord({{"TITLE", (*tournament)["TITLE"]},
                                                           {"ID", (*tournament)["ID"]},
                                                           {"REMAINING", (*tournament)["REMAINING"]},
                                                           {"TYPE", Waithall::ROOM_TOURNAMENT},
                                                           {"CLOSED", 0}}));
  }
  // With 599 seconds left a joined player is held back from the other rooms, with 600 not yet,
  // given the default limit. This has to come before the loop below, because SetLocked reads the
  // flag while binding the taps.
  if (tournament && Util::NumberVal((*tournament)["REMAINING"]) < tournament_nostart_time &&
      Util::StringVal((*tournament)["JOINED"]) == "1")
    tournament_disabled_others = true;
  if (listed_.size() > ROOM_BUTTONS) listed_.resize(ROOM_BUTTONS);
  bool normal_found = false;
  int64_t normal_room = 0;
  for (int n = 1; n <= ROOM_BUTTONS; ++n) {
    auto button = RoomButton(n);
    if (!button) continue;
    // With four rooms listed, BTN1 to BTN4 are shown and the other two hidden.
    const bool shown = n <= static_cast<int>(listed_.size());
    button->SetVisible(shown);
    if (!shown) continue;
    bool normal = false;
    SetupRoom(*button, listed_[n - 1], normal);
    // If several normal rooms are listed, the last one is remembered.
    if (normal) normal_room = IntegerOf(listed_[n - 1]["ID"]), normal_found = true;
  }
  PlaceRoomRow(static_cast<int>(listed_.size()));
  // A new player on a phone goes straight into the normal room.
  if (Level() == 0 && !Sys::codegame && syscode::Config::mobile) EnterRoom(normal_found ? normal_room : 0);
}

// Counts on DrawStartMenu having just hidden NPCS and put the menu at its full height, because the
// full branch restores neither. Panels and inventory are set for both looks, and the weekly timer
// runs only in the full one.
void StartWindowMov::ApplyLook(Look look) {
  const bool full = look == Look::Full;
  for (const char* panel : {"LASTPLACES", "USERDATA", "ENERGY_DATA"}) SetShown(Part(panel), full);
  if (auto inventory = Part("INVENTORY"))
    inventory->SetPosition(full ? INVENTORY_X_FULL : INVENTORY_X_BEGINNER,
                           full ? INVENTORY_Y_FULL : INVENTORY_Y_BEGINNER);
  if (full) {
    WeeklyTimerStart();
    return;
  }
  WeeklyTimerStop();
  if (auto npcs = Part("NPCS")) {
    npcs->SetVisible(true);
    if (auto* npc = dynamic_cast<uibase::VuzoCharacters*>(npcs->ChildByName("NPC").get())) npc->Set(VETERAN);
    auto first = npcs->ChildByName("TXT1");
    auto second = npcs->ChildByName("TXT2");
    // The texts must be set before the height is measured below, since the first sentence's length
    // depends on the language.
    SetLabelLang(first, "start_win_npc1");
    SetLabelLang(second, "start_win_npc2");
    // On a whole unit, so that the second sentence is drawn as crisply as the first.
    if (auto field = uibase::LabelField(first); field && second)
      second->SetY(std::round(first->Y() + field->TextHeight() + NPC_GAP));
  }
  if (auto menu = Part("STARTMENU")) menu->SetY(MENU_Y_BEGINNER);
}

// Buttons are used again for other rooms at later draws, so every part is set explicitly,
// including the ones this kind of room hides. `normal` is only ever set to true here; the caller
// clears it first.
void StartWindowMov::SetupRoom(rt::Clip& button, const rt::Value& room, bool& normal) {
  struct Look {
    const char* icon;
    const char* background;
    const char* caption;
    const char* stamp;  ///< null: no stamp
  };
  const RoomKind kind = KindOf(room);
  // Indexed by the numeric value of RoomKind, so the rows must stay in the order of that enum:
  // Minitournament is 3 and takes the fourth entry, ORANGE. A new kind needs its row at the
  // matching place.
  static constexpr Look LOOKS[] = {
      {"NORMAL", "RED", "game_rule_2", STAMP_GAME},    {"LONG", "GREEN", "game_rule_1", STAMP_GAME},
      {"JUNIOR", "BLUE", "game_junior", STAMP_GAME},   {"MINITOURNAMENT", "ORANGE", "minitournament", STAMP_MINI},
      {"FRIENDLY", "BROWN", "friendly_game", nullptr}, {"TOURNAMENT", "BLUE", nullptr, nullptr},
      {"NORMAL", "BROWN", "game_rule_2", nullptr},
  };
  const Look& look = LOOKS[static_cast<int>(kind)];
  const int64_t id = IntegerOf(room["ID"]);
  const bool closed = IntegerOf(room["CLOSED"]) == 1;
  auto icon = ChildClip(button, "ICON");
  if (icon) icon->GotoAndStop(look.icon);
  if (auto bg = ChildClip(button, "BG")) bg->GotoAndStop(look.background);
  SetShown(button.ChildByName("WOOD"), Level() < BEGINNER_LEVEL);
  if (auto stamp = ChildClip(button, "STAMP")) {
    stamp->GotoAndStop(1);
    stamp->SetVisible(look.stamp != nullptr);
    if (look.stamp) SetLabel(stamp->ChildByName("NUM"), look.stamp);
  }
  auto remaining = button.ChildByName("REMAINING");
  SetShown(remaining, false);
  // Only the tournament has no caption key; it shows the title the server gave it.
  std::string caption = look.caption ? syscode::Lang::Get(look.caption) : Util::StringVal(room["TITLE"]);
  bool locked = false;
  switch (kind) {
    case RoomKind::Normal: normal = true; break;
    case RoomKind::Long:
    case RoomKind::Junior: locked = Level() == 0; break;
    case RoomKind::Minitournament:
      locked = closed;
      if (!closed) {
        SetShown(remaining, true);
        // The time and the seconds belong together and are renewed as a pair: 90 seconds stored
        // now read as 60 half a minute later. The field is kept so that OnMiniTick can write to
        // it.
        minireftime = CalendarNowMs();
        miniremsec = Util::NumberVal(room["REMAINING"]);
        miniremmov = uibase::LabelField(remaining);
        if (miniremmov) miniremmov->SetText(Util::FormatRemaining(miniremsec));
      }
      break;
    case RoomKind::Friendly:
      // Stored first, because ShowNotification and HideNotification both act on this icon.
      friendly_icon = icon;
      // An invitation that came while the window was closed still shows.
      if (Sys::tag_activeseproom.IsRecord() && Util::StringVal(Sys::tag_activeseproom["UNCONFIRMED"]) == "1")
        ShowNotification();
      else
        HideNotification();
      break;
    case RoomKind::Tournament:
      locked = closed;
      if (!closed) {
        SetShown(icon, true);
        SetShown(remaining, true);
        tournamentreftime = CalendarNowMs();
        tournamentremsec = Util::NumberVal(room["REMAINING"]);
        tournamentremmov = uibase::LabelField(remaining);
        if (tournamentremmov) tournamentremmov->SetText(Util::FormatRemaining(tournamentremsec, false));
      }
      break;
    case RoomKind::Other: break;
  }
  SetLocked(button, locked, id, kind);
  if (auto field = uibase::LabelField(button.ChildByName("CAPTION"))) {
    field->SetText(caption);
    // A button drawn before (the room list changed under an open window) keeps its old caption
    // in its picture unless the mirror hears of the new one.
    Imitation::Redraw(*field);
  }
  Imitation::UpdateAll(&button);
}

void StartWindowMov::SetLocked(rt::Clip& button, bool locked, int64_t roomid, RoomKind kind) {
  auto icon = ChildClip(button, "ICON");
  if (icon) {
    SetShown(icon->ChildByName("LOCKED"), locked);
    SetShown(icon->ChildByName("LOCKGR"), locked);
  }
  // A locked room or one of kind Other takes no taps. The flag for a tournament about to start
  // blocks the other kinds but not the tournament itself, which the player must still be able to
  // enter.
  const bool taps = !locked && kind != RoomKind::Other && (kind == RoomKind::Tournament || !tournament_disabled_others);
  for (const char* part : {"BG", "ICON"}) {
    auto clip = button.ChildByName(part);
    if (!clip) continue;
    // Earlier handlers go first, even if none is added after. Otherwise a button drawn again could
    // still act for the room it showed before, or respond after being locked.
    Imitation::RemoveEvents(clip.get());
    if (!taps) continue;
    Imitation::AddEventClick(*clip, rt::Bind(this, &StartWindowMov::OnRoomTap, roomid, kind));
  }
}

void StartWindowMov::OnRoomTap(int64_t roomid, RoomKind kind) {
  switch (kind) {
    case RoomKind::Friendly:
      // A player without a name gets the avatar window in place of the friendly game.
      syscode::WinMgr::ReplaceWindow(this, Sys::mydata.name.empty() ? AVATAR_WINDOW : FRIENDLY_GAME_WINDOW);
      return;
    case RoomKind::Tournament: {
      // Read at the moment of the tap, so that joining after the button was drawn counts. A joined
      // player moves to the tournament's hall; others see its announcement in front of this
      // window.
      const rt::Value* tournament = Tournament();
      if (tournament && Util::StringVal((*tournament)["JOINED"]) == "1")
        syscode::Comm::SendCommand("CHANGEWAITHALL", rt::XmlAttributes{{"WH", TOURNAMENT_HALL}});
      else
        StepAsideFor(TOURNAMENT_WINDOW);
      return;
    }
    // Normal, Long, Junior and Minitournament rooms are entered directly. Other does not arrive
    // here, since SetLocked binds no tap for it.
    default: EnterRoom(roomid);
  }
}

void StartWindowMov::PlaceRoomRow(int shown) {
  // The last button adds its own width, not a full step. Three rooms give 2 * 120 + 112 = 352, so
  // the left edge is 380 - 24 - 176 = 180 and the buttons stand at 180, 300 and 420 inside the
  // menu. With none shown the value means nothing, but all buttons are hidden then.
  const double width = (shown - 1) * ROOM_STEP + ROOM_WIDTH;
  const double left = MENU_CENTRE - MENU_X - width / 2;
  for (int n = 1; n <= ROOM_BUTTONS; ++n)
    if (auto button = RoomButton(n)) button->SetX(left + (n - 1) * ROOM_STEP);
}

void StartWindowMov::EnterRoom(int64_t roomid) {
  syscode::WinMgr::ShowLoadWait();
  rt::XmlAttributes attributes{{"ROOM", roomid}};
  if (!friendlist_sent_to_gs) attributes.Add("FRIENDS", FriendIds());
  // The callback captures no window, because the answer may arrive after this one has closed.
  syscode::Comm::SendCommand("ENTERROOM", attributes,
                             [](int result, const pugi::xml_node& answer) { OnEnterRoomResult(result, answer); });
}

void StartWindowMov::OnEnterRoomResult(int result, const pugi::xml_node& answer) {
  auto energy = [](const char* page) {
    auto properties = std::make_shared<syscode::WinProperties>();
    properties->values = rt::Value::MakeRecord({{"funnelid", "Game"}, {"page", page}});
    syscode::WinMgr::OpenWindow(ENERGY_WINDOW, properties);
  };
  switch (result) {
    // Set only on success, so an attempt that was refused sends the friend list again the next
    // time.
    case syscode::RESULT_OK: friendlist_sent_to_gs = true; return;
    case syscode::RESULT_SUSPENDED: {
      // If the node or an attribute is missing, pugixml yields an empty reason and 0 seconds, and
      // the message is still shown. The reason completes the key of the text.
      const pugi::xml_node suspended = answer.child("SUSPENDED");
      const std::string reason = suspended.attribute("REASON").as_string();
      const double expire = suspended.attribute("EXPIRE").as_double();
      syscode::UIBase::ShowMessage(syscode::Lang::Get("suspended_title"),
                                   syscode::Lang::Get("suspended_reason_" + reason, Util::FormatRemaining(expire)));
      return;
    }
    case syscode::RESULT_OUT_OF_ENERGY_NOTICE: return energy("WARNING");
    case syscode::RESULT_NOT_ENOUGH_ENERGY: return energy("BUY");
    case syscode::RESULT_NO_NAME:
      // The hall may have closed while the answer was on its way; the avatar window then opens by
      // itself, with nothing to step aside.
      if (mc) return mc->StepAsideFor(AVATAR_WINDOW);
      syscode::WinMgr::OpenWindow(AVATAR_WINDOW);
      return;
    default:
      // Any other result of zero or below ends without a message.
      if (result > 0)
        syscode::UIBase::ShowMessage(syscode::Lang::Get("error"),
                                     syscode::Lang::Get("core_refused_code", std::to_string(result)));
  }
}

// ---- Countdowns, maintenance, notice ----

void StartWindowMov::OnMiniTick() {
  if (minireftime <= 0 || miniremsec <= 0 || !miniremmov) return;
  // Worked out from the stored reference and not counted down, so late or skipped ticks add no
  // error. With 90 seconds stored, 30 elapsed show 60, 90 show zero, and from 91 on the text is
  // blank.
  const int64_t d = RoundedSecondsSince(minireftime, CalendarNowMs());
  miniremmov->SetText(d <= miniremsec ? Util::FormatRemaining(miniremsec - static_cast<double>(d)) : " ");
  Imitation::Redraw(*miniremmov);  // the tick comes between frames, inside a button drawn as one picture
}

void StartWindowMov::OnTournamentTick() {
  if (tournamentreftime <= 0 || tournamentremsec <= 0 || !tournamentremmov) return;
  const double s = tournamentremsec - static_cast<double>(RoundedSecondsSince(tournamentreftime, CalendarNowMs()));
  tournamentremmov->SetText(Util::FormatRemaining(s, false));
  Imitation::Redraw(*tournamentremmov);
  std::shared_ptr<rt::Clip> button;
  for (int n = 1; n <= ROOM_BUTTONS; ++n) {
    auto candidate = RoomButton(n);
    auto icon = candidate ? ChildClip(*candidate, "ICON") : nullptr;
    // The tournament's button has no fixed number, so it is found by the icon frame that SetupRoom
    // selected.
    if (icon && icon->CurrentLabel() == "TOURNAMENT") button = candidate;
  }
  if (button)
    if (auto* own = dynamic_cast<uibase::VuzoButton*>(button->ChildByName("BTN").get()))
      own->SetEnabled(s > TOURNAMENT_LAST_SECONDS);
  if (s > 0) return;
  tournamentremmov->SetText(" ");
  if (button) button->SetVisible(false);
  // Emptying the list makes Tournament() return null, so the next DrawStartMenu does not list the
  // finished tournament again.
  Sys::tag_tournament = rt::Value::MakeList();
}

void StartWindowMov::UpdateShutdownWait() {
  // Both an absent and a null tag mean that no shutdown is announced. The room menu and the
  // maintenance panel exclude each other, and the panel is drawn only when it is shown.
  const bool shutdown = !Sys::tag_shutdown.IsAbsent() && !Sys::tag_shutdown.IsNull();
  SetShown(Part("STARTMENU"), !shutdown);
  auto panel = Part("SHUTDOWN");
  SetShown(panel, shutdown);
  if (shutdown)
    if (auto* wait = dynamic_cast<uibase::ShutdownWait*>(panel.get())) wait->Draw();
}

}  // namespace velmora
