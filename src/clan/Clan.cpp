/*
 * Runs the clan window: one page at a time inside PAGE, with tabs, a footer, a close button and an
 * error panel around it. Clan values come first from the short summary in Sys::myclanproperties
 * and later from the fuller myclanproperties, and tabs, footer and pages read the values kept from
 * them. Tabs lead to Draw, which has DrawPage tear down the old page and create the next by its
 * symbol. Prepare runs before the window shows, AfterOpen turns on staged drawing, and Hide takes
 * the page down before closing.
 */
#include "clan/Clan.h"

#include <algorithm>
#include <cmath>

#include "clan/ClanList.h"
#include "clan/ClanShields.h"
#include "clan/Join.h"
#include "clan/MemberList.h"
#include "clan/Settings.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Calendar.h"
#include "runtime/loop/Loop.h"
#include "runtime/tween/Tween.h"
#include "syscode/api/WindowTagApi.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/missions/VuzoWeeklyTimer.h"
#include "uibase/widgets/ClanShield.h"
#include "uibase/widgets/ErrorPanel.h"
#include "uibase/widgets/HeaderTabs.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/WidgetText.h"
#include "uibase/widgets/WindowButtons.h"

namespace clan {

using syscode::Imitation;
using syscode::Lang;
using syscode::Sys;
using syscode::Util;

namespace {

constexpr int HELP_TAB = 4;
constexpr int HELP_SUBTAB = 1;
constexpr const char* TABS_SYMBOL = "clan.ClanTabs";

// Gives null both for a missing child and for one that is not a container, so callers treat either
// as a part the window lacks.
std::shared_ptr<rt::Container> PartOf(const rt::Container& parent, const char* name) {
  return std::dynamic_pointer_cast<rt::Container>(parent.ChildByName(name));
}

/// The clan window takes its chat lines from the tag loop.
class ClanTags final : public syscode::WindowTagApi {
 public:
  void TakeTag(const std::string& element, const rt::Value& tag) override {
    if (element == "CHATMSG") Clan::tagproc_CHATMSG(tag);
  }
};

// Built at the first call, because Register runs during static initialization and hands out this
// address, which has to stay valid afterwards.
ClanTags& Tags() {
  static ClanTags tags;
  return tags;
}

// Constructing this object registers the window and its pages without any explicit call.
const struct Registration {
  Registration() { Clan::Register(); }
} REGISTRATION;

}  // namespace

rt::Owner& ClanOwner() {
  static rt::Owner owner;
  return owner;
}

// DrawPage creates its pages by these symbols and needs a ClanPage back; a symbol that yields
// something else leaves PAGE empty. Each factory makes a new object, so no page carries member
// state over from its last showing.
void Clan::Register() {
  syscode::WinRegistration<Clan> registration(SYMBOL);
  rt::SymbolClasses::Register(TABS_SYMBOL, [] { return std::make_shared<uibase::HeaderTabs>(); });
  rt::SymbolClasses::Register(ERROR_PANEL_SYMBOL, [] { return std::make_shared<uibase::ErrorPanel>(); });
  rt::SymbolClasses::Register(Join::SYMBOL, [] { return std::make_shared<Join>(); });
  rt::SymbolClasses::Register(ClanList::SYMBOL, [] { return std::make_shared<ClanList>(); });
  rt::SymbolClasses::Register(MemberList::SYMBOL, [] { return std::make_shared<MemberList>(); });
  rt::SymbolClasses::Register(Settings::SYMBOL, [] { return std::make_shared<Settings>(); });
  rt::SymbolClasses::Register(ClanShields::SYMBOL, [] { return std::make_shared<ClanShields>(); });
  RegisterLists();
  syscode::WindowTagApi::Provide(SYMBOL, &Tags());
}

// The summary is read before the close button and the tabs are set up, since both depend on it:
// the button on blocked and namechange, the tabs on id. The full data of an earlier opening is
// dropped first so that it is not drawn as current.
void Clan::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  Util::StopAllChildrenMov(this);
  myclanproperties = nullptr;
  // Pairs with ArriveData, which reports to the window manager only while this is set.
  isdatawaiting = true;
  if (properties) properties->waitfordata = true;
  ProcessMyClanData();
  SetCloseBtn();
  SetTab();
  // An id of 0 means no clan, so there is no clan data to load and no footer to show.
  if (id > 0) {
    OnLoadMyClanProperties();
    ShowHeader();
  } else {
    HideHeader();
  }
  if (auto help = Child<uibase::VuzoButton>("BTNHELP")) {
    help->SetIcon("HELP");
    help->AddEventClick([](syscode::TouchEvent&) { uibase::WindowButtons::OpenHelp(HELP_TAB, HELP_SUBTAB); });
  }
  DrawFooter();
}

