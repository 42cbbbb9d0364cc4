/*
 * Draws the friend tabs and the mail tabs into one window that moves between two frames, starting
 * from the type and page that Prepare settles and AfterOpen draws. Friend records pass from the
 * core's list through FilterFriends into mylist_, from which the list widget draws its rows. Mails
 * arrive by query: UpdateList or SendChange asks, ProcessMessages takes the answer into
 * allmessages, and FilterMails picks from it the rows that DrawMailList shows. One query runs at a
 * time, guarded by loading; reloads and changes asked for meanwhile wait until ProcessMessages
 * sends them on. That state is static and may meet another window or none, so answers are checked
 * against the tab now shown before they are drawn.
 */
#include "postoffice/PostOffice.h"

#include <algorithm>

#include "collation/FrenchCollation.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "runtime/loop/Callback.h"
#include "runtime/loop/Loop.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "syscode/api/PostOfficeApi.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/config/Config.h"
#include "syscode/friends/Friends.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/mail/MailText.h"
#include "syscode/notifications/NotificationItems.h"
#include "syscode/platform/Platform.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/windows/UIBase.h"
#include "syscode/windows/WinClasses.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/List.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/WidgetText.h"
#include "uibase/widgets/WindowButtons.h"

namespace postoffice {

using syscode::Imitation;
using syscode::Lang;
using syscode::MailQueries;
using syscode::MailText;
using syscode::Util;

namespace {

const syscode::WinRegistration<PostOffice> WINDOW(PostOffice::SYMBOL);
const rt::SymbolClasses::Registration<uibase::List> MAIL_LIST("postoffice.MailList");
const rt::SymbolClasses::Registration<uibase::List> FRIEND_LIST("postoffice.FriendList");

constexpr const char* PROFILE_WINDOW = "profile.Profile";
constexpr const char* INVITE_WINDOW = "invite.Invite";
// In tab order, T1 to T5: the three friend tabs first, then the two mail tabs. DrawTabs reads
// entry n - 1, so T4 gets "inbox".
constexpr const char* TAB_CAPTIONS[PostOffice::TABS] = {"your_friends", "invitations", "blocked_users", "inbox",
                                                        "outbox"};
constexpr const char* ACTIVE = "ACTIVE";
constexpr const char* INACTIVE = "INACTIVE";
constexpr int FRIEND_COLUMNS = 2;
constexpr int ROW_MORE = 3;
constexpr int BG_READ = 1, BG_UNREAD = 2, BG_SYSTEM = 3, BG_MORE = 4;
constexpr int DELETE_NORMAL = 1, DELETE_OVER = 2;
constexpr int PENDING_FRAME = 2;

struct FriendTab {
  int filter;
  const char* base;
};
// One row for each friend tab, in page order. The base is a language key's stem: page 2 reads
// "postoffice_invitations_empty" or "postoffice_invitations_more".
constexpr FriendTab FRIEND_TAB_TABLE[PostOffice::FRIEND_TABS] = {
    {syscode::Friends::FLAG_INVITED, "postoffice_friends"},
    {syscode::Friends::FLAG_INVITATION, "postoffice_invitations"},
    {syscode::Friends::FLAG_BLOCKED, "postoffice_blocked"}};

/// The post office as the core and the profile windows reach it.
class ProvidedPostOffice final : public syscode::PostOfficeApi {
 public:
  void NewMail() override {
    syscode::NotificationItems::Add(syscode::NotificationItems::UnreadMail(true));
    // An open mail tab shows the new mail at once.
    if (PostOffice::mc) PostOffice::UpdateList();
  }
  void OnFriendsChanged() override {
    if (PostOffice::mc) PostOffice::mc->OnFriendsChanged();
  }
  void UpdateList() override {
    if (PostOffice::mc) PostOffice::UpdateList();
  }
};
ProvidedPostOffice provided;
// The comma expression registers the object while statics are initialized. `provided` is defined
// above it in the same file, so it is already constructed by then.
const bool PROVIDED = (syscode::PostOfficeApi::Provide(&provided), true);

void Goto(const rt::Container& parent, const char* name, const syscode::FrameRef& frame) {
  if (auto clip = parent.Child<rt::Clip>(name)) Imitation::GotoFrame(*clip, frame);
}

rt::Value Me() { return rt::Value(syscode::Sys::mydata.id); }

/// The friend's name lowered for sorting and searching, made once and kept in the record.
const std::string& SortKey(rt::Value& record) {
  // The key is written into the core's own record, so later filterings reuse it. It is not made
  // again while "sort" holds text: code that changes a name in place must drop the key too.
  if (!record["sort"].IsText()) record.Set("sort", collation::Lower(Util::StringVal(record["name"])));
  return record["sort"].Text();
}

}  // namespace

// Page 2 is the outbox; any other page counts as the inbox.
syscode::MailBox PostOffice::BoxOf(int page) {
  return page == 2 ? syscode::MailBox::Outbox() : syscode::MailBox::Inbox();
}

// Zero means that no mail tab is on screen. The window must be tested as well, because
// current_type keeps its value after the window has gone.
int PostOffice::ShownMailPage() { return mc && current_type == MAILS ? current_page : 0; }

void PostOffice::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  (void)PROVIDED;
  // The conditional yields a temporary copy of the values, or an empty value without properties;
  // binding it to a const reference keeps it alive until the method ends.
  const rt::Value& values = properties ? properties->values : rt::Value();
  current_type = Util::StringVal(values["type"], FRIENDS) == MAILS ? MAILS : FRIENDS;
  const int limit = current_type == MAILS ? 2 : FRIEND_TABS;
  // The limit depends on the type: page 5 becomes 2 for mails and 3 for friends, and page 0
  // becomes 1 for both.
  current_page = std::clamp(syscode::IntVal(values["page"], 1), 1, limit);
  Util::StopAllChildrenMov(this);
  uibase::ShowChild(*this, "CHAR", false);
  uibase::ShowChild(*this, "CONTENT", false);
  if (auto invite = Child<uibase::VuzoButton>("BTNINVITE")) {
    invite->SetLang("invite_send");
    // Offered to a social-network login, and wherever the simulated social network stands in
    // for the device's, once the game has an invite window.
    const bool social = syscode::Config::loginsystem == "FACE" || syscode::Platform::SocialSimulated();
    invite->SetVisible(social && syscode::WinClasses::Find(INVITE_WINDOW));
    invite->AddEventClick(rt::Bind(this, [] {
      auto props = std::make_shared<syscode::WinProperties>();
      props->values.Set("funnelid", "FRIENDS");
      syscode::WinMgr::OpenWindow(INVITE_WINDOW, props);
    }));
  }
  uibase::WindowButtons::SetUpClose(*this, "BTNCLOSE", rt::Bind(this, &PostOffice::Hide));
  if (auto list = FriendList()) {
    auto first = list->ChildByName("ITEM1");
    auto third = list->ChildByName("ITEM3");
    // With two columns, ITEM3 is taken as the start of the second row, so its distance from ITEM1
    // is the row height: 10 and 74 give 64. The mail list uses the same height. It stays 0 if
    // either item is missing.
    itemh_ = first && third ? third->Y() - first->Y() : 0;
  }
  for (int n = 1; n <= TABS; ++n) {
    if (auto tab = Child<rt::Clip>("T" + std::to_string(n))) uibase::ShowChild(*tab, "CAPTION", false);
  }
  if (auto field = SearchField()) {
    field->SetType(rt::TextType::Input);
    field->SetMaxChars(40);
  }
  friendschanged_ =
      Imitation::AddGlobalListener(syscode::Sys::FRIENDSCHANGED, rt::Bind(this, [this] { OnFriendsChanged(); }));
}

