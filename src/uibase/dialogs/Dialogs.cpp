#include "uibase/dialogs/Dialogs.h"

#include "runtime/module/SymbolClasses.h"
#include "syscode/windows/UIBase.h"
#include "syscode/windows/WinProtocol.h"
#include "uibase/dialogs/ConnectWait.h"
#include "uibase/dialogs/LoginMessageWin.h"
#include "uibase/dialogs/LogoutWindow.h"
#include "uibase/dialogs/MessageWin.h"
#include "uibase/dialogs/NoticeWin.h"
#include "uibase/dialogs/ShutdownWait.h"
#include "uibase/dialogs/WaitAnim.h"

namespace uibase {

namespace {
template <class T>
void Overlay() {
  rt::SymbolClasses::Register(T::SYMBOL, [] { return std::make_shared<T>(); });
}
template <class T>
void Window() {
  syscode::WinRegistration<T> registration(T::SYMBOL);
}
}  // namespace

void Dialogs::Register() {
  Window<MessageWin>();
  Window<ConnectionLost>();
  Window<AppDeactivated>();
  Window<LoginMessageWin>();
  Window<LogoutWindow>();
  Overlay<WaitAnim>();
  Overlay<ConnectWait>();
  Overlay<ShutdownWait>();

  syscode::UIBase::Dialogs& dialogs = syscode::UIBase::Installed();
  dialogs.show_message = [](const std::string& title, const std::string& message, syscode::WinCallback callback,
                            int icon) { MessageWin::Show(title, message, std::move(callback), icon); };
  dialogs.ask_yes_no = [](const std::string& title, const std::string& message, const std::string& btn1,
                          const std::string& btn2, syscode::WinCallback callback, rt::Value callbackparams) {
    MessageWin::AskYesNo(title, message, btn1, btn2, std::move(callback), std::move(callbackparams));
  };
  dialogs.show_wait_anim = [](bool shader) { WaitAnim::ShowWaitAnim(shader); };
  dialogs.hide_wait_anim = [] { WaitAnim::HideWaitAnim(); };
}

}  // namespace uibase
