/*
 * Takes a tab from its selection to its drawn rows. SetActiveType moves the window to the tab's
 * frame and either draws the kept answer or starts a chain: the ranking query, the clan shields,
 * the players' data, then DataReady, each step begun from the callback of the one before. The
 * steps after the query read currenttype_ afresh, because the player may change tabs while a
 * request is under way. initialized_ turns true at the first DataReady and decides how waits and
 * failures appear: before it the whole window waits or closes, after it the page alone does.
 */
#include "ranklist/Ranklist.h"

#include <set>

#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/friends/Friends.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/link/LinkSession.h"
#include "syscode/platform/Platform.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"
#include "syscode/web/MyLoader.h"
#include "syscode/windows/UIBase.h"
#include "syscode/windows/WinClasses.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/missions/VuzoWeeklyTimer.h"
#include "uibase/widgets/HeaderTabs.h"
#include "uibase/widgets/List.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/WidgetText.h"
#include "uibase/widgets/WindowButtons.h"

namespace ranklist {

using syscode::Imitation;
using syscode::Lang;
using syscode::Sys;
using syscode::Util;
using syscode::WinMgr;

namespace {

constexpr const char* RANK_QUERY = "/rlquery?types=";
constexpr const char* CLAN_PHP = "client_clans.php?";
constexpr const char* INVITE_WINDOW = "invite.Invite";
constexpr const char* FUNNEL = "RANKLIST";
constexpr int HTTP_OK = 200;

// These objects register while the program starts, so the symbols are built as the classes that
// ListOf and Child cast to. PITEMS has no registration here: it is handled as a plain container of
// fixed rows.
const syscode::WinRegistration<Ranklist> RANKLIST(Ranklist::SYMBOL);
const rt::SymbolClasses::Registration<uibase::HeaderTabs> TABS("ranklist.Tabs");
const rt::SymbolClasses::Registration<uibase::List> DITEMS("ranklist.DItems");
const rt::SymbolClasses::Registration<uibase::List> FITEMS("ranklist.FItems");
const rt::SymbolClasses::Registration<uibase::List> CITEMS("ranklist.CItems");

std::string LineUid(const rt::Value& line) { return Util::StringVal(line["UID"]); }

}  // namespace

const RankLists* Ranklist::Data(int n) const {
  // The range test must come before the indexing. tabs_ has slots 0 to 3, of which 1 to 3 are
  // used, so WEEKLY (4) would read past the end; it gets null instead.
  if (n < THIS_WEEK || n > LAST_WEEK || !tabs_[static_cast<size_t>(n)].lists) return nullptr;
  return &*tabs_[static_cast<size_t>(n)].lists;
}

// Null when the current frame has no such part or when the part is not a List.
std::shared_ptr<uibase::List> Ranklist::ListOf(const char* name) const {
  return std::dynamic_pointer_cast<uibase::List>(Part(name));
}

// A part that is absent is passed over without a word, so callers can name parts that stand on
// some frames and not on others.
void Ranklist::SetText(const char* part, const std::string& text) {
  if (auto field = uibase::LabelField(Part(part))) Util::SetText(*field, text);
}

void Ranklist::Show(const char* part, bool visible) {
  if (auto child = Part(part)) child->SetVisible(visible);
}

void Ranklist::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  // While this is false, DrawPlayer clears avatars instead of showing them, and BeginPage does
  // nothing.
  windowopened = false;
  Util::StopAllChildrenMov(this);
  uibase::WindowButtons::SetUpClose(*this, "BTNCLOSE", rt::Bind(this, &Ranklist::Hide));
  uibase::WindowButtons::SetUpHelp(*this, HELP_TAB);
  if (auto invite = Child<uibase::VuzoButton>("INVITE")) invite->AddEventClick(rt::Bind(this, &Ranklist::OnInvite));
  // The countdown starts from the values Sys already holds; ProcessRLData starts it again with
  // those of the ranking answer.
  if (auto timer = Child<uibase::VuzoWeeklyTimer>("VUZO_DAILY_RESET_BIG")) {
    timer->rlresetremaining = static_cast<int32_t>(Sys::rlresetremaining);
    timer->rlresettimeref = static_cast<int32_t>(Sys::rlresettimeref);
    timer->Start();
  }
  ClearLists();
  if (properties) {
    // Paired with the WindowDataArrived call in DataReady.
    properties->waitfordata = true;
    // The tab asked for is just remembered here; AfterOpen turns to it once the window is open.
    parampage_ = syscode::IntValIn(properties->values["activepage"], THIS_WEEK, WEEKLY, THIS_WEEK);
  }
  // Hidden until SetUpTabs runs after the opening, so no other tab can be picked while the first
  // answer is awaited.
  Show("TABS", false);
  // The opening goes through a ranking tab even when the weekly challenge was asked for: DataReady
  // alone reports the data as arrived, and the weekly page never reaches it.
  SetActiveType(THIS_WEEK);
}