void PostOffice::AfterOpen() {
  // Must come before the drawing: DrawFriendsPage fills its list only when this is set, and would
  // otherwise draw the first page with no friends.
  windowopened = true;
  DrawWhole([this] { SetActivePage(current_type, current_page); });
}

void PostOffice::DrawWhole(const std::function<void()>& draw) {
  // The window itself is watched first, then those of its parts that exist on the present frame;
  // missing ones are left out. The list is gathered before `draw` runs, which may move the window
  // to another frame.
  std::vector<std::shared_ptr<rt::Container>> watched = {SharedAs<rt::Container>()};
  auto content = Child<rt::Container>("CONTENT");
  auto friends = content ? content->Child<rt::Container>("FRIENDS") : nullptr;
  for (const std::shared_ptr<rt::Container>& part :
       {content, friends, std::static_pointer_cast<rt::Container>(FriendList()),
        std::static_pointer_cast<rt::Container>(MailList())})
    if (part) watched.push_back(part);
  drawn_.Begin(*this, std::move(watched));
  draw();
  // The search field takes no typing while out of sight.
  const auto search = [this] {
    if (auto field = ChildByName("EDSEARCH")) Imitation::EnableInput(*field, field->Visible());
  };
  drawn_.End(rt::Bind(this, search));
  // Run here as well as handed to End, so the field's input matches its visibility at once and not
  // just when the callback comes.
  search();
}

