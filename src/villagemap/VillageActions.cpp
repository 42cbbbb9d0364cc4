// What a tap on a building of the village opens: the waiting hall, the castle, the shop, the
// other screens, the camp's video offer, or a booster workshop once it is unlocked, the first
// time through the booster's introduction.
#include <algorithm>
#include <array>

#include <pugixml.hpp>

#include "runtime/codec/XmlAttributes.h"
#include "runtime/tween/Tween.h"
#include "syscode/api/TutorialApi.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/diag/DBG.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/platform/Platform.h"
#include "syscode/platform/PlatformHost.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "syscode/windows/UIBase.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/notifications/Notifications.h"
#include "villagemap/VillageMap.h"

namespace villagemap {

using syscode::Sys;
using syscode::Util;

namespace {

/// The window flags of the seven boosters with an introduction.
struct Intro {
  const char* booster;
  // One bit of windowflags; while it is clear, the introduction is still due.
  uint32_t flag;
};
// The flags are separate powers of two, so they combine in one number: windowflags 5 is 1 + 4,
// which marks SELHALF and TIPAVER as done.
constexpr std::array<Intro, 7> INTROS = {{{"SELHALF", 1},
                                          {"SELANSW", 2},
                                          {"TIPAVER", 4},
                                          {"TIPRANG", 8},
                                          {"AIRBORNE", 16},
                                          {"SUBJECT", 32},
                                          {"FORTRESS", 64}}};
// The result code of CHANGEWAITHALL that leads to the naming window instead of an error message.
constexpr int NAMELESS = 88;
/// Where a player without a name chooses one.
constexpr const char* NAME_WINDOW = "settings.AvatarWin";
constexpr int REWARD_OFFER = 1;
constexpr int MESSAGES_PAGE = 2;

// Removes each occurrence of the part, not just a leading one, so "HIT_BANK" gives "BANK". The
// search restarts at the front after each cut. The part must not be empty, since an empty text is
// found every time and the loop would not end.
std::string Without(std::string text, const std::string& part) {
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part)) text.erase(at, part.size());
  return text;
}

// Numbers count from 1 in the order of HelpFieldNames. A name that is not in the list also gives
// 1, the same as the first entry.
int BoosterNumber(const std::string& name) {
  const auto& names = Sys::HelpFieldNames();
  const auto found = std::find(names.begin(), names.end(), name);
  return found == names.end() ? 1 : static_cast<int>(found - names.begin()) + 1;
}

}  // namespace

void VillageMap::OpenWindow(const std::string& name, rt::Value values) {
  // Windows of screens that come later are not built yet: their buildings stand and take the
  // tap, and nothing opens.
  if (!syscode::WinClasses::Find(name)) {
    syscode::DBG::Trace("VillageMap: no window " + name + " in this build");
    return;
  }
  auto properties = std::make_shared<syscode::WinProperties>();
  properties->values = std::move(values);
  syscode::WinMgr::OpenWindow(name, properties);
}

