/*
 * Runs the window in which a player picks two opponents, subjects and a rule set, asks for a
 * private room and then waits in it. The tab strip calls ShowPage, which leads to the create page,
 * the room list or the code page. On the create page friends_ and invitable_ are filtered into
 * listitems_, a click there or on an add button fills user_selected, and selected is the copy the
 * seats are drawn from. OnCreate turns the picks into an ADDSEPROOM command, on mobile after an
 * invitation dialog, and the result opens the waiting page or goes back to the create page. The
 * room held is read from Sys::tag_activeseproom, and CheckSeproomWaiting brings page and notices
 * into line with it.
 */
#include "friendlygame/FriendlyGame.h"

#include <algorithm>

#include <pugixml.hpp>

#include "runtime/codec/XmlAttributes.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "syscode/api/NotificationBarApi.h"
#include "syscode/api/StartWindowApi.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/friends/Friends.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/link/ResultCode.h"
#include "syscode/platform/Platform.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Romanization.h"
#include "syscode/windows/UIBase.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/HeaderTabs.h"
#include "uibase/widgets/List.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/VuzoIconset.h"
#include "uibase/widgets/WidgetText.h"
#include "uibase/widgets/WindowButtons.h"

namespace friendlygame {

using syscode::Imitation;
using syscode::Lang;
using syscode::Sys;
using syscode::Util;

namespace {

// These objects have namespace scope, so they register the window and its widget classes during
// static initialisation, with no call from elsewhere in this code.
const syscode::WinRegistration<FriendlyGame> WINDOW(FriendlyGame::SYMBOL);
const rt::SymbolClasses::Registration<uibase::HeaderTabs> TABS("friendlygame.TabStrip");
const rt::SymbolClasses::Registration<uibase::VuzoIconset> TAB_ICONS("friendlygame.TabIcons");
const rt::SymbolClasses::Registration<uibase::List> FRIEND_LIST("friendlygame.FriendList");
const rt::SymbolClasses::Registration<uibase::List> ROOM_LIST("friendlygame.RoomList");

constexpr const char* ENERGY_WINDOW = "energy.Energy";
/// The waiting hall's screen, behind the window when it was opened from the start window.
constexpr const char* HALL_SCREEN = "WAIT";
constexpr const char* INVITE_TITLE = "invite_new_user";
// Both numbers limit how many invitable friends FilterItems looks at, not how many matches it
// lists: the first applies with an empty search field, the second once a text is typed.
constexpr int INVITABLE_SHOWN = 50, INVITABLE_SEARCHED = 5000;

/// The core's and the match module's way to the window's static side.
class Side : public syscode::FriendlyGameApi, public syscode::WindowTagApi {
 public:
  void CheckSeproomWaiting() override { FriendlyGame::CheckSeproomWaiting(true); }
  void ClearRooms() override { FriendlyGame::ClearRooms(); }
  void AddRoom(const rt::Value& tag) override { FriendlyGame::AddRoom(tag); }
  void TakeTag(const std::string& element, const rt::Value& tag) override {
    if (element == "CHATMSG") FriendlyGame::tagproc_CHATMSG(tag);
  }
};

// The object is built on the first call and lives until the program ends, so the raw pointers that
// Register hands out do not dangle when a window closes.
Side& TheSide() {
  static Side side;
  return side;
}

// Accepts null, so callers can pass the result of a child lookup straight in and a clip without
// that child is simply left alone.
void Goto(rt::Clip* clip, const syscode::FrameRef& frame) {
  if (clip) Imitation::GotoFrame(*clip, frame);
}

// Gives null when there is no such child or it is of another type. The pointer does not own the
// avatar, so use it at once and do not store it.
syscode::AvatarMov* AvatarIn(const rt::Container& parent) {
  return dynamic_cast<syscode::AvatarMov*>(parent.ChildByName("AVATAR").get());
}

// The list widget gets only positions, for example 0, 1, 2 for three entries; DrawItem and
// ClickItem use the position to find the entry in listitems_.
rt::Value Indexes(size_t count) {
  rt::Value list = rt::Value::MakeList();
  for (size_t i = 0; i < count; ++i) list.Push(rt::Value(static_cast<double>(i)));
  return list;
}

// Makes a choice that stands for no particular person: it has no avatar, no invite token and no
// external id, only an id and a translated name.
Choice Special(const char* id, const char* name) { return Choice{id, Lang::Get(name), "", "", "", false}; }

}  // namespace

// ---- Seats and choices ----

Seat Seat::Of(const rt::Value& room, int number) {
  const std::string n = std::to_string(number);
  // The field holds the user and the state with a comma between them: "1234,2" gives user "1234"
  // and state "2", while "1234" alone leaves the state empty.
  const std::vector<std::string> parts = Sys::Split(Util::StringVal(room["P" + n]), ',');
  Seat seat;
  seat.user = parts.empty() ? "" : parts[0];
  seat.state = parts.size() > 1 ? parts[1] : "";
  seat.name = Util::StringVal(room["PN" + n]);
  seat.extid = Util::StringVal(room["EXTID" + n]);
  return seat;
}

// Only a number above zero is a player, so "0" and "-1" are not.
bool Seat::Player() const { return Util::NumberVal(rt::Value(user)) > 0; }

// An invitable friend carries an empty id and so has to be accepted separately. The special ids
// "0", "-1" and "-2" fail the number test, which is what lets SelectUser take them twice.
bool Choice::Real() const { return Invitable() || Util::NumberVal(rt::Value(id)) > 0; }

// ---- The static side ----

void FriendlyGame::Register() {
  // One object serves both interfaces; the second registration is tied to this window's symbol,
  // and of the tags it receives only CHATMSG is passed on.
  syscode::FriendlyGameApi::Provide(&TheSide());
  syscode::WindowTagApi::Provide(SYMBOL, &TheSide());
}

void FriendlyGame::ClearRooms() { rooms = rt::Value::MakeList(); }

void FriendlyGame::AddRoom(const rt::Value& tag) {
  // Rooms are collected only while a window exists; with none open the tag is dropped. ClearRooms
  // has no such condition.
  if (!mc) return;
  rooms.Push(rt::Value::MakeRecord({{"data", tag}}));
}

// Returns true only when a room is held, no shutdown tag is present and neither the list nor the
// code tab is in front. ShowCreate uses that answer to stop setting up its own page. With update
// set, fewer cases switch the page.
bool FriendlyGame::CheckSeproomWaiting(bool update) {
  const rt::Value& tag = Sys::tag_activeseproom;
  const bool held = tag.IsRecord();
  const bool unconfirmed = held && !Util::StringVal(tag["UNCONFIRMED"]).empty();
  FriendlyGame* w = mc.get();
  // Placed before the return below, so that an unconfirmed room still raises the notice on the
  // code tab although the page itself is left as it is.
  if (unconfirmed && w && w->Tab() == TAB_CODE) ShowNotification();
  if (w && (w->Tab() == TAB_LIST || w->Tab() == TAB_CODE)) return false;
  const bool shutdown = Sys::tag_shutdown.IsRecord();
  if (!held || shutdown) {
    if (w && w->Page() == FRAME_CONFIRM && Sys::screen == "VILLAGE") {
      w->Hide();
      HideNotification();
      return false;
    }
    // Without a room there is nothing to leave, so the command goes out only when the shutdown tag
    // is what brought us here.
    if (shutdown && held) syscode::Comm::SendCommand("EXITROOM");
    // ShowCreate calls this function again, but moves to the create frame first; the frame test
    // therefore ends the recursion after one round.
    if (w && w->Page() != FRAME_CREATE) w->ShowCreate();
    HideNotification();
    return false;
  }
  if (unconfirmed) {
    // An unconfirmed room replaces the create page only when update is false, as in the call from
    // ShowCreate. An update from outside raises just the notice and leaves the player's picks on
    // screen.
    if (w && w->Page() == FRAME_CREATE && !update) ShowWaiting();
    ShowNotification();
    return true;
  }
  // A confirmed room redraws the waiting page only when the window has already left the create
  // frame. During an update with codereg set the redraw is skipped too.
  if (w && w->Page() != FRAME_CREATE && (!update || !Sys::codereg)) ShowWaiting();
  return true;
}

void FriendlyGame::ShowNotification() {
  if (mc)
    if (auto tabs = std::dynamic_pointer_cast<uibase::HeaderTabs>(mc->ChildByName("TABS")))
      tabs->Notify(tabs->TabClip(TAB_LIST), true);
  if (auto* start = syscode::StartWindowApi::Get()) start->ShowNotification();
  // The mark on the tab and the one in the start window are set before this test, so they appear
  // even when there is no notification bar.
  if (!syscode::NotificationBarApi::BarExists()) return;
  syscode::Notification item;
  // HideNotification removes the entry by this same name, so the two have to stay equal.
  item.name = NOTIFICATION;
  item.icon = "MESSENGER";
  item.icontype = "character";
  item.text = Lang::Get("friendlygame_notification",
                        syscode::Romanization::ToLatin(Util::StringVal(Sys::tag_activeseproom["PN1"])));
  // Captures nothing of the window, so the entry can still be clicked after this window has
  // closed.
  item.callback = [] { syscode::WinMgr::OpenWindow(SYMBOL); };
  syscode::NotificationBarApi::Get()->Add(item);
}

void FriendlyGame::HideNotification() {
  if (mc)
    if (auto tabs = std::dynamic_pointer_cast<uibase::HeaderTabs>(mc->ChildByName("TABS")))
      tabs->Notify(tabs->TabClip(TAB_LIST), false);
  if (auto* bar = syscode::NotificationBarApi::Get()) bar->Remove(NOTIFICATION);
  if (auto* start = syscode::StartWindowApi::Get()) start->HideNotification();
}

// ---- Opening, tabs and closing ----

std::shared_ptr<rt::Clip> FriendlyGame::Part(const char* name) const { return uibase::ClipIn(*this, name); }

uibase::VuzoButton* FriendlyGame::Button(const char* name) const {
  return dynamic_cast<uibase::VuzoButton*>(ChildByName(name).get());
}

std::shared_ptr<uibase::List> FriendlyGame::ListOf(const char* name) const {
  return std::dynamic_pointer_cast<uibase::List>(ChildByName(name));
}

int FriendlyGame::Tab() const {
  auto tabs = std::dynamic_pointer_cast<uibase::HeaderTabs>(ChildByName("TABS"));
  // Without a tab strip the window counts as being on the create tab.
  return tabs ? tabs->current : TAB_CREATE;
}

void FriendlyGame::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  params_ = properties;
  Util::StopAllChildrenMov(this);
  uibase::WindowButtons::SetUpClose(*this, "BTNCLOSE", rt::Bind(this, &FriendlyGame::OnCloseClick));
  // Holds the opening back until Loaded reports the data as arrived, so each first path through
  // the pages has to reach Loaded.
  if (properties) properties->waitfordata = true;
  // The friends are gathered before the tab strip gets ShowPage as its handler, because the create
  // page builds its list from friends_.
  for (const rt::Value& entry : syscode::Friends::all.Items()) {
    if (Util::NumberVal(entry["flag"]) != syscode::Friends::FLAG_FRIEND) continue;
    Choice choice{Util::StringVal(entry["id"]), Util::StringVal(entry["name"]), Util::StringVal(entry["avatar"]), "",
                  Util::StringVal(entry["xi"]), entry["external"].Bool()};
    friends_.push_back(std::move(choice));
  }
  chatbuf = std::make_shared<syscode::VuzoChatMessageBuffer>();
  chatbuf->num = CHAT_ROWS;
  auto tabs = std::dynamic_pointer_cast<uibase::HeaderTabs>(ChildByName("TABS"));
  if (!tabs) return;
  tabs->own_pace = true;
  tabs->Set({"friendlygame_tab_create", "friendlygame_tab_list", "friendlygame_tab_code"}, {"PLUS", "LIST", "KEY"},
            rt::Bind(this, &FriendlyGame::ShowPage));
  const std::string page = properties ? Util::StringVal(properties->values["page"]) : "";
  // Page "2" leads to the room list and "3" to the code page; with any other value, or none, the
  // strip keeps the tab it starts with.
  if (page == "2" || page == "3") tabs->SetActiveTab(tabs->TabClip(page == "2" ? TAB_LIST : TAB_CODE));
}

