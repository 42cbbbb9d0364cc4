// The window that offers to quit the game or to log out. Logging out empties the login fields
// and stops the next start from logging in by itself; the game server's connection stays up.
// The back key does not close it. A single window.
#pragma once

#include <memory>

#include "syscode/windows/WinProtocol.h"

namespace uibase {

class VuzoButton;

class LogoutWindow : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "uibase.LogoutWindow";
  /// The device record of the e-mail login.
  static constexpr const char* LOGIN_RECORD = "login";
  static constexpr const char* CROSS = "X";

  static inline std::shared_ptr<LogoutWindow> mc;

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterClose() override;

  /// Empties the login fields, keeps the stored login from logging in by itself, and closes.
  void Logout();

  std::shared_ptr<VuzoButton> btnx, btnquit, btnlogout;
};

}  // namespace uibase
