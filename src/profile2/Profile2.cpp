#include "profile2/Profile2.h"

#include <algorithm>

#include <pugixml.hpp>

#include "collation/FrenchCollation.h"
#include "profile2/Profile2Page.h"
#include "profile2/ProfilePage.h"
#include "profile2/SettingsPage.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/loop/Loop.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "syscode/api/PostOfficeApi.h"
#include "syscode/avatar/AvatarAnimMov.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/friends/Friends.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"
#include "syscode/windows/UIBase.h"
#include "syscode/windows/WinClasses.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/missions/MissionList.h"
#include "uibase/widgets/HeaderTabs.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/VuzoCharacters.h"
#include "uibase/widgets/VuzoIconset.h"
#include "uibase/widgets/WidgetText.h"
#include "uibase/widgets/WindowButtons.h"

namespace profile2 {

using syscode::Imitation;
using syscode::Sys;
using syscode::Util;

const std::array<const char*, 1> Profile2::MAKES = {syscode::AvatarAnimMov::FRAME_CLASS};

namespace {

const syscode::WinRegistration<Profile2> PROFILE2(Profile2::SYMBOL);
const rt::SymbolClasses::Registration<uibase::HeaderTabs> TABS("profile2.Tabs");
const rt::SymbolClasses::Registration<uibase::VuzoIconset> ICONS("profile2.Icons");
const rt::SymbolClasses::Registration<uibase::VuzoButton> GOLD_BUTTON("profile2.GoldButton1x1");
const rt::SymbolClasses::Registration<uibase::VuzoButton> YELLOW_BUTTON("profile2.YellowButton1x1");

struct PageInfo {
  const char* child;
  const char* title;
  const char* icon;
};

constexpr std::array<PageInfo, Profile2::PAGES> PAGE_INFO = {{
    {"PROFILE_PAGE", "profile", "MEMBER1"},
    {"MESSAGES_PAGE", "messages", "PERGAMEN"},
    {"FRIENDS_PAGE", "friends", "MEMBERS"},
    {"SETTINGS_PAGE", "settings", "SETTINGS"},
    {"MISSIONS_PAGE", "missions", "SWORDS"},
    {"SCHOOLS_PAGE", "schools", "THEME5"},
}};

/// Country ids that name no country a player can choose.
constexpr std::array<const char*, 4> NO_COUNTRY = {"a1", "a2", "eu", "--"};
constexpr const char* PACIFIC = "ap";

/// Where the missions page's tip stands for its number of lines, from one line to five.
constexpr std::array<double, 5> MISSION_TIP_Y = {23, 18, 13, 9, 0};

constexpr const char* POSTOFFICE = "postoffice.PostOffice";
constexpr const char* CLAN_WINDOW = "clan.Clan";

bool IdIsEmpty(const rt::Value& id) {
  if (id.IsAbsent() || id.IsNull()) return true;
  if (id.IsNumber()) return id.Number() == 0;
  const std::string text = Util::StringVal(id);
  return text.empty() || text == "0";
}

/// The id as text, whole numbers without a fraction.
std::string IdText(const rt::Value& id) {
  if (id.IsNumber()) return std::to_string(id.Integer());
  return Util::StringVal(id);
}

}  // namespace

std::vector<CountryChoice> Profile2::BuildCountryList() {
  std::vector<CountryChoice> list;
  const bool dropPacific = !syscode::Config::siteid.empty() && syscode::Config::siteid[0] == 'x';
  for (const syscode::ExtCountry& country : syscode::Extdata::countries()) {
    if (std::find(NO_COUNTRY.begin(), NO_COUNTRY.end(), country.id) != NO_COUNTRY.end()) continue;
    if (dropPacific && country.id == PACIFIC) continue;
    list.push_back({country.id, country.name, country.description});
  }
  std::stable_sort(list.begin(), list.end(), [](const CountryChoice& a, const CountryChoice& b) {
    return collation::FrenchLess(a.name, b.name);
  });
  return list;
}

void Profile2::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  opening = true;
  const rt::Value& asked = properties ? properties->values["user_id"] : rt::Value();
  uid = IdIsEmpty(asked) ? std::to_string(Sys::mydata.id) : IdText(asked);
  const int page = properties ? syscode::IntVal(properties->values["page"], 1) : 1;
  actPageNumber = std::clamp(page, 1, PAGES);
  if (!OwnProfile()) actPageNumber = 1;
  if (auto id = uibase::LabelIn(*this, "USERID")) Util::SetText(*id, "ID: " + uid);
  if (auto id = ChildByName("USERID")) id->SetVisible(false);
  LoadUserData();
  if (properties) properties->waitfordata = true;
  selected_soldier = syscode::ToInt<int>(Sys::mydata.soldier);
  mydatachange_ = Imitation::AddGlobalListener(Sys::MYDATACHANGE, rt::Bind(this, &Profile2::OnMyDataChange));
  friendschanged_ =
      Imitation::AddGlobalListener(Sys::FRIENDSCHANGED, rt::Bind(this, [this] { OnFriendsChanged(false); }));
  windowchange_ = Imitation::ListenStage(syscode::WinMgr::WINDOWCHANGE, rt::Bind(this, [this](rt::Event&) {
                                           // The manager announces a change before it records it: look once it has.
                                           rt::Loop::Current().Post(rt::Bind(this, &Profile2::ShowCornerButtons));
                                         }));
  uibase::WindowButtons::SetUpClose(*this, "BTNCLOSE", rt::Bind(this, &Profile2::Close));
  if (auto help = Child<uibase::VuzoButton>("BTNHELP")) {
    help->SetIcon(uibase::WindowButtons::HELP_ICON);
    help->AddEventClick([](syscode::TouchEvent&) { uibase::WindowButtons::OpenHelp(HELP_TAB, HELP_SUBTAB); });
  }
  if (auto tabs = ChildByName("TABS")) tabs->SetVisible(false);
  HidePages();
  countryList = BuildCountryList();
}