void FriendlyGame::AfterOpen() {
  Loaded();
  if (code_sent && Sys::tag_activeseproom.IsRecord()) ShowCodeRoom();  // accepted while another window asked
  tagslistener_ = Imitation::AddGlobalListener(Sys::TAGSPROCESSED, rt::Bind(this, &FriendlyGame::OnTagsProcessed));
  gametagslistener_ = Imitation::AddGlobalListener(syscode::VuzoChatMessageBuffer::GAMETAGSPROCESSED,
                                                   rt::Bind(this, &FriendlyGame::OnGameTagsProcessed));
}

// The close button's visibility decides: while it is hidden the window may not be closed this way.
// The same answer is kept in backtohall_ for AfterClose, so asking this question changes state.
std::optional<bool> FriendlyGame::CanClose() {
  auto close = ChildByName("BTNCLOSE");
  const bool closes = close && close->Visible();
  backtohall_ = closes;
  return closes;
}

void FriendlyGame::OnCloseClick() {
  // On a waiting page under the create tab, closing also gives up the room. In the other cases no
  // room is left here, and backtohall_ makes AfterClose ask for the hall.
  if (mc.get() == this && Page() != FRAME_CREATE && Tab() == TAB_CREATE) {
    syscode::Comm::SendCommand("EXITROOM");  // its answer is the hall's screen
    HideNotification();
  } else {
    backtohall_ = true;
  }
  Hide();
}

