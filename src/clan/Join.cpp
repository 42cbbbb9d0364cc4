/*
 * Draws the list of clans a player may join and turns clicks into requests. Filter, selection and
 * redraw flag are static, so they outlive a single page object, while the rows come from
 * ClanList::currentdata. Data moves in a circle: a filter or search asks for a roster, DrawTab
 * fills the list and asks for the members of the selected clan, and their arrival draws the join
 * panel. Controls are switched off before a search or redraw and come back through EnableControls.
 * Code that reads the selection goes through SelectedRow, since the rows can be replaced under an
 * old position.
 */
#include "clan/Join.h"

#include "clan/Clan.h"
#include "clan/ClanList.h"
#include "collation/FrenchCollation.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Loop.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "uibase/widgets/VuzoButton.h"

namespace clan {

using syscode::Imitation;
using syscode::Lang;
using syscode::Sys;
using syscode::Util;

namespace {

// Frame numbers of a row's state clip. Admission 0 maps to 5, admission 1 to 3 and other values to
// 1, while an invitation overrides them with 7.
constexpr int STATE_OPEN = 1, STATE_APPLY = 3, STATE_INVITE_ONLY = 5, STATE_INVITED = 7;
constexpr int CROWN_NONE = 9;
constexpr int ICON_FRAMES[3] = {7, 6, 5};
// Rows kept above the selected one when the list is redrawn without a refresh: a selection at 10
// gives a top of 7.
constexpr int SHOWN_ABOVE = 3;
constexpr int VISIBLE_ROWS = 7;

// The flag is accepted as a nonzero number or as a true value, so both forms of the field count as
// an invitation.
bool Invited(const rt::Value& row) { return Util::NumberVal(row["invite"]) != 0 || row["invite"].Bool(); }

}  // namespace

// The filter number has to agree with the boxes: the first two ticked give 2 + 1 = 3. The position
// -1 means that no row is selected yet.
void Join::InitPage() {
  currentpos = -1;
  currentadmission = 3;
  options = {true, true, false};
  Clan::OnLoadRosterList(currentadmission);
}

// The negative test comes before the cast, because -1 cast to size_t would become a huge index. An
// empty list gives null for position 0 too, so callers test IsRecord before they read fields.
rt::Value Join::SelectedRow() {
  if (currentpos < 0 || static_cast<size_t>(currentpos) >= ClanList::currentdata.Size()) return nullptr;
  return ClanList::currentdata[static_cast<size_t>(currentpos)];
}

void Join::Show() {
  HideBrowserParts();
  ShowPart("MYJOIN", false);
  // Rows of an earlier visit are dropped before drawing, so the DrawTab call below finds no
  // selection and asks for no members.
  ClanList::currentdata = rt::Value::MakeList();
  if (auto avatar = Part<syscode::AvatarMov>("MYJOIN.MYAVATAR")) {
    avatar->DisableClick();
    avatar->ShowUID(Sys::mydata.id);
  }
  Write("MYJOIN.TXT_MYNAME", Sys::mydata.name);
  DrawTab(0);
  ClearSearch();
  // DrawTab has just cleared this flag. Setting it again makes the next draw, when rows are there,
  // start at the first row.
  refresh = true;
  active = true;
}

// Rebuilds the list around the current selection. Tab 0 comes from Show, which draws before there
// are rows; Draw passes 1.
void Join::DrawTab(int tab) {
  if (auto create = Part<uibase::VuzoButton>("BTNCREATE")) {
    create->SetLang("create");
    create->AddEventClick([](syscode::TouchEvent&) {
      if (Clan::mc) Clan::mc->Draw(Clan::CREATE_PAGE_NUMBER, true);
    });
  }
  if (refresh) currentpos = 0;
  // Search and boxes stay off while the list is rebuilt; EnableControls below turns them on again.
  SetUpSearch(false);
  DrawCheckBoxes(false);
  const int top = refresh ? 0 : currentpos - SHOWN_ABOVE;
  FillList("CONTAINER_LIST", "LINE_", ClanList::currentdata, rt::Bind(this, &Join::OnRowClick),
           rt::Bind(this, &Join::DrawRow), top);
  // With a row selected, the join panel waits for OnForeignClanMembersLoaded. Without one there is
  // nothing to wait for, so the panel is hidden and, except for tab 0, ArriveData is called after
  // a delay.
  if (SelectedRow().IsRecord()) {
    Clan::OnLoadForeignClanMembers(ClanList::RowId(SelectedRow()));
  } else {
    ShowPart("MYJOIN", false);
    if (tab != 0 && rt::Loop::HasCurrent())
      rt::Loop::Current().After(Clan::ARRIVE_DELAY_MS, rt::Bind(&ClanOwner(), [] { Clan::ArriveData(); })).Release();
  }
  EnableControls();
  refresh = false;
}

void Join::EnableControls() {
  SetUpSearch(true);
  DrawCheckBoxes(true);
}

void Join::DrawCheckBoxes(bool clickable) {
  for (int n = 1; n <= 3; ++n) {
    const std::string box = "CB_" + std::to_string(n);
    Frame(box + ".ICON", ICON_FRAMES[n - 1]);
    // The third box stands for all clans, so its tick also shows on the other two without changing
    // their own options.
    ShowPart(box + ".CHECK.CHECK", options[static_cast<size_t>(n - 1)] || options[2]);
    auto clip = Part(box);
    if (!clip) continue;
    if (clickable)
      Imitation::AddEventClick(*clip, rt::Bind(this, [this, n] { OnCheckBox(n); }));
    else
      Imitation::RemoveEvents(clip.get());
  }
}

// With "all" on, a click on box 1 or 2 reads as unticking that box: a click on 1 leaves {false,
// true, false}, filter 1. A click on box 3 flips just that option, so switching it off brings back
// the former pair.
void Join::OnCheckBox(int n) {
  const size_t i = static_cast<size_t>(n - 1);
  const bool all = options[2];
  options[i] = !options[i];
  if (n <= 2 && all) {
    options[i] = false;
    options[1 - i] = true;
    options[2] = false;
  }
  // The filter is -1 for all clans, otherwise a sum: 2 for the first box plus 1 for the second.
  // Both unticked gives 0.
  currentadmission = options[2] ? -1 : (options[0] ? 2 : 0) + (options[1] ? 1 : 0);
  DrawCheckBoxes(true);
  Clan::OnLoadRosterList(currentadmission);
}

// Fills one line of the list. A line may have been hidden for an earlier index, so visibility is
// set on both paths.
void Join::DrawRow(rt::Clip& row, int index) {
  const rt::Value& rows = ClanList::currentdata;
  if (index < 0 || static_cast<size_t>(index) >= rows.Size()) {
    row.SetVisible(false);
    return;
  }
  row.SetVisible(true);
  const rt::Value& r = rows[static_cast<size_t>(index)];
  auto join = std::dynamic_pointer_cast<rt::Container>(row.ChildByName("JOIN"));
  for (const char* other : {"DEFAULT", "MY"})
    if (auto part = row.ChildByName(other)) part->SetVisible(false);
  if (!join) return;
  join->SetVisible(true);
  auto child = [&join](const char* name) { return join->ChildByName(name); };
  // Texts sit in a FIELD inside a named holder; if a step of that path is absent, the text is
  // skipped and the rest of the row is still drawn.
  auto write = [](const std::shared_ptr<rt::DisplayObject>& holder, const char* name, const std::string& text) {
    auto parent = std::dynamic_pointer_cast<rt::Container>(holder);
    auto label = parent ? std::dynamic_pointer_cast<rt::Container>(parent->ChildByName(name)) : nullptr;
    if (auto field = label ? Util::FieldOf(label->ChildByName("FIELD")) : nullptr) Util::SetText(*field, text);
  };
  write(join, "NAME", Util::StringVal(r["name"]));
  // The layer marks the selected row, which is why OnRowClick redraws the lines after moving
  // currentpos.
  if (auto layer = child("LAYER")) layer->SetVisible(index == currentpos);
  const int admission = syscode::IntVal(r["admission"]);
  auto state = std::dynamic_pointer_cast<rt::Clip>(child("JOIN"));
  auto frame = [](const std::shared_ptr<rt::DisplayObject>& object, int n) {
    if (auto clip = std::dynamic_pointer_cast<rt::Clip>(object)) Imitation::GotoFrame(*clip, n);
  };
  const int look = admission == 0 ? STATE_INVITE_ONLY : admission == 1 ? STATE_APPLY : STATE_OPEN;
  frame(child("BG"), look);
  frame(child("LAYER"), look);
  if (auto shield = std::dynamic_pointer_cast<rt::Clip>(child("SHIELD"))) {
    // Invite-only clans show no shield, so none is drawn for them.
    shield->SetVisible(admission != 0);
    if (admission != 0) Clan::DrawShield(*shield, Util::NumberVal(r["shield"]));
  }
  if (state) {
    // The invitation is tested first, so an invited player sees it even on a clan whose admission
    // is 0.
    if (Invited(r)) {
      Imitation::GotoFrame(*state, STATE_INVITED);
      write(state, "INVITED", Lang::Get("you_were_invited"));
    } else if (admission == 0) {
      Imitation::GotoFrame(*state, STATE_INVITE_ONLY);
      write(state, "INVITE_ONLY", Lang::Get("invite_only"));
    } else {
      Imitation::GotoFrame(*state, look);
      write(state, "LABEL_LVL", Lang::Get("lvl"));
      write(state, "TEXT_MIN_LVL", Util::FormatNumber(Util::NumberVal(r["cond_minxplevel"])));
      write(state, "LABEL_LEAGUE", Lang::Get("league"));
      if (auto label = state->ChildByName("LABEL_LEAGUE")) label->SetVisible(false);
      const int league = syscode::IntVal(r["cond_minleague"]);
      // League 0 means no league condition and has a crown frame of its own; other leagues use
      // their number as the frame.
      frame(state->ChildByName("CROWN"), league == 0 ? CROWN_NONE : league);
    }
    write(state, "MEMBERS", Clan::Capacity(Util::NumberVal(r["members"]), Util::NumberVal(r["xplevel"])));
  }
  Imitation::FreeBitmapAll(&row);
}

void Join::OnRowClick(rt::Clip&, int index) {
  if (index < 0 || static_cast<size_t>(index) >= ClanList::currentdata.Size()) return;
  // The position must change before the redraw, because DrawRow compares its index with it.
  currentpos = index;
  if (auto list = Part<uibase::List>("CONTAINER_LIST.LINES")) list->Draw(false);
  Clan::OnLoadForeignClanMembers(ClanList::RowId(SelectedRow()));
}

// The base class handles the members first, then the panel is drawn for the row selected now.
void Join::OnForeignClanMembersLoaded() {
  ClanBrowser::OnForeignClanMembersLoaded();
  DrawJoinPanel();
}

void Join::DrawJoinPanel() {
  const rt::Value row = SelectedRow();
  if (!row.IsRecord()) return ShowPart("MYJOIN", false);
  const bool invited = Invited(row);
  const double minlevel = Util::NumberVal(row["cond_minxplevel"]);
  const double minleague = Util::NumberVal(row["cond_minleague"]);
  // An invitation opens an invite-only clan, but the level and league conditions below still apply
  // to it.
  const bool takes = Util::NumberVal(row["admission"]) > 0 || invited;
  const bool level = Sys::mydata.xplevel >= minlevel;
  // A lower league number is the better league: with a minimum of 5, a player in league 3 passes
  // and one in league 7 does not. A minimum of 0 lets everyone through.
  const bool league = minleague == 0 || Sys::mydata.league <= minleague;
  ShowPart("MYJOIN", takes && level && league);
  auto button = Part<uibase::VuzoButton>("MYJOIN.BTNJOIN");
  if (!button) return;
  // A pending application comes before an invitation here, and OnJoin tests in the same order, so
  // caption and command agree.
  if (Util::NumberVal(row["signup"]) == 1)
    button->SetLang("revoke");
  else
    button->SetLang(invited ? "accept" : "join");
  button->AddEventClick(rt::Bind(this, &Join::OnJoin));
}

// Reads the row again at the moment of the click, since the selection may have moved after the
// button was drawn. An accepted invitation keeps the label "join"; just its command differs.
void Join::OnJoin() {
  const rt::Value row = SelectedRow();
  if (!row.IsRecord()) return;
  std::string cmd = "signup", label = "join";
  if (Util::NumberVal(row["signup"]) == 1) {
    cmd = "user_delete_signup";
    label = "revoke";
  } else if (Invited(row)) {
    cmd = "invite_accept";
  }
  Clan::AskSignupRequest(rt::Value::MakeRecord(
      {{"cmd", cmd}, {"label", label}, {"allianceid", Util::NumberToText(ClanList::RowId(row))}}));
}

void Join::ReloadRoster() {
  const std::string text = SearchText();
  // The length is counted in characters, not bytes. A text below MIN_SEARCH is replaced by an
  // empty one, and the filter is still applied.
  Clan::OnLoadRosterList(currentadmission, collation::CharacterCount(text) >= MIN_SEARCH ? text : "");
}

// Search and boxes are locked before the request goes out and stay so until EnableControls runs,
// as it does at the end of DrawTab.
void Join::OnSearch(const std::string& text) {
  SetUpSearch(false);
  DrawCheckBoxes(false);
  Clan::OnLoadRosterList(currentadmission, text);
}

void Join::OnReset() {
  SetUpSearch(false);
  DrawCheckBoxes(false);
  Clan::OnLoadRosterList(currentadmission);
}

void Join::Hide() {
  StopBrowser();
  DrawCheckBoxes(false);
  SetVisible(false);
  active = false;
  // The next draw then starts at the first row instead of the old selection.
  refresh = true;
}

}  // namespace clan
