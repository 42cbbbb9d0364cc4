/*
 * Runs the message and the question on one layout, told apart by the "yesno" entry of the
 * properties record. Show and AskYesNo build that record and hand it to the window manager;
 * Prepare reads it and shows either the close button or the two answers. An answer goes through
 * OnAnswerClick to OnAnswer, which puts its number in front of the callback's arguments and closes
 * the window. AfterClose then makes the call, so the caller hears of the answer only when the
 * window has gone.
 */
#include "uibase/dialogs/MessageWin.h"

#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "syscode/diag/DBG.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/dialogs/DialogText.h"
#include "uibase/widgets/VuzoButton.h"

namespace uibase {

void MessageWin::Show(const std::string& title, const std::string& message, syscode::WinCallback callback, int icon,
                      const rt::Value& countdown) {
  auto properties = std::make_shared<syscode::WinProperties>();
  properties->values = rt::Value::MakeRecord(
      {{"title", title}, {"msg", message}, {"yesno", false}, {"icon", IconFrame(icon)}, {"countdown", countdown}});
  properties->callbackfunc = std::move(callback);
  syscode::WinMgr::OpenWindow(syscode::WinClasses::Of<MessageWin>(), properties);
}

void MessageWin::AskYesNo(const std::string& title, const std::string& message, const std::string& btn1,
                          const std::string& btn2, syscode::WinCallback callback, rt::Value callbackparams) {
  auto properties = std::make_shared<syscode::WinProperties>();
  // There is no "icon" entry because Prepare gives a question the warning frame by itself.
  properties->values = rt::Value::MakeRecord(
      {{"title", title}, {"msg", message}, {"yesno", true}, {"btn1", btn1}, {"btn2", btn2}, {"countdown", 0}});
  properties->callbackfunc = std::move(callback);
  properties->callbackparams = std::move(callbackparams);
  syscode::WinMgr::OpenWindow(syscode::WinClasses::Of<MessageWin>(), properties);
}

// Turns 1 and 2 into frame labels; 3 stays the number 3, which ShowFrame takes as a frame number.
rt::Value MessageWin::IconFrame(int icon) {
  if (icon == 1) return ERROR_ICON;
  if (icon == 2) return WARNING_ICON;
  return icon;
}

void MessageWin::Init() {
  btn1 = DialogText::Button(*this, "BTN1");
  btn2 = DialogText::Button(*this, "BTN2");
  btnclose = DialogText::Button(*this, "BTNCLOSE");
}

void MessageWin::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  params = properties;
  const rt::Value& values = properties->values;
  syscode::DBG::Trace("Preparing message window \"" + values["msg"].Text("") + "\"");
  DialogText::Set(*this, "TITLE", values["title"].Text(""));
  DialogText::Set(*this, "MESSAGE", values["msg"].Text(""));
  if (properties->callbackfunc) {
    callbackfunc = properties->callbackfunc;
    // OnAnswer walks this as a list, so anything else the caller passed becomes an empty one.
    callbackparams = properties->callbackparams.IsList() ? properties->callbackparams : rt::Value::MakeList();
  }
  auto icon = Child<rt::Clip>("ICON");
  if (values["yesno"].Bool()) {
    yesnoresult = 0;
    btn1->SetCaption(values["btn1"].Text(""));
    btn2->SetCaption(values["btn2"].Text(""));
    // Both answers share one handler, which tells them apart by the name of the clip that was
    // tapped.
    for (const auto& button : {btn1, btn2}) {
      button->AddEventClick(rt::Bind(this, &MessageWin::OnAnswerClick));
      button->SetVisible(true);
    }
    btnclose->SetVisible(false);
    if (icon) syscode::Imitation::GotoFrame(*icon, std::string(WARNING_ICON));
    // A question ends here, before the countdown starts, so its answers work at once.
    return;
  }
  btn1->SetVisible(false);
  btn2->SetVisible(false);
  btnclose->SetVisible(true);
  if (icon) DialogText::ShowFrame(*icon, values["icon"]);
  const auto count = syscode::IntVal<int64_t>(values["countdown"]);
  countdown_.Start(btnclose, count, rt::Bind(this, [this] { syscode::WinMgr::CloseWindow(this); }));
}

void MessageWin::OnAnswerClick(syscode::TouchEvent& event) {
  if (event.target) OnAnswer(event.target->Name());
}

void MessageWin::OnAnswer(const std::string& button) {
  // A second tap before the window has gone would answer twice: the first answer stands.
  if (yesnoresult != 0) return;
  // The number at the end of the name, 2 for "BTN2", is also the mark that an answer was given.
  // That works because neither button's number is 0.
  yesnoresult = syscode::Util::IdFromStringEnd(button);
  rt::Value args = rt::Value::MakeList({yesnoresult});
  // With "BTN2" pressed and the items "x", 7 the callback gets 2, "x", 7.
  for (const rt::Value& item : callbackparams.Items()) args.Push(item);
  callbackparams = std::move(args);  // a copy: the caller's own list stays as it was
  syscode::WinMgr::CloseWindow(this);
}

// A question must be answered, so it refuses to close on request; OnAnswer gets past this by
// calling CloseWindow itself. A message may close, and so may a window that has not been prepared
// yet.
std::optional<bool> MessageWin::CanClose() { return !(params && params->values["yesno"].Bool()); }

void MessageWin::AfterClose() {
  if (callbackfunc) callbackfunc(callbackparams);
}

}  // namespace uibase