void Clan::AfterOpen() {
  // A player without a name gets the avatar window instead; winopened is still unset here, so
  // nothing is drawn in stages.
  if (Sys::mydata.name.empty()) {
    Hide();
    syscode::WinMgr::OpenWindow("settings.AvatarWin");
    return;
  }
  // From here on Draw and DrawWhole go through drawn_; before this they draw directly.
  winopened = true;
  DrawFooter();
  if (currentpage_) currentpage_->Draw();
  // A chat that started while the window waited for its data shows now, complete.
  if (firstprocessed) OnTagsProcessed();
  if (auto tabs = Child<uibase::HeaderTabs>("TABS")) tabs->FreeTabBitmaps();
}

void Clan::AfterClose() { winopened = false; }

// Choosing the page already showing does nothing unless refresh asks for it.
void Clan::Draw(int number, bool refresh) {
  if (number == currentpagenumber_ && !refresh) return;
  // Before the window opens the window manager makes the page's images, out of sight.
  if (!winopened) return DrawPage(number);
  // Watched is evaluated before DrawPage, so it lists the containers of the page that is about to
  // go.
  drawn_.Begin(*this, Watched());
  DrawPage(number);
  drawn_.End();
}

// Names the containers whose contents a staged drawing may replace. Parts that the current page
// lacks are skipped, so one list of names serves all the pages.
std::vector<std::shared_ptr<rt::Container>> Clan::Watched() const {
  std::vector<std::shared_ptr<rt::Container>> watched;
  if (auto page = PartOf(*this, "PAGE")) watched.push_back(page);
  if (!currentpage_) return watched;
  watched.push_back(currentpage_);
  for (const char* part :
       {"CONTAINER_LIST", "CONTAINER_LIST.LINES", "CLANINFO", "MEMBERLIST", "MEMBERLIST.LINES", "MEMBERLIST.FLINES"})
    if (auto container = std::dynamic_pointer_cast<rt::Container>(currentpage_->Find(part)))
      watched.push_back(container);
  return watched;
}

// The local copy of mc keeps the window alive, and Begin and End on the same object, even if the
// drawing closes the window.
void Clan::DrawWhole(const std::function<void()>& draw) {
  auto window = mc;
  // A drawing that comes while the last still waits joins it: what waits stays out of sight, and
  // the new rows' avatars are drawn a few a frame with its own.
  if (!window || !winopened || window->drawn_.Drawing()) return draw();
  window->drawn_.Begin(*window, window->Watched());
  draw();
  window->drawn_.End();
}

// With a window open the avatar goes through drawn_, which spreads the work over frames; without
// one it is shown directly. ClearAvatar takes the same route, so that showing and clearing meet in
// one place.
void Clan::ShowAvatar(syscode::AvatarMov& avatar, const rt::Value& id) {
  if (mc) return mc->drawn_.ShowAvatar(avatar, id);
  avatar.ShowUID(id);
}

void Clan::ClearAvatar(syscode::AvatarMov& avatar) {
  if (mc) return mc->drawn_.ClearAvatar(avatar);
  avatar.Clear();
}

