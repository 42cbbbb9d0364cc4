// The profile window: one player's profile under header tabs. The own profile has the pages
// profile, messages, friends, settings and missions; another player's the profile page alone.
// Before it shows, the window loads the player's user record from the web back end and the
// soldier skin catalogue from the game server. It keeps the friendship toward the shown player,
// sends the clan commands that the profile page confirms and shows the outcome of the settings'
// account queries. The schools page is built with the window, but its tab stays hidden.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/loop/Loop.h"
#include "runtime/loop/Signal.h"
#include "runtime/value/Value.h"
#include "syscode/windows/WinProtocol.h"
#include "uibase/army/SoldierSkins.h"

namespace pugi {
class xml_node;
}

namespace rt {
class SvgDocument;
}

namespace profile2 {

using SoldierSkin = uibase::SoldierSkin;
using SoldierSkins = uibase::SoldierSkins;

class Profile2Page;

/// A country the settings page offers.
struct CountryChoice {
  std::string id;
  std::string name;
  std::string desc;
};

class Profile2 : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "profile2.Profile2";
  /// The profile page's level frame, every level's drawings of it: parsed ahead with the
  /// window's, on a worker, where the module that holds it is loaded by then.
  static const std::array<const char*, 1> MAKES;
  static constexpr const char* USERDATA_PHP = "client_userdata.php?stoc=";
  static constexpr const char* CLAN_PHP = "client_clans.php?";
  static constexpr const char* STORE_COMMAND = "GETSTOREITEMS ";
  static constexpr int PAGES = 6;
  static constexpr int MISSIONS = 5;
  static constexpr int HELP_TAB = 10;
  static constexpr int HELP_SUBTAB = 3;
  /// How long the window waits for the skin catalogue before it opens with the owned skins.
  static constexpr int64_t STORE_WAIT_MS = 10000;

  static inline std::shared_ptr<Profile2> mc;
  /// Set from `Prepare` until `AfterOpen`, for every instance.
  static inline bool opening = false;

  /// The shown player's id, as text.
  std::string uid;
  int actPageNumber = 1;
  /// The shown player's user record; null until it has arrived.
  rt::Value usersdata = nullptr;
  int selected_soldier = 0;
  SoldierSkins::Catalogue soldiers;
  /// When the catalogue arrived, on the loop's clock.
  int64_t reftime = 0;
  /// The shown player's entry in the friend lists; null when there is none.
  rt::Value friendship = nullptr;
  std::vector<CountryChoice> countryList;

  /// The countries a player may choose: the country table without the ids that name no
  /// country, sorted by name.
  static std::vector<CountryChoice> BuildCountryList();
  /// Closes the open window, if one is open.
  static void Hide();
  /// Shows the outcome of an account query of the settings page.
  static void ShowResult(const rt::Value& result, const std::string& titleid, const std::string& successid);
  /// The answer of the question that confirms a clan command: `params` holds `cmd`, `msg` and
  /// `target`; 1 sends it.
  static void OnSendMemberRequest(int answer, const rt::Value& params);
  static void OnMemberRequestResult(const rt::Value& result);
  static void OnClanCommandReady();

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterOpen() override;
  void AfterClose() override;

  /// Whether the window shows the player's own profile.
  bool OwnProfile() const;
  void OnMyDataChange();
  /// Takes the friendship anew and draws the current page; `direct` also tells an open post
  /// office.
  void OnFriendsChanged(bool direct = true);
  void DrawTabs();
  void OnVuzoTabClick(int page);
  /// Hides every page; `erase` also empties the settings' inputs.
  void HidePages(bool erase = true);
  /// The page `n` (1 to 6); null when the layout has none of that class.
  Profile2Page* Page(int n) const;
  /// The page's clip `n` (1 to 6), whatever its class.
  std::shared_ptr<rt::DisplayObject> PageClip(int n) const;
  /// Asks for the user record of `uid` again.
  void LoadUserData();

 private:
  void OnUserData(rt::Value& args);
  void RequestStore();
  void OnStoreAnswer(int result, const pugi::xml_node& answer);
  void OnStoreWaitOver();
  void ApplyCatalogue(std::string_view text);
  void DrawMissionsPage();
  void Close();
  /// Hides the close and help buttons while another window is in front of the profile.
  void ShowCornerButtons();
  /// Stops listening and releases the pages; once, however the window closes.
  void Release();

  bool tabs_set_ = false;
  bool store_pending_ = false;
  bool released_ = false;
  rt::Timer store_wait_;
  /// The level frames' drawings, parsed when the user record came, until the page is drawn.
  std::vector<std::shared_ptr<const rt::SvgDocument>> parsedahead_;
  rt::ScopedConnection windowchange_;
  rt::ScopedConnection mydatachange_;
  rt::ScopedConnection friendschanged_;
};

}  // namespace profile2
