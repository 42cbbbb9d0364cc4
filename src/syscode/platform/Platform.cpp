/*
 * Keeps the static state behind the back key and the program's trip to the background and back.
 * Init connects the handlers to the layer's stage. A deactivation pauses the client and, unless it
 * is silent, stops the communication of a live link and notes that a reconnect is due. An
 * activation resumes the tweens and ends in DoActivate, either at once or after the resume window.
 * Both sides work through PlatformHost and share the flags and the saved screen name.
 */
#include "syscode/platform/Platform.h"

#include <algorithm>

#include "runtime/display/Stage.h"
#include "syscode/api/DialogsApi.h"
#include "syscode/api/WindowsApi.h"
#include "syscode/config/Config.h"
#include "syscode/diag/DBG.h"
#include "syscode/lang/Lang.h"
#include "syscode/platform/Android.h"
#include "syscode/platform/PlatformHost.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/MirrorApi.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

constexpr int ANSWER_YES = 1;

bool StartsWith(const std::string& text, std::string_view prefix) { return text.starts_with(prefix); }

}  // namespace

// True only with a layer present, so callers may use flamc_ without a null check of their own.
bool Platform::Mobile() { return flamc_ && (Config::android || Config::ios); }

void Platform::Init(Android* root) {
  // Cleared before the null test, so that Init(nullptr), which Reset relies on, also drops the
  // connections to the old stage.
  listeners_.clear();
  flamc_ = root;
  if (!root) return;
  rt::Stage& stage = root->stage();
  listeners_.emplace_back(stage.AddListener(Android::BACKBUTTONPRESSED, &Platform::OnBackButtonPressed));
  listeners_.emplace_back(stage.AddListener(Android::ACTIVATE, &Platform::OnActivate));
  listeners_.emplace_back(stage.AddListener(Android::DEACTIVATE, &Platform::OnDeactivate));
  listeners_.emplace_back(stage.AddListener(Android::PURCHASE_SUCCESS, &Platform::OnPurchaseSuccess));
}

bool Platform::CanFullScreen() { return flamc_ && flamc_->stage().CanFullScreen(); }

bool Platform::FullScreen() { return flamc_ && flamc_->stage().FullScreen(); }

uint64_t Platform::FullScreenSwitches() { return flamc_ ? flamc_->stage().FullScreenSwitches() : 0; }

void Platform::ToggleFullScreen() {
  if (!CanFullScreen()) return;
  flamc_->stage().SetFullScreen(!FullScreen());
}

void Platform::Reset() {
  Init(nullptr);
  backhandlers_.clear();
  deactivated_ = reconnect_ = showactivate_ = silentactivate = false;
  lastscreen_.clear();
}

// ---- Back key ----

void Platform::AddBackHandler(const BackHandler& handler) {
  if (handler) backhandlers_.push_back(handler);
}

void Platform::RemoveBackHandler(const BackHandler& handler) { std::erase(backhandlers_, handler); }

void Platform::OnBackButtonPressed(rt::Event& event) {
  if (!backhandlers_.empty()) {
    // The handler added last takes the press alone. Copying the shared pointer keeps its function
    // alive until the call returns.
    const BackHandler active = backhandlers_.back();  // it may remove itself
    (*active)(event);
    return;
  }
  if (!Config::android) return;
  const WindowsApi* windows = WindowsApi::Get();
  if (!windows || !windows->Initialized()) return;
  // A window on its way in takes the back key once it has opened; until then the press would
  // ask to quit from behind it.
  if (windows->Changing()) return;
  DialogsApi* dialogs = DialogsApi::Get();
  if (!dialogs) return;
  dialogs->AskYesNo(Lang::Get("quit_app"), Lang::Get("are_you_sure_quit_the_game"), Lang::Get("yes"), Lang::Get("no"),
                    [](const rt::Value& args) { OnCloseApplication(IntVal(args[0])); }, {});
}

void Platform::OnCloseApplication(int answer) {
  Util::DebugConsole("OnCloseApplication:" + std::to_string(answer));
  if (answer == ANSWER_YES) ExitApplication();
}

void Platform::ExitApplication(int status) {
  Util::DebugConsole("ExitApplication");
  Util::DebugConsole("Platform.ExitApplication");
  if (Config::android && flamc_) flamc_->OnExitApplication(status);
}

// ---- Background and foreground ----

void Platform::OnDeactivate(rt::Event& /*event*/) {
  PlatformHost& host = PlatformHost::Current();
  // A repeated deactivation stops here, so the screen name saved by the first one is not
  // overwritten.
  if (host.connection_lost_visible() || deactivated_ || !Config::afterlogin) return;
  deactivated_ = true;
  lastscreen_ = host.screen();
  host.clear_sequencer();
  host.pause_tweens();
  host.stop_sounds();
  if (MirrorApi* mirror = MirrorApi::Get()) mirror->Stop();
  // A silent trip leaves before the link is touched, so the connection stays up and no reconnect
  // is noted.
  if (silentactivate) return;
  reconnect_ = host.connstate() > 0;
  if (!reconnect_) return;
  DBG::Trace("Platform.OnDeactivate");
  // A screen named "MAP1" reports "Silent:0", because its return waits for the resume window;
  // other screens report "Silent:1".
  const bool silent = !StartsWith(lastscreen_, MATCH_SCREEN_PREFIX);
  host.stop_communication("OnDeactivate", std::string("Silent:") + (silent ? "1" : "0"));
}

void Platform::OnActivate(rt::Event& /*event*/) {
  PlatformHost& host = PlatformHost::Current();
  if (MirrorApi* mirror = MirrorApi::Get()) mirror->Restart();
  if (host.connection_lost_visible()) return;
  if (deactivated_ && Config::afterlogin) {
    host.resume_tweens();
    // The screen is read afresh here, not taken from lastscreen_. In a match showactivate_ keeps a
    // second activation from opening another window while the first is still up.
    if (silentactivate || !StartsWith(host.screen(), MATCH_SCREEN_PREFIX)) {
      DoActivate();
    } else if (!showactivate_) {
      if (DialogsApi* dialogs = DialogsApi::Get()) {
        showactivate_ = true;
        dialogs->ShowResumeWindow(Lang::Get("appdeactivated_msg"), [] {
          showactivate_ = false;
          DoActivate();
        });
      } else {
        DoActivate();  // without the window nothing would ever complete the activation
      }
    }
  }
  if (WindowsApi* windows = WindowsApi::Get()) windows->UpdateBackground();
}

void Platform::DoActivate() {
  PlatformHost& host = PlatformHost::Current();
  // The connection may have been lost while the resume window was open; deactivated_ and
  // reconnect_ then keep their values.
  if (host.connection_lost_visible()) return;
  deactivated_ = showactivate_ = silentactivate = false;
  if (!reconnect_) return;
  reconnect_ = false;
  // With a link state of 1 a connection is already under way or up and is left alone; at 0 or
  // below the client logs in again to the screen saved at deactivation.
  if (host.connstate() <= 0) host.reconnect(lastscreen_);
}

}  // namespace syscode