void Ranklist::AfterOpen() {
  windowopened = true;
  // Rows drawn before the opening have no avatars. If the answer is in hand, they are drawn again
  // now that windowopened is true.
  if (Data(THIS_WEEK))
    later_ =
        rt::Loop::Current().After(AVATARS_AFTER_MS, rt::Bind(this, [this] { RedrawShown(&Ranklist::ShowAllLines); }));
  SetUpTabs();
  // At 300 ms this falls after the avatars' redraw at 100 ms, so the first page is complete before
  // the change of tab.
  if (parampage_ != THIS_WEEK)
    pagelater_ = rt::Loop::Current().After(PARAMPAGE_AFTER_MS, rt::Bind(this, [this] {
                                             auto tabs = Child<uibase::HeaderTabs>("TABS");
                                             if (tabs) tabs->SetActiveTab(tabs->TabClip(parampage_));
                                           }));
}

void Ranklist::SetUpTabs() {
  auto tabs = Child<uibase::HeaderTabs>("TABS");
  if (!tabs) return;
  tabs->SetVisible(true);
  // Both lists follow the constants THIS_WEEK (1) to WEEKLY (4). SetActiveType uses that number as
  // the frame and as the index of the kept answer, so a new order here needs the same order there.
  tabs->Set({"weekly", "alltime_ranklist_short", "last_week", "weekly_challange"},
            {"THIS_WEEK", "ALL_TIME", "LAST_WEEK", "WEEKLY_CHALLENGE"}, rt::Bind(this, &Ranklist::SetActiveType),
            currenttype_);
}

void Ranklist::AfterClose() {
  windowopened = false;
  page_.Cancel();
  // An empty timer takes the place of each pending one, so that neither the redraw nor the change
  // of tab is left to run on a closed window.
  later_ = rt::Timer();
  pagelater_ = rt::Timer();
}

void Ranklist::Hide() {
  if (auto timer = Child<uibase::VuzoWeeklyTimer>("VUZO_DAILY_RESET_BIG")) timer->Destroy();
  page_.Cancel();
  ClearAvatars();
  WinMgr::CloseWindow(this);
}

void Ranklist::SetActiveType(int n) {
  // Set before any drawing, since the drawing methods and the late callbacks read the tab from
  // here.
  currenttype_ = n;
  BeginPage();
  // The frame changes inside BeginPage and EndPage, so its new parts are covered by the reveal.
  // The children are collected after the change and before the drawing, which looks them up by
  // name.
  Imitation::GotoFrame(*this, n);
  Imitation::CollectChildrenAll(this);
  if (n == WEEKLY)
    ShowWeekly();
  else
    DrawWindow();
  EndPage(true);
}

