/*
 * Carries the behaviour that the one-button windows share. A derived window's Show gets its record
 * from Properties; Prepare fills the text, keeps the callback and wires the button, and AfterClose
 * makes the call. The derived class supplies the button's caption through ButtonLang.
 */
#include "uibase/dialogs/NoticeWin.h"

#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "syscode/diag/DBG.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/dialogs/DialogText.h"
#include "uibase/widgets/VuzoButton.h"

namespace uibase {

std::shared_ptr<syscode::WinProperties> NoticeWin::Properties(const std::string& msg, syscode::WinCallback callback) {
  auto properties = std::make_shared<syscode::WinProperties>();
  properties->values = rt::Value::MakeRecord({{"msg", msg}});
  properties->callbackfunc = std::move(callback);
  return properties;
}

void NoticeWin::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  params = properties;
  const std::string msg = properties->values["msg"].Text("");
  syscode::DBG::Trace("Preparing message window \"" + msg + "\"");
  DialogText::Set(*this, "MESSAGE", msg);
  if (properties->callbackfunc) {
    callbackfunc = properties->callbackfunc;
    // The callback is handed a list even when the caller gave no arguments.
    callbackparams = properties->callbackparams.IsList() ? properties->callbackparams : rt::Value::MakeList();
  }
  btnclose = DialogText::Button(*this, "BTNCLOSE");
  btnclose->SetLang(ButtonLang());
  btnclose->AddEventClick(rt::Bind(this, [this](syscode::TouchEvent&) { syscode::WinMgr::CloseWindow(this); }));
}

// The call sits here and not in the button's handler, so it does not depend on what closed the
// window.
void NoticeWin::AfterClose() {
  if (callbackfunc) callbackfunc(callbackparams);
}

}  // namespace uibase