void FriendlyGame::Hide() {
  HideMobileCode();
  syscode::WinMgr::CloseWindow(this);
}

// However the window went, the stage hears nothing more from it.
void FriendlyGame::AfterClose() {
  // Closed by the player over the waiting hall: the hall is asked for its screen again, once the
  // window has gone so that the hall's answer brings back the start window; closed alone, the
  // window would leave the bare map.
  if (backtohall_ && Sys::screen == HALL_SCREEN) syscode::Comm::SendCommand("CHANGEWAITHALL", {{"WH", "GAME"}});
  backtohall_ = false;
  HideMobileCode();
  panel_.Unwire();
  if (searchListener_) Imitation::RemoveStageEventListener(rt::events::KEY_UP, searchListener_);
  // Has to be reset as well as removed, because ShowCreate adds a listener only when this pointer
  // is null.
  searchListener_ = nullptr;
  tagslistener_.Disconnect();
  gametagslistener_.Disconnect();
  iswaiting = false;
  for (const char* bar : {"SB", "SCROLLBAR", "ROOMS_SB"})
    if (auto sb = std::dynamic_pointer_cast<uibase::ScrollBarMov>(ChildByName(bar))) sb->Remove();
}

void FriendlyGame::ShowPage(int tab) {
  HideMobileCode();
  const rt::Value& active = Sys::tag_activeseproom;
  // Going from a waiting page to the room list gives up the room held, except one whose
  // UNCONFIRMED is "1", which the player has yet to answer.
  if (Page() != FRAME_CREATE && tab == TAB_LIST && active.IsRecord() && Util::StringVal(active["UNCONFIRMED"]) != "1") {
    syscode::Comm::SendCommand("EXITROOM");
    HideNotification();
  }
  // With either flag set the waiting page is shown whichever tab was asked for. Only codeclan is
  // cleared here; codereg is still needed by Loaded, which reads it and then clears it.
  if (Sys::codereg || Sys::codeclan) {
    Sys::codeclan = false;
    prevstates = {"0", "0", "0"};
    Imitation::GotoFrame(*this, "NORMAL");
    ShowWaiting();
    StartWaitingChat();
    for (int i = 1; i <= SUBJECTS; ++i) uibase::ShowChild(*this, "SUBJECT" + std::to_string(i), false);
    uibase::WriteLabel(*this, "INFO", "");
    Imitation::FreeBitmapAll(this);
    Loaded();
  } else if (tab == TAB_CREATE) {
    ShowCreate();
  } else if (tab == TAB_LIST) {
    ShowRooms();
  } else {
    ShowCode();
  }
  // A code typed on the login screen goes out from the code page, whichever page came first.
  if (!Sys::codegamecode.empty()) ShowCode();
}

void FriendlyGame::Loaded() {
  // The first call lets the window open; a later one, such as the one from AfterOpen, asks who is
  // online. first_show_ separates the two and is cleared on both paths.
  if (first_show_) {
    // Posted to the loop instead of called directly, because the first call can come while the
    // window is still being prepared.
    rt::Loop::Current().Post(rt::Bind(this, [this] { syscode::WinMgr::WindowDataArrived(this); }));
  } else {
    GetExtData();
    // Must come before codereg is cleared, since CheckSeproomWaiting reads that flag as well.
    if (Sys::codereg && !code_asked_) CheckSeproomWaiting();
    Sys::codereg = false;
  }
  first_show_ = false;
}

