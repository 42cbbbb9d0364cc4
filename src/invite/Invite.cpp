/*
 * Shows the invitable friends as a list with ticks and sends the tokens of the ticked ones.
 * Prepare resets the static lists, wires the controls and gets the friends from the platform or by
 * a load; DataReady takes them over with all ticked, and AfterOpen draws the rows through
 * FilterItems. A row index refers to listItems, the filtered view, while the ticks live in
 * selectedFriends and are matched by invite_token, so they outlast a new search. Once sent_ is
 * set, clicks no longer change the selection. Hide and AfterClose both call Release.
 */
#include "invite/Invite.h"

#include "components/ButtonComponent.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/config/Config.h"
#include "syscode/friends/Friends.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/platform/PlatformHost.h"
#include "syscode/util/Romanization.h"
#include "syscode/windows/WinClasses.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/List.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/WidgetText.h"
#include "uibase/widgets/WindowButtons.h"

namespace invite {

using syscode::Imitation;
using syscode::Lang;
using syscode::Util;

namespace {

const syscode::WinRegistration<Invite> WINDOW(Invite::SYMBOL);
const rt::SymbolClasses::Registration<uibase::List> ITEMS("invite.Items");

constexpr int SEARCH_MAX_CHARS = 40;

// Two records are the same friend when their tokens read as the same text; name and avatar play no
// part.
bool SameToken(const rt::Value& a, const rt::Value& b) {
  return Util::StringVal(a["invite_token"]) == Util::StringVal(b["invite_token"]);
}

bool Holds(const rt::Value& selection, const rt::Value& friendrecord) {
  for (const rt::Value& entry : selection.Items())
    if (SameToken(entry, friendrecord)) return true;
  return false;
}

}  // namespace

// ---- Opening ----

void Invite::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  // These lists are static and outlive a window, so the entries of an earlier one are dropped
  // first.
  listItems = rt::Value::MakeList();
  invitableFriendList = rt::Value::MakeList();
  selectedFriends = rt::Value::MakeList();
  tutorialCallBack = properties ? properties->callbackfunc : syscode::WinCallback();
  funnelid = properties ? Util::StringVal(properties->values["funnelid"]) : "";
  if (auto holder = Child<rt::Container>("BTNCLOSE"))
    if (auto close = holder->Child<uibase::VuzoButton>("BUTTON")) {
      close->SetIcon(uibase::WindowButtons::CLOSE_ICON);
      close->AddEventClick(rt::Bind(this, [this] { OnCloseClicked(); }));
    }
  if (auto holder = Child<rt::Container>("BTNSEND")) {
    if (auto send = holder->Child<components::ButtonComponent>("BTN")) {
      send->SetEnabled(true);
      send->AddEventClick(rt::Bind(this, [this] { OnSend(); }));
    }
  }
  DrawSendButton();
  if (auto fanpage = ChildByName("BTNFANPAGE")) {
    uibase::WriteLabel(*Child<rt::Container>("BTNFANPAGE"), "CAPTION", Lang::Get("invite_fanpage"));
    Imitation::AddEventClick(*fanpage, rt::Bind(this, [] {
      const auto& pages = syscode::Config::facebook_fp_url();
      const auto page = pages.find(syscode::Config::siteid);
      auto& open = syscode::PlatformHost::Current().open_browser;
      // With no fan page configured for this site, or no open_browser on the platform, the click
      // does nothing.
      if (page != pages.end() && open) open(page->second);
    }));
  }
  uibase::WriteLabel(*this, "TITLE", Lang::Get("invite_friends_title"));
  if (auto search = uibase::LabelIn(*this, "EDSEARCH")) {
    search->SetType(rt::TextType::Input);
    search->SetMaxChars(SEARCH_MAX_CHARS);
    // The field is cleared before the listener is added, so this cannot call FilterItems while the
    // window is still being prepared.
    Util::SetRTLEditText(*search, "");
    // The handler is kept in search_ because Release must hand the same object to
    // RemoveEventListener.
    search_ = std::make_shared<std::function<void(rt::Event&)>>(rt::Bind(this, [this] { FilterItems(); }));
    Util::AddEventListener(*search, rt::events::CHANGE, search_);
    Util::RTLEditSetup(*search);
  }
  // The search parts stay hidden until FilterItems, first called by AfterOpen, shows them.
  for (const char* part : {"EDSEARCH", "SEARCHBG", "SEARCHMARK"}) uibase::ShowChild(*this, part, false);
  if (auto box = ChildByName("CB")) Imitation::AddEventClick(*box, rt::Bind(this, [this] { OnSelectAll(); }));
  selected = false;
  if (auto box = Child<rt::Container>("CB")) uibase::ShowChild(*box, "CHECK", false);
  uibase::WriteLabel(*this, "C_CB", Lang::Get("select_all"));
  uibase::WriteLabel(*this, "SELECTED", "");
  const bool simulated = syscode::Platform::SocialSimulated();
  uibase::ShowChild(*this, "SIMULATED", simulated);
  if (simulated) uibase::WriteLabel(*this, "SIMULATED", Lang::Get("invite_simulated_network"));
  // The list starts on the empty listItems; FilterItems passes it the real entries with SetItems.
  if (auto list = Child<uibase::List>("ITEMS"))
    list->Set("ITEM", listItems, ROW, COLUMNS, rt::Bind(this, &Invite::ClickItem), rt::Bind(this, &Invite::DrawItem),
              ChildByName("SCROLLRECT"), Child<uibase::ScrollBarMov>("SB"));
  // A network that knows the friends itself answers at once; the web service of a real one is
  // waited for.
  const rt::Value own = syscode::Platform::InvitableFriends();
  if (own.IsList()) {
    rt::Value list = rt::Value::MakeList();
    for (const rt::Value& person : own.Items()) {
      // Each friend goes into a new list marked as invitable. The list is stored in
      // Friends::invitable, where DataReady also looks after a load, so it serves both paths.
      rt::Value entry = person;
      entry.Set("invitable", 1);
      list.Push(std::move(entry));
    }
    syscode::Friends::invitable = std::move(list);
    DataReady();
    return;
  }
  // The load may call back before it returns (no access token): the window then opens without
  // waiting.
  auto waiting = std::make_shared<bool>(false);
  // Both flags are shared pointers because the callback can run after Prepare has returned and its
  // locals are gone.
  auto answered = std::make_shared<bool>(false);
  syscode::Friends::LoadInvitableFriends(rt::Bind(this, [this, waiting, answered] {
    *answered = true;
    DataReady();
    if (*waiting) syscode::WinMgr::WindowDataArrived(this);
  }));
  // If the callback has already run, the window opens with its data and no arrival is reported.
  // Otherwise waitfordata is set, and the waiting flag makes the callback report the arrival
  // later.
  if (!*answered && properties) {
    properties->waitfordata = true;
    *waiting = true;
  }
}

