/*
 * Lists the player's friends, open invitations or blocked players and lets the viewer act on each
 * row. Every change of list or search text ends in Filter, which rebuilds filteredFriends from
 * Friends::all and has PageList draw the rows by index through DrawFriendLine. The row actions go
 * to Friends, and their completion callbacks reach the window through Profile2::mc instead of the
 * page, since either may be gone by then. SetUp has to come before SetState, as it wires the
 * radios and the search field once.
 */
#include "profile2/FriendsPage.h"

#include <algorithm>
#include <array>

#include "collation/FrenchCollation.h"
#include "profile2/PageList.h"
#include "profile2/Profile2.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/friends/Friends.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/util/IntVal.h"
#include "syscode/windows/UIBase.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/VuzoCharacters.h"
#include "uibase/widgets/WidgetText.h"

namespace profile2 {

using syscode::Friends;
using syscode::Imitation;
using syscode::Lang;
using syscode::Util;

namespace {

const rt::SymbolClasses::Registration<FriendsPage> PAGE("profile2.FriendsPage");
const rt::SymbolClasses::Registration<uibase::List> FRIEND_LINES("profile2.FriendLines");

struct StateInfo {
  const char* radio;
  const char* speech;
  const char* character;
};
// The order is fixed by FRIENDS, INVITED and BLOCKED: state n uses entry n - 1, both here and in
// the radio loops.
constexpr std::array<StateInfo, 3> STATES = {{
    {"CB_1", "postoffice_friends_empty", "INNKEEPER"},
    {"CB_2", "postoffice_invitations_empty", "CEREMONY_MASTER"},
    {"CB_3", "postoffice_blocked_empty", "HEADSMAN"},
}};

/// Where the speech stands in its holder for its number of lines, from one line to five.
constexpr std::array<double, 5> SPEECH_Y = {29, 21, 15, 8, 0};

}  // namespace

void FriendsPage::SetUp() {
  // Start may run again on the same page; without this guard the handlers would be attached a
  // second time.
  if (set_up_) return;
  set_up_ = true;
  for (int n = 1; n <= 3; ++n) {
    if (auto radio = ChildByName(STATES[size_t(n - 1)].radio)) {
      if (auto check = uibase::PartOf(*this, STATES[size_t(n - 1)].radio)->ChildByName("CHECK"))
        check->SetVisible(false);
      Imitation::AddEventClick(*radio, rt::Bind(this, [this, n] { SetState(n); }));
    }
  }
  uibase::WriteLabel(*this, "C_1", Lang::Get("friends_list"));
  uibase::WriteLabel(*this, "C_2", Lang::Get("friends_invitations"));
  uibase::WriteLabel(*this, "C_3", Lang::Get("friends_blocked"));
  if (auto search = uibase::LabelIn(*this, "EDSEARCH")) {
    search->SetType(rt::TextType::Input);
    search->SetText("");
    // The handler is kept in change_ because Destroy needs the same object to take the listener
    // off again.
    change_ = std::make_shared<std::function<void(rt::Event&)>>(rt::Bind(this, [this] { Filter(); }));
    Util::AddEventListener(*search, rt::events::CHANGE, change_);
  }
}

void FriendsPage::Start(rt::Value*) {
  SetUp();
  // The page comes back on the list last chosen, since state is a member that Start does not
  // reset.
  SetState(state);
}

void FriendsPage::Destroy() {
  if (auto search = uibase::LabelIn(*this, "EDSEARCH"); search && change_)
    Util::RemoveEventListener(*search, rt::events::CHANGE, change_);
  for (const StateInfo& info : STATES)
    if (auto radio = ChildByName(info.radio)) Imitation::RemoveEvents(radio.get());
}

void FriendsPage::SetState(int shown) {
  // STATES is indexed with state - 1, so the value is forced into 1 to 3 first: 0 becomes 1 and 7
  // becomes 3.
  state = std::clamp(shown, FRIENDS, BLOCKED);
  SetNPC();
  for (int n = 1; n <= 3; ++n)
    if (auto radio = uibase::PartOf(*this, STATES[size_t(n - 1)].radio))
      if (auto check = radio->ChildByName("CHECK")) check->SetVisible(n == state);
  // The search typed stays, and narrows the new list too.
  Filter();
}

void FriendsPage::SetNPC() {
  const StateInfo& info = STATES[size_t(state - 1)];
  if (auto npc = Child<uibase::VuzoCharacters>("NPC")) npc->Set(info.character, "DEFAULT");
  if (auto speech = uibase::LabelIn(*this, "INFO")) {
    // The text must be set before the lines are counted, as the height of the speech depends on
    // it. Two lines give SPEECH_Y[1], 21; seven lines are taken as five and give 0.
    Util::SetText(*speech, Lang::Get(info.speech));
    const int lines = std::max(1, speech->NumLines());
    speech->SetY(SPEECH_Y[size_t(std::min(lines, int(SPEECH_Y.size())) - 1)]);
  }
}

// Works only on its arguments, so it leaves the page untouched. Both sides of the name test are
// lowered, which makes the search blind to case, and an empty `name` lets every entry of the list
// through.
rt::Value FriendsPage::FilterFriends(const rt::Value& all, int shown, const std::string& name) {
  const std::string wanted = collation::Lower(name);
  std::vector<rt::Value> kept;
  for (const rt::Value& entry : all.Items()) {
    const int flag = syscode::IntVal(entry["flag"], -1);
    const bool listed = shown == FRIENDS   ? flag == Friends::FLAG_FRIEND || flag == Friends::FLAG_INVITED
                        : shown == INVITED ? flag == Friends::FLAG_INVITATION
                                           : flag == Friends::FLAG_BLOCKED;
    if (!listed) continue;
    if (!wanted.empty() && collation::Lower(Util::StringVal(entry["name"])).find(wanted) == std::string::npos) continue;
    kept.push_back(entry);
  }
  // The sort is stable: entries whose names compare equal keep their order from `all`, so rows do
  // not swap places between two redraws.
  std::stable_sort(kept.begin(), kept.end(), [](const rt::Value& a, const rt::Value& b) {
    return collation::FrenchLess(Util::StringVal(a["name"]), Util::StringVal(b["name"]));
  });
  rt::Value list = rt::Value::MakeList();
  for (rt::Value& entry : kept) list.Push(std::move(entry));
  return list;
}

void FriendsPage::Filter() {
  auto search = uibase::LabelIn(*this, "EDSEARCH");
  // The list has to be replaced before Fill, because DrawFriendLine looks its entries up in
  // filteredFriends by index. Fill gets an empty row handler; taps are taken by each row's BG
  // instead.
  filteredFriends = FilterFriends(Friends::all, state, search ? Util::GetRTLEditText(*search) : "");
  if (auto block = uibase::PartOf(*this, "FRIEND_LIST"))
    PageList::Fill(*block, "FLINES", "FLINE", filteredFriends, ROW, {}, rt::Bind(this, &FriendsPage::DrawFriendLine));
}

void FriendsPage::DrawFriendLine(rt::Clip& row, int index) {
  // Rows beyond the end of the list are hidden, such as the ones left over when a search shortens
  // it.
  if (index < 0 || size_t(index) >= filteredFriends.Size()) {
    row.SetVisible(false);
    return;
  }
  const rt::Value entry = filteredFriends[size_t(index)];
  const rt::Value id = entry["id"];
  row.SetVisible(true);
  // Frame 2 sets an invitation still unanswered apart from a confirmed friendship, as both stand
  // in the same list.
  Imitation::GotoFrame(row, state == FRIENDS && Util::NumberVal(entry["flag"]) == Friends::FLAG_INVITED ? 2 : 1);
  if (auto avatar = row.Child<syscode::AvatarMov>("AVATAR")) avatar->ShowUID(id);
  // The mark starts hidden, and only an external friend turns it on again below; a row that showed
  // such a friend before would otherwise keep it.
  if (auto mark = row.ChildByName("FBICON")) mark->SetVisible(false);
  uibase::WriteLabel(row, "CNAME", Util::StringVal(entry["name"]));
  auto ok = row.Child<uibase::VuzoButton>("BTN_OK");
  auto no = row.Child<uibase::VuzoButton>("BTN_NO");
  if (ok) ok->SetIcon(state == BLOCKED ? "LOCK_OUT_WHITE" : "PIPE_WHITE");
  if (no) no->SetIcon("X");
  if (state == FRIENDS) {
    if (ok) ok->SetVisible(false);
    if (no) {
      // The field is accepted as a boolean or as a number. An external friendship keeps its button
      // visible but disabled, so it cannot be cancelled here.
      const bool external = entry["external"].Bool() || Util::NumberVal(entry["external"]) != 0;
      no->SetVisible(true);
      no->SetEnabled(!external);
      no->AddEventClick(rt::Bind(this, [this, id] { OnCancel(id); }));
      if (auto mark = row.ChildByName("FBICON")) mark->SetVisible(external);
    }
  } else {
    if (no) no->SetVisible(false);
    if (ok) {
      ok->SetVisible(true);
      ok->SetEnabled(true);
      // Both remaining lists share BTN_OK: it accepts the invitation in one and lifts the block in
      // the other. The id is captured, not the row index, as the row may show someone else later.
      auto operation = state == INVITED ? &Friends::AddFriendShip : &Friends::CancelBlock;
      ok->AddEventClick(rt::Bind(this, [operation, id] {
        operation(id, [] {
          if (Profile2::mc) Profile2::mc->OnFriendsChanged(true);
        });
      }));
    }
  }
  if (auto bg = row.ChildByName("BG")) Imitation::AddEventClick(*bg, rt::Bind(this, [this, id] { OnRowTap(id); }));
}

void FriendsPage::OnCancel(const rt::Value& id) {
  syscode::UIBase::AskYesNo(Lang::Get("cancel_friendship"), Lang::Get("ask_cancel_friendship"), Lang::Get("yes"),
                            Lang::Get("cancel"), rt::Bind(this, [id](const rt::Value& args) {
                              // Only answer 1, the yes button, goes on to cancel the friendship.
                              if (Util::NumberVal(args[0]) != 1) return;
                              Friends::CancelFriendShip(id, [] {
                                if (Profile2::mc) Profile2::mc->OnFriendsChanged(true);
                              });
                            }));
}

void FriendsPage::OnRowTap(const rt::Value& id) {
  // The profile window is closed and opened anew under the same symbol, with the tapped player
  // handed over as user_id.
  syscode::WinMgr::RemoveWindow(Profile2::SYMBOL);
  auto properties = std::make_shared<syscode::WinProperties>();
  properties->values.Set("user_id", id);
  syscode::WinMgr::OpenWindow(Profile2::SYMBOL, properties);
}

}  // namespace profile2
