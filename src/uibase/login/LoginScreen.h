// The first screen of the application builds: it logs the player in on the web back end, by
// e-mail and password, as the device's guest, by a friendly-game code (a guest login that then
// leads into that game's room) or, until its end date, by the social network, and hands the
// login to the server link. It is the window manager's base screen, so messages open over it;
// the core hides it when the game server's first message has arrived.
//
// One of four panels is shown: the input panel, the login-problem panel (password reminders),
// the connection-error panel and the social panel. Every query disables the inputs of the panel
// shown until its answer has come; an answer that comes after the screen has gone finds nobody.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/loop/Signal.h"
#include "runtime/value/Value.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/windows/WinProtocol.h"
#include "uibase/login/LoginRecords.h"

namespace rt {
class Container;
class TextField;
}  // namespace rt

namespace uibase {

class Button;

class LoginScreen : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "uibase.LoginScreen";

  enum class Panel { None, Input, LoginError, ConnError, Fb };

  /// The help centre's privacy and terms articles: settings of the build, one for the sites
  /// "hu" and "cz" each and one for every other site.
  static constexpr const char* PRIVACY_HU = "https://help.velmora.example/hu/articles/privacy";
  static constexpr const char* PRIVACY_CZ = "https://help.velmora.example/cs/articles/privacy";
  static constexpr const char* PRIVACY_EN = "https://help.velmora.example/en/articles/privacy";
  static constexpr const char* TOS_HU = "https://help.velmora.example/hu/articles/terms";
  static constexpr const char* TOS_CZ = "https://help.velmora.example/cs/articles/terms";
  static constexpr const char* TOS_EN = "https://help.velmora.example/en/articles/terms";
  /// The social login ended on this local date; later it only points to the e-mail login.
  static constexpr int SOCIAL_END_YEAR = 2019, SOCIAL_END_MONTH = 4, SOCIAL_END_DAY = 18;
  /// The server's message after a login opens this long after the answer.
  static constexpr int64_t SERVER_MESSAGE_DELAY_MS = 1000;
  static constexpr const char* CODE_DIGITS = "0-9";
  /// The longest texts the fields take: an e-mail address, a password, a friendly-game code.
  static constexpr int MAX_ADDRESS = 254;
  static constexpr int MAX_PASSWORD = 128;
  static constexpr int CODE_LENGTH = 4;

  /// The live screen, set and cleared by the window manager.
  static inline std::shared_ptr<LoginScreen> mc;
  /// The "login" record as read at start, and the "guid" record; none until there is one.
  static inline std::optional<LoginRecord> logindata;
  static inline std::optional<GuidRecord> guiddata;
  /// Automatic login allowed, as the stored record said at start.
  static inline bool isautologin = true;
  static inline std::string autologintype;
  /// True until the first panel has been drawn.
  static inline bool isdatawaiting = true;

  Panel pagename = Panel::None;
  bool inputenabled = true;
  bool checkPrivacy = false;
  bool checkTos = false;

  /// Enters the screen in the class registry and the window class table; start-up calls it
  /// once, before the base UI module is loaded.
  static void Register();

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterClose() override;
  /// Removes the screen as the base screen.
  static void Hide();

  /// Shows one panel: the input panel for Panel::None or Panel::Input.
  void Draw(Panel panel = Panel::Input);
  /// Enables or disables the inputs of the panel shown, then runs CheckChecks.
  void SetInputsEnable(bool enable = true);
  /// The guest button follows the two consent boxes, and stays off while a query is pending.
  void CheckChecks();
  /// Fits and centres the panels and lets the backdrop cover the whole stage.
  void Align();

  void OnMailLogin();
  void OnGuestLogin();
  void OnCodeLogin();
  void OnSocialLogin();
  /// A reminder with the text of the field beside the pressed button: "pass" or "infos".
  void OnReminder(const std::string& key);

  /// The text field of a panel's child (a label or a field), or null.
  std::shared_ptr<rt::TextField> Field(const char* panel, const char* child) const;
  /// The button of a panel, or null.
  Button* ButtonOf(const char* panel, const char* child) const;
  std::shared_ptr<rt::Container> PanelClip(const char* panel) const;

 private:
  void MakeInputs();
  void ReadStoredRecords();
  void StartAutoLogin();
  void DrawInput();
  void DrawLoginError();
  void DrawConnError();
  void DrawFb();
  void Listen(const char* panel, const char* child, void (LoginScreen::*method)());
  void OnButton(const char* panel, const char* child, void (LoginScreen::*method)());
  void FillInputs();
  void ToggleCheck(const char* box);
  void SetPanelInputs(const char* panel, std::initializer_list<const char*> buttons,
                      std::initializer_list<const char*> inputs, bool enable);
  /// The fields the device shows over the screen go off while a window covers it, and come
  /// back as they were when the last window has gone.
  void OnWindowChange();
  /// Return typed in a field sends its form, as its button would.
  void OnTyped(rt::Event& event);
  /// The consent articles of the site.
  static std::string PrivacyAddress();
  static std::string TosAddress();
  static bool SocialLoginEnded();

  void SendPing();
  void SendGuestQuery();
  void OnPingAnswer(const rt::Value& answer);
  void OnLoginAnswer(const rt::Value& answer);
  void OnGuestAnswer(const rt::Value& answer);
  void OnReminderAnswer(const rt::Value& answer);
  void OnSocialNetwork(const rt::Value& record);
  void LoginSucceeded(const rt::Value& data);
  /// Runs CheckChecks, then shows a message; `then` runs after it has closed.
  void Message(const std::string& title, const std::string& text, std::function<void()> then);
  /// What a failed answer shows: the server's own reason, or for a failure of the transport
  /// "server_connect_error" with the code, never the answer itself.
  static std::string FailureText(const rt::Value& answer);
  /// "server_connect_error", a line break, "#" and the code.
  static std::string CodeText(int code);

  rt::ScopedConnection windowchange_;
  rt::ScopedConnection typed_;
};

}  // namespace uibase