// Anything but a list counts as no friends. No rows are drawn here; they follow with FilterItems.
void Invite::DataReady() {
  invitableFriendList = syscode::Friends::invitable.IsList() ? syscode::Friends::invitable : rt::Value::MakeList();
  selectedFriends = invitableFriendList;
  selected = true;
  if (auto box = Child<rt::Container>("CB")) uibase::ShowChild(*box, "CHECK", true);
  DrawSendButton();
  DrawSelectedCount();
}

void Invite::AfterOpen() { FilterItems(); }

// ---- The list ----

bool Invite::Matches(const std::string& name, const std::string& search) {
  if (search.empty()) return true;
  // Searching for "ann" finds "Joanna", since JOANNA contains ANN.
  return Util::UpperCase(name).find(Util::UpperCase(search)) != std::string::npos;
}

void Invite::FilterItems() {
  auto search = uibase::LabelIn(*this, "EDSEARCH");
  const std::string text = search ? Util::GetRTLEditText(*search) : "";
  listItems = rt::Value::MakeList();
  for (const rt::Value& person : invitableFriendList.Items())
    if (Matches(Util::StringVal(person["name"]), text)) listItems.Push(person);
  for (const char* part : {"EDSEARCH", "SEARCHBG", "SEARCHMARK"}) uibase::ShowChild(*this, part, true);
  if (auto field = ChildByName("EDSEARCH")) Imitation::EnableInput(*field, true);
  if (auto list = Child<uibase::List>("ITEMS")) list->SetItems(listItems);
  // The notice depends on the whole friend list, so a search that finds nobody leaves it hidden.
  uibase::ShowChild(*this, "EMPTY", invitableFriendList.Size() == 0);
  if (invitableFriendList.Size() == 0) uibase::WriteLabel(*this, "EMPTY", Lang::Get("invite_nobody"));
  Imitation::CollectChildrenAll(this);
}