void Ranklist::DrawWindow() {
  if (auto invite = Child<uibase::VuzoButton>("INVITE")) invite->SetIcon("PIPE");
  SetText("C_INVITE", Lang::Get("invite_help_country"));
  SetText("C_FRIENDS", Lang::Get("friends2"));
  SetText("C_PERSONAL", Lang::Get("personal_ranklist_short"));
  SetText("C_COUNTRIES", Lang::Get("countries"));
  // The dash and the crown's NO_CROWN frame stand until DrawDivisionLine knows the league.
  SetText("C_ACTLEAGUE", "-");
  if (auto crown = Child<rt::Clip>("CROWN")) Imitation::GotoFrame(*crown, NO_CROWN);
  const std::string& system = syscode::Config::loginsystem;
  // "FACE" shows the invite parts everywhere, the three other systems just off mobile: "KONG" has
  // them on the desktop and loses them when Config::mobile is set.
  const bool invites =
      system == "FACE" || (!syscode::Config::mobile && (system == "MMIR" || system == "KONG" || system == "NKLA"));
  for (const char* part : {"INVITE", "C_INVITE", "C_INVITE_BG"}) Show(part, invites);
  ClearLists();
  // A kept answer is drawn at once without a new query; otherwise the page stays empty until
  // DataReady draws it.
  if (Data(currenttype_)) return ShowAllLines();
  GetRanklists();
}

// Hides each list together with its scroll area and bar. ShowList and DrawPersonalLines show again
// those that have lines, so a list without any stays hidden.
void Ranklist::ClearLists() {
  for (const char* part :
       {"FITEMS", "DITEMS", "PITEMS", "CITEMS", "FSCROLLRECT", "DSCROLLRECT", "CSCROLLRECT", "FSB", "DSB", "CSB"})
    Show(part, false);
  SetText("NOSCORE", "");
}

void Ranklist::GetRanklists() {
  // Copied and sent along as the callback's argument, so the answer is stored under the tab that
  // asked even if another is shown by then.
  const int n = currenttype_;
  if (syscode::Comm::connstate < syscode::LinkSession::STATE_LISTENING) return QueryFailed();
  tabs_[static_cast<size_t>(n)].asked = true;
  // Before the first answer the window itself is still held back, so the load wait is for later
  // queries.
  if (initialized_) WinMgr::ShowLoadWait();
  const bool alltime = n == ALL_TIME;
  // ALL_TIME asks for "personal" in place of "division", with all=1 and prev=0. LAST_WEEK sends
  // all=0 and prev=1, THIS_WEEK sends 0 for both.
  const std::string url =
      syscode::Comm::httpuri + RANK_QUERY + (alltime ? "personal,friends,countries" : "division,friends,countries") +
      "&all=" + (alltime ? "1" : "0") + "&prev=" + (n == LAST_WEEK ? "1" : "0") +
      "&userid=" + std::to_string(Sys::mydata.id) + "&from=-1&countryid=" + Util::StringVal(Sys::mydata.country);
  std::string body;
  // The body is the friends' ids joined by commas, without empty or repeated ones: 12, 7, 12 gives
  // "12,7". Entries whose flag is not FLAG_FRIEND are left out.
  std::set<std::string> listed;
  for (const rt::Value& f : syscode::Friends::all.Items()) {
    if (Util::NumberVal(f["flag"]) != syscode::Friends::FLAG_FRIEND) continue;
    const std::string id = Util::StringVal(f["id"]);
    if (id.empty() || !listed.insert(id).second) continue;
    body += (body.empty() ? "" : ",") + id;
  }
  syscode::MyLoader::PostData(body, url, rt::Bind(this, &Ranklist::ProcessRLData), rt::Value::MakeList({n}), true);
}