// Accepts the name of an item or of its tap area. The chain handles the buildings with a fixed
// destination; workshop names match no branch and are left to ForgeGate at the end. A tap on the
// bare map or an empty name does nothing.
void VillageMap::BuildingButtonClick(const std::string& targetname) {
  const std::string t = Without(targetname, "HIT_");
  if (t == "MAP" || t.empty()) return;
  const syscode::MyData& d = Sys::mydata;
  if (t == "START_VELMORA") {
    // The reply handler captures nothing, so it does not depend on this village still being open
    // when the answer arrives.
    syscode::Comm::SendCommand("CHANGEWAITHALL", rt::XmlAttributes{{"WH", "GAME"}},
                               [](int result, const pugi::xml_node&) { OnChangeWaithallResult(result); });
  } else if (t == "RANKLIST") {
    OpenWindow("ranklist.Ranklist");
  } else if (t == "POSTOFFICE") {
    OpenWindow("profile2.Profile2", rt::Value::MakeRecord({{"page", MESSAGES_PAGE}}));
  } else if (t == "CASTLE") {
    // The castle opens from level 2 on.
    if (d.xplevel > 1) OpenWindow("castle.Castle");
  } else if (t == "LOBBY") {
    OpenWindow("lobby.Lobby");
  } else if (t == "CLAN") {
    if (!Sys::myclanproperties.IsNull()) OpenWindow("clan.Clan");
  } else if (t == "ATHENEUM") {
    if (d.xplevel >= LIBRARY_LEVEL) OpenWindow("library.Library");
  } else if (t == "BANK") {
    OpenWindow("bank.Bank", rt::Value::MakeRecord({{"funnelid", "VillageMap"}}));
  } else if (t == "FACEBOOKFP") {
    const std::string token = Util::StringVal(syscode::Config::pageparams["fb_access_token"]);
    const std::string permissions = Util::StringVal(syscode::Config::pageparams["permissions"]);
    // The invite window needs a Facebook login, a token and the friends permission together. If
    // one is missing, the page listed for this site opens in the browser, provided there is such a
    // page and the platform supplies a browser function.
    if (syscode::Config::loginsystem == "FACE" && !token.empty() &&
        permissions.find("user_friends") != std::string::npos) {
      OpenWindow("invite.Invite");
    } else {
      const auto& pages = syscode::Config::facebook_fp_url();
      const auto page = pages.find(syscode::Config::siteid);
      auto& open = syscode::PlatformHost::Current().open_browser;
      if (page != pages.end() && open) open(page->second);
    }
  } else if (t == "CAMP") {
    if (auto bubble = map_ ? map_->ChildByName("CAMP_NOTIFICATION") : nullptr) {
      // The tweens and events go before the bubble leaves the map, so neither keeps working on a
      // removed clip.
      rt::Tween::KillTweensOf(bubble.get());
      syscode::Imitation::RemoveEvents(bubble.get());
      map_->RemoveChild(bubble.get());
    }
    if (uibase::Notifications::mc) uibase::Notifications::Remove("videoad");
    // The bubble and the notification are cleared above even when no video is available and no
    // window opens.
    if (Sys::videoad_available) OpenWindow("reward.Reward", rt::Value::MakeRecord({{"type", REWARD_OFFER}}));
  }
  // Runs after the window branches too; an item of type "win" opens no workshop there, because of
  // the type test.
  ForgeGate(t);
}

// Passes an item through three tests in order: it must be on the map and unlocked, its
// introduction must be done, and its type must be "forge".
void VillageMap::ForgeGate(const std::string& t) {
  MapItem* item = FindItem(t);
  if (!item || !Unlocked(item->data)) return;
  for (const Intro& intro : INTROS) {
    if (t == intro.booster && (Sys::mydata.windowflags & intro.flag) == 0) {
      // The tutorial takes over this tap, so the workshop does not open in the same call.
      if (syscode::TutorialApi::Get()) {
        syscode::TutorialApi::TutorialCheck("UL:" + t);
        return;
      }
      break;  // without the tutorials the workshop opens straight away
    }
  }
  if (item->data.type != "forge") return;
  rt::Value values = rt::Value::MakeRecord({{"funnelid", "Village"}, {"boosterid", BoosterNumber(t)}});
  // The window is opened here rather than through OpenWindow because it needs a callback, which
  // OpenWindow does not set; hence the separate test that the class exists.
  if (!syscode::WinClasses::Find("forge.Forge")) return;
  auto properties = std::make_shared<syscode::WinProperties>();
  properties->values = std::move(values);
  properties->callbackfunc = rt::Bind(this, &VillageMap::OnMyDataChange);
  syscode::WinMgr::OpenWindow("forge.Forge", properties);
}

void VillageMap::OnChangeWaithallResult(int result) {
  // 0 needs no reaction and a negative result is passed over in silence; positive codes other than
  // 88 are shown to the player.
  if (result == 0) return;
  if (result == NAMELESS) {
    syscode::WinMgr::OpenWindow(NAME_WINDOW);  // a player must be named before a match
  } else if (result > 0) {
    syscode::UIBase::ShowMessage(syscode::Lang::Get("error"),
                                 syscode::Lang::Get("core_refused_code", std::to_string(result)));
  }
}

}  // namespace villagemap
