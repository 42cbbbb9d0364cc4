/*
 * Shows a ranking tab or a search result from static lists that outlive the page object. A tab
 * click, search or reset turns the controls off and sends a query through Clan; the answer fills
 * currentdata and mypos and comes back through DrawTab, which keeps a ranking for its tab, fills
 * the rows and turns the controls on again. A tab whose kept list is still fresh skips the query.
 * A row click loads that clan's members, and OnForeignClanMembersLoaded shows them from
 * clanproperties.
 */
#include "clan/ClanList.h"

#include "clan/Clan.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Loop.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "uibase/widgets/ScrollBarMov.h"

namespace clan {

using syscode::Imitation;
using syscode::Lang;
using syscode::Util;

namespace {

constexpr int TAB_ON = 1, TAB_OFF = 3;
constexpr int SELECTED_FRAME = 7;
constexpr int SHOWN_ABOVE = 3;

int64_t Now() { return rt::Loop::HasCurrent() ? rt::Loop::Current().NowMs() : 0; }

}  // namespace

const char* ClanList::QueryOf(int tab) { return tab == ALLTIME ? "alltime" : tab == PREVIOUS ? "prev" : "weekly"; }

double ClanList::RowId(const rt::Value& row) {
  const double id = Util::NumberVal(row["id"]);
  return id != 0 ? id : Util::NumberVal(row["allianceid"]);
}

void ClanList::InitPage() {
  currentpos = -1;
  currenttab = WEEKLY;
  Clan::OnLoadClanList(QueryOf(WEEKLY));
}

// The query times may stay, because OnTab looks for a kept list before it looks at the age: an
// empty entry is enough to force a query.
void ClanList::DropKept() {
  kept = {};
  keptpos = {-1, -1, -1, -1};
}

// Tabs and search stay off until an answer reaches DrawTab or a failure reaches EnableControls.
void ClanList::Show() {
  HideBrowserParts();
  DrawTabs(false);
  ShowPart("SEARCH", false);
  SetUpSearch(false);
  ShowPart("CONTAINER_LIST", false);
  ClearSearch();
  active = true;
}

void ClanList::DrawTabs(bool clickable) {
  for (int n = 1; n <= 3; ++n) {
    const std::string tab = "TAB_" + std::to_string(n);
    Frame(tab, n == currenttab ? TAB_ON : TAB_OFF);
    Frame(tab + ".ICON", n);
    auto clip = Part(tab);
    if (!clip) continue;
    Imitation::FreeBitmapAll(clip.get());
    if (clickable)
      Imitation::AddEventClick(*clip, rt::Bind(this, [this, n] { OnTab(n); }));
    else
      Imitation::RemoveEvents(clip.get());
  }
}

void ClanList::DrawTab(int tab, bool answer) {
  currentpos = -1;
  if (tab == 0) return DrawTabs(false);
  currenttab = tab;
  DrawTabs(false);
  const size_t t = static_cast<size_t>(tab);
  if (answer) {
    // A search answer shows on the tab but never stands for its ranking.
    if (!lastsearch) {
      kept[t] = currentdata;
      keptpos[t] = mypos;
    }
  } else if (kept[t].IsList()) {
    // A redraw without an answer puts the tab's own list back, since currentdata may meanwhile
    // hold the roster of the join page. With nothing kept, currentdata is shown as it stands.
    currentdata = kept[t];
    mypos = keptpos[t];
  }
  // The last argument is the start of the list: with mypos 10 it is 7, which leaves three rows
  // above the own clan. When the own clan is not listed it is 0.
  FillList("CONTAINER_LIST", "LINE_", currentdata, rt::Bind(this, &ClanList::OnRowClick),
           rt::Bind(this, &ClanList::DrawRow), mypos >= 0 ? mypos - SHOWN_ABOVE : 0);
  EnableControls();
  Clan::ArriveData();
}

void ClanList::EnableControls() {
  SetUpSearch(true);
  DrawTabs(true);
}

void ClanList::OnTab(int tab) {
  if (tab == currenttab) return;
  currenttab = tab;
  // Text left in the search field means that the rows shown may be a search result, so the switch
  // clears it and drops the kept lists; the new tab then asks again.
  if (!SearchText().empty()) {
    ClearSearch();
    DropKept();
  }
  const size_t t = static_cast<size_t>(tab);
  // The list of PREVIOUS does not age. The others serve for KEEP_MS, three minutes, counted from
  // when they were asked for: a query sent at 60000 is fresh until just before 240000.
  const bool fresh = kept[t].IsList() && (tab == PREVIOUS || Now() - querytimes[t] < KEEP_MS);
  if (fresh) {
    DrawTab(tab, false);
    OnForeignClanMembersLoaded();
    return;
  }
  DrawTabs(false);
  SetUpSearch(false);
  querytimes[t] = Now();
  Clan::OnLoadClanList(QueryOf(tab));
}

void ClanList::OnSearch(const std::string& text) {
  DrawTabs(false);
  SetUpSearch(false);
  // With no list kept, a later Draw leaves the search rows in currentdata instead of replacing
  // them with the tab's ranking.
  DropKept();
  Clan::OnLoadClanList("search", text);
}

void ClanList::OnReset() {
  DrawTabs(false);
  SetUpSearch(false);
  DropKept();
  Clan::OnLoadClanList(QueryOf(currenttab));
}

void ClanList::DrawRow(rt::Clip& row, int index) {
  if (index < 0 || static_cast<size_t>(index) >= currentdata.Size()) {
    row.SetVisible(false);
    return;
  }
  row.SetVisible(true);
  const rt::Value& r = currentdata[static_cast<size_t>(index)];
  const bool mine = index == mypos;
  if (auto join = row.ChildByName("JOIN")) join->SetVisible(false);
  // A row holds two layouts, MY for the own clan and DEFAULT for the others. The unused one is
  // hidden on every draw, because the own clan's place changes from list to list.
  if (auto other = row.ChildByName(mine ? "DEFAULT" : "MY")) other->SetVisible(false);
  auto line = std::dynamic_pointer_cast<rt::Container>(row.ChildByName(mine ? "MY" : "DEFAULT"));
  if (!line) return;
  line->SetVisible(true);
  auto write = [&line](const char* name, const std::string& text) {
    if (auto holder = std::dynamic_pointer_cast<rt::Container>(line->ChildByName(name)))
      if (auto field = Util::FieldOf(holder->ChildByName("FIELD"))) Util::SetText(*field, text);
  };
  if (auto layer = std::dynamic_pointer_cast<rt::Clip>(line->ChildByName("LAYER"))) {
    Imitation::GotoFrame(*layer, SELECTED_FRAME);
    layer->SetVisible(index == currentpos);
  }
  write("RANK", std::to_string(index + 1) + ".");
  write("NAME", Util::StringVal(r["name"]));
  write("XP_L", Lang::Get("xp"));
  write("SCORE", Util::FormatNumber(Util::NumberVal(r["xp"])) + " " + Lang::Get("xp"));
  write("LEVEL", Util::FormatNumber(Util::NumberVal(r["xplevel"])));
  write("MEMBERS", Clan::Capacity(Util::NumberVal(r["members"]), Util::NumberVal(r["xplevel"])));
  if (auto arrow = std::dynamic_pointer_cast<rt::Clip>(line->ChildByName("ARROW"))) {
    arrow->SetVisible(currenttab == WEEKLY);
    Imitation::GotoFrame(*arrow, ArrowFrame(index + 1, Util::NumberVal(r["prev_week_pos"])));
  }
  if (auto shield = std::dynamic_pointer_cast<rt::Clip>(line->ChildByName("SHIELD")))
    Clan::DrawShield(*shield, Util::NumberVal(r["shield"]));
  Imitation::FreeBitmapAll(&row);
}

void ClanList::OnRowClick(rt::Clip&, int index) {
  if (index < 0 || static_cast<size_t>(index) >= currentdata.Size()) return;
  // The place is set before the list is drawn, so DrawRow marks the clicked row at once, while the
  // members are still loading.
  currentpos = index;
  if (auto list = Part<uibase::List>("CONTAINER_LIST.LINES")) list->Draw(false);
  Clan::OnLoadForeignClanMembers(RowId(currentdata[static_cast<size_t>(index)]));
}

void ClanList::OnForeignClanMembersLoaded() {
  if (!clanproperties.IsRecord()) return;
  ClanBrowser::OnForeignClanMembersLoaded();
  if (auto list = Part<uibase::List>("CONTAINER_LIST.LINES")) list->Draw(false);
}

void ClanList::Hide() {
  StopBrowser();
  DrawTabs(false);
  SetVisible(false);
  active = false;
  for (const char* bar : {"CONTAINER_LIST.SB", "CLANINFO.SB_INFO", "MEMBERLIST.SB"})
    if (auto sb = Part<uibase::ScrollBarMov>(bar)) sb->Remove();
}

}  // namespace clan
