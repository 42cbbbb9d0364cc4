/*
 * Offers three ways on: the cross closes the window, one button ends the application and the other
 * logs out. Prepare wires all of them and registers the window for automatic alignment, which
 * AfterClose takes back. Logout works on the static login fields of Config and on the stored login
 * record, then closes the window like the cross does.
 */
#include "uibase/dialogs/LogoutWindow.h"

#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "syscode/config/Config.h"
#include "syscode/platform/Platform.h"
#include "syscode/util/Util.h"
#include "syscode/windows/Aligner.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/dialogs/DialogText.h"
#include "uibase/widgets/VuzoButton.h"

namespace uibase {

void LogoutWindow::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  syscode::Util::StopAllChildrenMov(this);
  btnx = DialogText::Button(*this, "BTNX");
  // The cross is a caption on a captioned button and the button's own picture on the round one.
  if (btnx->captionfield)
    btnx->SetCaption(CROSS);
  else
    btnx->SetIcon(CROSS);
  btnx->AddEventClick(rt::Bind(this, [this] { syscode::WinMgr::CloseWindow(this); }));
  DialogText::SetLang(*this, "TXT_QUIT", "are_you_sure_quit_the_game");
  btnquit = DialogText::Button(*this, "BTN_QUIT");
  btnquit->SetLang("quit");
  btnquit->AddEventClick([](syscode::TouchEvent&) { syscode::Platform::ExitApplication(); });
  DialogText::SetLang(*this, "TXT_LOGOUT", "do_you_want_to_logout");
  btnlogout = DialogText::Button(*this, "BTN_LOGOUT");
  btnlogout->SetLang("logout");
  btnlogout->AddEventClick(rt::Bind(this, &LogoutWindow::Logout));
  // Keeps the back key from closing the window; the cross and Logout are not held up, as they call
  // CloseWindow themselves.
  properties->canclose = false;
  syscode::Aligner::SetAutoAlign(SharedAs<rt::DisplayObject>());
}

void LogoutWindow::AfterClose() { syscode::Aligner::UnSetAutoAlign(this); }

void LogoutWindow::Logout() {
  using syscode::Config;
  for (std::string* field :
       {&Config::loginuserid, &Config::loginusername, &Config::userfirstname, &Config::userlastname, &Config::useremail,
        &Config::loginguid, &Config::loginsign, &Config::logintime, &Config::stoc, &Config::currency})
    field->clear();
  rt::Value stored = syscode::Platform::LoadPersistentData(LOGIN_RECORD);
  // Without a stored record nothing is written, so logging out does not create one. Otherwise only
  // "autologin" changes and the other entries are saved back as they were loaded.
  if (stored.IsRecord()) {
    stored.Set("autologin", false);
    syscode::Platform::SavePersistentData(LOGIN_RECORD, stored);
  }
  syscode::WinMgr::CloseWindow(this);
}

}  // namespace uibase
