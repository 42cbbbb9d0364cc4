/*
 * Connects the dialog classes to the runtime and to the core. Register enters the windows in the
 * window class table and the overlays in the symbol registry, then installs the object behind
 * DialogsApi; ConnectCore does the same for ConnectionWindowsApi. The two provider classes hold no
 * state: each call goes straight on to the static functions of the dialog concerned.
 */
#include "uibase/dialogs/Dialogs.h"

#include "runtime/module/SymbolClasses.h"
#include "syscode/api/ConnectionWindowsApi.h"
#include "syscode/api/DialogsApi.h"
#include "syscode/modules/Modules.h"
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
// The factory builds a new T on each call, so an overlay that wants a single shared instance has
// to keep it itself, as WaitAnim does.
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
    // The window reports its close with a value of arguments, which the core's hook does not take,
    // so the lambda drops it. The test is needed because calling an empty std::function throws.
    ConnectionLost::Show(message, [closed = std::move(closed)](const rt::Value&) {
      if (closed) closed();
    });
  }
  void ShowConnectWait() override { ConnectWait::Show(); }
  void HideConnectWait() override { ConnectWait::Hide(); }
  bool ConnectWaitShown() const override { return ConnectWait::mc != nullptr; }
};

/// The standard dialogs as the core reaches them.
class ProvidedDialogs : public syscode::DialogsApi {
 public:
  void ShowMessage(const std::string& title, const std::string& message, Closed closed, int icon) override {
    MessageWin::Show(title, message, std::move(closed), icon);
  }
  void AskYesNo(const std::string& title, const std::string& message, const std::string& first,
                const std::string& second, Closed answer, rt::Value params) override {
    MessageWin::AskYesNo(title, message, first, second, std::move(answer), std::move(params));
  }
  void ShowWaitAnim(bool shader) override { WaitAnim::ShowWaitAnim(shader); }
  void HideWaitAnim() override { WaitAnim::HideWaitAnim(); }
  void ShowResumeWindow(const std::string& text, std::function<void()> closed) override {
    AppDeactivated::Show(text, [closed = std::move(closed)](const rt::Value&) {
      if (closed) closed();
    });
  }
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

  // Static because only its address is handed over: the object must outlive this call, and a
  // second call provides the same address again.
  static ProvidedDialogs dialogs;
  syscode::DialogsApi::Provide(&dialogs);
}

void Dialogs::ConnectCore() {
  static ProvidedConnectionWindows connection_windows;
  syscode::ConnectionWindowsApi::Provide(&connection_windows);
}

}  // namespace uibase
