// How the core reaches the base UI's standard dialogs and spinner. The core is loaded before
// the base UI module and cannot name its classes, so it goes through the dialogs' interface
// (`syscode/api/DialogsApi.h`); every call does nothing while the base UI module is not loaded.
#pragma once

#include <functional>
#include <string>

#include "runtime/value/Value.h"
#include "syscode/windows/WinProtocol.h"

namespace syscode {

class UIBase {
 public:
  UIBase() = delete;

  static constexpr const char* MODULE = "uibase";

  /// A message window without countdown.
  static void ShowMessage(const std::string& title, const std::string& message, WinCallback callback = {},
                          int icon = 1);
  /// A question window; the callback gets the answer's number in front of `callbackparams`.
  static void AskYesNo(const std::string& title, const std::string& message, const std::string& btn1,
                       const std::string& btn2, WinCallback callback, rt::Value callbackparams = {});
  /// The global spinner over its dark shader.
  static void ShowWaitAnim();
  static void HideWaitAnim();
  /// Nothing to set up.
  static void Init() {}
};

}  // namespace syscode
