/*
 * Runs a set of dialogue windows from one table: each record of Members() gets its own
 * TutorialMember class, registered with the window system during static initialisation. Prepare
 * gathers the pages in `texts`, DrawPage shows the one at `index`, and the buttons just move
 * `index` and draw again, so stepping past the last page closes the window. The building arrives
 * through a callback, so OnAssetsLoaded and DrawPage both set its level and either may run first.
 * AfterClose picks what follows from the record alone.
 */
#include "tutorial/TutorialWin.h"

#include <algorithm>
#include <cstdio>

#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "syscode/api/VillageApi.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/state/SysHost.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinMgr.h"
#include "tutorial/Tutorial.h"
#include "tutorial/TutorialHost.h"
#include "uibase/buildings/Building.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/VuzoCharacters.h"
#include "uibase/widgets/VuzoIconset.h"
#include "uibase/widgets/WidgetText.h"

namespace tutorial {

namespace {

// Replaces BUILDING_Y (300) in a record whose building needs another height: 15 less here, 10 more
// for the castle.
constexpr double AIRBORNE_Y = 285;
constexpr double CASTLE_Y = 310;
constexpr int LEVEL_200 = 200;
/// The village reports a new farm at every level-up up to this level.
constexpr double LAST_NEW_FARM_LEVEL = 40;
// NPC_FRAMES holds one mood for each of these pages, so a longer dialogue would repeat the last
// mood.
constexpr int WORKSHOP_PAGES = 5;

}  // namespace

// The position of a record is its identity: TutorialMember<K> takes record K, so reordering the
// table changes which window a given K stands for. Each window keeps a reference to its record,
// which stays valid because the vector is a function-local static that is not changed once built.
const std::vector<Member>& Members() {
  using B = Backdrop;
  using F = FollowUp;
  constexpr double Y = TutorialWin::BUILDING_Y;
  static const std::vector<Member> members = {
      {"tutorial.Selhalf", "tut_2_selhalf", WORKSHOP_PAGES, "BLACKSMITH", "Blacksmith", "SELHALF", Y, B::FromPage2,
       F::Workshop, 0},
      {"tutorial.Tiprang", "tut_2_tiprang", WORKSHOP_PAGES, "PROFESSOR", "Scientist", "TIPRANG", Y, B::FromPage2,
       F::Workshop, 0},
      {"tutorial.Airborne", "tut_2_airborne", WORKSHOP_PAGES, "WIZARD", "Wizard", "AIRBORNE", AIRBORNE_Y, B::FromPage2,
       F::Workshop, 0},
      {"tutorial.Selansw", "tut_2_selansw", WORKSHOP_PAGES, "INNKEEPER", "Inn", "SELANSW", Y, B::FromPage2, F::Workshop,
       0},
      {"tutorial.Subject", "tut_2_subject", WORKSHOP_PAGES, "GENERAL", "General", "SUBJECT", Y, B::FromPage2,
       F::Workshop, 0},
      {"tutorial.Fortress", "tut_2_fortress", WORKSHOP_PAGES, "ARCHITECT", "Architect", "FORTRESS", Y,
       B::FromPage2WithSecond, F::Workshop, 0},
      {"tutorial.Tipaver", "tut_2_tipaver", WORKSHOP_PAGES, "PET_MERCHANT", "Petmerchant", "TIPAVER", Y, B::FromPage2,
       F::Workshop, 0},
      {"tutorial.Castle", "tut_castle", 1, "MESSENGER", "Castle", "GOLD2", CASTLE_Y, B::AsPlaced, F::CastleThenEnd, 0},
      {"tutorial.Taxcollect", "tut_taxcollect", 1, "CEREMONY_MASTER", "Castle", "GOLD2", CASTLE_Y, B::FromPage2,
       F::EndThenCastle, 0},
      {"tutorial.Lvlup", "", 0, "CEREMONY_MASTER", "Farmer", "GOLD2", Y, B::FromPage2, F::CastleThenEnd, 0},
      {"tutorial.SelhalfGiftUp", "tut_gift_selhalf", 1, "BLACKSMITH", "Blacksmith", "SELHALF", Y, B::FromPage2,
       F::Workshop, 1},
      {"tutorial.Badges", "tut_2_badges", 3, "KING", "Castle", "", Y, B::None, F::Badges, 0},
  };
  return members;
}

// Each page uses two consecutive numbers, the even one for the character and the odd one for the
// player. Page 1 gives _s00 and _s01, page 5 gives _s08 and _s09.
TutorialWin::Page TutorialWin::PageIds(const std::string& stem, int page) {
  char npc[16], player[16];
  std::snprintf(npc, sizeof npc, "_s%02d", 2 * page - 2);
  std::snprintf(player, sizeof player, "_s%02d", 2 * page - 1);
  return {stem + npc, stem + player};
}

// A booster number in the record wins. Otherwise the name is looked up in the help field names and
// its position counted from 1, so the third name gives 3. An action without a colon is taken whole
// as the name, and an unknown name gives 0.
int TutorialWin::BoosterOf(const Member& member, const std::string& action) {
  if (member.booster > 0) return member.booster;
  const auto colon = action.find(':');
  const std::string name = colon == std::string::npos ? action : action.substr(colon + 1);
  const auto& names = syscode::Sys::HelpFieldNames();
  const auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? 0 : int(it - names.begin()) + 1;
}

// Builds one page for the level reached, then optional pages for what the level-up brought. The
// texts are already translated here, unlike the page ids of the other members.
std::vector<TutorialWin::Page> TutorialWin::LevelUpPages() {
  if (!syscode::VillageApi::VillageShown()) return {};
  auto translated = [](const char* a, const char* b) { return Page{syscode::Lang::Get(a), syscode::Lang::Get(b)}; };
  std::vector<Page> pages;
  // Level 200 itself still gets the farm upgrade page, since only levels above it count here;
  // level 40 gets the new farm page and 41 the upgrade page.
  if (syscode::Sys::mydata.xplevel > LEVEL_200)
    pages.push_back(translated("tut_lvlup_lvl200_00", "tut_lvlup_lvl200_01"));
  else if (syscode::Sys::mydata.xplevel <= LAST_NEW_FARM_LEVEL)
    pages.push_back(translated("tut_lvlup_newfarm_00", "tut_lvlup_newfarm_01"));
  else
    pages.push_back(translated("tut_lvlup_farmupgrade_00", "tut_lvlup_farmupgrade_01"));
  const rt::Value& change = syscode::Sys::tag_levelchange;
  auto number = [&change](const char* name) {
    // Without a level change record each number reads as 0, which leaves out the optional pages
    // below.
    return change.IsRecord() ? syscode::Util::NumberVal(change[name]) : 0.0;
  };
  if (number("ENERGYREFILL") == 1) {
    pages.push_back(number("ENERGYINCREMENT") > 0 ? translated("tut_lvlup_erefillinc_00", "tut_lvlup_erefillinc_01")
                                                  : translated("tut_lvlup_erefill_00", "tut_lvlup_erefill_01"));
  }
  if (number("ELDORADO") == 1) pages.push_back(translated("tut_lvlup_eldorado_00", "tut_lvlup_eldorado_01"));
  return pages;
}

void TutorialWin::Prepare(const std::shared_ptr<syscode::WinProperties>&) {
  // The castle tutorial has the same follow-up, so the page count of 0 is what tells the level-up
  // tutorial apart.
  const bool levelup = member_.followup == FollowUp::CastleThenEnd && member_.pages == 0;
  if (levelup) {
    texts = LevelUpPages();
    if (texts.empty()) return;  // closed as soon as it has opened
  }
  int pages = member_.pages;
  // A player without a name gets one page more, the fourth, matching the avatar window that
  // AfterClose then tries to open first.
  if (member_.followup == FollowUp::Badges && syscode::Sys::mydata.name.empty()) ++pages;
  // Runs zero times for the level-up tutorial, whose pages are already in `texts`.
  for (int page = 1; page <= pages; ++page) {
    const Page ids = PageIds(member_.textid, page);
    texts.emplace_back(syscode::Lang::Get(ids.first), syscode::Lang::Get(ids.second));
  }
  buildingname = member_.building;
  iconname = member_.icon;
  if (auto npc = Child<uibase::VuzoCharacters>("NPC")) npc->Set(member_.npc, NPC_FRAMES[0]);
  GotoAndStop(1);
  BindButtons();
  if (auto avatar = Child<syscode::AvatarMov>("AVATAR")) avatar->ShowUID(syscode::Sys::mydata.id);
  if (auto icon = Child<uibase::VuzoIconset>("ICON")) icon->Set(iconname);
  uibase::Building::LoadGFX(rt::Bind(this, &TutorialWin::OnAssetsLoaded));
  DrawPage();
}

void TutorialWin::AfterOpen() {
  // Prepare left without pages; the closing is done here, once the window is open.
  if (texts.empty()) syscode::WinMgr::CloseWindow(this);
}

void TutorialWin::BindButtons() {
  if (auto next = Child<uibase::VuzoButton>("BTN_NEXT")) {
    next->AddEventClick(rt::Bind(this, &TutorialWin::OnNextClicked));
    next->SetIcon("PLAY");
  }
  if (auto prev = Child<uibase::VuzoButton>("BTN_PREV")) {
    prev->AddEventClick(rt::Bind(this, &TutorialWin::OnPrevClicked));
    prev->SetIcon("LEFT");
  }
}

void TutorialWin::OnAssetsLoaded() {
  // A second call must not add another building, and a window that returned early from Prepare has
  // no building name.
  if (buildinginstance || buildingname.empty()) return;
  buildinginstance = uibase::Building::Create(buildingname);
  // The player may have turned pages while the graphics loaded, so the level comes from the
  // current page: index 2 gives level 3. The inner max keeps the upper bound at 1 or more, as
  // clamp requires.
  buildinginstance->SetLevel(std::clamp(index + 1, 1, int(std::max<size_t>(texts.size(), 1))));
  if (buildinginstance->BG) buildinginstance->BG->SetVisible(false);
  AddChild(buildinginstance);
  const double height = buildinginstance->Height();
  // Brings buildings of different sizes to one height: a building 400 high is scaled by 0.5. A
  // height of 0 would divide by zero, so the scale is then left alone.
  if (height > 0) buildinginstance->SetScale(BUILDING_HEIGHT / height);
  buildinginstance->SetX(BUILDING_X);
  buildinginstance->SetY(member_.building_y);
  syscode::Imitation::UpdateAll(this);
}

void TutorialWin::DrawPage() {
  // Must come before `texts` is indexed below. It also catches an empty list, as index 0 is
  // already past its end.
  if (index >= int(texts.size())) {
    syscode::WinMgr::CloseWindow(this);
    return;
  }
  if (index <= 0) index = 0;
  if (auto prev = Child<uibase::VuzoButton>("BTN_PREV")) prev->SetEnabled(index > 0);
  if (buildinginstance) buildinginstance->SetLevel(index + 1);
  // The cap at 4 keeps the index inside the five moods however many pages there are.
  if (auto npc = Child<uibase::VuzoCharacters>("NPC")) npc->Set(member_.npc, NPC_FRAMES[std::min(index, 4)]);
  const bool backdrop = index > 0;
  // These backdrops are hidden on page 1 and shown from page 2 on; for AsPlaced and None the
  // layout's own state is left untouched.
  if (member_.backdrop == Backdrop::FromPage2 || member_.backdrop == Backdrop::FromPage2WithSecond) {
    if (auto bg = ChildByName("BOOSTERBG")) bg->SetVisible(backdrop);
  }
  if (member_.backdrop == Backdrop::FromPage2WithSecond) {
    if (auto bg = ChildByName("BOOSTERBG2")) bg->SetVisible(backdrop);
  }
  const std::string& name = syscode::Sys::mydata.name;
  // The name is filled in at each drawing, so `texts` keeps its form without the name.
  PlaceText("NPCTEXT", syscode::Lang::WithName(texts[size_t(index)].first, name));
  PlaceText("AVATARTEXT", syscode::Lang::WithName(texts[size_t(index)].second, name));
  syscode::Imitation::UpdateAll(this);
}

// A bubble or field that the layout lacks is skipped silently.
void TutorialWin::PlaceText(const char* bubble, const std::string& text) {
  auto holder = Child<rt::Container>(bubble);
  if (auto field = holder ? uibase::LabelField(holder->ChildByName("FIELD")) : nullptr)
    syscode::Util::SetText(*field, text);
}

void TutorialWin::OnNextClicked() {
  ++index;
  DrawPage();
}

void TutorialWin::OnPrevClicked() {
  --index;
  DrawPage();
}

// The tutorial action ends in the workshop's callback, not here. That callback captures nothing,
// so it does not depend on this window still existing.
void TutorialWin::FollowUpWorkshop() {
  const int booster = BoosterOf(member_, Tutorial::currentaction);
  auto properties = std::make_shared<syscode::WinProperties>();
  properties->values.Set("boosterid", booster);
  properties->callbackfunc = [](const rt::Value&) {
    syscode::VillageApi::RedrawVillage();
    Tutorial::TutorialFinished();
  };
  syscode::WinMgr::OpenWindow(FORGE_WINDOW, properties);
}

void TutorialWin::AfterClose() {
  TutorialHost& host = TutorialHost::Current();
  // The order inside the cases matters: finishing the action before or after opening the castle is
  // the whole difference between CastleThenEnd and EndThenCastle.
  switch (member_.followup) {
    case FollowUp::Workshop: FollowUpWorkshop(); break;
    case FollowUp::CastleThenEnd:
      host.open(CASTLE_WINDOW);
      Tutorial::TutorialFinished();
      break;
    case FollowUp::EndThenCastle:
      Tutorial::TutorialFinished();
      host.open(CASTLE_WINDOW);
      break;
    case FollowUp::Badges:
      if (syscode::Sys::mydata.name.empty() && host.avatar_window_available()) {
        // The castle is opened from the avatar window's callback, while the action is finished
        // below as soon as open_avatar returns. The callback holds the host by reference, so the
        // host has to outlive it.
        host.open_avatar([&host] { host.open(CASTLE_WINDOW); }, false);
      } else {
        host.open(CASTLE_WINDOW);
      }
      Tutorial::TutorialFinished();
      break;
  }
}

template <int K>
TutorialMember<K>::TutorialMember() : TutorialWin(Members()[K]) {}

template <int K>
void TutorialMember<K>::StartMe() {
  syscode::WinMgr::OpenWindow(Members()[K].symbol, std::make_shared<syscode::WinProperties>());
}

namespace {

template <int... K>
void RegisterAll(std::integer_sequence<int, K...>) {
  (syscode::WinRegistration<TutorialMember<K>>(Members()[K].symbol), ...);
}

// The count must equal the number of records in Members(): a larger one would index past the
// table, a smaller one would leave windows unregistered. Calling Members() during static
// initialisation works because its table is built on first use.
const bool REGISTERED = (RegisterAll(std::make_integer_sequence<int, 12>()), true);

}  // namespace

}  // namespace tutorial