// Covers a close that did not come through Hide. After Hide it runs a second time, finds no search
// handler and skips the removal.
void PostOffice::AfterClose() { StopListening(); }

void PostOffice::Hide() {
  StopListening();
  syscode::WinMgr::CloseWindow(this);
}

void PostOffice::StopListening() {
  friendschanged_.Disconnect();
  // The listener is removed with the same handler object it was added with, so this has to happen
  // before the pointer is reset.
  if (auto field = SearchField(); field && search_handler_)
    Util::RemoveEventListener(*field, rt::events::CHANGE, search_handler_);
  search_handler_.reset();
}

void PostOffice::ListenSearch(rt::TextField& field) {
  // Both kinds of page call this whenever they are drawn. The handler is made once and the same
  // object is passed each time, which lets StopListening name it later. search_handler_ is what
  // keeps it alive.
  if (!search_handler_)
    search_handler_ = std::make_shared<std::function<void(rt::Event&)>>(rt::Bind(this, [this] { OnSearchChanged(); }));
  // Held weakly: the handler goes with the window, however it closes.
  Util::AddEventListener(field, rt::events::CHANGE, search_handler_, false, 0, true);
}

std::shared_ptr<rt::TextField> PostOffice::SearchField() const { return Util::FieldOf(ChildByName("EDSEARCH")); }

std::shared_ptr<uibase::List> PostOffice::MailList() const { return Child<uibase::List>("MESSAGES"); }

// The friend list sits two levels down, in CONTENT and then FRIENDS. A missing link gives null,
// which the callers test for.
std::shared_ptr<uibase::List> PostOffice::FriendList() const {
  auto content = Child<rt::Container>("CONTENT");
  auto friends = content ? content->Child<rt::Container>("FRIENDS") : nullptr;
  return friends ? friends->Child<uibase::List>("LIST") : nullptr;
}

// ---- Tabs ----

void PostOffice::SetActivePage(const std::string& type, int page) {
  // Type and page are stored before drawing, because UpdateList learns the tab from them through
  // ShownMailPage. AfterOpen passes current_type itself, so this can be a self-assignment, which a
  // string allows.
  current_type = type;
  current_page = page;
  if (type == FRIENDS)
    DrawFriendsPage(page);
  else
    DrawMailsPage(page);
  DrawTabs();
}

void PostOffice::DrawTabs() {
  // Mail pages are numbered from 1 again, so they are moved past the friend tabs: the outbox, mail
  // page 2, is tab 2 + 3 = 5.
  const int active = current_type == FRIENDS ? current_page : current_page + FRIEND_TABS;
  for (int n = 1; n <= TABS; ++n) {
    auto tab = Child<rt::Clip>("T" + std::to_string(n));
    if (!tab) continue;
    tab->SetVisible(true);
    tab->GotoAndStop(n == active ? ACTIVE : INACTIVE);
    uibase::WriteLabel(*tab, "CAPTION", Lang::Get(TAB_CAPTIONS[n - 1]));
    uibase::ShowChild(*tab, "CAPTION", true);
    Imitation::CollectChildrenAll(tab.get());
    Imitation::AddEventClick(*tab, rt::Bind(this, &PostOffice::OnTabClick));
  }
}

void PostOffice::OnTabClick(syscode::TouchEvent& event) {
  if (!event.target) return;
  // The tab number is read from the clip's name, undoing the sum in DrawTabs: T5 gives 5, so mail
  // page 5 - 3 = 2. A number outside 1 to 5 does nothing.
  const int n = Util::IdFromStringEnd(event.target->Name());
  if (n >= 1 && n <= FRIEND_TABS)
    DrawWhole([this, n] { SetActivePage(FRIENDS, n); });
  else if (n > FRIEND_TABS && n <= TABS)
    DrawWhole([this, n] { SetActivePage(MAILS, n - FRIEND_TABS); });
}

