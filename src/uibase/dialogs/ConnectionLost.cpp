#include "uibase/dialogs/ConnectionLost.h"

#include <utility>

#include "syscode/windows/WinMgr.h"

namespace uibase {

void ConnectionLost::Show(const std::string& msg, syscode::WinCallback callback) {
  auto properties = Properties(msg, std::move(callback));
  // Nothing can be done without the server it reconnects to: it stays in front until it closes.
  properties->staysinfront = true;
  syscode::WinMgr::OpenWindow(syscode::WinClasses::Of<ConnectionLost>(), properties);
}

}  // namespace uibase
