#include "uibase/dialogs/Dialogs.h"

#include "runtime/module/SymbolClasses.h"
#include "syscode/api/ConnectionWindowsApi.h"
#include "syscode/modules/Modules.h"
#include "syscode/platform/PlatformHost.h"
#include "syscode/state/SysHost.h"
#include "syscode/windows/UIBase.h"
#include "syscode/windows/WinMgr.h"
#include "syscode/windows/WinProtocol.h"
#include "uibase/dialogs/AppDeactivated.h"
#include "uibase/dialogs/ConnectWait.h"
#include "uibase/dialogs/ConnectionLost.h"
#include "uibase/dialogs/LoginMessageWin.h"
#include "uibase/dialogs/LogoutWindow.h"
#include "uibase/dialogs/MessageWin.h"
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

/// The connection windows as the core reaches them.
class ProvidedConnectionWindows : public syscode::ConnectionWindowsApi {
 public:
  void ShowConnectionLost(const std::string& message, std::function<void()> closed) override {
    ConnectionLost::Show(message, [closed = std::move(closed)](const rt::Value&) {
      if (closed) closed();
    });
  }
  void ShowConnectWait() override { ConnectWait::Show(); }
  void HideConnectWait() override { ConnectWait::Hide(); }
  bool ConnectWaitShown() const override { return ConnectWait::mc != nullptr; }
};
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

void Dialogs::ConnectCore() {
  static ProvidedConnectionWindows connection_windows;
  syscode::ConnectionWindowsApi::Provide(&connection_windows);
  syscode::SysHost& sys = syscode::SysHost::Current();
  sys.window_opened = [](const std::string& window) {
    return syscode::Modules::Loaded(window.substr(0, window.find('.'))) && syscode::WinMgr::WindowOpened(window);
  };
  sys.open_window = [](const std::string& window, const rt::Value& values) {
    auto properties = std::make_shared<syscode::WinProperties>();
    if (values.IsRecord()) properties->values = values;
    syscode::WinMgr::OpenWindow(window, properties);
  };

  syscode::PlatformHost& platform = syscode::PlatformHost::Current();
  platform.winmgr_initialized = [] { return syscode::WinMgr::initialized; };
  platform.update_background = [] { syscode::WinMgr::UpdateBackground(); };
  platform.ask_yes_no = [](const std::string& title, const std::string& text, const std::string& yes,
                           const std::string& no, std::function<void(int)> answer) {
    if (!syscode::Modules::Loaded(syscode::UIBase::MODULE)) return false;
    MessageWin::AskYesNo(title, text, yes, no, [answer = std::move(answer)](const rt::Value& args) {
      if (answer) answer(static_cast<int>(args[0].Number()));
    });
    return true;
  };
  platform.open_resume_window = [](const std::string& text, std::function<void()> closed) {
    if (!syscode::Modules::Loaded(syscode::UIBase::MODULE)) return false;
    AppDeactivated::Show(text, [closed = std::move(closed)](const rt::Value&) {
      if (closed) closed();
    });
    return true;
  };
}

}  // namespace uibase