void PostOffice::ShowSearch(bool shown) {
  for (const char* part : {"EDSEARCH", "SEARCH2", "SEARCHBG"}) uibase::ShowChild(*this, part, shown);
  if (auto field = ChildByName("EDSEARCH")) Imitation::EnableInput(*field, shown);
}

void PostOffice::OnSearchChanged() {
  auto field = SearchField();
  const std::string text = field ? Util::GetRTLEditText(*field) : "";
  if (current_type == FRIENDS) {
    FilterFriends(currentfilter_, text);
  } else {
    // Searches the mails already loaded and sends no query; older mails have to be fetched first
    // through the last row's button.
    FilterMails(text);
  }
}

// ---- Friend tabs ----

void PostOffice::DrawFriendsPage(int page) {
  Imitation::GotoFrame(*this, FRIENDS);
  Util::StopAllChildrenMov(this);
  // Wired again after the frame change, since another frame can bring its own instance of the
  // button.
  uibase::WindowButtons::SetUpClose(*this, "BTNCLOSE", rt::Bind(this, &PostOffice::Hide));
  auto field = SearchField();
  if (field) {
    Util::SetRTLEditText(*field, "");
    Util::RTLEditSetup(*field);
    ListenSearch(*field);
  }
  auto content = Child<rt::Container>("CONTENT");
  if (content) content->SetVisible(true);
  // The clamp keeps the index inside the table: page 3 reads entry 2, and so would page 9.
  const FriendTab& tab = FRIEND_TAB_TABLE[std::clamp(page, 1, FRIEND_TABS) - 1];
  currentfilter_ = tab.filter;
  // No drawing from here, because the list is set up with mylist_ further down. The empty name
  // matches the search field, which was just cleared.
  if (windowopened) FilterFriends(currentfilter_, "", false);
  if (auto panel = Child<rt::Clip>("CHAR")) {
    // The window's own CHAR panel is for an empty tab, the one inside CONTENT for a tab with
    // entries. isempty_ ignores the search text, so a search without a hit does not call up the
    // empty panel.
    panel->SetVisible(isempty_);
    Imitation::GotoFrame(*panel, page + 1);
    uibase::WriteLabel(*panel, "INFO", Lang::Get(std::string(tab.base) + "_empty"));
  }
  if (auto panel = content ? content->Child<rt::Clip>("CHAR") : nullptr) {
    panel->SetVisible(!isempty_);
    const bool social = syscode::Config::loginsystem == "FACE" && !syscode::Config::mobile && page <= 2;
    // Frame 1 is kept for a "FACE" login off mobile on pages 1 and 2. Otherwise the frame follows
    // the page: page 2 shows frame 3.
    Imitation::GotoFrame(*panel, social ? 1 : page + 1);
    uibase::WriteLabel(*panel, "INFO", Lang::Get(std::string(tab.base) + "_more"));
  }
  auto content_friends = content ? content->Child<rt::Container>("FRIENDS") : nullptr;
  if (auto list = FriendList(); list && content_friends) {
    list->Set("ITEM", mylist_, itemh_, FRIEND_COLUMNS, rt::Bind(this, &PostOffice::ClickListItem),
              rt::Bind(this, &PostOffice::DrawListItem), content_friends->ChildByName("MASK"),
              content_friends->Child<uibase::ScrollBarMov>("SB"));
  }
  Imitation::CollectChildrenAll(this);
}

