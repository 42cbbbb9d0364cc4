// The window shown when communication with the game server has stopped; its button, "reconnect",
// closes it and its callback then logs in again. The server link never shows it twice; it opens
// before every queued window and stays in front until it closes.
#pragma once

#include <memory>
#include <string>

#include "uibase/dialogs/NoticeWin.h"

namespace uibase {

class ConnectionLost : public NoticeWin {
 public:
  static constexpr const char* SYMBOL = "uibase.ConnectionLost";
  static void Show(const std::string& msg, syscode::WinCallback callback = {});

 protected:
  const char* ButtonLang() const override { return "reconnect"; }
};

}  // namespace uibase