void FriendlyGame::OnTagsProcessed() {
  // Tags that arrive for a window that is no longer the current one, or while the create page is
  // up, change nothing here.
  if (mc.get() != this || Page() == FRAME_CREATE) return;
  // ShowCodeRoom selects the create tab, so the test that follows can draw the chat of the room
  // just entered in the same pass.
  if (code_sent) ShowCodeRoom();
  if (Tab() == TAB_CREATE) {
    DrawChatMessages(false);
    UpdateScrollBar();
  }
}

void FriendlyGame::ShowCodeRoom() {
  // Cleared first, so that the next batch of tags does not enter the room a second time.
  code_sent = false;
  EnterWaitingPage();
}

void FriendlyGame::EnterWaitingPage() {
  if (auto tabs = std::dynamic_pointer_cast<uibase::HeaderTabs>(ChildByName("TABS")))
    tabs->SetActiveTab(tabs->TabClip(TAB_CREATE));
  // The frame is set after the tab, so the waiting layout has the last word over anything the
  // tab's handler may draw.
  Imitation::GotoFrame(*this, "NORMAL");
  Imitation::FreeBitmapAll(this);
  ShowWaiting();
  StartWaitingChat();
}

// ---- The create page ----

void FriendlyGame::ShowCreate() {
  // The frame comes first, since the children set up below are looked up on it, and since
  // CheckSeproomWaiting and FilterItems test for it.
  Imitation::GotoFrame(*this, FRAME_CREATE);
  ShowChat(false);
  uibase::ShowChild(*this, "BTNCLOSE", true);
  uibase::ShowChild(*this, "TABS", true);
  uibase::WriteLabel(*this, "INFO", "");  // a line of the waiting room stays behind otherwise
  iswaiting = false;
  // Puts the player's own picks back into the seats, whatever the waiting page showed there.
  selected = user_selected;
  prevstates = {"0", "0", "0"};
  if (auto list = ListOf("FRIENDS")) {
    // The list starts empty and gets its row callbacks here; FilterItems supplies the entries
    // further down.
    list->Set("ITEM", rt::Value::MakeList(), ROW_HEIGHT, 1,
              rt::Bind(this, [this](rt::Clip&, int index) { ClickItem(index); }),
              rt::Bind(this, [this](rt::Clip& row, int index) { DrawItem(row, index); }), ChildByName("SCROLLRECT"),
              std::dynamic_pointer_cast<uibase::ScrollBarMov>(ChildByName("SB")));
  }
  if (auto search = uibase::LabelIn(*this, "EDSEARCH")) {
    search->SetText("");
    Util::RTLEditSetup(*search);
    // This page can be shown many times in one window's life, but the stage listener must be added
    // once, or each key would filter the list several times.
    if (!searchListener_) {
      searchListener_ =
          std::make_shared<std::function<void(rt::Event&)>>(rt::Bind(this, [this](rt::Event&) { FilterItems(); }));
      Imitation::AddStageEventListener(rt::events::KEY_UP, searchListener_);
    }
  }
  FilterItems();
  if (auto* create = Button("BTNCREATE")) create->AddEventClick(rt::Bind(this, &FriendlyGame::OnCreate));
  for (int k = 1; k <= 2; ++k)
    if (auto seat = Part(("OPP" + std::to_string(k)).c_str()))
      if (auto* remove = dynamic_cast<uibase::VuzoButton*>(seat->ChildByName("BTNREMOVE").get())) {
        remove->SetIcon("X");
        remove->AddEventClick(rt::Bind(this, [this, k] { OnRemoveClick(k); }));
      }
  ShowSelected();
  DrawSubjectsForCreate();
  if (auto all = Part("CBALL")) {
    Imitation::AddEventClick(*all, rt::Bind(this, [this](syscode::TouchEvent&) { OnSelectAll(); }));
    uibase::WriteLabel(*all, "TXTALL", Lang::Get("friendlygame_select_all"));
  }
  DrawRulesForCreate();
  uibase::WriteLabel(*this, "TXT_NORMAL", Lang::Get("game_rule_2"));
  uibase::WriteLabel(*this, "TXT_LONG", Lang::Get("game_rule_1"));
  DrawAddButtons();
  // A held room ends the set-up here. Loaded is still called, because on the first show the window
  // is waiting for it to open.
  if (CheckSeproomWaiting(false)) {
    Loaded();
    return;
  }
  // Invitable friends are fetched on the first show only, and later shows reuse the list. Without
  // a social login Loaded runs at once; with one it waits for the friends, and so does the opening
  // of the window.
  if (first_show_) {
    invitable_.clear();
    const bool social = syscode::Config::loginsystem == "FACE" ||
                        !Util::StringVal(syscode::Config::pageparams["fb_access_token"]).empty();
    if (!social) {
      Loaded();
    } else {
      syscode::Friends::LoadInvitableFriends(rt::Bind(this, [this] {
        // The answer can come after the window was closed or replaced by another.
        if (mc.get() != this) return;
        for (const rt::Value& f : syscode::Friends::invitable.Items())
          invitable_.push_back(Choice{"", Util::StringVal(f["name"]), Util::StringVal(f["avatar"]),
                                      Util::StringVal(f["invite_token"]), "", false});
        Loaded();
        FilterItems();
      }));
    }
  }
  if (auto* create = Button("BTNCREATE")) {
    create->SetLang("friendlygame_create_game");
    create->SetEnabled(user_selected[0] && user_selected[1]);
  }
}