void PostOffice::FilterFriends(int flag, const std::string& name, bool autodraw) {
  // The sort keys are lowered too, so both sides of the substring test have the same case.
  const std::string wanted = collation::Lower(name);
  mylist_ = rt::Value::MakeList();
  isempty_ = true;
  rt::Value& all = syscode::Friends::all;
  for (size_t i = 0; all.IsList() && i < all.Size(); ++i) {
    rt::Value* record = all.ItemAt(i);
    if (!record || !record->IsRecord()) continue;
    const std::string& key = SortKey(*record);
    const int recordflag = syscode::IntVal((*record)["flag"], -1);
    // The first tab mixes accepted friends with invitations still pending; the other two take just
    // their own flag. A record without a flag reads as -1.
    bool belongs = flag == syscode::Friends::FLAG_INVITED
                       ? (recordflag == syscode::Friends::FLAG_INVITED || recordflag == syscode::Friends::FLAG_FRIEND)
                       : recordflag == flag;
    if (belongs && flag == syscode::Friends::FLAG_INVITATION) {
      // An invitation from a player who is also blocked is not offered.
      for (size_t j = 0; j < all.Size(); ++j) {
        if (Util::NumberVal(all[j]["flag"], -1) == syscode::Friends::FLAG_BLOCKED &&
            syscode::Friends::SameId(all[j]["id"], (*record)["id"]))
          belongs = false;
      }
    }
    if (!belongs) continue;
    // Cleared before the search test, so it tells whether the tab has entries and not whether the
    // search found some. With three friends and the search "zz", mylist_ is empty but isempty_ is
    // false, and the search field stays for the player to change the text.
    isempty_ = false;
    if (wanted.empty() || key.find(wanted) != std::string::npos) mylist_.Push(*record);
  }
  std::vector<rt::Value> sorted = mylist_.Items();
  std::stable_sort(sorted.begin(), sorted.end(), [](const rt::Value& a, const rt::Value& b) {
    // SortKey ran on every record before it was pushed, so the key is present as text. Equal keys
    // fall back to the numeric id, which gives namesakes a steady order.
    const std::string& ka = a["sort"].Text();
    const std::string& kb = b["sort"].Text();
    if (ka != kb) return collation::FrenchLess(ka, kb);
    return Util::NumberVal(a["id"]) < Util::NumberVal(b["id"]);
  });
  mylist_ = rt::Value::MakeList();
  for (auto& record : sorted) mylist_.Push(std::move(record));
  if (autodraw) {
    if (auto list = FriendList()) list->SetItems(mylist_);
  }
  ShowSearch(!isempty_);
}

void PostOffice::DrawListItem(rt::Clip& row, int index) {
  // A row with no record behind it is hidden, not left with what it showed before.
  if (index < 0 || static_cast<size_t>(index) >= mylist_.Size()) {
    row.SetVisible(false);
    return;
  }
  const rt::Value& record = mylist_[static_cast<size_t>(index)];
  // Marks the invited players among the friends of the first tab. The frame is chosen before the
  // labels are written, since a frame change can replace the row's children.
  const bool pending = Util::NumberVal(record["flag"], -1) == syscode::Friends::FLAG_INVITED;
  Imitation::GotoFrame(row, pending ? PENDING_FRAME : 1);
  if (auto avatar = row.Child<syscode::AvatarMov>("AVATAR")) drawn_.ShowAvatar(*avatar, record["id"]);
  uibase::WriteLabel(row, "NAME", Util::StringVal(record["name"]));
  if (pending) uibase::WriteLabel(row, "PENDING", Lang::Get("postoffice_invitation_sent"));
  uibase::ShowChild(row, "HILITE", false);
  uibase::ShowChild(row, "EXTERNALICON", record["external"].Bool());
  row.SetVisible(true);
  UpdateRow(row);
}

void PostOffice::UpdateRow(rt::Clip& row) {
  if (!drawn_.Drawing()) return Imitation::Update(row);
  // Drawn out of sight: its image is made with the page's, over the frames before it shows.
  Imitation::CollectChildren(&row);
  Imitation::FreeBitmap(row);
}

void PostOffice::ClickListItem(rt::Clip&, int index) {
  // A drag of the scroll bar that ends over a row would otherwise open that friend's profile.
  if (uibase::ScrollBarMov::global_dragging) return;
  if (index < 0 || static_cast<size_t>(index) >= mylist_.Size()) return;
  auto props = std::make_shared<syscode::WinProperties>();
  props->values.Set("user_id", mylist_[static_cast<size_t>(index)]["id"]);
  props->values.Set("fadeIn", "left");
  props->values.Set("fadeOut", "left");
  syscode::WinMgr::OpenWindow(PROFILE_WINDOW, props);
}

void PostOffice::OnFriendsChanged() {
  // Reached both through the global listener and through the provided interface. The first test
  // ignores a call to a window that is no longer the current one.
  if (mc.get() != this || current_type != FRIENDS || !windowopened) return;
  DrawFriendsPage(current_page);
  DrawTabs();
}

// ---- Mail tabs ----

