/*
 * Opens the notice through the window manager, with message and callback packed into the window's
 * properties.
 */
#include "uibase/dialogs/AppDeactivated.h"

#include <utility>

#include "syscode/windows/WinMgr.h"

namespace uibase {

void AppDeactivated::Show(const std::string& msg, syscode::WinCallback callback) {
  syscode::WinMgr::OpenWindow(syscode::WinClasses::Of<AppDeactivated>(), Properties(msg, std::move(callback)));
}

}  // namespace uibase