void Clan::DrawPage(int number) {
  // Set before the new page exists, so code that runs while it is built, RedrawPage included,
  // already sees the new number.
  currentpagenumber_ = number;
  auto page = PartOf(*this, "PAGE");
  // The page's tweens end with it; the tabs' slide goes on.
  if (page) rt::Tween::KillTweensOf(page.get(), rt::Tween::Scope::Subtree);
  // The old page gets its Hide while it is still in the window, before its clip is removed.
  if (currentpage_) currentpage_->Hide();
  currentpage_ = nullptr;
  if (page) Util::RemoveChildren(page.get());
  // Only the full data redraws the footer here; the summary alone leaves it as Prepare drew it.
  if (myclanproperties.IsRecord() && myclanproperties["alliance"].IsRecord()) DrawFooter();
  std::string symbol;
  if (number == 1) {
    // Page 1 depends on membership: the member list inside a clan, the join page outside one.
    // After id changes, the same number needs a refresh to switch between them.
    symbol = id > 0 ? MemberList::SYMBOL : Join::SYMBOL;
    if (id <= 0) Join::InitPage();
  } else if (number == LIST_PAGE_NUMBER) {
    ClanList::InitPage();
    symbol = ClanList::SYMBOL;
  } else if (number == SETTINGS_PAGE_NUMBER) {
    // Settings serves both editing and creating under one symbol, so the flag has to be set on
    // both paths before the page is created.
    Settings::createclan = false;
    symbol = Settings::SYMBOL;
  } else if (number == CREATE_PAGE_NUMBER) {
    Settings::createclan = true;
    // Replaces the loaded clan data with a blank record for the form to work on.
    CreateEmptyMyClanProperties();
    symbol = Settings::SYMBOL;
  } else if (number == SHIELDS_PAGE_NUMBER) {
    symbol = ClanShields::SYMBOL;
  }
  // Other pages put the default close action back; the create page keeps whichever handler is in
  // place.
  if (number != CREATE_PAGE_NUMBER) SetCloseBtn();
  // An unknown number still clears the old page and is remembered, but leaves PAGE empty.
  if (symbol.empty() || !page) return;
  currentpage_ = std::dynamic_pointer_cast<ClanPage>(syscode::ClassSpace::Create(symbol));
  if (!currentpage_) return;
  page->AddChild(currentpage_);
  Imitation::CollectChildrenAll(page.get());
  // Comes after AddChild, so the page is already part of the window when it starts.
  currentpage_->Show();
}

// The default close action. Tweens, countdown and page are stopped before CloseWindow, so nothing
// of theirs goes on working on a closed window.
void Clan::Hide() {
  if (auto page = ChildByName("PAGE")) rt::Tween::KillTweensOf(page.get(), rt::Tween::Scope::Subtree);
  if (auto timer = PartOf(*this, "FOOTER"))
    if (auto countdown = timer->Child<uibase::VuzoWeeklyTimer>("VUZO_DAILY_RESET_BIG")) countdown->Destroy();
  if (currentpage_) currentpage_->Hide();
  currentpage_ = nullptr;
  if (auto page = PartOf(*this, "PAGE")) Util::RemoveChildren(page.get());
  drawn_.Cancel();
  // Without this reset a later Draw of the same page would count as already shown and do nothing.
  currentpagenumber_ = 0;
  CheckSysClanProperties();
  StopClanChat();
  syscode::WinMgr::CloseWindow(this);
}

// An empty handler means Hide. The click looks up closehandler_ when it happens, so the handler
// set last is the one that runs.
void Clan::SetCloseBtn(std::function<void()> handler) {
  closehandler_ = handler ? std::move(handler) : rt::Bind(this, &Clan::Hide);
  auto close = Child<uibase::VuzoButton>("BTN_CLOSE");
  if (!close) return;
  close->SetIcon("X");
  close->AddEventClick(rt::Bind(this, [this] {
    if (closehandler_) closehandler_();
  }));
  // A blocked clan or a pending name change takes the button away, so this method has to run again
  // whenever either flag changes, as OnExitHACK does.
  close->SetVisible(!blocked && !namechange);
}

void Clan::SetTab() {
  auto tabs = Child<uibase::HeaderTabs>("TABS");
  if (!tabs) return;
  tabs->own_pace = true;
  // The tab's number is passed on as the page number, so the order of these titles has to match
  // the numbering in DrawPage.
  tabs->Set({"my_clan", "clan_list", "settings", "shield"}, {"CLAN", "LIST", "SETTINGS", "TOURNAMENT_SHIELD"},
            rt::Bind(this, [this](int tab) { Draw(tab); }));
  UpdateTabs();
}

// Run this again after id or the admin right changes. The right comes only with the full data, so
// until that arrives the fourth tab stays hidden even for an admin.
void Clan::UpdateTabs() {
  auto tabs = Child<uibase::HeaderTabs>("TABS");
  if (!tabs) return;
  const bool member = id > 0;
  const bool admin =
      member && myclanproperties.IsRecord() && Util::NumberVal(myclanproperties["alliance"]["adminright"]) > 0;
  tabs->SetTitle(1, member ? "my_clan" : "join");
  // The tabs after the first two stand at their own places, so showing or hiding them moves none.
  const bool shown[] = {true, true, member, admin};
  for (int n = 1; n <= 4; ++n)
    if (auto tab = tabs->TabClip(n)) tab->SetVisible(shown[n - 1]);
  // If the player was on a tab that has just been hidden, the first one takes over: leaving the
  // clan on tab 3 makes shown[2] false and activates tab 1.
  if (currentpagenumber_ >= 1 && currentpagenumber_ <= 4 && !shown[currentpagenumber_ - 1])
    tabs->SetActiveTab(tabs->TabClip(1));
  syscode::Imitation::CollectChildrenAll(tabs.get());
}