void PostOffice::DrawMailsPage(int page) {
  Imitation::GotoFrame(*this, MAILS);
  Util::StopAllChildrenMov(this);
  // Clear hides MASK, and that is the sign ProcessMessages reads: a hidden mask means the tab is
  // still empty, so the answer is drawn out of sight first. Clearing after UpdateList could hide
  // what an answer had drawn.
  Clear();
  UpdateList();
  auto field = SearchField();
  if (field) {
    Util::SetRTLEditText(*field, "");
    ListenSearch(*field);
    rt::Loop::Current().Post(rt::Bind(this, [this] {
      // Runs in a later turn of the loop, so the field is looked up again; the player may have
      // changed tabs by then.
      if (auto later = SearchField()) Util::RTLEditSetup(*later);
    }));
  }
  ShowSearch(true);
  (void)page;
}

void PostOffice::Clear() {
  if (auto list = MailList()) {
    // Rows are numbered without gaps, and the first missing name ends the loop.
    for (int n = 1; auto row = list->Child<rt::Clip>(("LINE" + std::to_string(n)).c_str()); ++n) {
      row->SetVisible(false);
      row->Stop();
    }
  }
  uibase::ShowChild(*this, "SB", false);
  uibase::ShowChild(*this, "MASK", false);
}

void PostOffice::UpdateList(int fromindex, double scroll) {
  const int page = ShownMailPage();
  if (page == 0) return;
  if (loading) {
    // The answer on its way is for another tab or an older page: ask again once it is in.
    reload_pending_ = true;
    reload_scroll_ = scroll;
    return;
  }
  if (fromindex == 0) {
    messages = rt::Value::MakeList();
    allmessages = rt::Value::MakeList();
    hasmorelines = false;
  }
  loading = true;
  // The list of page, line and scroll comes back to ProcessMessages behind the answer, as args[1]
  // to args[3]. Asking for 51 lines and keeping 50 tells whether older mails remain.
  MailQueries::List(&PostOffice::ProcessMessages, rt::Value::MakeList({page, fromindex, scroll}), BoxOf(page),
                    fromindex, LINE_LIMIT + 1);
}

void PostOffice::UpdateItem(rt::Value mid, int flag) {
  const int page = ShownMailPage();
  // Without a mail tab there is no page to name the mailbox, so the change is dropped.
  if (page == 0) return;
  if (loading) {
    // Sent once the query on its way has ended, for the box the player saw.
    pending_changes_.push_back({page, mid, flag});
    return;
  }
  SendChange(page, mid, flag);
}

void PostOffice::SendChange(int page, rt::Value mid, int flag) {
  messages = rt::Value::MakeList();
  // A queued change may belong to the other mailbox; in that case the list on screen is left
  // alone.
  if (mc && ShownMailPage() == page) {
    if (auto list = mc->MailList()) list->SetVisible(false);
  }
  loading = true;
  MailQueries::Set(&PostOffice::ProcessMessages, rt::Value::MakeList({page, 0, 0}), BoxOf(page), mid, flag);
}

void PostOffice::ProcessMessages(rt::Value& args) {
  // Cleared first, because the calls at the end start the next query. UpdateList would otherwise
  // see a query running and merely note another reload.
  loading = false;
  const rt::Value& answer = args[0];
  const int page = syscode::IntVal(args[1]);
  const int first = syscode::IntVal(args[2]);
  const double scroll = Util::NumberVal(args[3]);
  // An answer belongs to the tab it was asked for: one for another tab, or for a window that
  // has closed, is not drawn, and the tab shown is asked for instead.
  const bool shown = ShownMailPage() == page && mc && windowopened;
  if (shown && MailQueries::Succeeded(answer)) {
    // Capturing by reference holds because DrawWhole calls the function before it returns. The
    // search text is applied to the new mails, and the scroll comes last, as FilterMails draws the
    // list without moving it.
    auto draw = [&] {
      hasmorelines = MailQueries::TakePage(allmessages, answer["data"], first, LINE_LIMIT);
      auto field = mc->SearchField();
      FilterMails(field ? Util::GetRTLEditText(*field) : "");
      if (auto bar = mc->Child<uibase::ScrollBarMov>("SB")) bar->ScrollTo(scroll);
    };
    // A list that comes into the tab's empty place shows once it is whole; one drawn again
    // where it shows changes at once.
    auto mask = mc->ChildByName("MASK");
    if (mask && !mask->Visible())
      mc->DrawWhole(draw);
    else
      draw();
  }
  // An inbox answer that arrives while the outbox is shown makes `shown` false, so the outbox is
  // asked for even if no reload was noted. A scroll position is reused just when the answer fits
  // the tab; otherwise the list starts at 0.
  const bool reload = reload_pending_ || (!shown && ShownMailPage() != 0);
  const double reload_scroll = shown ? reload_scroll_ : 0;
  reload_pending_ = false;
  // Changes go out one per answer, in the order they were made, and a wanted reload is carried
  // along behind them. With two changes and a reload waiting, this answer sends the first change,
  // the next sends the second, and the one after that reloads.
  if (!pending_changes_.empty()) {
    const PendingChange change = pending_changes_.front();
    pending_changes_.erase(pending_changes_.begin());
    SendChange(change.page, change.mid, change.flag);
    reload_pending_ = reload;
    return;
  }
  // The tab is tested again, since a reload noted on a mail tab may come due when a friend tab is
  // shown or the window is gone.
  if (reload && ShownMailPage() != 0) UpdateList(0, reload_scroll);
}