void FriendlyGame::FilterItems() {
  // The key listener sits on the stage and fires on the other pages too, where there is no friend
  // list to filter.
  if (Page() != FRAME_CREATE || mc.get() != this) return;
  auto search = uibase::LabelIn(*this, "EDSEARCH");
  const std::string filter = search ? Util::UpperCase(Util::GetRTLEditText(*search)) : "";
  // Both sides are in upper case and the text may stand anywhere in the name, so "an" finds
  // "Hanna". An empty text matches everyone.
  auto matches = [&filter](const Choice& c) {
    return filter.empty() || Util::UpperCase(c.name).find(filter) != std::string::npos;
  };
  auto online = [this](const Choice& c) { return std::find(online_.begin(), online_.end(), c.id) != online_.end(); };
  // The order is online friends, then invitable ones, then offline friends. The two passes over
  // friends_ use opposite tests, so no entry is listed twice.
  listitems_.clear();
  for (const Choice& f : friends_)
    if (online(f) && matches(f)) listitems_.push_back(f);
  // With 200 invitable friends an empty search looks at the first 50, while a typed text looks
  // through all 200.
  const size_t limit = filter.empty() ? INVITABLE_SHOWN : INVITABLE_SEARCHED;
  for (size_t i = 0; i < invitable_.size() && i < limit; ++i)
    if (matches(invitable_[i])) listitems_.push_back(invitable_[i]);
  for (const Choice& f : friends_)
    if (!online(f) && matches(f)) listitems_.push_back(f);
  const bool searchable = !invitable_.empty();
  if (search) search->SetVisible(searchable);
  if (auto box = ChildByName("SEARCH")) box->SetAlpha(searchable ? 1 : 0);
  // Goes last, because the positions handed over are only valid against the rebuilt listitems_.
  if (auto list = ListOf("FRIENDS")) list->SetItems(Indexes(listitems_.size()));
}

void FriendlyGame::DrawItem(rt::Clip& row, int index) {
  // A row without an entry is hidden; the range test also protects the lookup below.
  if (index < 0 || index >= static_cast<int>(listitems_.size())) {
    Imitation::GotoFrame(row, 2);
    row.SetVisible(false);
    return;
  }
  const Choice& c = listitems_[static_cast<size_t>(index)];
  row.SetVisible(true);
  // Frame 1 is for an invitable friend, 2 for a friend with an id and 3 for the rest.
  Imitation::GotoFrame(row, c.Invitable() ? 1 : (c.Real() ? 2 : 3));
  // Invitable friends all have an empty id, so they are compared by token; by id, choosing one
  // would mark every one of them.
  auto chosen = [&c](const std::optional<Choice>& s) {
    return s && (c.Invitable() ? s->invite_token == c.invite_token : s->id == c.id);
  };
  const bool both = user_selected[0] && user_selected[1];
  // Once both seats are taken every filled row gets the mark, not just the two chosen.
  uibase::ShowChild(row, "SELECTED", (c.Real() && (chosen(user_selected[0]) || chosen(user_selected[1]))) || both);
  uibase::WriteLabel(row, "NAME", syscode::Romanization::ToLatin(c.name));
  if (auto* avatar = AvatarIn(row)) {
    avatar->DisableClick();
    if (c.Invitable())
      avatar->ShowExternal(c.invite_token, c.avatar);
    else
      avatar->ShowUID(rt::Value(c.id));
  }
  const bool online = std::find(online_.begin(), online_.end(), c.id) != online_.end();
  // Frame 4 marks an online friend, 3 an offline one and 2 everyone else, invitable friends
  // included.
  Goto(uibase::ClipIn(row, "STAMP").get(), online ? 4 : (c.Real() && !c.Invitable() ? 3 : 2));
}

void FriendlyGame::ClickItem(int index) {
  if (index >= 0 && index < static_cast<int>(listitems_.size())) SelectUser(listitems_[static_cast<size_t>(index)]);
}

void FriendlyGame::OnAdd(int which) {
  if (which == 1) SelectUser(Special("-2", "friendlygame_code"));
  if (which == 2) SelectUser(Special("-1", "friendlygame_robot"));
  if (which == 3) SelectUser(Special("0", "friendlygame_anybody"));
}

void FriendlyGame::SelectUser(const Choice& choice) {
  auto same = [&choice](const std::optional<Choice>& s) {
    return s && (choice.Invitable() ? s->invite_token == choice.invite_token : s->id == choice.id);
  };
  // The same person cannot take both seats, but robots, code seats and open seats can, because
  // they are not Real.
  if (choice.Real() && (same(user_selected[0]) || same(user_selected[1]))) return;
  // Takes the first free seat: with seat 1 emptied and seat 2 kept, the next pick goes to seat 1.
  // With both taken the pick is ignored.
  if (!user_selected[0])
    user_selected[0] = choice;
  else if (!user_selected[1])
    user_selected[1] = choice;
  else
    return;
  selected = user_selected;
  if (auto list = ListOf("FRIENDS")) list->Draw();
  DrawAddButtons();
  ShowSelected();
}

void FriendlyGame::OnRemoveClick(int seat) {
  if (seat < 1 || seat > 2) return;
  // The other seat stays where it is; removing seat 1 does not move seat 2 up.
  user_selected[static_cast<size_t>(seat - 1)].reset();
  selected = user_selected;
  if (auto list = ListOf("FRIENDS")) list->Draw();
  DrawAddButtons();
  ShowSelected();
}

void FriendlyGame::DrawAddButtons() {
  const bool both = user_selected[0] && user_selected[1];
  const char* titles[] = {"friendlygame_code", "friendlygame_robot", "friendlygame_anybody"};
  for (int n = 1; n <= 3; ++n) {
    auto add = Part(("ADD" + std::to_string(n)).c_str());
    if (!add) continue;
    uibase::WriteLabel(*add, "TITLE", Lang::Get(titles[n - 1]));
    uibase::ShowChild(*add, "CODE", n == 1);
    uibase::ShowChild(*add, "AVATAR", n != 1);
    if (auto* avatar = AvatarIn(*add)) {
      avatar->DisableClick();
      if (n == 2)
        avatar->ShowUID(rt::Value(-1.0));
      else
        avatar->Clear();
    }
    Goto(uibase::ClipIn(*add, "STAMP").get(), n == 1 ? 2 : 1);
    if (auto* btn = dynamic_cast<uibase::VuzoButton*>(add->ChildByName("BTN").get())) {
      btn->SetIcon("PLUS");
      btn->AddEventClick(rt::Bind(this, [this, n] { OnAdd(n); }));
      btn->SetEnabled(!both);
    }
    uibase::ShowChild(*add, "DISABLED", both);
  }
}

