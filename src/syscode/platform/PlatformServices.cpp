// The device services of the platform facade: the encrypted store, the social network,
// interstitial ads and the native text inputs.
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "syscode/config/Config.h"
#include "syscode/platform/Android.h"
#include "syscode/platform/Platform.h"
#include "syscode/util/Util.h"

namespace syscode {

// Outside a mobile build there is no store to ask, so a load gives null and a save gives false.
rt::Value Platform::LoadPersistentData(const std::string& key) {
  return Mobile() ? flamc_->LoadPersistentData(key) : rt::Value(nullptr);
}

bool Platform::SavePersistentData(const std::string& key, const rt::Value& record) {
  return Mobile() && flamc_->SavePersistentData(key, record);
}

void Platform::FacebookLogin(const Callback& cb) {
  if (Mobile()) {
    Util::DebugConsole("FacebookLogin");
    flamc_->FacebookLogin(Config::facebook_appid, cb);
  } else if (cb) {
    // The callback runs before this method returns, with the null that stands for failure.
    cb(nullptr);
  }
}

void Platform::FacebookInvite(const std::string& recipients, const std::string& title, const std::string& message,
                              const Callback& cb) {
  if (Mobile()) {
    Util::DebugConsole("FacebookInvite");
    flamc_->FacebookInvite(recipients, title, message, cb);
  } else if (cb) {
    cb(nullptr);
  }
}

// This and SocialSimulated need only a layer, not the android or ios flag that login and invite
// require through Mobile().
rt::Value Platform::InvitableFriends() { return flamc_ ? flamc_->InvitableFriends() : rt::Value(nullptr); }

bool Platform::SocialSimulated() { return flamc_ && flamc_->SocialSimulated(); }

void Platform::FacebookLogout(const Callback& cb) {
  if (Mobile())
    flamc_->FacebookLogout(Config::facebook_appurl, cb);
  else if (cb)
    cb(nullptr);
}

bool Platform::InitInterstitial(const std::string& publisher_id, const std::string& ad_unit_id) {
  return Config::android && flamc_ && flamc_->CheckAdMobSupport(publisher_id, ad_unit_id);
}

bool Platform::LoadInterstitial(const std::function<void(bool)>& ready, bool test) {
  if (Config::android && flamc_) return flamc_->LoadInterstitial(ready, test);
  if (ready) ready(false);
  return false;
}

void Platform::ShowInterstitial(const std::function<void()>& ready, bool handle_deactivation) {
  if (!Config::android || !flamc_) {
    if (ready) ready();
    return;
  }
  // Raised before the ad is shown, so that if the ad sends the program to the background,
  // OnDeactivate pauses the client but keeps the connection. It is lowered only after `ready` has
  // run.
  if (handle_deactivation) silentactivate = true;
  flamc_->ShowInterstitial([ready, handle_deactivation] {
    if (ready) ready();
    if (handle_deactivation) silentactivate = false;
  });
}

void Platform::LoadAndShowInterstitial(const std::function<void(const rt::Value&)>& ready, const rt::Value& params) {
  auto show = [ready, params] {
    // The flag is handled here, and `false` is passed below, because ShowInterstitial would
    // otherwise lower it without looking at deactivated_.
    silentactivate = true;
    ShowInterstitial(
        [ready, params] {
          if (ready) ready(params);
          // If the program is still in the background when the ad ends, the flag must stay up:
          // OnActivate then skips the resume window, and DoActivate lowers it.
          if (!deactivated_) silentactivate = false;
        },
        false);
  };
  const bool loading = LoadInterstitial(
      [ready, params, show](bool available) {
        if (available)
          show();
        else if (ready)
          ready(params);
      },
      false);
  if (!loading) show();
}

void Platform::VibrateDevice(int /*duration_ms*/) {}

std::shared_ptr<rt::TextField> Platform::CreateStageText(double x, double y, double width, double height,
                                                         bool multiline, double size) {
  if (!flamc_) return nullptr;
  std::shared_ptr<rt::TextField> input = flamc_->CreateStageText(x, y, width, height, multiline);
  input->SetType(rt::TextType::Input);
  // The format is read, changed and set back, so the layer's other text defaults survive and only
  // the size differs.
  rt::TextFormat format = input->DefaultFormat();
  format.size = size;
  input->SetDefaultFormat(format);
  return input;
}

void Platform::SetStageTextPos(rt::TextField& input, double x, double y) { input.SetPosition(x, y); }

void Platform::FocusStageText(const std::shared_ptr<rt::TextField>& input) {
  // Does nothing without a layer or with a null input, such as CreateStageText returns when there
  // is no layer.
  if (flamc_ && input) flamc_->stage().SetFocus(input);
}

// Equal ends make an empty selection: in a text of 5 characters both are 5, which puts the caret
// after the last one.
void Platform::SelectEndStageText(rt::TextField& input) { input.SetSelection(input.Length(), input.Length()); }

void Platform::DisposeStageText(rt::TextField& input) {
  // A field that has no parent is left as it is, so disposing of a detached field changes nothing.
  if (rt::Container* parent = input.Parent()) parent->RemoveChild(&input);
}

}  // namespace syscode
