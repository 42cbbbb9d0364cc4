#include "app/BaseUiHooks.h"

#include "components/ComponentClasses.h"
#include "help/Help.h"
#include "syscode/platform/PlatformHost.h"
#include "syscode/state/SysHost.h"
#include "uibase/dialogs/ConnectWait.h"
#include "uibase/dialogs/Dialogs.h"
#include "uibase/dialogs/NoticeWin.h"
#include "uibase/login/LoginScreen.h"
#include "uibase/notifications/Notifications.h"
#include "uibase/widgets/WidgetClasses.h"

namespace app {

void BaseUiHooks::Install() {
  uibase::RegisterWidgetClasses();
  components::RegisterComponentClasses();
  uibase::Dialogs::Register();
  uibase::LoginScreen::Register();
  help::Help::Register();
  uibase::Notifications::InstallHosts();

  syscode::SysHost& sys = syscode::SysHost::Current();
  sys.show_connection_lost = [](const std::string& message, std::function<void()> closed) {
    uibase::ConnectionLost::Show(message, [closed](const rt::Value&) {
      if (closed) closed();
    });
  };
  sys.show_connect_wait = [] { uibase::ConnectWait::Show(); };
  sys.hide_connect_wait = [] { uibase::ConnectWait::Hide(); };
  sys.connect_wait_shown = [] { return uibase::ConnectWait::mc != nullptr; };

  syscode::PlatformHost::Current().open_resume_window = [](const std::string& text, std::function<void()> closed) {
    uibase::AppDeactivated::Show(text, [closed](const rt::Value&) {
      if (closed) closed();
    });
    return true;
  };
}

}  // namespace app
