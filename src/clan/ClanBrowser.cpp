/*
 * Fills the clan info panel, member list and report button from the shared record
 * ClanList::clanproperties, and runs the search box. OnForeignClanMembersLoaded is the entry point
 * once that record holds an answer; it passes the members to FillList, which has DrawMember paint
 * each row, and ends with DrawReport. Rows and button read the record again whenever they are
 * drawn, so a change to it shows only after a redraw. The search half trims and checks the typed
 * text here, then hands it to the derived page through OnSearch and OnReset. StopBrowser has to
 * run when the page ends, because the key listener sits on the stage and not on the page.
 */
#include "clan/ClanBrowser.h"

#include <algorithm>

#include "clan/Clan.h"
#include "clan/ClanList.h"
#include "collation/FrenchCollation.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/config/Config.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Romanization.h"
#include "syscode/windows/UIBase.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/VuzoButton.h"

namespace clan {

using syscode::Imitation;
using syscode::Lang;
using syscode::Util;

namespace {

// The story rests at this y, and scrolling subtracts the bar's position from it: position 25 puts
// it at 35.
constexpr double INFO_TOP = 60;
constexpr double INFO_PAGE = 100;
constexpr double INFO_MAX = 105;
constexpr double REPORTED_ALPHA = 0.3;
constexpr int ARROW_NEW = 7, ARROW_SAME = 5, ARROW_UP = 1, ARROW_DOWN = 3;

}  // namespace

void RegisterLists() {
  // FillList looks its widgets up as uibase::List, so a list symbol left out here would not be
  // found and its list would stay empty.
  for (const char* symbol : {"clan.ClanLines", "clan.MemberLines", "clan.OwnMemberLines", "clan.SymbolGrid"})
    rt::SymbolClasses::Register(symbol, [] { return std::make_shared<uibase::List>(); });
}

// Place 1 is the top, so a smaller number is a rise: place 2 after 5 gives ARROW_UP, 5 after 2
// gives ARROW_DOWN. A previous place of 0 means there is none to compare with, and is tested first
// because it would otherwise count as a fall.
int ClanBrowser::ArrowFrame(int place, double previous) {
  if (previous == 0) return ARROW_NEW;
  if (place == previous) return ARROW_SAME;
  return place < previous ? ARROW_UP : ARROW_DOWN;
}

// Fills the list part named `list`, whose rows sit under LINES or, failing that, FLINES. With
// neither, nothing happens and the part is not even shown. Mask and bar are optional.
void ClanBrowser::FillList(const char* list, const char* prefix, const rt::Value& items,
                           uibase::List::RowFunction click, uibase::List::RowFunction draw, int scrollto) {
  auto widget = Part<uibase::List>(std::string(list) + ".LINES");
  if (!widget) widget = Part<uibase::List>(std::string(list) + ".FLINES");
  if (!widget) return;
  auto mask = Part(std::string(list) + ".MASK_LINES");
  auto bar = Part<uibase::ScrollBarMov>(std::string(list) + ".SB");
  widget->Set(prefix, items, ROW_HEIGHT, 1, std::move(click), std::move(draw), mask, bar);
  if (bar) {
    // Rows that fit in the mask. With a mask 200 high that is 5, so 12 items allow a top row of at
    // most 7 and a `scrollto` of 10 becomes 7; with 3 items the inner max keeps the upper bound at
    // 0, as clamp needs low <= high. Without a mask it is 0, and the bar shows for any non-empty
    // list.
    const double visible = mask ? mask->Height() / ROW_HEIGHT : 0;
    const double top =
        std::clamp<double>(scrollto, 0, std::max<double>(0, static_cast<double>(items.Size()) - visible));
    bar->ScrollTo(top);
    bar->dragging = true;
    bar->SetVisible(static_cast<double>(items.Size()) > visible);
  }
  ShowPart(list, true);
}

void ClanBrowser::OnForeignClanMembersLoaded() {
  const rt::Value& data = ClanList::clanproperties;
  // Without an alliance record the panel keeps what it showed before.
  if (!data.IsRecord() || !data["alliance"].IsRecord()) return;
  const rt::Value& a = data["alliance"];
  Write("CLANINFO.CLAN_NAME", Util::StringVal(a["name"]));
  Write("CLANINFO.INFO", Util::StringVal(a["intro"]));
  auto info = Part("CLANINFO.INFO");
  auto mask = Part("CLANINFO.MASK_INFO");
  if (info && mask) {
    // The layout masks the story; its touches stop at the mask too.
    info->SetY(INFO_TOP);
    Imitation::AddEventMask(*mask, *info);
  }
  if (auto bar = Part<uibase::ScrollBarMov>("CLANINFO.SB_INFO")) {
    const double height = info ? Field("CLANINFO.INFO")->TextHeight() : 0;
    bar->Set(height + 20, INFO_PAGE, 0);
    // The handler holds the story weakly, so the bar does not keep it alive once the layout drops
    // it.
    std::weak_ptr<rt::DisplayObject> weak = info;
    bar->OnScroll = rt::Bind(this, [weak](double position) {
      if (auto shown = weak.lock()) shown->SetY(INFO_TOP - position);
    });
    if (mask) bar->SetScrollRect(mask);
    bar->isaligned = false;
    bar->SetVisible(height > INFO_MAX);
  }
  if (auto shield = Part<rt::Clip>("CLANINFO.SHIELD")) Clan::DrawShield(*shield, Util::NumberVal(a["shield"]));
  ShowPart("CLANINFO", true);
  const rt::Value& members = data["members"];
  Write("CLANINFO.MEMBERS", Clan::Capacity(static_cast<double>(members.Size()), Util::NumberVal(a["xplevel"])));
  Write("CLANINFO.LEVEL", Util::FormatNumber(Util::NumberVal(a["xplevel"])));
  Write("CLANINFO.LVL", Lang::Get("level"));
  // An answer without a member list draws an empty one, which clears the rows of the clan shown
  // before. No click handler is passed, since DrawMember puts its own on each line.
  FillList("MEMBERLIST", "FLINE_", members.IsList() ? members : rt::Value::MakeList(), {},
           rt::Bind(this, &ClanBrowser::DrawMember), 0);
  DrawReport();
}

// Paints one row for the member at `index`, counted from 0. Row clips can be drawn again for
// another member, so every part is set both ways, shown or hidden, and nothing is left from the
// last one.
void ClanBrowser::DrawMember(rt::Clip& row, int index) {
  const rt::Value& members = ClanList::clanproperties["members"];
  if (index < 0 || static_cast<size_t>(index) >= members.Size()) {
    row.SetVisible(false);
    return;
  }
  row.SetVisible(true);
  const rt::Value& m = members[static_cast<size_t>(index)];
  auto line = std::dynamic_pointer_cast<rt::Container>(row.ChildByName("MEMBER"));
  if (auto invite = row.ChildByName("INVITE")) invite->SetVisible(false);
  if (!line) return;
  line->SetVisible(true);
  auto write = [&line](const char* name, const std::string& text) {
    if (auto holder = std::dynamic_pointer_cast<rt::Container>(line->ChildByName(name)))
      if (auto field = Util::FieldOf(holder->ChildByName("FIELD"))) Util::SetText(*field, text);
  };
  write("TXT_NAME", syscode::Romanization::ToLatin(Util::StringVal(m["name"])));
  // The same text goes into both fields; the `inactive` value then decides which of the two is
  // visible.
  const std::string days = Util::FormatNumber(Util::NumberVal(m["days"])) + " " + Lang::Get("days");
  write("TXT_ACTIVE", days);
  write("TXT_INACTIVE", days);
  const bool active = Util::NumberVal(m["inactive"]) == 0;
  if (auto a = line->ChildByName("TXT_ACTIVE")) a->SetVisible(active);
  if (auto a = line->ChildByName("TXT_INACTIVE")) a->SetVisible(!active);
  write("XP", Lang::Get("xp"));
  write("TXT_XPPOINTS", Util::StringVal(m["xppoints"]));
  write("TXT_XPWEEKLY", Util::StringVal(m[WeeklyPrevious() ? "xppoints_weekly_prev" : "xppoints_weekly"]));
  if (auto arrow = std::dynamic_pointer_cast<rt::Clip>(line->ChildByName("ARROW"))) {
    // `index` counts from 0 and places from 1: the row at index 0 with a prev_week_pos of 3 is
    // compared as 1 against 3 and gets the up arrow.
    Imitation::GotoFrame(*arrow, ArrowFrame(index + 1, Util::NumberVal(m["prev_week_pos"])));
    arrow->SetVisible(ArrowsShown());
  }
  if (auto icon = std::dynamic_pointer_cast<rt::Clip>(line->ChildByName("ICON")))
    Imitation::GotoFrame(*icon, syscode::ToInt<int>(Util::NumberVal(m["adminright"]) + 1));
  if (auto over = line->ChildByName("OVER")) over->SetVisible(false);
  if (auto avatar = std::dynamic_pointer_cast<syscode::AvatarMov>(line->ChildByName("AVATAR"))) {
    avatar->DisableClick();
    // Without user data at hand, the avatar is cleared so that the row does not keep the picture
    // of the member it showed before.
    if (Clan::winopened && syscode::Extdata::GetUserData(m["userid"]))
      Clan::ShowAvatar(*avatar, m["userid"]);
    else
      Clan::ClearAvatar(*avatar);
  }
  // The id is captured by value, so the click does not depend on the record, which another answer
  // may replace. A release that ends a scroll drag is ignored, or scrolling the list would open
  // profiles.
  Imitation::AddEventClick(*line, rt::Bind(this, [this, userid = Util::StringVal(m["userid"])] {
    if (uibase::ScrollBarMov::global_dragging) return;
    auto properties = std::make_shared<syscode::WinProperties>();
    properties->values = rt::Value::MakeRecord({{"user_id", userid}});
    properties->fadeIn = properties->fadeOut = "left";
    syscode::WinMgr::OpenWindow("profile2.Profile2", properties);
  }));
  Imitation::FreeBitmapAll(&row);
}

// Hides the button for the player's own clan, and dims and disables it for a clan already
// reported. While the own clan's summary is no record, the button shows for every clan.
void ClanBrowser::DrawReport() {
  auto report = Part<uibase::VuzoButton>("CLANINFO.REPORT");
  if (!report) return;
  const rt::Value& a = ClanList::clanproperties["alliance"];
  report->SetIcon("EXCLAMATION_MARK");
  const rt::Value& summary = syscode::Sys::myclanproperties;
  report->SetVisible(!(summary.IsRecord() && Util::NumberVal(summary["id"]) == Util::NumberVal(a["id"])));
  const bool reported = Util::NumberVal(a["reported"]) != 0;
  report->SetAlpha(reported ? REPORTED_ALPHA : 1);
  report->SetEnabled(!reported);
  const std::string clanname = Util::StringVal(a["name"]);
  report->AddEventClick([clanname](syscode::TouchEvent&) {
    // Bound to ClanOwner and not to the page, so an answer given after the page has gone is still
    // handled.
    syscode::UIBase::AskYesNo(
        "", Lang::Get("send_report_confirm") + "\n\n" + clanname, Lang::Get("ok"), Lang::Get("cancel"),
        rt::Bind(&ClanOwner(), [](const rt::Value& args) { Clan::OnSendReport(syscode::IntVal(args[0])); }));
  });
}

void ClanBrowser::UpdateReport() {
  // The flag is written back into the shared record, so a later DrawReport finds the clan reported
  // too.
  rt::Value alliance = ClanList::clanproperties["alliance"];
  if (alliance.IsRecord()) {
    alliance.Set("reported", 1);
    ClanList::clanproperties.Set("alliance", alliance);
  }
  DrawReport();
}

// Safe to call repeatedly: the previous stage listener is removed before another is added, so one
// key press never sends twice. With `on` false the box stays visible, but its input, buttons and
// key handling are off.
void ClanBrowser::SetUpSearch(bool on) {
  ShowPart("SEARCH", true);
  auto input = Field("SEARCH.INPUT");
  if (input) {
    input->SetType(rt::TextType::Input);
    input->SetRestrict(syscode::Config::GetNameRestrictChars());
    Util::RTLEditSetup(*input);
  }
  if (auto search = Part("SEARCH")) Imitation::EnableInput(*search, on);
  if (typed_) Imitation::RemoveStageEventListener(rt::events::TEXT_INPUT, typed_);
  typed_ = nullptr;
  auto enter = Part<uibase::VuzoButton>("SEARCH.BTN_ENTER");
  auto reset = Part("SEARCH.BTN_RESET");
  if (enter) {
    enter->SetIcon("PLAY");
    enter->SetEnabled(on);
  }
  if (!on) {
    if (reset) Imitation::RemoveEvents(reset.get());
    return;
  }
  if (enter) enter->AddEventClick(rt::Bind(this, &ClanBrowser::Send));
  if (reset) Imitation::AddEventClick(*reset, rt::Bind(this, &ClanBrowser::Reset));
  typed_ = Imitation::AddStageEventListener(rt::events::TEXT_INPUT, std::make_shared<std::function<void(rt::Event&)>>(
                                                                        rt::Bind(this, &ClanBrowser::OnSearchKey)));
}

void ClanBrowser::OnSearchKey(rt::Event& event) {
  auto input = Field("SEARCH.INPUT");
  if (!input || !Imitation::IsReturnIn(event, *input)) return;
  // Keeps the return itself out of the text field.
  event.PreventDefault();
  Send();
}

std::string ClanBrowser::SearchText() const {
  auto input = Field("SEARCH.INPUT");
  return input ? Util::Trim(Util::GetRTLEditText(*input)) : "";
}

void ClanBrowser::ClearSearch() {
  if (auto input = Field("SEARCH.INPUT")) Util::SetRTLEditText(*input, "");
}

void ClanBrowser::Send() {
  const std::string text = SearchText();
  // The text is trimmed before counting, so "ab " counts as 2 and is ignored, while "abc" reaches
  // OnSearch.
  if (collation::CharacterCount(text) < static_cast<size_t>(MIN_SEARCH)) return;
  OnSearch(text);
}

void ClanBrowser::Reset() {
  // With nothing typed the list is not filtered by a search, so OnReset is spared. The box is
  // emptied first, so that a page reading SearchText in OnReset gets an empty string.
  if (SearchText().empty()) return;
  ClearSearch();
  OnReset();
}

void ClanBrowser::HideBrowserParts() {
  ShowPart("MEMBERLIST", false);
  ShowPart("CLANINFO", false);
}

// Drops the stage listener first, then ends the tweens and running clips below the page.
void ClanBrowser::StopBrowser() {
  SetUpSearch(false);
  rt::Tween::KillTweensOf(this, rt::Tween::Scope::Subtree);
  Util::StopAllChildrenMov(this);
}

}  // namespace clan