void PostOffice::FilterMails(const std::string& filter) {
  messages = rt::Value::MakeList();
  const rt::Value me = Me();
  for (size_t i = 0; allmessages.IsList() && i < allmessages.Size(); ++i) {
    const rt::Value& mail = allmessages[i];
    const std::string name = MailText::Plain(MailQueries::PartnerName(mail, me));
    const std::string title = MailText::Plain(Util::StringVal(mail["title"]));
    // The partner's name or the title may match; an empty filter lets everything through.
    if (filter.empty() || collation::Contains(name, filter) || collation::Contains(title, filter)) messages.Push(mail);
  }
  // Added whatever the search found, so older mails stay within reach. If 3 of 50 loaded mails
  // match and more exist, `messages` has 4 entries.
  if (hasmorelines) messages.Push(MailQueries::MoreMarker());
  if (mc) mc->DrawMailList(-1);
}

void PostOffice::DrawMailList(double scroll) {
  // From here on the mask is visible, so later answers for this tab are drawn in place until Clear
  // hides it again.
  uibase::ShowChild(*this, "MASK", true);
  auto list = MailList();
  if (!list) return;
  list->SetVisible(true);
  list->Set("LINE", messages, itemh_, 1, rt::Bind(this, &PostOffice::LineClick),
            rt::Bind(this, &PostOffice::DrawMessageListItem), ChildByName("MASK"), Child<uibase::ScrollBarMov>("SB"));
  // A negative scroll, as FilterMails passes, leaves the position as it is.
  if (scroll >= 0) {
    if (auto bar = Child<uibase::ScrollBarMov>("SB")) bar->ScrollTo(scroll);
  }
  Imitation::CollectChildrenAll(this);
}

void PostOffice::DrawMessageListItem(rt::Clip& row, int index) {
  if (index < 0 || static_cast<size_t>(index) >= messages.Size()) {
    // A row past the end loses its handlers as well as its visibility, so nothing of the mail it
    // showed before can still be clicked.
    Imitation::RemoveEvents(&row);
    row.SetVisible(false);
    row.Stop();
    return;
  }
  const rt::Value& mail = messages[static_cast<size_t>(index)];
  row.SetVisible(true);
  const bool more = MailQueries::IsMoreMarker(mail);
  for (const char* part : {"AVATAR", "NAME", "TITLE", "BTNDELETE"}) uibase::ShowChild(row, part, !more);
  if (more) {
    Imitation::GotoFrame(row, ROW_MORE);
    Goto(row, "BG", syscode::FrameRef(BG_MORE));
    Goto(row, "POSTBOXICON", syscode::FrameRef(std::string("MORE")));
    // The row itself takes no clicks here; just its button loads older mails.
    Imitation::RemoveEvents(&row);
    if (auto button = row.Child<uibase::VuzoButton>("BTNMORE")) {
      button->SetLang("show_older_msg");
      button->SetEnabled(true);
      button->AddEventClick(rt::Bind(this, &PostOffice::LoadMoreClick));
    }
    UpdateRow(row);
    return;
  }
  const rt::Value me = Me();
  uibase::ShowChild(row, "HILITE", false);
  const bool system = MailQueries::IsSystemMail(mail);
  const bool read = MailQueries::IsRead(mail);
  Goto(row, "BG", syscode::FrameRef(system ? BG_SYSTEM : read ? BG_READ : BG_UNREAD));
  // The order of the tests matters: system mail keeps its own icon in either box, and a sent mail
  // shows OUTBOX whether read or not. The background does tell read from unread in the outbox.
  const char* kind = system ? "SYSBOX" : current_page == 2 ? "OUTBOX" : read ? "READ" : "UNREAD";
  Goto(row, "POSTBOXICON", syscode::FrameRef(std::string(kind)));
  if (auto avatar = row.Child<syscode::AvatarMov>("AVATAR"))
    drawn_.ShowAvatar(*avatar, MailQueries::PartnerOf(mail, me));
  uibase::WriteLabel(row, "TITLE", MailText::Plain(Util::StringVal(mail["title"])));
  uibase::WriteLabel(row, "NAME", MailText::Plain(MailQueries::PartnerName(mail, me)));
  if (auto del = row.Child<rt::Clip>("BTNDELETE")) {
    Imitation::GotoFrame(*del, DELETE_NORMAL);
    // The mail's id travels with the click, so the handler does not depend on the row's index,
    // which may stand for another mail after a new filtering.
    const rt::Value params = rt::Value::MakeRecord({{"id", mail["id"]}});
    Imitation::AddEventClick(*del, rt::Bind(this, &PostOffice::DeleteItemClick), params);
    Imitation::AddEventMouseOver(*del, [](syscode::TouchEvent& e) {
      if (auto clip = std::dynamic_pointer_cast<rt::Clip>(e.target)) Imitation::GotoFrame(*clip, DELETE_OVER);
    });
    Imitation::AddEventMouseOut(*del, [](syscode::TouchEvent& e) {
      if (auto clip = std::dynamic_pointer_cast<rt::Clip>(e.target)) Imitation::GotoFrame(*clip, DELETE_NORMAL);
    });
  }
  UpdateRow(row);
}

