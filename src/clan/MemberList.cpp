/*
 * Shows a clan's members in a sorted list beside the clan chat. Draw is the centre: it hides the
 * list, lets DrawList rebuild it from Clan::myclanproperties, wires the chat panel to the shared
 * buffer and draws the tabs. A list that lacks user data stays hidden and is built again when the
 * data comes. The chat buffer and the history counters are static, so they exist apart from the
 * page object. Show has to set active before it draws, because chat drawing and the delayed list
 * both test it.
 */
#include "clan/MemberList.h"

#include <algorithm>
#include <vector>

#include "clan/Clan.h"
#include "clan/ClanBrowser.h"
#include "collation/FrenchCollation.h"
#include "runtime/display/Clip.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/chat/VuzoChatMessageBuffer.h"
#include "syscode/comm/Comm.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Romanization.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/List.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/VuzoButton.h"

namespace clan {

using syscode::Imitation;
using syscode::Lang;
using syscode::Sys;
using syscode::Util;

namespace {

// Frames of a tab clip for the chosen tab and for the others.
constexpr int TAB_ON = 1, TAB_OFF = 3;
// The one tab on which rows carry an arrow comparing this week's rank with last week's.
constexpr int WEEKLY_TAB = 2;
/// Lines this near the end keep the chat at its end when a new one comes.
constexpr double NEAR_END_LINES = 4;

// The field "id" marks a friend. "userid" could not serve for this, since DrawList gives friends
// that field as well.
bool IsFriendRow(const rt::Value& row) { return row.Has("id"); }

}  // namespace

syscode::VuzoChatMessageBuffer& MemberList::Buffer() {
  // Created on first use and kept until the program ends, so chat lines survive the page being
  // closed and opened again.
  static const std::shared_ptr<syscode::VuzoChatMessageBuffer> buffer =
      std::make_shared<syscode::VuzoChatMessageBuffer>();
  return *buffer;
}

// Lets code outside the page reach it without holding a pointer. Null comes back when the page is
// inactive, when there is no window, when another page number is current, or when the page under
// that number is of another class.
MemberList* MemberList::Shown() {
  if (!active || !Clan::mc || Clan::mc->CurrentPageNumber() != Clan::MEMBERLIST_PAGE_NUMBER) return nullptr;
  return dynamic_cast<MemberList*>(Clan::mc->CurrentPage());
}

const char* MemberList::FieldOf(int tab) {
  // A number other than 2 or 3 falls back to the all-time points.
  return tab == 2 ? "xppoints_weekly" : tab == 3 ? "xppoints_weekly_prev" : "xppoints";
}

// Picks the first friend whose invited field is 0. The old choice is cleared first, so a player
// without admin rights, or one whose friends are all invited, ends up with null. DrawList takes a
// record here as its sign that friends may be listed.
void MemberList::UpdateHighlightFriend() {
  highlightfriend = nullptr;
  const rt::Value& p = Clan::myclanproperties;
  if (!p.IsRecord() || Util::NumberVal(p["alliance"]["adminright"]) <= 0) return;
  const rt::Value& friends = p["friends"];
  for (size_t i = 0; i < friends.Size(); ++i) {
    if (Util::NumberVal(friends[i]["invited"]) == 0) {
      highlightfriend = friends[i];
      return;
    }
  }
}

// Empties the history and the applications together with their counters, and sets up the shared
// buffer for the clan chat. The buffer's lines are not touched here.
void MemberList::Init() {
  historylines = rt::Value::MakeList();
  applicants = rt::Value::MakeList();
  history_n = 0;
  applicants_n = 0;
  Buffer().num = CHAT_ROWS;
  Buffer().clanchat = true;
}

void MemberList::Show() {
  active = true;
  // The message items stay hidden until ShowChatItems is called.
  ShowPart("CHAT.MESSAGES.ITEMS", false);
  if (auto chat = Chat())
    if (auto input = uibase::ChatPanel::Input(*chat)) Util::SetRTLEditText(*input, "");
  Draw();
}

std::shared_ptr<rt::Container> MemberList::Chat() const { return Part<rt::Container>("CHAT"); }

rt::Container* MemberList::ChatPrototype() const {
  auto prototype = Part<rt::Container>("CHAT.MESSAGES.ITEMS.PROTOTYPE");
  // The caller gets a plain pointer without ownership: the local shared pointer ends here, so the
  // result is good only while the display tree keeps the prototype.
  return prototype.get();
}

void MemberList::Draw() {
  // DrawList shows the container again as its last step, so a list still waiting for user data is
  // not seen half built.
  ShowPart("CONTAINER_LIST", false);
  const bool loaded = Clan::myclanproperties.IsRecord() && Clan::myclanproperties["alliance"].IsRecord();
  if (loaded) DrawList();
  // The chat pane.
  auto chat = Chat();
  // Without a chat pane the tabs are still drawn, so the member list can be switched.
  if (!chat) return DrawTabs();
  Imitation::FreeBitmapAll(Part("CHAT.MESSAGES.ITEMS").get());
  if (auto avatar = Part<syscode::AvatarMov>("CHAT.CHAT_AVATAR")) {
    avatar->internal_flipped = true;
    avatar->DisableClick();
    avatar->ShowUID(Sys::mydata.id);
  }
  panel_.Wire(*chat, Buffer(),
              {.send = rt::Bind(this, &MemberList::SendChat),
               .scroll = rt::Bind(this,
                                  [this](double position) {
                                    // The new position is stored before drawing, because
                                    // DrawMessages works from the buffer.
                                    Buffer().top = position;
                                    DrawChatMessages(false);
                                  }),
               .wheel = {}});
  DrawChatMessages(true);
  UpdateChatScrollBar();
  UpdateChatPos();
  if (loaded) {
    // Chatting needs at least two members. With one, the send button and the input are switched
    // off, and SendChat makes the same test itself.
    const bool open = Clan::myclanproperties["members"].Size() >= 2;
    if (auto send = Part<uibase::VuzoButton>("CHAT.BTNSEND")) send->SetEnabled(open);
    ShowPart("CHAT.INPUT", open);
    ShowPart("CHAT.INPUTBG", open);
    Imitation::EnableInput(*chat, open);
    if (auto bar = Part<uibase::ScrollBarMov>("CHAT.SCROLLBAR")) bar->dragging = true;
  } else {
    if (auto send = Part<uibase::VuzoButton>("CHAT.BTNSEND")) send->SetEnabled(false);
  }
  DrawTabs();
}

void MemberList::DrawList() {
  UpdateHighlightFriend();
  rt::Value rows =
      Clan::myclanproperties["members"].IsList() ? Clan::myclanproperties["members"] : rt::Value::MakeList();
  if (highlightfriend.IsRecord()) {
    const rt::Value& friends = Clan::myclanproperties["friends"];
    for (size_t i = 0; i < friends.Size(); ++i) {
      rt::Value f = friends[i];
      // Invited friends are left out, and so is the highlighted friend.
      if (Util::NumberVal(f["invited"]) != 0 || f == highlightfriend) continue;
      if (!f.Has("userid")) f.Set("userid", f["id"]);
      // Points of -1 put friends below members with 0 or more points on whichever tab is sorted.
      for (const char* field : {"xppoints", "xppoints_weekly", "xppoints_weekly_prev"}) f.Set(field, -1);
      rows.Push(f);
    }
  }
  bool missing = false;
  for (size_t i = 0; i < rows.Size(); ++i) {
    // A friend is looked up by a non-empty id, a member by userid. The whole list is walked
    // without stopping at the first gap, so the lookup is made for each row.
    const rt::Value& key =
        IsFriendRow(rows[i]) && !Util::StringVal(rows[i]["id"]).empty() ? rows[i]["id"] : rows[i]["userid"];
    if (!syscode::Extdata::GetUserData(key)) missing = true;
  }
  // The list is built again from the start when the data comes. The callback tests active because
  // the page may have been hidden in the meantime.
  if (missing) {
    syscode::Extdata::GetSheduledData(rt::Bind(this, [this] {
      if (active) DrawList();
    }));
    return;
  }
  std::vector<rt::Value> sorted;
  for (size_t i = 0; i < rows.Size(); ++i) sorted.push_back(rows[i]);
  const char* field = FieldOf(currenttab_);
  // Sorting by name first and by points second works because both sorts are stable: equal points
  // keep the name order. Zoé 50, Anne 50 and Marc 80 become Marc, Anne, Zoé.
  std::stable_sort(sorted.begin(), sorted.end(), [](const rt::Value& a, const rt::Value& b) {
    return collation::FrenchLess(Util::StringVal(a["name"]), Util::StringVal(b["name"]));
  });
  std::stable_sort(sorted.begin(), sorted.end(), [field](const rt::Value& a, const rt::Value& b) {
    return Util::NumberVal(a[field]) > Util::NumberVal(b[field]);
  });
  // DrawRow looks rows up in this list by index, so it has to be filled before the widget is set
  // up.
  visiblemembers = rt::Value::MakeList();
  for (const rt::Value& row : sorted) visiblemembers.Push(row);
  auto list = Part<uibase::List>("CONTAINER_LIST.MLINES");
  if (!list) return;
  auto bar = Part<uibase::ScrollBarMov>("CONTAINER_LIST.SB");
  auto mask = Part("CONTAINER_LIST.MASK_LINES");
  list->Set("MLINE", visiblemembers, ROW_HEIGHT, 1, {}, rt::Bind(this, &MemberList::DrawRow), mask, bar);
  if (bar) {
    bar->ScrollTo(0);
    bar->dragging = true;
    // The bar appears when the rows are taller than the mask. At 40 a row, 11 rows make 440 and
    // overflow a mask of 400, while 10 rows just fit.
    bar->SetVisible(mask && visiblemembers.Size() * ROW_HEIGHT > mask->Height());
  }
  ShowPart("CONTAINER_LIST", true);
}

// A line holds both a MEMBER and an INVITE part. One is shown according to the kind of row, and
// the rest of the method writes to that part through line.
void MemberList::DrawRow(rt::Clip& row, int index) {
  if (index < 0 || static_cast<size_t>(index) >= visiblemembers.Size()) {
    row.SetVisible(false);
    return;
  }
  row.SetVisible(true);
  const rt::Value& m = visiblemembers[static_cast<size_t>(index)];
  const bool friendrow = IsFriendRow(m);
  auto member = std::dynamic_pointer_cast<rt::Container>(row.ChildByName("MEMBER"));
  auto invite = std::dynamic_pointer_cast<rt::Container>(row.ChildByName("INVITE"));
  if (member) member->SetVisible(!friendrow);
  if (invite) invite->SetVisible(friendrow);
  auto line = friendrow ? invite : member;
  if (!line) return;
  auto write = [&line](const char* name, const std::string& text) {
    if (auto holder = std::dynamic_pointer_cast<rt::Container>(line->ChildByName(name)))
      if (auto f = Util::FieldOf(holder->ChildByName("FIELD"))) Util::SetText(*f, text);
  };
  // Names are turned into Latin letters for display here, while sorting uses the name as it came.
  write("TXT_NAME", syscode::Romanization::ToLatin(Util::StringVal(m["name"])));
  auto avatar = std::dynamic_pointer_cast<syscode::AvatarMov>(line->ChildByName("AVATAR"));
  if (friendrow) {
    write("TXT_INIVTE", Lang::Get("invite_to_my_clan"));
    if (avatar) {
      avatar->DisableClick();
      avatar->ShowUID(m["id"]);
    }
  } else {
    // The same text goes to both fields, and the inactive flag decides which of them is seen.
    const std::string days = Util::FormatNumber(Util::NumberVal(m["days"])) + " " + Lang::Get("days");
    write("TXT_ACTIVE", days);
    write("TXT_INACTIVE", days);
    const bool activemember = Util::NumberVal(m["inactive"]) == 0;
    if (auto a = line->ChildByName("TXT_ACTIVE")) a->SetVisible(activemember);
    if (auto a = line->ChildByName("TXT_INACTIVE")) a->SetVisible(!activemember);
    // The rank is the position in the sorted list, so it changes with the tab. Friends show none,
    // and with their -1 points they leave no gaps among members with 0 or more.
    write("RANK", std::to_string(index + 1) + ".");
    write("XP", Lang::Get("xp"));
    write("TXT_XPPOINTS", Util::FormatNumber(Util::NumberVal(m[FieldOf(currenttab_)])));
    // Right 0 shows frame 1, right 1 shows frame 2, and so on.
    if (auto icon = std::dynamic_pointer_cast<rt::Clip>(line->ChildByName("ICON")))
      Imitation::GotoFrame(*icon, syscode::ToInt<int>(Util::NumberVal(m["adminright"]) + 1));
    // Compared as text because the record's userid may be a number or a string.
    if (auto me = line->ChildByName("BG_ME"))
      me->SetVisible(Util::StringVal(m["userid"]) == std::to_string(Sys::mydata.id));
    if (auto arrow = std::dynamic_pointer_cast<rt::Clip>(line->ChildByName("ARROW"))) {
      arrow->SetVisible(currenttab_ == WEEKLY_TAB);
      Imitation::GotoFrame(*arrow, ClanBrowser::ArrowFrame(index + 1, Util::NumberVal(m["prev_week_pos"])));
    }
    if (avatar) {
      avatar->DisableClick();
      // A picture is requested only while the window is open and the user data is known. Otherwise
      // the avatar is cleared, so a reused line cannot keep another member's face.
      if (Clan::winopened && syscode::Extdata::GetUserData(m["userid"]))
        avatar->ShowUID(m["userid"]);
      else
        avatar->Clear();
    }
  }
  if (auto over = line->ChildByName("OVER")) over->SetVisible(false);
  if (auto layer = line->ChildByName("LAYER")) layer->SetVisible(false);
  // The handler is stored with the line, so a shared pointer in it would make the line keep itself
  // alive. The userid is copied for a related reason: m refers into a list that the next DrawList
  // replaces.
  std::weak_ptr<rt::Container> weakline = line;
  Imitation::AddEventClick(*line, rt::Bind(this, [weakline, userid = Util::StringVal(m["userid"])] {
    // A click during a scroll drag must not open a profile.
    if (uibase::ScrollBarMov::global_dragging) return;
    if (auto shown = weakline.lock())
      if (auto layer = shown->ChildByName("LAYER")) layer->SetVisible(true);
    auto properties = std::make_shared<syscode::WinProperties>();
    properties->values = rt::Value::MakeRecord({{"user_id", userid}});
    properties->fadeIn = properties->fadeOut = "left";
    syscode::WinMgr::OpenWindow("profile2.Profile2", properties);
  }));
  Imitation::FreeBitmapAll(&row);
}

void MemberList::DrawTabs() {
  for (int n = 1; n <= 3; ++n) {
    const std::string tab = "TAB_" + std::to_string(n);
    Frame(tab, n == currenttab_ ? TAB_ON : TAB_OFF);
    Frame(tab + ".ICON", n);
    auto clip = Part(tab);
    if (!clip) continue;
    Imitation::FreeBitmapAll(clip.get());
    // Tabs take clicks once the clan record is there, and Draw calls this method again to add
    // them.
    if (Clan::myclanproperties.IsRecord()) Imitation::AddEventClick(*clip, rt::Bind(this, [this, n] { OnTab(n); }));
  }
}

// A click on the open tab does nothing. Another tab redraws the page, because both the sort field
// and the points shown depend on it.
void MemberList::OnTab(int tab) {
  if (tab == currenttab_) return;
  currenttab_ = tab;
  Draw();
}

// May be called while the page is hidden or the window is gone; it then does nothing.
void MemberList::DrawChatMessages(bool refresh) {
  auto chat = Chat();
  if (!active || !Clan::mc || !chat) return;
  Buffer().DrawMessages(*chat, refresh);
}

void MemberList::UpdateChatScrollBar() {
  if (auto chat = Chat()) uibase::ChatPanel::UpdateScrollBar(*chat, Buffer());
}

// Follows new lines only when the reader is already within 4 lines of the end, so someone reading
// older messages is not pulled away.
void MemberList::UpdateChatPos() {
  auto chat = Chat();
  if (chat && uibase::ChatPanel::NearEnd(*chat, Buffer(), NEAR_END_LINES)) ScrollChatToEnd();
}

void MemberList::ScrollChatToEnd() {
  if (auto chat = Chat()) uibase::ChatPanel::ScrollToEnd(*chat, Buffer(), END_SLACK);
  // Moving to the end changes the position, so the messages are drawn once more from there.
  DrawChatMessages(false);
}

void MemberList::ShowChatItems() { ShowPart("CHAT.MESSAGES.ITEMS", true); }

void MemberList::SendChat() {
  auto chat = Chat();
  auto input = chat ? uibase::ChatPanel::Input(*chat) : nullptr;
  if (!input || !Clan::myclanproperties.IsRecord() || Clan::myclanproperties["members"].Size() < 2) return;
  // The text is cleaned before it is measured, so characters removed by the cleaning do not count
  // towards the minimum.
  const std::string text = Util::CleanupChatMessage(Util::GetRTLEditText(*input));
  if (collation::CharacterCount(text) < static_cast<size_t>(MIN_CHAT)) return;
  syscode::Comm::SendCommand("CHATMSG", {{"MSG", text}, {"PCH", Clan::CHAT_PCH}});
  // Emptied after sending only; a text that was too short stays in the field to be continued.
  Util::SetRTLEditText(*input, "");
}

// Animations stop first, then the scroll bar, inputs and click handlers are released, and active
// goes last. The chat buffer is kept for the next visit.
void MemberList::Hide() {
  rt::Tween::KillTweensOf(this, rt::Tween::Scope::Subtree);
  Util::StopAllChildrenMov(this);
  if (auto bar = Part<uibase::ScrollBarMov>("CONTAINER_LIST.SB")) {
    bar->dragging = false;
    bar->Remove();
  }
  if (auto chat = Chat()) Imitation::EnableInput(*chat, false);
  Imitation::DeleteEventGroup(*this);
  panel_.Unwire();
  SetVisible(false);
  active = false;
}

}  // namespace clan