void Clan::ShowHeader() {
  if (auto footer = ChildByName("FOOTER")) footer->SetVisible(true);
  if (auto tabs = ChildByName("TABS")) tabs->SetVisible(true);
}

void Clan::HideHeader() {
  // Only the footer goes; the tabs stay, since a player outside a clan needs them to join one or
  // browse the list.
  if (auto footer = ChildByName("FOOTER")) footer->SetVisible(false);
}

void Clan::DrawFooter() {
  auto footer = PartOf(*this, "FOOTER");
  if (!footer) return;
  // The conditional yields a temporary whose life the reference extends. Without full data it is
  // an empty value, and the level then falls back to xplevel from the summary.
  const rt::Value& a = myclanproperties.IsRecord() ? myclanproperties["alliance"] : rt::Value();
  uibase::WriteLabel(*footer, "CLAN_NAME", name);
  // The summary brings no shield, so the symbol and background come from UpdateMyClanData; a
  // symbol of 0 draws the packed value 0.
  if (auto shield = footer->Child<rt::Clip>("SHIELD"))
    DrawShield(*shield, shield_symbol > 0 ? uibase::ClanShield::Pack(shield_symbol, shield_bg) : 0);
  if (auto xp = PartOf(*footer, "XPINFO")) {
    const double level = Util::NumberVal(a["xplevel"], xplevel);
    const double points = Util::NumberVal(a["xppoints"]);
    const double last = Util::NumberVal(a["lastlevelxp"]);
    double next = Util::NumberVal(a["nextlevelxp"]);
    uibase::WriteLabel(*xp, "TXT_XPLEVEL", Util::FormatNumber(level));
    uibase::WriteLabel(*xp, "TXT_NEXTLEVEL", Util::FormatNumber(level + 1));
    // At the top level there is nothing to progress to: the bar and the next level are hidden and
    // the points stand alone.
    const bool top = level >= TOP_LEVEL;
    // A next level of -1 counts as reached: 500 points read as 500 / 500 with a full bar.
    if (next == -1) next = points;
    uibase::WriteLabel(*xp, "TXT_XPS",
                       top ? Util::FormatNumber(points) + " " + Lang::Get("xp")
                           : Util::FormatNumber(points) + " / " + Util::FormatNumber(next));
    if (auto strip = xp->ChildByName("STRIP")) {
      strip->SetVisible(!top);
      // A level that ends where it begins (or data without one) leaves nothing to go.
      const double span = next - last;
      // The share of the level still missing: from 1000 to 3000 with 1500 points it is 0.75, so
      // the bar is a quarter full. The clamp catches points outside the level, such as 900, which
      // would give a negative width.
      const double togo = span > 0 ? (next - points) / span : 0;
      strip->SetScaleX(std::clamp(1 - togo, 0.0, 1.0));
    }
    if (auto nextlevel = xp->ChildByName("TXT_NEXTLEVEL")) nextlevel->SetVisible(!top);
  }
  uibase::WriteLabel(*footer, "TXT_MEMBERS", Capacity(members, xplevel));
  uibase::WriteLabel(*footer, "TXT_RANK", Util::FormatNumber(Util::NumberVal(a["weekly_position"])));
  // The countdown starts only when the summary holds week_close and a loop provides the clock;
  // otherwise it is left as it is.
  if (auto countdown = footer->Child<uibase::VuzoWeeklyTimer>("VUZO_DAILY_RESET_BIG")) {
    const rt::Value& summary = Sys::myclanproperties;
    if (summary.IsRecord() && summary.Has("week_close") && rt::Loop::HasCurrent()) {
      countdown->rlresetremaining = syscode::IntVal<int32_t>(summary["week_close"]);
      countdown->rlresettimeref = rt::Loop::Current().NowMs();
      countdown->Start();
    }
  }
  Imitation::FreeBitmapAll(footer.get());
}

// One place per clan level, but never fewer than MIN_CAPACITY.
std::string Clan::Capacity(double count, double level) {
  return Util::FormatNumber(count) + "/" + Util::FormatNumber(std::max<double>(MIN_CAPACITY, level));
}

void Clan::ArriveData() {
  if (!isdatawaiting) return;
  // Cleared before the call, so the arrival is reported once per Prepare however many answers come
  // in.
  isdatawaiting = false;
  if (mc) syscode::WinMgr::WindowDataArrived(mc.get());
}