void PostOffice::LoadMoreClick(syscode::TouchEvent& event) {
  // Stops a second click while the query runs. The button is enabled again when its row is next
  // drawn.
  if (auto button = std::dynamic_pointer_cast<uibase::VuzoButton>(event.target)) button->SetEnabled(false);
  auto bar = Child<uibase::ScrollBarMov>("SB");
  UpdateList(static_cast<int>(allmessages.Size()), bar ? bar->firstpos : 0);
}

void PostOffice::LineClick(rt::Clip&, int index) {
  if (index < 0 || static_cast<size_t>(index) >= messages.Size()) return;
  const rt::Value& mail = messages[static_cast<size_t>(index)];
  if (MailQueries::IsMoreMarker(mail)) return;
  OpenMessage(mail["id"]);
}

// The id is taken by value because callers pass one out of `messages`, which UpdateItem can empty.
void PostOffice::OpenMessage(rt::Value mid) {
  if (!mc) return;
  const rt::Value* found = nullptr;
  for (size_t i = 0; i < messages.Size(); ++i) {
    if (!MailQueries::IsMoreMarker(messages[i]) && syscode::Friends::SameId(messages[i]["id"], mid))
      found = &messages[i];
  }
  if (!found) return;
  // Copied before UpdateItem, which may replace `messages` at once and leave `found` pointing at
  // nothing. The copy is still needed for the partner and the message handed to the profile
  // window.
  const rt::Value mail = *found;
  if (!MailQueries::IsRead(mail)) UpdateItem(mid, MailQueries::FLAG_READ);
  auto bar = mc->Child<uibase::ScrollBarMov>("SB");
  if (bar && bar->Visible() && uibase::ScrollBarMov::global_dragging) return;
  auto props = std::make_shared<syscode::WinProperties>();
  props->values.Set("user_id", MailQueries::PartnerOf(mail, Me()));
  props->values.Set("fadeIn", "left");
  props->values.Set("fadeOut", "left");
  props->values.Set("page", "MAILS");
  props->values.Set("message", mail);
  syscode::WinMgr::OpenWindow(PROFILE_WINDOW, props);
}

void PostOffice::DeleteItemClick(syscode::TouchEvent& event) {
  // Copied out of the event, because the answer comes after this handler has returned. The
  // callback holds just the id and calls a static method, so it does not need the window to still
  // exist.
  const rt::Value mid = event.params["id"];
  syscode::UIBase::AskYesNo(Lang::Get("delete"), Lang::Get("ask_delete_msg"), Lang::Get("yes"), Lang::Get("no"),
                            [mid](const rt::Value& answer) {
                              // Only an answer of 1 deletes; any other leaves the mail as it was.
                              if (Util::NumberVal(answer[0]) == 1) UpdateItem(mid, MailQueries::FLAG_DELETE);
                            });
}

}  // namespace postoffice