void Invite::DrawItem(rt::Clip& item, int idx) {
  auto avatar = item.Child<syscode::AvatarMov>("AVATAR");
  // A row beyond the end of the list is hidden. The negative test comes before the cast, which
  // would turn -1 into a huge index.
  if (idx < 0 || size_t(idx) >= listItems.Size()) {
    item.SetVisible(false);
    return;
  }
  const rt::Value& person = listItems[size_t(idx)];
  const bool ticked = Holds(selectedFriends, person);
  uibase::ShowChild(item, "SELECTED", ticked);
  if (auto box = item.Child<rt::Container>("CHECKBOX")) uibase::ShowChild(*box, "CHECK", ticked);
  if (avatar) avatar->ShowExternal(Util::StringVal(person["invite_token"]), Util::StringVal(person["avatar"]));
  if (auto stamp = item.Child<rt::Clip>("STAMP")) {
    Imitation::GotoFrame(*stamp, 1);
    stamp->SetVisible(false);
  }
  // Romanised for display only; Matches works on the name as received.
  uibase::WriteLabel(item, "NAME", syscode::Romanization::ToLatin(Util::StringVal(person["name"])));
  item.SetVisible(true);
}

// Builds a new list and leaves the given one untouched, which matters because selectedFriends is
// assigned from invitableFriendList. Toggling b in a, b, c gives a, c, and toggling it again gives
// a, c, b: a friend ticked anew goes to the end, and Tokens cuts off the end.
rt::Value Invite::Toggled(const rt::Value& selection, const rt::Value& friendrecord) {
  rt::Value next = rt::Value::MakeList();
  bool removed = false;
  for (const rt::Value& entry : selection.Items()) {
    if (SameToken(entry, friendrecord)) {
      removed = true;
      continue;
    }
    next.Push(entry);
  }
  if (!removed) next.Push(friendrecord);
  return next;
}

void Invite::ClickItem(rt::Clip& item, int idx) {
  // A press that belongs to a scroll drag must not tick a row, and after sending the ticks stay as
  // they were sent.
  if (uibase::ScrollBarMov::global_dragging || sent_) return;
  if (idx < 0 || size_t(idx) >= listItems.Size()) return;
  selectedFriends = Toggled(selectedFriends, listItems[size_t(idx)]);
  DrawSelectedCount();
  DrawItem(item, idx);
  DrawSendButton();
}

// The flag decides, not the number ticked: DataReady sets it, so the first press unticks everyone
// and the next ticks all friends, not just those found by the search. The search text and the
// selection change before FilterItems, which reads the one and redraws the rows by the other.
void Invite::OnSelectAll() {
  if (sent_) return;
  if (auto search = uibase::LabelIn(*this, "EDSEARCH")) Util::SetRTLEditText(*search, "");
  selectedFriends = selected ? rt::Value::MakeList() : invitableFriendList;
  selected = !selected;
  if (auto box = Child<rt::Container>("CB")) uibase::ShowChild(*box, "CHECK", selected);
  DrawSelectedCount();
  FilterItems();
  DrawSendButton();
}

