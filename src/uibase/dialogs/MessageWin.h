// The message window (a title, a text, an icon and one close button, which may stay disabled
// for a countdown) and, with the same layout, the question window (two captioned answers that
// report which one was pressed). Both tell their caller through a callback once they have left
// the screen. Not a single window: several can wait in the queue and one can cover another.
#pragma once

#include <memory>
#include <string>

#include "runtime/value/Value.h"
#include "syscode/imitation/TouchEvent.h"
#include "syscode/windows/WinProtocol.h"
#include "uibase/dialogs/CloseCountdown.h"

namespace uibase {

class VuzoButton;

class MessageWin : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "uibase.MessageWin";
  /// The icon frames of an error and of a warning or question.
  static constexpr const char* ERROR_ICON = "TRIANGLE1";
  static constexpr const char* WARNING_ICON = "TRIANGLE2";

  /// Opens a message. `icon` 1 and 2 are the error and warning frames; other numbers are frame
  /// numbers of the icon clip. The callback gets no arguments.
  static void Show(const std::string& title, const std::string& message, syscode::WinCallback callback = {},
                   int icon = 1, const rt::Value& countdown = 0);
  /// Opens a question; after it has closed the callback gets the number of the answer pressed
  /// (1 or 2) followed by the items of `callbackparams`.
  static void AskYesNo(const std::string& title, const std::string& message, const std::string& btn1,
                       const std::string& btn2, syscode::WinCallback callback, rt::Value callbackparams = {});
  /// The icon frame for a number: "TRIANGLE1", "TRIANGLE2", or the number as text.
  static rt::Value IconFrame(int icon);

  void Init() override;
  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  std::optional<bool> CanClose() override;
  void AfterClose() override;

  /// A tap on an answer button ("BTN1" or "BTN2"); only the first answer counts.
  void OnAnswer(const std::string& button);
  void OnAnswerClick(syscode::TouchEvent& event);

  std::shared_ptr<syscode::WinProperties> params;
  syscode::WinCallback callbackfunc;
  rt::Value callbackparams = rt::Value::MakeList();
  int yesnoresult = 0;

  std::shared_ptr<VuzoButton> btn1, btn2, btnclose;

 private:
  CloseCountdown countdown_;
};

}  // namespace uibase
