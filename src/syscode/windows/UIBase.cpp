/*
 * Forwards each request to the dialogs' interface, fetched anew on every call, so no pointer to it
 * is kept here. With no interface the request is dropped along with its callback, which then never
 * runs: callers must not count on an answer.
 */
#include "syscode/windows/UIBase.h"

#include "syscode/api/DialogsApi.h"

namespace syscode {

void UIBase::ShowMessage(const std::string& title, const std::string& message, WinCallback callback, int icon) {
  if (DialogsApi* dialogs = DialogsApi::Get()) dialogs->ShowMessage(title, message, std::move(callback), icon);
}

void UIBase::AskYesNo(const std::string& title, const std::string& message, const std::string& btn1,
                      const std::string& btn2, WinCallback callback, rt::Value callbackparams) {
  if (DialogsApi* dialogs = DialogsApi::Get())
    dialogs->AskYesNo(title, message, btn1, btn2, std::move(callback), std::move(callbackparams));
}

void UIBase::ShowWaitAnim() {
  if (DialogsApi* dialogs = DialogsApi::Get()) dialogs->ShowWaitAnim(true);
}

void UIBase::HideWaitAnim() {
  if (DialogsApi* dialogs = DialogsApi::Get()) dialogs->HideWaitAnim();
}

}  // namespace syscode