void Invite::DrawSelectedCount() {
  uibase::WriteLabel(*this, "SELECTED", Lang::Get("n_selected_to_invite", int(selectedFriends.Size())));
}

// With nobody ticked the button becomes a "later" button, in step with OnSend, which then just
// closes the window.
void Invite::DrawSendButton() {
  auto holder = Child<rt::Container>("BTNSEND");
  auto send = holder ? holder->Child<components::ButtonComponent>("BTN") : nullptr;
  if (!send) return;
  const bool some = selectedFriends.Size() > 0;
  send->SetSkin(some ? "OK" : "NORMAL");
  send->SetLang(some ? "invite_send" : "later_thanks");
}

// ---- Sending and closing ----

std::vector<std::string> Invite::Tokens(const rt::Value& selection) {
  std::vector<std::string> tokens;
  for (const rt::Value& entry : selection.Items()) {
    // With 60 friends ticked the loop stops at 50 tokens, the first fifty in the order of the
    // selection.
    if (tokens.size() >= size_t(MAX_INVITES)) break;
    tokens.push_back(Util::StringVal(entry["invite_token"]));
  }
  return tokens;
}

void Invite::OnSend() {
  if (sent_) return;
  Util::DebugConsole("BtnSendClick " + std::to_string(selectedFriends.Size()));
  const std::vector<std::string> tokens = Tokens(selectedFriends);
  if (tokens.empty()) return Hide();
  // Set before the request goes out, it blocks a second send and any change of the ticks. Nothing
  // resets it, so a window sends at most once.
  sent_ = true;
  if (auto holder = Child<rt::Container>("BTNSEND"))
    if (auto send = holder->Child<components::ButtonComponent>("BTN")) send->SetEnabled(false);
  if (syscode::Config::mobile) {
    std::string joined;
    // Tokens a, b and c become "a,b,c", with the comma only between two of them.
    for (const std::string& token : tokens) joined += (joined.empty() ? "" : ",") + token;
    syscode::Platform::FacebookInvite(joined, Lang::Get("invite_new_user"), Lang::Get("invite_message"),
                                      rt::Bind(this, [this] { Hide(); }));
    return;
  }
  rt::Value list = rt::Value::MakeList();
  for (const std::string& token : tokens) list.Push(token);
  // The call has one argument, itself the list of tokens. The window closes right after it, while
  // the mobile path closes in its callback.
  Util::ExternalCall("InviteFriends", rt::Value::MakeList({list}));
  Hide();
}

void Invite::OnCloseClicked() {
  // CanClose may ask to leave the game instead; it then answers false and the window stays open.
  if (CanClose().value_or(false)) Hide();
}

std::optional<bool> Invite::CanClose() {
  auto holder = Child<rt::Container>("BTNCLOSE");
  auto close = holder ? holder->ChildByName("BUTTON") : nullptr;
  // Only a close button that exists but is hidden leads to ExitApplication; when the drawing holds
  // no such button, the window may close.
  if (!close || close->Visible()) return true;
  syscode::Platform::ExitApplication();
  return false;
}

// Both Hide and AfterClose come here and released_ lets only the first call act, so a close that
// does not pass through Hide still removes the listener.
void Invite::Release() {
  if (released_) return;
  released_ = true;
  if (auto search = uibase::LabelIn(*this, "EDSEARCH"); search && search_)
    Util::RemoveEventListener(*search, rt::events::CHANGE, search_);
  search_.reset();
}

void Invite::Hide() {
  Release();
  syscode::WinMgr::CloseWindow(this);
}

void Invite::AfterClose() {
  Release();
  if (tutorialCallBack) {
    // The callback is static, so it is moved out and cleared before it is called. If it opens this
    // window again, Prepare stores a new callback, which clearing afterwards would erase.
    const syscode::WinCallback callback = std::move(tutorialCallBack);
    tutorialCallBack = nullptr;
    callback(rt::Value(AFTER_CLOSE));
  }
}

}  // namespace invite