void FriendlyGame::ShowSelected() {
  // Counted afresh from the seats on each call, so repeated drawing does not add up.
  cost = 0;
  for (size_t k = 0; k < 2; ++k) {
    auto seat = Part(k == 0 ? "OPP1" : "OPP2");
    if (!seat) continue;
    const std::optional<Choice>& c = selected[k];
    auto* avatar = AvatarIn(*seat);
    if (avatar) avatar->DisableClick();
    uibase::ShowChild(*seat, "CODE", false);
    if (c) {
      Imitation::GotoFrame(*seat, 2);
      uibase::WriteLabel(*seat, "NAME", syscode::Romanization::ToLatin(c->name));
      if (c->Invitable()) {
        if (avatar) avatar->ShowExternal(c->invite_token, c->avatar);
        Goto(uibase::ClipIn(*seat, "STAMP").get(), 1);
      } else if (c->id == "-2") {
        uibase::ShowChild(*seat, "CODE", true);
        if (avatar) avatar->ShowUID(rt::Value(-2.0));
        Goto(uibase::ClipIn(*seat, "STAMP").get(), 1);
      } else {
        if (avatar) avatar->ShowUID(rt::Value(c->id));
        cost += SEAT_COST;
        Goto(uibase::ClipIn(*seat, "STAMP").get(), 2);
      }
    } else {
      Imitation::GotoFrame(*seat, 1);
      uibase::WriteLabel(*seat, "NAME", "");
      if (avatar) avatar->Clear();
      uibase::WriteLabel(*seat, "ADDUSER", Lang::Get("friendlygame_add_user"));
    }
    uibase::ShowChild(*seat, "BTNREMOVE", Page() == FRAME_CREATE && c.has_value());
  }
  // The waiting page draws its seats through this function too, but the button and the cost stamp
  // are updated only on the create page.
  if (Page() != FRAME_CREATE) return;
  if (auto* create = Button("BTNCREATE")) create->SetEnabled(user_selected[0] && user_selected[1]);
  DrawCostStamp();
}

void FriendlyGame::DrawCostStamp() {
  auto stamp = Part("STAMP");
  if (!stamp) return;
  // A cost of zero has its own frame and no number; any other is written with a minus sign, so 2
  // becomes "-2".
  Imitation::GotoFrame(*stamp, cost == 0 ? 2 : 1);
  uibase::WriteLabel(*stamp, "NUM", cost == 0 ? std::string() : "-" + std::to_string(cost));
  Imitation::FreeBitmapAll(stamp.get());
}

void FriendlyGame::DrawSubjectsForCreate() {
  const std::vector<std::string> chosen = Sys::Split(subjects, ',');
  for (int i = 1; i <= SUBJECTS; ++i) {
    auto button = Part(("SUBJECT" + std::to_string(i)).c_str());
    if (!button) continue;
    // The buttons are set up again on each show, so the earlier handlers go first; otherwise one
    // click would toggle the subject more than once.
    Imitation::RemoveEvents(button.get());
    const auto& cats = Sys::questioncats;
    // With fewer categories than buttons the surplus buttons are hidden and get no handler.
    if (static_cast<size_t>(i) > cats.size()) {
      Imitation::GotoFrame(*button, 1);
      button->SetVisible(false);
      continue;
    }
    const std::string id = Util::FormatNumber(cats[static_cast<size_t>(i - 1)].id, 0, false);
    // An empty subjects string means all on. Otherwise a button is on when its category id is in
    // the list: "3,7" lights the buttons of categories 3 and 7.
    const bool on = subjects.empty() || std::find(chosen.begin(), chosen.end(), id) != chosen.end();
    Imitation::GotoFrame(*button, on ? 2 : 1);
    Goto(uibase::ClipIn(*button, "ICON").get(), "THEME" + id);
    button->SetVisible(true);
    Imitation::AddEventClick(*button, rt::Bind(this, [this, i](syscode::TouchEvent&) { OnSubjectClick(i); }));
  }
  DrawSelectAll();
}

void FriendlyGame::DrawSelectAll() {
  auto all = Part("CBALL");
  auto box = all ? uibase::ClipIn(*all, "BOX") : nullptr;
  if (!box) return;
  // The button frames are the state: 2 is on. Only buttons that have a category count, so hidden
  // ones do not keep the check mark off.
  bool every = true;
  for (size_t i = 1; i <= SUBJECTS && i <= Sys::questioncats.size(); ++i)
    if (auto b = Part(("SUBJECT" + std::to_string(i)).c_str()); b && b->CurrentFrame() != 2) every = false;
  uibase::ShowChild(*box, "CHECK", every);
}

void FriendlyGame::OnSubjectClick(int n) {
  auto button = Part(("SUBJECT" + std::to_string(n)).c_str());
  if (!button) return;
  // Flips the button's frame; SetSubjects then reads all the frames back into the string.
  Imitation::GotoFrame(*button, button->CurrentFrame() > 1 ? 1 : 2);
  const auto& cats = Sys::questioncats;
  if (static_cast<size_t>(n) <= cats.size())
    Goto(uibase::ClipIn(*button, "ICON").get(),
         "THEME" + Util::FormatNumber(cats[static_cast<size_t>(n - 1)].id, 0, false));
  SetSubjects();
}

