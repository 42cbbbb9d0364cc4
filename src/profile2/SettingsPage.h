// The settings page of the own profile: the country, friendly-game invitations and rating
// games, sound effects and music, the automatic login on a phone, the newsletter, and the
// account's password, e-mail address and deletion. Flags and country go to the game server with
// `SETDATA`; the account queries to the web back end, whose outcome the window shows.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "profile2/Profile2Page.h"

namespace rt {
class TextField;
}

namespace profile2 {

class SettingsPage : public Profile2Page {
 public:
  static constexpr const char* STAL_PHP = "stal_data.php?";
  static constexpr const char* NEWSLETTER_PHP = "client_newsletter.php?stoc=";
  static constexpr const char* LOGIN_RECORD = "login";
  static constexpr int EFFECTS_MASK = 255;
  static constexpr int MUSIC_MASK = 3840;
  static constexpr double COUNTRY_ROW = 32;
  /// The inputs that hold a password, and every input of the page.
  static constexpr std::array<const char*, 5> PASSWORDS = {"OLDPASS", "NEWPASS", "RPASS", "PASS", "DELETE_ME_PASS"};
  static constexpr std::array<const char*, 6> INPUTS = {"OLDPASS", "NEWPASS", "RPASS",
                                                        "EMAIL",   "PASS",    "DELETE_ME_PASS"};

  void Start(rt::Value* userdata) override;
  void Destroy() override;

  void Draw(rt::Value* record);
  void UpdateCheckBoxes();
  void EraseInputs();
  void HideWin();
  void RestoreWin();

  void OnSaveCountry();
  void OnCountryListClick(int index);
  void DrawCountryLine(rt::Clip& row, int index);
  void OnFriendlyClick();
  void OnQPRGameClick();
  void OnEffectsClick();
  void OnMusicClick();
  void OnAutologinClick();
  void OnNewsletterClick();
  void OnNewsletterResult(rt::Value& args);
  void OnChangePassClick();
  void OnChangeEmailClick();
  void OnDeleteMeClick();

  /// The typed text of input `name`.
  std::string InputText(const char* name) const;

 private:
  void SetUpInputs();
  void FlipFlag(uint32_t bit);
  void Tick(const char* box, bool ticked);
  bool Ticked(const char* box) const;
  void Click(const char* name, void (SettingsPage::*handler)());
  void PostAccount(rt::Value body, const char* titleid, const char* successid);
  void ShowError(const char* messageid);
  bool Newsletter() const;

  rt::Value* userdata_ = nullptr;
  rt::Value fallback_ = rt::Value::MakeRecord();
  bool inputs_set_ = false;
};

}  // namespace profile2