bool Profile2::OwnProfile() const { return syscode::Friends::SameId(rt::Value(uid), rt::Value(Sys::mydata.id)); }

void Profile2::LoadUserData() {
  rt::Value post = rt::Value::MakeRecord({{"userid", uid}});
  syscode::JsQuery::Load(rt::Bind(this, &Profile2::OnUserData), rt::Value::MakeList(),
                         std::string(USERDATA_PHP) + syscode::Config::stoc, post);
}

void Profile2::OnUserData(rt::Value& args) {
  if (mc.get() != this) return;
  const rt::Value& result = args[0];
  if (!result["error"].IsNumber() || result["error"].Number() != 0) {
    // The player cannot be shown: the window goes again, without a message.
    if (opening) syscode::WinMgr::WindowDataArrived(this);
    Close();
    return;
  }
  usersdata = result["data"];
  if (!usersdata.IsRecord()) usersdata = rt::Value::MakeRecord();
  // The profile page's level frame builds every level's drawings the first time: those not
  // parsed ahead with the window (let go of since) are parsed side by side here, ahead of the
  // frame in which the skin catalogue's answer draws the page.
  if (opening) parsedahead_ = syscode::AvatarAnimMov::ParseFramesAhead();
  RequestStore();
}

void Profile2::RequestStore() {
  store_pending_ = true;
  syscode::Comm::SendCommand(STORE_COMMAND, {}, rt::Bind(this, &Profile2::OnStoreAnswer));
  // Without a link the command is dropped and never answered: the window then opens with the
  // owned skins alone rather than wait for ever.
  if (rt::Loop::HasCurrent())
    store_wait_ = rt::Loop::Current().After(STORE_WAIT_MS, rt::Bind(this, &Profile2::OnStoreWaitOver));
}

void Profile2::OnStoreAnswer(int /*result*/, const pugi::xml_node& answer) {
  if (mc.get() != this || !store_pending_) return;
  ApplyCatalogue(SoldierSkins::StoreText(answer));
}

void Profile2::OnStoreWaitOver() {
  if (mc.get() != this || !store_pending_) return;
  ApplyCatalogue("");
}

void Profile2::ApplyCatalogue(std::string_view text) {
  store_pending_ = false;
  store_wait_ = rt::Timer();
  reftime = rt::Loop::HasCurrent() ? rt::Loop::Current().NowMs() : 0;
  soldiers = SoldierSkins::Build(text, Sys::mydata.soldiers);
  if (opening) syscode::WinMgr::WindowDataArrived(this);
  OnFriendsChanged(true);
  parsedahead_.clear();
}

void Profile2::OnFriendsChanged(bool direct) {
  if (mc.get() != this || usersdata.IsNull()) return;
  friendship = nullptr;
  for (const rt::Value& entry : syscode::Friends::all.Items()) {
    if (syscode::Friends::SameId(entry["id"], rt::Value(uid)) && Util::NumberVal(entry["flag"]) != 4) {
      friendship = entry;
      break;
    }
  }
  if (auto* page = dynamic_cast<ProfilePage*>(Page(1))) page->started = false;
  DrawTabs();
  if (direct)
    if (syscode::PostOfficeApi* postoffice = syscode::PostOfficeApi::Get()) postoffice->OnFriendsChanged();
}

void Profile2::OnMyDataChange() {
  if (mc.get() != this || !OwnProfile() || usersdata.IsNull()) return;
  if (auto* page = dynamic_cast<ProfilePage*>(Page(1))) {
    page->RedrawAvatar();
    page->started = false;
  }
  RequestStore();
}