void FriendlyGame::OnSelectAll() {
  const size_t count = std::min<size_t>(SUBJECTS, Sys::questioncats.size());
  bool any_off = false;
  // One button off is enough to turn all of them on; only when all are on does the click turn them
  // off. With six of seven on, the first click gives seven and the next none.
  for (size_t i = 1; i <= count; ++i)
    if (auto b = Part(("SUBJECT" + std::to_string(i)).c_str()); b && b->CurrentFrame() == 1) any_off = true;
  for (int i = 1; i <= SUBJECTS; ++i) {
    auto b = Part(("SUBJECT" + std::to_string(i)).c_str());
    if (!b) continue;
    if (static_cast<size_t>(i) > count) {
      Imitation::GotoFrame(*b, 1);
      b->SetVisible(false);
    } else {
      Imitation::GotoFrame(*b, any_off ? 2 : 1);
    }
  }
  SetSubjects();
}

// Rebuilds the id list from the frames: with categories 3, 5 and 8 and the middle one off, the
// result is "3,8". With none on the string is empty, the value DrawSubjectsForCreate reads as all
// on.
void FriendlyGame::SetSubjects() {
  std::string ids;
  const auto& cats = Sys::questioncats;
  for (size_t i = 1; i <= SUBJECTS && i <= cats.size(); ++i) {
    auto b = Part(("SUBJECT" + std::to_string(i)).c_str());
    if (!b || b->CurrentFrame() != 2) continue;
    if (!ids.empty()) ids += ",";
    ids += Util::FormatNumber(cats[i - 1].id, 0, false);
  }
  subjects = ids;
  DrawSelectAll();
}

void FriendlyGame::DrawRulesForCreate() {
  for (int k = 1; k <= 2; ++k) {
    auto button = Part(("GAMETYPE" + std::to_string(k)).c_str());
    if (!button) continue;
    // Exactly one button is on. Under the long rules button 1 compares true with false and is off,
    // and button 2 compares false with false and is on.
    const bool on = (k == 1) == (user_gametype == RULES_NORMAL);
    Imitation::GotoFrame(*button, on ? 2 : 1);
    Goto(uibase::ClipIn(*button, "ICON").get(), "VELMORA" + std::to_string(k));
    Imitation::AddEventClick(*button, rt::Bind(this, [this, k](syscode::TouchEvent&) { OnGameTypeClick(k); }));
  }
}

void FriendlyGame::OnGameTypeClick(int k) {
  user_gametype = k == 1 ? RULES_NORMAL : RULES_LONG;
  DrawRulesForCreate();
}

// ---- Creating a room ----

void FriendlyGame::OnCreate() {
  // The code below and SendDirectAdd dereference both picks without a further test.
  if (!user_selected[0] || !user_selected[1]) return;
  if (auto* create = Button("BTNCREATE")) {
    create->SetLang("friendlygame_create_game");
    // Stops a second click while the answer is on its way; a failed result enables the button
    // again through ShowCreate.
    create->SetEnabled(false);
  }
  // Sent before any ADDSEPROOM, so that a room still held is given up before a new one is asked
  // for.
  syscode::Comm::SendCommand("EXITROOM");
  code_shared = false;
  user_invited_.clear();
  std::vector<std::string> ids;
  // Counts the invitable friends only. External friends join the ids to invite, but do not by
  // themselves bring up the mobile dialog.
  int count = 0;
  for (const auto& c : user_selected) {
    if (c->Invitable()) {
      user_invited_.push_back(*c);
      ids.push_back(c->invite_token);
      ++count;
    } else if (c->external && !c->xi.empty()) {
      user_invited_.push_back(*c);
      ids.push_back(c->xi);
    }
  }
  std::string joined;
  for (const std::string& id : ids) joined += (joined.empty() ? "" : ",") + id;
  if (count > 0 && syscode::Config::mobile) {
    syscode::Platform::FacebookInvite(joined, Lang::Get(INVITE_TITLE), Lang::Get("friendlygame_select_friends"),
                                      rt::Bind(this, [this](const rt::Value& answer) { OnInviteAnswer(answer); }));
    // The room is not asked for yet: OnInviteAnswer does that once the dialog has returned the
    // ids.
    return;
  }
  SendDirectAdd(user_invited_);
  if (!ids.empty())
    Util::ExternalCall("InviteFriends", rt::Value::MakeList({rt::Value(joined), rt::Value("FRIENDLYGAME"),
                                                             rt::Value(Sys::FunnelVersion()), rt::Value("")}));
}

void FriendlyGame::SendDirectAdd(const std::vector<Choice>&) {
  std::string share = Lang::Get("created_a_friendly_game", Sys::mydata.name);
  // The share text goes out once. If the next room gives the same text, CHATMSG is sent empty, and
  // lobby_share_msg keeps the old text so that later repeats stay silent too.
  if (share == lobby_share_msg)
    share.clear();
  else
    lobby_share_msg = share;
  rt::XmlAttributes a;
  a.Add("OPP1", user_selected[0]->id).Add("OPP2", user_selected[1]->id);
  a.Add("NAME1", user_selected[0]->name).Add("NAME2", user_selected[1]->name);
  a.Add("RULES", std::to_string(user_gametype)).Add("QCATS", subjects).Add("CHATMSG", share);
  syscode::Comm::SendCommand("ADDSEPROOM", a,
                             rt::Bind(this, [this](int r, const pugi::xml_node&) { OnAddSeproomResult(r); }));
}

