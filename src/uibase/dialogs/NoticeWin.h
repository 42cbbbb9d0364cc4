// A window that tells the player one thing and has one button that closes it: the base of the
// connection-lost window (`ConnectionLost`) and of the resume window (`AppDeactivated`). The caller's callback runs
// once the window has left the screen, also when the back key closed it.
#pragma once

#include <memory>
#include <string>

#include "runtime/value/Value.h"
#include "syscode/windows/WinProtocol.h"

namespace uibase {

class VuzoButton;

class NoticeWin : public syscode::Win {
 public:
  /// The properties record that Show of either window builds.
  static std::shared_ptr<syscode::WinProperties> Properties(const std::string& msg, syscode::WinCallback callback);

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterClose() override;

  std::shared_ptr<syscode::WinProperties> params;
  syscode::WinCallback callbackfunc;
  rt::Value callbackparams = rt::Value::MakeList();
  std::shared_ptr<VuzoButton> btnclose;

 protected:
  /// The translation id of the button's caption.
  virtual const char* ButtonLang() const = 0;
};

}  // namespace uibase
