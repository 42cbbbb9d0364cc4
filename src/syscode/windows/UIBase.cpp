#include "syscode/windows/UIBase.h"

#include "syscode/modules/Modules.h"

namespace syscode {

UIBase::Dialogs& UIBase::Installed() {
  static Dialogs dialogs;
  return dialogs;
}

bool UIBase::Ready() { return Modules::Loaded(MODULE); }

void UIBase::ShowMessage(const std::string& title, const std::string& message, WinCallback callback, int icon) {
  if (Ready() && Installed().show_message) Installed().show_message(title, message, std::move(callback), icon);
}

void UIBase::AskYesNo(const std::string& title, const std::string& message, const std::string& btn1,
                      const std::string& btn2, WinCallback callback, rt::Value callbackparams) {
  if (Ready() && Installed().ask_yes_no)
    Installed().ask_yes_no(title, message, btn1, btn2, std::move(callback), std::move(callbackparams));
}

void UIBase::ShowWaitAnim() {
  if (Ready() && Installed().show_wait_anim) Installed().show_wait_anim(true);
}

void UIBase::HideWaitAnim() {
  if (Ready() && Installed().hide_wait_anim) Installed().hide_wait_anim();
}

}  // namespace syscode