void Ranklist::ProcessRLData(rt::Value& args) {
  const rt::Value& result = args[0];
  const int n = syscode::IntVal(args[1]);
  // A record without a status counts as HTTP_OK; a null result is no record and counts as failed.
  // Text that ReadRankLists cannot read ends in QueryFailed as well.
  const bool answered = result.IsRecord() && Util::NumberVal(result["status"], HTTP_OK) == HTTP_OK;
  std::optional<RankLists> lists = answered ? ReadRankLists(Util::StringVal(result["data"])) : std::nullopt;
  if (!lists) return QueryFailed();
  if (n < THIS_WEEK || n > LAST_WEEK) return;
  tabs_[static_cast<size_t>(n)].lists = std::move(lists);
  if (auto timer = Child<uibase::VuzoWeeklyTimer>("VUZO_DAILY_RESET_BIG")) {
    timer->rlresetremaining = static_cast<int32_t>(tabs_[static_cast<size_t>(n)].lists->rlreset);
    // The remaining time counts from the moment of this answer, so the reference is the loop's
    // present time.
    timer->rlresettimeref = static_cast<int32_t>(rt::Loop::Current().NowMs());
    timer->Start();
  }
  // An answer for a tab no longer shown is kept, but starts no further loading.
  if (n == currenttype_) LoadShieldsData();
}

void Ranklist::QueryFailed() {
  WinMgr::HideLoadWait();
  tabs_[static_cast<size_t>(currenttype_)].asked = false;
  if (!initialized_) {
    // The window waits for its first answer before it shows, and every window asked for
    // meanwhile waits behind it: without one, it says so and gives way, once the window
    // manager has it in front (the query may fail while the window prepares).
    later_ = rt::Loop::Current().After(0, rt::Bind(this, [this] {
                                         syscode::UIBase::ShowMessage(Lang::Get("ranklist_unavailable_title"),
                                                                      Lang::Get("ranklist_unavailable"));
                                         Hide();
                                       }));
    return;
  }
  // Once the window has shown its first page, a failure is written on the page and the window
  // stays open.
  SetText("NOSCORE", Lang::Get("ranklist_unavailable"));
}

// Collects each player once over the three lists, so someone who is both a friend and in the
// division is asked for once. With nobody listed the shield request is skipped.
void Ranklist::LoadShieldsData() {
  const RankLists* data = Data(currenttype_);
  if (!data) return;
  rt::Value users = rt::Value::MakeList();
  std::set<std::string> listed;
  for (const rt::Value* lines : {&data->divisionlines, &data->friendslines, &data->personallines})
    for (const rt::Value& line : lines->Items())
      if (const std::string uid = LineUid(line); !uid.empty() && listed.insert(uid).second) users.Push(uid);
  if (users.Size() == 0) return LoadExdatas();
  rt::Value params = rt::Value::MakeRecord();
  const std::string path = CLAN_PHP + Sys::FormatGetParamsStoc(&params, true);
  syscode::JsQuery::Load(rt::Bind(this, &Ranklist::OnShields), rt::Value::MakeList(), path,
                         rt::Value::MakeRecord({{"cmd", "shields"}, {"users", users}}));
}

void Ranklist::OnShields(rt::Value& args) {
  const rt::Value& result = args[0];
  // An answer without "error" reads as -1 and so as failed. The chain goes on either way: players
  // without an entry in shields_data get the dimmed shield.
  if (Util::NumberVal(result["error"], -1) == 0 && result["data"].IsList())
    for (const rt::Value& row : result["data"].Items())
      if (row.IsRecord() && row.Has("uid")) shields_data[Util::StringVal(row["uid"])] = Util::NumberVal(row["shield"]);
  LoadExdatas();
}

// Calls itself back through GetSheduledData until every listed player is known. Data is read anew
// each round, so turning to the weekly tab, which has no RankLists, ends the rounds.
void Ranklist::LoadExdatas() {
  const RankLists* data = Data(currenttype_);
  if (!data) return;
  bool missing = false;
  for (const rt::Value* lines : {&data->divisionlines, &data->friendslines, &data->personallines})
    for (const rt::Value& line : lines->Items()) {
      const syscode::ExtUser* user = syscode::Extdata::GetUserData(line["UID"]);
      // The loop does not stop at the first miss: every player is looked up before GetSheduledData
      // is called.
      if (!user) missing = true;
    }
  if (missing) return syscode::Extdata::GetSheduledData(rt::Bind(this, &Ranklist::LoadExdatas));
  DataReady();
}

