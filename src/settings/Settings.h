// The older settings window, one tab a frame: the soldier and the avatar, the game's settings
// (the country, the sound, invitations, the automatic login), the account (password, e-mail
// address, deletion; only for an e-mail account) and the legal notice with the client's version.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "runtime/loop/Loop.h"
#include "runtime/loop/Signal.h"
#include "runtime/value/Value.h"
#include "syscode/windows/WinProtocol.h"
#include "uibase/army/SoldierSkins.h"

namespace pugi {
class xml_node;
}

namespace rt {
class TextField;
}

namespace uibase {
class SoldierMov;
}

namespace settings {

class Settings : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "settings.Settings";
  static constexpr int PAGES = 4;
  /// The sound groups of the player's volumes that the boxes switch.
  static constexpr int64_t EFFECTS_MASK = 255;
  static constexpr int64_t MUSIC_MASK = 3840;
  static constexpr int64_t UF_NOQPRGAME = 2;
  static constexpr int64_t UF_NOFRIENDLY = 4;

  /// Without a link the catalogue never comes: the window then opens with the owned skins.
  static constexpr int64_t STORE_WAIT_MS = 5000;
  static constexpr int64_t COUNTDOWN_MS = 1000;

  static inline std::shared_ptr<Settings> mc;
  static inline int selected_soldier = 0;

  /// The legal notice: the translated text, an empty line and the client's version.
  static std::string ImpressumText();
  /// Shows an account query's answer over the window, which hides meanwhile.
  static void ShowResult(const rt::Value& answer, const std::string& title, const std::string& success);

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterClose() override;
  void Hide();

  void SetActivePage(int page);
  int currentpage() const { return currentpage_; }
  const uibase::SoldierSkins::Catalogue& soldiers() const { return soldiers_; }

 private:
  void ShowCustomSettings();
  void ShowGameSettings();
  void ShowPersonalSettings();
  void ShowImpressum();
  // ---- The soldier skins (SettingsSoldiers.cpp) ----
  void RequestCatalogue();
  void OnStoreItemsCallback(int result, const pugi::xml_node& answer);
  void ApplyCatalogue(const std::string& text);
  void UpdateSoldiers(bool animated);
  void UpdateSoldier(uibase::SoldierMov& clip, int colour);
  void DrawPriceTag(const uibase::SoldierSkin& skin, bool owned);
  void OnPrevNextClick(int step);
  void OnBuyClick();
  void HandleBuyResult(int result);
  void OnTimer();
  int64_t SecondsSinceCatalogue() const;
  void UpdateCheckBoxes();
  void Tick(const char* box, bool ticked);
  void OnBox(const std::string& box);
  void SendFlags(int64_t bit);
  void OnChangePassClick();
  void OnChangeEmailClick();
  void OnDeleteMeClick();
  void SendAccount(const rt::Value& body, const std::string& title, const std::string& success);
  void HideWin();
  void RestoreWin();
  void Caption(const char* child, const std::string& text);
  std::shared_ptr<rt::TextField> Field(const std::string& path) const;

  int currentpage_ = 1;
  bool shown_once_ = false;  // a page has been drawn
  rt::ScopedConnection mydatachange_;
  uibase::SoldierSkins::Catalogue soldiers_;
  /// When the last catalogue came, on the loop's clock, and the countdown of the skin shown.
  int64_t reftime_ = 0;
  int64_t remsec_ = 0;
  bool initialized_ = false;
  std::string countdown_text_;
  std::string random_avatar_;
  rt::Timer soldier_timer_, store_wait_;
  std::array<rt::Timer, 3> jumps_;
};

}  // namespace settings
