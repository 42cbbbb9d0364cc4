/*
 * Runs the chat window over rooms that are static and so shared by successive openings. Prepare
 * resets and wires the window and picks the main room; AfterOpen tells the server that the player
 * has entered, and AfterClose that the player has left. DrawActiveRoom is the centre: it picks the
 * page for the shown room, sets up its lists and redraws tabs and messages. The lists hold only
 * row numbers, which DrawItem and OnClickItem look up in `shown_` or `partners_`, so those vectors
 * must be filled before the list gets its items. Sending only passes a line to the server and adds
 * nothing to the room here.
 */
#include "lobby/Lobby.h"

#include <algorithm>
#include <cmath>

#include "runtime/codec/Utf8.h"
#include "runtime/codec/XmlAttributes.h"
#include "runtime/display/Clip.h"
#include "runtime/display/InputEvents.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/friends/Friends.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Romanization.h"
#include "syscode/web/JsQuery.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/List.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/WidgetText.h"
#include "uibase/widgets/WindowButtons.h"

namespace lobby {

using syscode::Imitation;
using syscode::Lang;
using syscode::Sys;
using syscode::Util;

namespace {

const syscode::WinRegistration<Lobby> LOBBY(Lobby::SYMBOL);
const rt::SymbolClasses::Registration<uibase::List> USER_LIST("lobby.UserList");

constexpr const char* PROFILE_WINDOW = "profile2.Profile2";
constexpr const char* AVATAR_WINDOW = "settings.AvatarWin";
constexpr const char* CLAN_QUERY = "client_clans.php?";
constexpr const char* ROW_PREFIX = "ITEM";

uibase::VuzoButton* ButtonOf(const std::shared_ptr<rt::DisplayObject>& child) {
  return dynamic_cast<uibase::VuzoButton*>(child.get());
}

void Show(const rt::Container& parent, const char* name, bool shown) {
  if (auto child = parent.ChildByName(name)) child->SetVisible(shown);
}

// Gives -1 for a user without a friend record, which keeps that case apart from the flag of a real
// record.
int FriendFlag(const std::string& id) {
  const rt::Value* record = syscode::Friends::GetUser(rt::Value(id));
  return record ? syscode::IntVal((*record)["flag"]) : -1;
}

bool HasId(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Builds the items of a list as plain positions: three users give 0, 1, 2. The rows find their
// user by that position when they are drawn.
rt::Value Indexes(size_t count) {
  rt::Value list = rt::Value::MakeList();
  for (size_t i = 0; i < count; ++i) list.Push(rt::Value(static_cast<double>(i)));
  return list;
}

/// True when the user cache knows the user, or an avatar of the id asks it nothing.
bool Known(const std::string& id) {
  // An id such as "0" or "-5" counts as known. Otherwise DrawUsers would wait for data of a user
  // that is not looked up.
  const double n = Util::NumberVal(rt::Value(id));
  return n <= 0 || !std::isfinite(n) || syscode::Extdata::GetUserData(rt::Value(id)) != nullptr;
}

/// The window that the window manager knows by that name, if its module has one.
bool WindowExists(const char* symbol) { return syscode::WinClasses::Find(symbol) != nullptr; }

}  // namespace

// ---- Opening and closing ----

void Lobby::Prepare(const std::shared_ptr<syscode::WinProperties>&) {
  first = true;
  last_friendlygame_share = 0;
  friendlygame_share_counter = 0;
  friendlygame_share_message_id = -1;
  share_room.reset();
  Util::StopAllChildrenMov(this);
  uibase::WindowButtons::SetUpClose(*this, "BTNCLOSE", rt::Bind(this, &Lobby::Hide));
  if (auto* help = ButtonOf(ChildByName("BTNHELP"))) {
    help->SetIcon(uibase::WindowButtons::HELP_ICON);
    help->AddEventClick([](syscode::TouchEvent&) { uibase::WindowButtons::OpenHelp(HELP_TAB, HELP_SUBTAB); });
  }
  // The main room is dereferenced in the next step, so it must exist once Reset has returned.
  Reset();
  panel_.Wire(*this, *mainroom->buffer,
              {rt::Bind(this, &Lobby::OnSendClick), rt::Bind(this, &Lobby::OnScroll), rt::Bind(this, &Lobby::OnWheel)},
              "INPUT_CHAT");
  friendslistener_ =
      Imitation::AddGlobalListener(syscode::Friends::FRIENDLISTCHANGE, rt::Bind(this, [this] { FilterItems(true); }));
  // The handler is kept in a shared pointer because AfterClose has to hand the same one back to
  // remove it from the stage.
  searchlistener_ = std::make_shared<std::function<void(rt::Event&)>>(rt::Bind(this, &Lobby::OnSearchChanged));
  Imitation::AddStageEventListener(rt::events::KEY_UP, searchlistener_);
  SetActiveRoom(mainroom);
}

void Lobby::AfterOpen() {
  // A player without a name does not enter the lobby: the window closes before the server is told,
  // and the avatar window opens instead if it exists.
  if (Sys::mydata.name.empty()) {
    Hide();
    if (WindowExists(AVATAR_WINDOW)) syscode::WinMgr::OpenWindow(AVATAR_WINDOW);
    return;
  }
  // From here on DrawUsers may prepare the rows out of sight; before this it redraws them
  // directly.
  window_opened = true;
  tagslistener_ = Imitation::AddGlobalListener(Sys::TAGSPROCESSED, rt::Bind(this, &Lobby::OnTagsProcessed));
  syscode::Comm::SendCommand("CHANGEWAITHALL", {{"WH", "LOBBY"}}, rt::Bind(this, &Lobby::OnLobbyEntered));
}

// Sets the flag again after the server's answer; the next processed batch of tags clears it in
// OnTagsProcessed.
void Lobby::OnLobbyEntered() { first = true; }

void Lobby::Hide() { syscode::WinMgr::CloseWindow(this); }

// However the window went (its close button, the back key, a window put in its place), the
// player leaves the lobby screen and the stage hears nothing more from it.
void Lobby::AfterClose() {
  drawn_.Cancel();
  panel_.Unwire();
  if (searchlistener_) Imitation::RemoveStageEventListener(rt::events::KEY_UP, searchlistener_);
  searchlistener_ = nullptr;
  tagslistener_.Disconnect();
  friendslistener_.Disconnect();
  drawtimer_ = rt::Timer();
  syscode::Comm::SendCommand("CHANGEWAITHALL", {{"WH", "VILLAGE"}});
}

void Lobby::OnTagsProcessed() {
  // A window that is no longer the current one ignores the tags.
  if (mc.get() != this) return;
  first = false;
  // Only the messages wait for the delay; the scroll bar and the tabs follow at once. Release lets
  // the timer run without a handle being kept here.
  rt::Loop::Current().After(DRAW_DELAY_MS, rt::Bind(this, [] { DrawChatMessages(false); })).Release();
  UpdateScrollBar();
  DrawTabs();
}

// ---- The shown room ----

int Lobby::Page() const { return CurrentFrame(); }

// A level equal to the limit is already open; a chat ban locks the room at any level.
bool Lobby::MainRoomLocked() { return Sys::mydata.chatban || Sys::mydata.xplevel < syscode::Config::ULL_COMMONCHAT; }

// Needs a shown room, which DrawActiveRoom checks first. The ban text goes before the level text
// when both apply, and for a room other than the main one the lock text stays empty, so its input
// stays open.
void Lobby::LockMainRoom() {
  const bool main = activeroom == mainroom;
  std::string lock;
  if (main && Sys::mydata.chatban)
    lock = Lang::Get("chat_is_banned");
  else if (main && Sys::mydata.xplevel < syscode::Config::ULL_COMMONCHAT)
    lock = Lang::Get("unlock_chat_3") + "\n" + Lang::Get("unlock_chat_2");
  const bool open = lock.empty();
  for (const char* part : {"INPUT_CHAT", "INPUTBG", "BTNSEND"}) Show(*this, part, open);
  if (auto input = ChildByName("INPUT_CHAT")) Imitation::EnableInput(*input, open);
  Show(*this, "NOTYET", !open);
  if (!open) uibase::WriteLabel(*this, "NOTYET", lock);
  activeroom->buffer->allow_hide = open;
}

void Lobby::ShowPage(int page) {
  if (Page() != page) Imitation::GotoFrame(*this, page);
}

void Lobby::DrawActiveRoom(bool refresh) {
  if (!activeroom) return;
  LockMainRoom();
  if (auto* avatar = dynamic_cast<syscode::AvatarMov*>(ChildByName("AVATAR").get())) {
    avatar->internal_flipped = true;
    avatar->ShowUID(rt::Value(static_cast<double>(Sys::mydata.id)));
  }
  if (auto input = Input()) Util::RTLEditSetup(*input);
  if (activeroom == mainroom) {
    ShowPage(PAGE_MAIN);
    SetUpList("ONLINE", "SCROLLRECT", "OSB", refresh, false);
    current_list_ = "ONLINE";
  } else if (activeroom->pch == ChatRoomData::CLAN) {
    // The member list is hidden only on entering the page, until the answer arrives. A redraw of
    // the page already shown leaves it visible meanwhile.
    if (Page() != PAGE_CLAN) {
      ShowPage(PAGE_CLAN);
      for (const char* part : {"PARTNERS", "SCROLLRECT1", "CSB"}) Show(*this, part, false);
    }
    // The clan page has no list of main chat users to filter; null makes FilterItems return early.
    current_list_ = nullptr;
    LoadClanMembers(refresh);
  } else {
    ShowPage(PAGE_ROOM);
    if (auto* leave = ButtonOf(ChildByName("LEAVEBTN"))) {
      leave->SetIcon("REDX");
      leave->AddEventClick(rt::Bind(this, &Lobby::OnTabCloseClick));
    }
    // SetUpList leaves both lists empty. FillPartners fills the first and FilterItems, further
    // down, the second, so they have to come after it.
    SetUpList("PARTNERS", "SCROLLRECT1", "SB1", refresh, true);
    SetUpList("ONLINE2", "SCROLLRECT2", "SB2", refresh, false);
    current_list_ = "ONLINE2";
    FillPartners(activeroom->uids);
  }
  // Each page holds a search field of its own, which takes typing once it is shown.
  if (auto search = SearchField(); search && search->Type() != rt::TextType::Input) {
    search->SetType(rt::TextType::Input);
    search->SetMultiline(false);
    Util::RTLEditSetup(*search);
  }
  FilterItems();
  // Cleared while the room is shown, so that its tab does not bring back an old mark once the
  // player moves to another room.
  activeroom->showblinker = false;
  DrawTabs();
  if (auto* send = ButtonOf(ChildByName("BTNSEND"))) send->SetEnabled(true);
  if (auto mask = ChildByName("MASK"))
    if (auto messages = ChildByName("MESSAGES")) Imitation::SetMaskedMov(*mask, messages.get());
  if (refresh) {
    activeroom->buffer->top = activeroom->buffer->fullheight - MaskHeight();
    UpdateScrollBar();
  }
  DrawChatMessages(refresh);
}

void Lobby::RefreshRoom(const ChatRoomData& room) {
  if (activeroom.get() == &room) DrawActiveRoom(false);
}

void Lobby::DrawUsers() {
  // These checks run again on each call, since the window or the room may have changed while the
  // users' data was awaited.
  if (mc.get() != this || !activeroom) return;
  if (activeroom != mainroom && activeroom->pch != ChatRoomData::CLAN) return;
  // Drawn in the frame of the list or of the users' data, the rows' avatars would hold it: the
  // rows wait for the cache to know every user, then show whole once their avatars are drawn.
  bool missing = false;
  for (const ChatUser& user : mainroom->users)
    if (!Known(user.id)) missing = true;
  if (missing) return syscode::Extdata::GetSheduledData(rt::Bind(this, &Lobby::DrawUsers));
  // Before the window is open, or while an earlier drawing still runs, the room is redrawn
  // directly and no second drawing begins.
  if (!window_opened || drawn_.Drawing()) return RefreshRoom(*activeroom);
  // Begin and End enclose the redraw because DrawItem hands each row's avatar to `drawn_` in
  // between.
  drawn_.Begin(*this, Watched());
  RefreshRoom(*activeroom);
  drawn_.End();
}

std::vector<std::shared_ptr<rt::Container>> Lobby::Watched() {
  std::vector<std::shared_ptr<rt::Container>> watched{SharedAs<rt::Container>()};
  // Which of these lists exist depends on the page, so the missing ones are skipped.
  for (const char* list : {"ONLINE", "ONLINE2", "PARTNERS"})
    if (auto container = Child<rt::Container>(list)) watched.push_back(container);
  return watched;
}

// ---- User lists ----

void Lobby::SetUpList(const char* name, const char* area, const char* bar, bool, bool partners) {
  auto list = std::dynamic_pointer_cast<uibase::List>(ChildByName(name));
  if (!list) return;
  // The row height is the distance between the first two rows of the layout: rows at 10 and 52
  // give 42. It stays 0 if either row is missing.
  double height = 0;
  if (auto row1 = list->ChildByName("ITEM1"))
    if (auto row2 = list->ChildByName("ITEM2")) height = row2->Y() - row1->Y();
  // The rows of room members take no action on a click; the rows of main chat users go to
  // OnClickItem.
  auto click = partners
                   ? uibase::List::RowFunction([](rt::Clip&, int) {})
                   : uibase::List::RowFunction(rt::Bind(this, [this](rt::Clip&, int index) { OnClickItem(index); }));
  auto draw = uibase::List::RowFunction(
      rt::Bind(this, [this, partners](rt::Clip& row, int index) { DrawItem(row, index, partners); }));
  list->Set(ROW_PREFIX, rt::Value::MakeList(), height, 1, click, draw, ChildByName(area),
            std::dynamic_pointer_cast<uibase::ScrollBarMov>(ChildByName(bar)));
}

std::shared_ptr<uibase::List> Lobby::CurrentList() const {
  return current_list_ ? std::dynamic_pointer_cast<uibase::List>(ChildByName(current_list_)) : nullptr;
}

std::shared_ptr<rt::TextField> Lobby::SearchField() const { return uibase::LabelIn(*this, "EDSEARCH"); }

void Lobby::FillPartners(const std::vector<std::string>& ids) {
  // Walks the main chat's users, not the ids, so members appear in the main chat's order, and an
  // id that the main chat does not list gets no row.
  partners_.clear();
  for (const ChatUser& user : mainroom->users)
    if (HasId(ids, user.id)) partners_.push_back(user);
  if (auto list = std::dynamic_pointer_cast<uibase::List>(ChildByName("PARTNERS")))
    list->SetItems(Indexes(partners_.size()));
}

void Lobby::FilterItems(bool from_event) {
  auto list = CurrentList();
  auto search = SearchField();
  if (!list || !search || !mainroom) return;
  // Kept as typed, because OnSearchChanged compares the field with it. The match itself uses upper
  // case on both sides, so "an" finds "Jana".
  listfilter = Util::GetRTLEditText(*search);
  const std::string filter = Util::UpperCase(listfilter);
  const bool inroom = activeroom && activeroom != mainroom;
  shown_.clear();
  for (const ChatUser& user : mainroom->users) {
    if (FriendFlag(user.id) >= syscode::Friends::FLAG_BLOCKED) continue;
    // The members of the shown room already stand in the partners' list.
    if (inroom && HasId(activeroom->uids, user.id)) continue;
    if (!filter.empty() && Util::UpperCase(user.name).find(filter) == std::string::npos) continue;
    shown_.push_back(user);
  }
  // The flag is true after an event or when the list stands at its start; a plain redraw of a
  // scrolled list passes false.
  list->SetItems(Indexes(shown_.size()), from_event || list->pos == 0);
}

void Lobby::OnSearchChanged() {
  if (mc.get() != this) return;
  auto search = SearchField();
  // The listener hears keys released anywhere on the stage, also those typed into the chat line,
  // so the list is filtered again only if the search text differs.
  if (search && Util::GetRTLEditText(*search) != listfilter) FilterItems(true);
}

void Lobby::DrawItem(rt::Clip& row, int index, bool partners) {
  const std::vector<ChatUser>& users = partners ? partners_ : shown_;
  // The list may ask for a row past the last user; that row is hidden.
  if (index < 0 || index >= static_cast<int>(users.size())) {
    if (partners) Imitation::GotoFrame(row, 2);
    row.SetVisible(false);
    return;
  }
  const ChatUser& user = users[static_cast<size_t>(index)];
  row.SetVisible(true);
  if (auto* avatar = dynamic_cast<syscode::AvatarMov*>(row.ChildByName("AVATAR").get()))
    drawn_.ShowAvatar(*avatar, rt::Value(user.id));
  uibase::WriteLabel(row, "NAME", syscode::Romanization::ToLatin(user.name));
  // French sets its colon off by a no-break space, as the game's other captions write it.
  uibase::WriteLabel(row, "XPLEVEL", Lang::Get("lvl+\u00a0: ") + user.xplevel);
  for (const char* part : {"LINE", "SELECTED", "STAMP"}) Show(row, part, false);
  const bool friendrow = !partners && FriendFlag(user.id) == syscode::Friends::FLAG_FRIEND;
  Show(row, "ADDBTN", friendrow);
  if (auto* add = ButtonOf(row.ChildByName("ADDBTN")); add && friendrow) {
    add->SetIcon("PLUS");
    // The button does the same as a click on the row.
    add->AddEventClick(rt::Bind(this, [this, index] { OnClickItem(index); }));
  }
  if (!partners) row.SetY(std::round(row.Y()));
}

void Lobby::OnClickItem(int index) {
  if (index < 0 || index >= static_cast<int>(shown_.size())) return;
  const ChatUser& user = shown_[static_cast<size_t>(index)];
  // A friend is added to the shown room. In the main room the number is 0, which ChatAddUser
  // treats as a call for a new room.
  if (FriendFlag(user.id) == syscode::Friends::FLAG_FRIEND) {
    ChatAddUser(user.id, activeroom ? activeroom->pch : 0);
    return;
  }
  if (!WindowExists(PROFILE_WINDOW)) return;
  auto properties = std::make_shared<syscode::WinProperties>();
  properties->values.Set("user_id", user.id);
  properties->fadeIn = "left";
  properties->fadeOut = "left";
  syscode::WinMgr::OpenWindow(PROFILE_WINDOW, properties);
}

void Lobby::ChatAddUser(const std::string& uid, int room) {
  // Set before the command goes out, so that it already holds when the server lists the new room.
  // Adding to an existing room clears it.
  follownewroom = room == 0;
  syscode::Comm::SendCommand("CHATADDUSER", {{"UID", uid}, {"CHATID", room}});
}

void Lobby::LoadClanMembers(bool refresh) {
  const rt::Value& clan = Sys::myclanproperties;
  // Without a clan record the request goes out with id 0.
  const double id = clan.IsRecord() ? Util::NumberVal(clan["id"]) : 0;
  rt::Value post = rt::Value::MakeRecord({{"cmd", "members"}, {"allianceid", id}});
  syscode::JsQuery::Load(rt::Bind(this, [this, refresh](rt::Value& args) { OnClanMembersLoaded(args[0], refresh); }),
                         rt::Value::MakeList(), std::string(CLAN_QUERY) + Sys::FormatGetParamsStoc(nullptr, true),
                         post);
}

void Lobby::OnClanMembersLoaded(const rt::Value& answer, bool refresh) {
  // The answer may come after the window has closed or the player has changed rooms, and another
  // page has a partners' list of its own that must not be overwritten.
  if (mc.get() != this || Page() != PAGE_CLAN) return;
  for (const char* part : {"PARTNERS", "SCROLLRECT1"}) Show(*this, part, true);
  SetUpList("PARTNERS", "SCROLLRECT1", "CSB", refresh, true);
  std::vector<std::string> members;
  // After an error the ids stay empty, and so does the list.
  if (Util::NumberVal(answer["error"]) == 0)
    for (const rt::Value& member : answer["data"]["members"].Items())
      members.push_back(Util::StringVal(member["userid"]));
  FillPartners(members);
}

// ---- Tabs ----

std::shared_ptr<ChatRoomData> Lobby::RoomOfTab(int tab) const {
  // Both numbers count from 1: with room 3 on the first tab, tab 2 shows room 4, at index 3. A
  // position outside the list gives null.
  const int position = firstprivateroom + tab - 1;
  if (position < 1 || position > static_cast<int>(privaterooms.size())) return nullptr;
  return privaterooms[static_cast<size_t>(position - 1)];
}

void Lobby::DrawTabs() {
  const int rooms = static_cast<int>(privaterooms.size());
  // Moves the strip back so that it ends with the last room: with 8 rooms and a first of 5 it
  // becomes 3. With 4 rooms the result is -1, which the next step raises to 1.
  if (firstprivateroom + VISIBLE_PRIVATE_TABS - 1 > rooms) firstprivateroom = rooms - VISIBLE_PRIVATE_TABS + 1;
  firstprivateroom = std::max(firstprivateroom, 1);
  auto width = [](rt::Clip& tab) {
    auto bg = tab.ChildByName("TABBG");
    return bg ? bg->Width() : tab.Width();
  };
  auto main = std::dynamic_pointer_cast<rt::Clip>(ChildByName("MTAB"));
  if (!main || !mainroom) return;
  SetupTab(*main, *mainroom);
  Imitation::AddEventClick(*main, rt::Bind(this, [this] { OnTabClick(0); }));
  // Tabs are placed one after another by the width of their background. SetupTab comes before each
  // reading, because it picks the tab's frame.
  double x = main->X() + width(*main) + TAB_GAP;
  for (int n = 1; n <= VISIBLE_PRIVATE_TABS; ++n) {
    auto tab = std::dynamic_pointer_cast<rt::Clip>(ChildByName("PTAB" + std::to_string(n)));
    if (!tab) continue;
    std::shared_ptr<ChatRoomData> room = RoomOfTab(n);
    tab->SetVisible(room != nullptr);
    // A tab without a room is hidden and takes no space in the strip.
    if (!room) continue;
    SetupTab(*tab, *room);
    Imitation::AddEventClick(*tab, rt::Bind(this, [this, n] { OnTabClick(n); }));
    tab->SetX(x);
    x += width(*tab) + TAB_GAP;
  }
}

void Lobby::SetupTab(rt::Clip& tab, const ChatRoomData& room) {
  // Rooms are compared by address, so this has to be the room object itself and not a copy.
  const bool active = activeroom.get() == &room;
  Imitation::GotoFrame(tab, active ? "ACTIVE" : "INACTIVE");
  Show(tab, "VALUEMC", false);
  Show(tab, "COUNT", !active && room.showblinker);
  if (auto count = std::dynamic_pointer_cast<rt::Container>(tab.ChildByName("COUNT")))
    uibase::WriteLabel(*count, "NOTIFYANIM", "!");
  std::string title;
  std::string icon = "MEMBER1";
  if (room.pch == ChatRoomData::MAIN) {
    title = Lang::Get("main_chat");
    icon = "LIST";
  } else if (room.pch == ChatRoomData::FRIENDLY_GAME) {
    title = Lang::Get("friendly_game");
  } else if (room.pch == ChatRoomData::CLAN) {
    title = Lang::Get("clan_chat");
    icon = "CLAN";
  } else {
    // The list leaves out the player, so the title is the name of another member. It can be empty,
    // as when the main chat knows none of them.
    title = room.users.empty() ? Lang::Get("private_chat") : syscode::Romanization::ToLatin(room.users.front().name);
    if (room.users.size() >= 2) {
      icon = "MEMBERS";
      Show(tab, "VALUEMC", true);
      if (auto value = std::dynamic_pointer_cast<rt::Container>(tab.ChildByName("VALUEMC")))
        uibase::WriteLabel(*value, "VALUE", "+ " + std::to_string(room.users.size()));
    }
  }
  if (auto pic = std::dynamic_pointer_cast<rt::Clip>(tab.ChildByName("ICON"))) Imitation::GotoFrame(*pic, icon);
  Show(tab, "FIELDMC", active);
  if (auto caption = std::dynamic_pointer_cast<rt::Container>(tab.ChildByName("FIELDMC")))
    uibase::WriteLabel(*caption, "CAPTION", active ? title : "");
}

void Lobby::CorrectFirstPrivate() {
  const auto it = std::find(privaterooms.begin(), privaterooms.end(), activeroom);
  if (it == privaterooms.end()) return;
  const int position = static_cast<int>(it - privaterooms.begin()) + 1;
  // A room outside the strip becomes its first tab, and DrawTabs then pulls the strip back if
  // needed: room 8 of 8 gives 8, then 3, so rooms 3 to 8 show.
  if (position < firstprivateroom || position > firstprivateroom + VISIBLE_PRIVATE_TABS - 1)
    firstprivateroom = position;
}

void Lobby::OnTabClick(int tab) {
  std::shared_ptr<ChatRoomData> room = tab == 0 ? mainroom : RoomOfTab(tab);
  if (room) SetActiveRoom(room);
}

void Lobby::OnTabCloseClick() {
  // Only asks the server to close the room; nothing is removed from the lists here.
  if (activeroom && activeroom != mainroom) syscode::Comm::SendCommand("CHATCLOSE", {{"ID", activeroom->pch}});
}

// ---- Sending ----

std::shared_ptr<rt::TextField> Lobby::Input() const { return uibase::ChatPanel::Input(*this, "INPUT_CHAT"); }

void Lobby::OnSendClick() {
  auto input = Input();
  if (!input || !activeroom) return;
  // The lock holds where a line is sent, not only in what the window shows: a line typed
  // before the lock, or sent by a key the hidden input still takes, stays unsent.
  const bool main = activeroom == mainroom;
  if (main && MainRoomLocked()) return;
  const std::string text = Util::CleanupChatMessage(Util::GetRTLEditText(*input));
  // The minimum counts the line as the server receives it, with its markup characters escaped.
  if (rt::Utf8::Decode(rt::XmlAttributes::Escape(text)).size() < MIN_TEXT) return;
  // The timer keeps the block, not the button, which DrawActiveRoom enables again on a change of
  // room. Lines to other rooms wait for it too, though only a main room line starts it.
  if (timer.running()) return;
  if (main) {
    if (auto* send = ButtonOf(ChildByName("BTNSEND"))) send->SetEnabled(false);
    timer.AddMethod(FLOOD_SECONDS, this, &Lobby::FloodBlockReady);
    timer.Start();
  }
  rt::XmlAttributes attributes{{"MSG", text}};
  // A line for the main room goes out without a room number.
  if (!main) attributes.Add("PCH", activeroom->pch);
  syscode::Comm::SendCommand("CHATMSG", attributes);
  // Cleared only after sending, so a line refused above stays in the field.
  Util::SetRTLEditText(*input, "");
}

void Lobby::FloodBlockReady() {
  if (auto* send = ButtonOf(ChildByName("BTNSEND"))) send->SetEnabled(true);
}

// ---- Scrolling ----

double Lobby::MaskHeight() const { return uibase::ChatPanel::MaskHeight(*this); }

void Lobby::UpdateScrollBar() {
  if (activeroom) uibase::ChatPanel::UpdateScrollBar(*this, *activeroom->buffer);
}

void Lobby::OnScroll(double position) {
  if (!activeroom) return;
  activeroom->buffer->top = position;
  // The redraw is posted to the loop instead of being done inside the scroll bar's call.
  rt::Loop::Current().Post(rt::Bind(this, [] { DrawChatMessages(false); }));
}

void Lobby::OnWheel(rt::Event& event) {
  auto* wheel = dynamic_cast<rt::MouseEvent*>(&event);
  if (!wheel || !activeroom) return;
  syscode::VuzoChatMessageBuffer& buffer = *activeroom->buffer;
  // A positive delta moves towards older lines, by one default line height a step.
  buffer.top -= wheel->delta * buffer.default_line_height;
  buffer.top = std::min(buffer.top, buffer.fullheight - MaskHeight());
  buffer.top = std::max(buffer.top, 0.0);
  DrawChatMessages(false);
  // The wheel moved the text without the bar, so the bar has to be brought into line.
  UpdateScrollBar();
}

}  // namespace lobby