void Ranklist::DataReady() {
  BeginPage();
  ShowAllLines();
  EndPage();
  // The first answer lets the held window show, one frame after its rows were drawn; later answers
  // just end the load wait.
  if (!initialized_) {
    initialized_ = true;
    rt::Loop::Current().AfterNextFrame(rt::Bind(this, [this] { WinMgr::WindowDataArrived(this); }));
  } else {
    WinMgr::HideLoadWait();
  }
  syscode::Friends::LoadInvitableFriends(rt::Bind(this, &Ranklist::OnInvitable));
}

void Ranklist::OnInvitable() {
  // Rebuilt with the ranked friends first and those to invite behind them. DrawFriendsLine and
  // OnInviteFriend tell the two apart by comparing the index with friends_.Size().
  extendedfriendist_ = friends_;
  for (const rt::Value& f : syscode::Friends::invitable.Items()) extendedfriendist_.Push(f);
  RedrawShown(&Ranklist::DrawInvitable);
}

void Ranklist::DrawInvitable() {
  // The answer can come after a change of tab, when the friends' list may be absent, hidden or not
  // part of the page.
  if (auto list = ListOf("FITEMS"); list && list->Visible() && currenttype_ != WEEKLY) {
    list->SetItems(extendedfriendist_, false);
    list->Draw(true);
  }
}

void Ranklist::OnInvite() {
  // "FACE" opens the game's own invite window, or does nothing if that class is not there. Other
  // systems call the page's InviteFriends with an empty list of recipients.
  if (syscode::Config::loginsystem == "FACE") {
    if (!syscode::WinClasses::Find(INVITE_WINDOW)) return;
    auto properties = std::make_shared<syscode::WinProperties>();
    properties->values.Set("funnelid", FUNNEL);
    return WinMgr::OpenWindow(INVITE_WINDOW, properties);
  }
  Util::ExternalCall("InviteFriends", rt::Value::MakeList({rt::Value::MakeList(), FUNNEL, Sys::FunnelVersion()}));
}

void Ranklist::OnInviteFriend(rt::Clip&, int index) {
  const int ranked = static_cast<int>(friends_.Size());
  // A tap on a ranked friend does nothing. With 4 ranked friends and 10 rows, indexes 0 to 3 are
  // ignored and 4 to 9 send an invitation.
  if (index < ranked || index >= static_cast<int>(extendedfriendist_.Size())) return;
  const std::string token = Util::StringVal(extendedfriendist_[static_cast<size_t>(index)]["invite_token"]);
  if (syscode::Config::mobile) {
    syscode::Platform::FacebookInvite(token, Lang::Get("invite_new_user"), Lang::Get("invite_message"), {});
  } else {
    Util::ExternalCall("InviteFriends", rt::Value::MakeList({rt::Value::MakeList({token}), FUNNEL}));
  }
}

void Ranklist::ClearAvatars() {
  for (const char* list : {"FITEMS", "DITEMS", "PITEMS"}) {
    auto items = Child<rt::Container>(list);
    if (!items) continue;
    // Tries rows 1 to 8 of each list, the prefix following from the list's first letter: FITEMS
    // gives FLINE1 to FLINE8. Rows that do not exist are skipped.
    for (int n = 1; n <= PERSONAL_ROWS + 1; ++n) {
      const char* prefix = list[0] == 'F' ? "FLINE" : list[0] == 'D' ? "DLINE" : "PLINE";
      auto row = items->Child<rt::Container>(prefix + std::to_string(n));
      if (auto avatar = row ? row->Child<syscode::AvatarMov>("AVATAR") : nullptr) avatar->Clear();
    }
  }
}

}  // namespace ranklist