void Profile2::DrawTabs() {
  auto tabs = Child<uibase::HeaderTabs>("TABS");
  if (!tabs) return OnVuzoTabClick(actPageNumber);
  tabs->SetVisible(true);
  if (tabs_set_) return OnVuzoTabClick(actPageNumber);
  tabs_set_ = true;
  std::vector<std::string> titles;
  std::vector<std::string> icons;
  for (const PageInfo& info : PAGE_INFO) {
    titles.emplace_back(info.title);
    icons.emplace_back(info.icon);
  }
  const int selected = actPageNumber;
  tabs->Set(titles, icons, rt::Bind(this, &Profile2::OnVuzoTabClick), selected);
  std::vector<std::shared_ptr<rt::Clip>> order;
  std::vector<bool> shown;
  const bool own = OwnProfile();
  for (int n = 1; n <= PAGES; ++n) {
    if (auto tab = tabs->TabClip(n)) {
      order.push_back(tab);
      shown.push_back(own ? n <= MISSIONS : n == 1);
    }
  }
  tabs->Reorder(order, shown);
}

void Profile2::OnVuzoTabClick(int page) {
  if (page < 1 || page > PAGES) return;
  // Drawing the shown page again (a new player record, a friend list reloaded) keeps what the
  // player is typing there; only a change of page empties the inputs.
  auto shown = PageClip(page);
  const bool redraw = page == actPageNumber && shown && shown->Visible();
  actPageNumber = page;
  HidePages(!redraw);
  auto clip = PageClip(page);
  if (!clip) return;
  if (page == MISSIONS) {
    DrawMissionsPage();
  } else {
    Imitation::EnableInput(*clip, true);
    if (Profile2Page* drawn = Page(page)) {
      rt::Value* userdata = page == 1 || page == 4 ? &usersdata : nullptr;
      if (redraw)
        drawn->Redraw(userdata);
      else
        drawn->Start(userdata);
    }
  }
  clip->SetVisible(true);
}

void Profile2::HidePages(bool erase) {
  if (auto* settings = dynamic_cast<SettingsPage*>(Page(4)); settings && erase) settings->EraseInputs();
  for (int n = 1; n <= PAGES; ++n) {
    if (auto clip = PageClip(n)) {
      // A page left for another holds no pictures while hidden; they are made again if the
      // player comes back to it.
      if (erase && clip->Visible()) Imitation::FreeBitmapAll(clip.get());
      clip->SetVisible(false);
      Imitation::EnableInput(*clip, false);
    }
  }
}

std::shared_ptr<rt::DisplayObject> Profile2::PageClip(int n) const {
  if (n < 1 || n > PAGES) return nullptr;
  return ChildByName(PAGE_INFO[size_t(n - 1)].child);
}

Profile2Page* Profile2::Page(int n) const { return dynamic_cast<Profile2Page*>(PageClip(n).get()); }

void Profile2::DrawMissionsPage() {
  auto page = std::dynamic_pointer_cast<rt::Container>(PageClip(MISSIONS));
  if (!page) return;
  page->SetVisible(true);
  auto list = page->Child<uibase::MissionList>("MISSION_LIST");
  if (!list || list->started) return;
  list->Start();
  if (auto npc = page->Child<uibase::VuzoCharacters>("NPC")) npc->Set("VETERAN", "DEFAULT");
  if (auto label = uibase::LabelIn(*page, "LABEL")) {
    Util::SetText(*label, syscode::Lang::Get("mission_tip"));
    const int lines = std::max(1, label->NumLines());
    label->SetY(MISSION_TIP_Y[size_t(std::min(lines, int(MISSION_TIP_Y.size())) - 1)]);
  }
}

void Profile2::AfterOpen() {
  if (auto id = ChildByName("USERID")) id->SetVisible(true);
  opening = false;
  for (int n = 1; n <= PAGES; ++n)
    if (auto clip = PageClip(n)) Imitation::EnableInput(*clip, clip->Visible());
  if (auto messages = std::dynamic_pointer_cast<rt::Container>(PageClip(2))) {
    for (const char* part : {"NEW_MESSAGE_MC", "BODY"})
      if (auto child = messages->ChildByName(part))
        Imitation::EnableInput(*child, child->Visible() && messages->Visible());
  }
  // The tab in front and the player's avatar take their look once the window stands; the rest
  // keeps the images made as it opened, which making all again would cost one frame.
  if (auto tabs = Child<uibase::HeaderTabs>("TABS"))
    if (auto tab = tabs->TabClip(actPageNumber)) Imitation::FreeBitmapAll(tab.get());
  if (auto page = std::dynamic_pointer_cast<rt::Container>(PageClip(1)))
    if (auto avatar = page->ChildByName("AVATAR")) Imitation::FreeBitmapAll(avatar.get());
}

