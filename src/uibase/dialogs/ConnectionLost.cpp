#include "uibase/dialogs/ConnectionLost.h"

#include <utility>

#include "syscode/windows/WinMgr.h"

namespace uibase {

void ConnectionLost::Show(const std::string& msg, syscode::WinCallback callback) {
  syscode::WinMgr::OpenWindow(syscode::WinClasses::Of<ConnectionLost>(), Properties(msg, std::move(callback)));
}

}  // namespace uibase