void FriendlyGame::OnInviteAnswer(const rt::Value& answer) {
  if (mc.get() != this) return;
  std::vector<std::string> to;
  if (answer.IsRecord())
    for (const rt::Value& id : answer["to"].Items()) to.push_back(Util::StringVal(id));
  // The dialog must return as many ids as were offered, and both picks must still be there.
  // Cancelling or dropping someone closes the window without asking for a room.
  if (!user_selected[0] || !user_selected[1] || !answer.IsRecord() || to.size() != user_invited_.size()) {
    Hide();
    return;
  }
  // External friends are invited through the dialog but already have an id here, so they are taken
  // out of the answer and added from user_selected below. What stays belongs to the invitable
  // friends.
  for (const Choice& c : user_invited_)
    if (c.external)
      if (auto it = std::find(to.begin(), to.end(), c.xi); it != to.end()) to.erase(it);
  rt::XmlAttributes a;
  int k = 0;
  size_t invited = 0;
  for (const std::string& id : to) {
    ++k;
    while (invited < user_invited_.size() && !user_invited_[invited].Invitable()) ++invited;
    // Names are paired with the returned ids by order, passing over entries that are not
    // invitable; an id beyond the last name gets an empty one.
    const std::string name = invited < user_invited_.size() ? user_invited_[invited++].name : "";
    a.Add("OPP" + std::to_string(k), "0").Add("EXT" + std::to_string(k), "FBID." + id);
    a.Add("NAME" + std::to_string(k), name);
  }
  // With one invitable friend and one other, the answer "900" becomes OPP1 "0" with EXT1
  // "FBID.900", and the other pick follows as OPP2 with its own id and an empty EXT2.
  for (const auto& c : user_selected) {
    if (c->Invitable()) continue;
    ++k;
    a.Add("OPP" + std::to_string(k), c->id).Add("EXT" + std::to_string(k), "").Add("NAME" + std::to_string(k), c->name);
  }
  // Only two opponents fit. If an external friend's id was missing from an answer of two, both ids
  // stay, the friend is added as the third, and the window closes instead.
  if (k >= 1 && k <= 2) {
    a.Add("RULES", std::to_string(user_gametype)).Add("QCATS", subjects);
    syscode::Comm::SendCommand("ADDSEPROOM", a,
                               rt::Bind(this, [this](int r, const pugi::xml_node&) { OnAddSeproomResult(r); }));
  } else {
    Hide();
  }
  // Only the picks are emptied. The copy in selected stays, and the waiting page's seats and the
  // message about an unavailable opponent take their names from it.
  user_selected = {};
  user_invited_.clear();
}

void FriendlyGame::OnAddSeproomResult(int result) {
  switch (result) {
    case syscode::RESULT_OK: return AfterAdded();
    case syscode::RESULT_OUT_OF_ENERGY_NOTICE:
    case syscode::RESULT_NOT_ENOUGH_ENERGY: {
      auto properties = std::make_shared<syscode::WinProperties>();
      properties->values.Set("funnelid", "Game");
      properties->values.Set("page", result == syscode::RESULT_OUT_OF_ENERGY_NOTICE ? "WARNING" : "BUY");
      syscode::WinMgr::OpenWindow(ENERGY_WINDOW, properties);
      break;
    }
    case syscode::RESULT_OPPONENT1_UNAVAILABLE:
    case syscode::RESULT_OPPONENT2_UNAVAILABLE: {
      // The result code tells which seat failed, and the message names the person in it.
      const std::optional<Choice>& c = selected[result == syscode::RESULT_OPPONENT1_UNAVAILABLE ? 0 : 1];
      syscode::UIBase::ShowMessage(Lang::Get("error"), Lang::Get("friendlygame_not_available",
                                                                 syscode::Romanization::ToLatin(c ? c->name : "")));
      break;
    }
    default: syscode::UIBase::ShowMessage(Lang::Get("error"), Lang::Get("friendlygame_create_failed"));
  }
  // Every failure ends here, after its message or the energy window; success has already returned
  // above. The messages appear even if this window has gone.
  if (mc.get() == this) ShowCreate();
}

void FriendlyGame::AfterAdded() {
  if (mc.get() != this) return;
  Imitation::GotoFrame(*this, "NORMAL");
  uibase::ShowChild(*this, "BTN_SHARE_CLAN", false);
  Util::StopAllChildrenMov(this);
  uibase::WriteLabel(*this, "INFO", Lang::Get("friendlygame_waiting_for_players"));
  if (auto* exit = Button("BTNEXIT")) {
    exit->SetLang("friendlygame_exit");
    exit->AddEventClick(rt::Bind(this, &FriendlyGame::OnFriendlyExit));
  }
  // Outside the create frame this draws the seats from selected with their remove buttons hidden.
  ShowSelected();
  ShowChat(true);
  StartWaitingChat();
  Imitation::FreeBitmapAll(this);
}

// ---- Who is online ----

void FriendlyGame::GetExtData() {
  // Who is online matters only to the friend list, so other pages send nothing, nor does a player
  // without friends.
  if (Page() != FRAME_CREATE || friends_.empty()) return;
  std::string ids;
  for (const Choice& f : friends_) ids += (ids.empty() ? "" : ",") + f.id;
  syscode::Comm::SendCommand(
      "GETEXTDATA", {{"IDLIST", ids}},
      rt::Bind(this, [this](int r, const pugi::xml_node& answer) { OnExtdataResult(r, answer); }));
}

void FriendlyGame::OnExtdataResult(int result, const pugi::xml_node& answer) {
  // Emptied before the result is tested, so after a failed request nobody counts as online.
  online_.clear();
  if (result != 0) return;
  // A missing element gives an empty node and the loop does not run; a missing ONLINE attribute
  // reads as 0, so that user counts as offline.
  for (const pugi::xml_node user : answer.child("EXTDATA").children("USER")) {
    const std::string id = user.attribute("ID").value();
    const bool custom = user.attribute("USECUSTOM").as_int() != 0;
    syscode::Extdata::SetUserData(
        id, rt::Value(user.attribute("NAME").value()),
        rt::Value(custom ? user.attribute("CUSTOM").value() : user.attribute("IMGURL").value()));
    if (user.attribute("ONLINE").as_int() == 1) online_.push_back(id);
  }
  // Sorts the list again with the online friends on top. If the page has changed in the meantime,
  // FilterItems returns at once.
  FilterItems();
}

}  // namespace friendlygame