void Profile2::AfterClose() {
  // The back key closes the window without its close button: what it holds ends here then.
  Release();
  // The skin in use changes on the server only here, and only to an owned one.
  if (SoldierSkins::ChoiceToSend(soldiers, selected_soldier, syscode::ToInt<int>(Sys::mydata.soldier)))
    syscode::Comm::SendCommand("SETDATA", {{"SOLDIER", selected_soldier}});
}

void Profile2::Close() {
  Release();
  syscode::WinMgr::CloseWindow(this);
}

void Profile2::ShowCornerButtons() {
  // A window opened over the profile (the avatar window from the edit button) is narrower than
  // it: the corner buttons, which stand out of the frame, would show beside it as if its own.
  const auto& front = syscode::WinMgr::currentwindow;
  const bool covered = front && front->mc && front->mc.get() != this;
  for (const char* button : {"BTNCLOSE", "BTNHELP"})
    if (auto child = ChildByName(button)) child->SetVisible(!covered);
}

void Profile2::Release() {
  if (released_) return;
  released_ = true;
  windowchange_ = rt::ScopedConnection();
  mydatachange_ = rt::ScopedConnection();
  friendschanged_ = rt::ScopedConnection();
  store_wait_ = rt::Timer();
  if (auto page = std::dynamic_pointer_cast<rt::Container>(PageClip(MISSIONS)))
    if (auto list = page->Child<uibase::MissionList>("MISSION_LIST")) list->Destroy();
  for (int n : {1, 3, 2, 4, 6})
    if (Profile2Page* page = Page(n)) page->Destroy();
}

void Profile2::Hide() {
  if (mc) mc->Close();
}

void Profile2::ShowResult(const rt::Value& result, const std::string& titleid, const std::string& successid) {
  auto window = mc;
  if (!window) return;
  const rt::Value& error = result["error"];
  const bool success =
      error.IsAbsent() || error.IsNull() || Util::StringVal(error).empty() || Util::NumberVal(error) == 0;
  window->SetVisible(false);
  std::weak_ptr<Profile2> held = window;
  auto restore = [held](const rt::Value&) {
    if (auto shown = held.lock(); shown && mc == shown) shown->SetVisible(true);
  };
  if (success)
    syscode::UIBase::ShowMessage(syscode::Lang::Get(titleid), syscode::Lang::Get(successid), restore, 2);
  else if (syscode::JsQuery::NoAnswer(error))
    // The query layer's own texts are for developers; the player reads that no answer came.
    syscode::UIBase::ShowMessage(syscode::Lang::Get("error"), syscode::Lang::Get("error_no_answer"), restore, 1);
  else
    syscode::UIBase::ShowMessage(syscode::Lang::Get("error"), Util::StringVal(result["errormsg"]), restore, 1);
}

void Profile2::OnSendMemberRequest(int answer, const rt::Value& params) {
  auto window = mc;
  if (!window) return;
  if (answer != 1) {
    if (auto* page = dynamic_cast<ProfilePage*>(window->Page(1))) page->Draw(window->usersdata);
    return;
  }
  syscode::WinMgr::ShowLoadWait();
  rt::Value body = params;
  syscode::JsQuery::Load([](rt::Value& args) { OnMemberRequestResult(args[0]); }, rt::Value::MakeList(),
                         std::string(CLAN_PHP) + Sys::FormatGetParamsStoc(nullptr, true), body);
}

void Profile2::OnMemberRequestResult(const rt::Value& result) {
  if (Util::NumberVal(result["error"]) > 0) {
    // A refused command says why, and the page takes its buttons back.
    syscode::WinMgr::HideLoadWait();
    if (auto window = mc) {
      if (auto* page = dynamic_cast<ProfilePage*>(window->Page(1))) page->SetButtonsState(true);
    }
    const std::string message = Util::StringVal(result["errormsg"]);
    syscode::UIBase::ShowMessage(syscode::Lang::Get("error"),
                                 message.empty() ? syscode::Lang::Get("clan_command_failed") : message);
    return;
  }
  OnClanCommandReady();
}

void Profile2::OnClanCommandReady() {
  syscode::WinMgr::HideLoadWait();
  if (auto window = mc) window->LoadUserData();
  if (const syscode::WinClass* clan = syscode::WinClasses::Find(CLAN_WINDOW); clan && clan->get_mc) {
    if (auto open = clan->get_mc()) syscode::WinMgr::CloseWindow(open.get());
  }
}

}  // namespace profile2
