// The avatar window: the player composes the built-in avatar from parts (eight tabs, a picker of
// up to eight parts, up to fifteen colours, two sexes, a live preview that blinks and glances)
// and confirms it, which stores it on the game server. A player without a display name first
// chooses one, with suggestions from the web back end, and cannot leave before a name has been
// accepted; a player without an e-mail address may register one afterwards.
//
// The window runs in steps: the name step, the avatar step (a named player), the registration
// step; each keeps the close button and the confirm button as its table says.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/loop/Loop.h"
#include "runtime/value/Value.h"
#include "syscode/avatar/AvatarProperties.h"
#include "syscode/imitation/TouchEvent.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinProtocol.h"

namespace rt {
class Clip;
class TextField;
}  // namespace rt

namespace uibase {
class VuzoButton;
}

namespace settings {

class AvatarWin : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "settings.AvatarWin";
  /// The avatar and the editor's picker are made of the avatars' head symbol as the window
  /// prepares: its drawings are parsed ahead with the window's.
  static const std::array<const char*, 1> MAKES;
  /// What the window's callback gets, however it closes by its own hand.
  static constexpr const char* READY = "SET_NAME_READY";
  /// The tabs in order, for `TAB1` to `TAB8`.
  static constexpr std::array<const char*, 8> PROPNAMES = {"HEAD",  "NOSE", "HAIR",   "EAR",
                                                           "MOUTH", "EYE",  "FACIAL", "BACK"};
  static constexpr int PICKER_BUTTONS = 8;
  static constexpr int SWATCHES = 15;
  static constexpr int MAX_NAME = 12;
  static constexpr size_t MIN_NAME = 4;
  /// The wait after a change of the name before its suggestions are asked for.
  static constexpr int SUGGEST_DELAY_MS = 500;
  /// How long the suggestion lines stay shown, until an answer says otherwise.
  static constexpr double DEFAULT_SUGGESTION_SECONDS = 30;
  /// How long the name step waits for the game server to store the avatar before it goes on
  /// without its answer (a command sent without a connection never gets one).
  static constexpr int STORE_WAIT_MS = 15000;

  enum class Step { Name, NameQuery, Storing, Avatar, Registration, RegistrationQuery, Registered };

  static inline std::shared_ptr<AvatarWin> mc;
  /// The names of the last suggestion answer, all of them, for the run.
  static inline std::vector<std::string> namesug;
  /// A suggestion query is under way.
  static inline bool issuggestionsloading = false;
  static inline double namesug_timeout = DEFAULT_SUGGESTION_SECONDS;
  /// An address was registered in this run: no confirmation asks for one again.
  static inline bool registered = false;

  /// Whether a confirmation leads to the registration of an e-mail address.
  static bool NeedsRegistration();

  /// The waiting hall's protocol: the window stays as it is.
  static void DrawScreen() {}

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterOpen() override;
  void AfterClose() override;
  /// Only while the close button shows: the back key closes without the callback.
  std::optional<bool> CanClose() override;

  /// Closes the window with the callback; nothing once it is closed.
  void Hide();
  void ConfirmClick();

  Step step() const { return step_; }
  const syscode::AvatarProperties& properties() const { return properties_; }
  /// The tab shown, one of PROPNAMES.
  const std::string& current_prop() const { return current_prop_; }
  bool EditorOpen() const { return editoropen_; }
  /// True while the social network's picture is chosen instead of the built-in avatar.
  bool CustomTicked() const;

  // The editor.
  void OnTabClick(syscode::TouchEvent& event);
  void OnPickerClick(syscode::TouchEvent& event);
  void OnSwatchClick(syscode::TouchEvent& event);
  void OnSexClick(syscode::TouchEvent& event);
  void OnEditorButton();
  void OnCustomClick();

  // The steps.
  void OnSNameChange();
  void LoadSuggestions(const std::string& triedname);
  void OnNameSug(const rt::Value& answer, const std::string& asked);
  void OnSuggClick(syscode::TouchEvent& event);
  void OnSendNameAndAvatar();
  void SendAvatarAndCode(const rt::Value& answer);
  void OnRegistration();
  void OnRegistrationResult(const rt::Value& answer);
  void OnChecks();

  /// The text of the name field.
  std::string NameText() const;
  std::shared_ptr<rt::TextField> Field(const char* name) const;
  std::shared_ptr<uibase::VuzoButton> Button(const char* name) const;

 private:
  void BuildEditor();
  void SetCurrentTab(const std::string& prop);
  void DrawAvatar();
  void DrawPicker();
  void DrawSwatches();
  void ShowEditor(bool open);
  void ChooseBuiltIn();
  void PlayPartAnim(const std::string& prop);
  void PlayHeadAnim();
  void PressFeedback(rt::DisplayObject& button);
  void Speak(const std::string& id);

  void ShowNameReg();
  void ShowAvatarReg();
  void ShowEmailRegistration();
  void StoreAvatar(bool await);
  void AfterStored();
  void SetConfirmEnabled(bool enabled);
  void SetCloseShown(bool shown);
  void SetMark(int frame);
  void ShowDesc(const std::string& id);
  void ShowWrong(const std::string& id);
  void HideRecommendedLines();
  void SetRegText(const std::string& id);

  std::shared_ptr<syscode::WinProperties> params_;
  syscode::AvatarProperties properties_;
  std::string current_prop_ = "HEAD";
  std::shared_ptr<rt::Clip> avatarmc_;
  std::shared_ptr<syscode::AvatarMembers> avatarmembers_;
  std::optional<std::pair<std::string, std::string>> guiddata_;
  bool editoropen_ = false;
  /// The part number that each picker button stands for on the tab shown.
  std::array<int, PICKER_BUTTONS> pickvalues_{};
  Step step_ = Step::Avatar;
  bool newsletter_ = false;
  std::string regemail_;
  rt::Timer suggest_timer_;
  rt::Timer hide_lines_timer_;
  rt::Timer store_timer_;
  syscode::Util::EventHandler namechange_;
};

}  // namespace settings