void Clan::ShowErrorPanel(const std::string& text, std::function<void()> callback, bool animate) {
  // One panel at a time: while another is up, the new text is dropped and its callback never runs.
  if (!mc || mc->errorpanel_ || uibase::ErrorPanel::active) return;
  auto holder = PartOf(*mc, "ERROR");
  if (!holder) return;
  auto gone = [callback = std::move(callback)] {
    // The panel is taken down first, so the callback finds errorpanel_ empty.
    HideErrorPanel();
    if (callback) callback();
  };
  mc->errorpanel_ = uibase::ErrorPanel::Open(*holder, ERROR_PANEL_SYMBOL, text, std::move(gone), animate);
}

void Clan::HideErrorPanel() {
  if (!mc) return;
  if (auto holder = PartOf(*mc, "ERROR")) Util::RemoveChildren(holder.get());
  mc->errorpanel_ = nullptr;
}

// Takes the summary's values, available before the full data. If there is no summary yet, the
// previous values stay.
void Clan::ProcessMyClanData() {
  const rt::Value& s = Sys::myclanproperties;
  if (!s.IsRecord()) return;
  id = Util::NumberVal(s["id"]);
  name = Util::StringVal(s["name"]);
  xplevel = Util::NumberVal(s["xplevel"]);
  members = Util::NumberVal(s["members"]);
  blocked = Util::NumberVal(s["blocked"]) == 1;
  namechange = Util::NumberVal(s["namechange"]) == 1;
}

// Takes the same values from the full data, plus the shield. The member count is the length of the
// member list here, not a number sent along as in the summary.
void Clan::UpdateMyClanData() {
  if (!myclanproperties.IsRecord() || !myclanproperties["alliance"].IsRecord()) return;
  const rt::Value& a = myclanproperties["alliance"];
  id = Util::NumberVal(a["id"]);
  name = Util::StringVal(a["name"]);
  xplevel = Util::NumberVal(a["xplevel"]);
  blocked = Util::NumberVal(a["blocked"]) == 1;
  namechange = Util::NumberVal(a["namechange"]) == 1;
  members = static_cast<double>(myclanproperties["members"].Size());
  // The shield arrives packed in one number; DrawFooter packs the two parts again for drawing.
  const auto parts = uibase::ClanShield::Split(Util::NumberVal(a["shield"]));
  shield_symbol = parts.symbol;
  shield_bg = parts.field;
}

// The values are reset even without a window. With one, the tabs and the close button follow only
// after the reset: the member tabs disappear because id is 0, and the button returns because both
// flags are off.
void Clan::OnExitHACK() {
  id = 0;
  name.clear();
  xplevel = 0;
  members = 0;
  blocked = namechange = false;
  if (!mc) return;
  ClanList::InitPage();
  mc->UpdateTabs();
  mc->SetCloseBtn();
}

// Builds a record of the same shape as the loaded data, so code that reads the alliance and the
// members works on it unchanged. Without a loop the founding day comes from epoch time 0; month
// and day are not padded, so March 7 ends in 3-7.
void Clan::CreateEmptyMyClanProperties() {
  const rt::Date today = rt::Calendar::Local(rt::Loop::HasCurrent() ? rt::Loop::Current().GetClock().EpochMs() : 0);
  rt::Value alliance = rt::Value::MakeRecord(
      {{"namechange", 0},
       {"intro", ""},
       {"id", 0},
       {"lastlevelxp", 0},
       {"cond", 0},
       {"admission", 2},
       {"adminright", 2},
       {"name", ""},
       {"nextlevelxp", 0},
       {"founded", std::to_string(today.year) + "-" + std::to_string(today.month) + "-" + std::to_string(today.day)},
       {"cond_minleague", 7},
       {"xppoints_weekly", 0},
       {"xppoints", 0},
       {"blocked", 0},
       {"xppoints_weekly_prev", 0},
       {"xplevel", 0},
       {"cond_minxplevel", 0}});
  myclanproperties = rt::Value::MakeRecord({{"history", rt::Value::MakeList()},
                                            {"members", rt::Value::MakeList()},
                                            {"friends", rt::Value::MakeList()},
                                            {"pages", 0},
                                            {"alliance", alliance}});
}

void Clan::DrawShield(rt::Clip& clip, double packed) { uibase::ClanShield::Draw(clip, packed); }

// Does nothing once the player has moved to another page, so a late answer cannot draw over it.
void Clan::RedrawPage(int number) {
  if (mc && mc->currentpagenumber_ == number && mc->currentpage_) mc->currentpage_->Draw();
}

}  // namespace clan
