// The window shown when the game comes back from the background on a match screen; its
// callback reconnects. A single window.
#pragma once

#include <memory>
#include <string>

#include "uibase/dialogs/NoticeWin.h"

namespace uibase {

class AppDeactivated : public NoticeWin {
 public:
  static constexpr const char* SYMBOL = "uibase.AppDeactivated";
  static inline std::shared_ptr<AppDeactivated> mc;
  static void Show(const std::string& msg, syscode::WinCallback callback = {});

 protected:
  const char* ButtonLang() const override { return "okay"; }
};

}  // namespace uibase
