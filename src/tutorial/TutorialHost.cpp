#include "tutorial/TutorialHost.h"

#include <memory>

#include "syscode/api/VillageApi.h"
#include "syscode/comm/Comm.h"
#include "syscode/state/Sys.h"
#include "syscode/windows/WinMgr.h"
#include "syscode/windows/WinObj.h"
#include "syscode/windows/WinProtocol.h"

namespace tutorial {

namespace {

constexpr const char* AVATAR_WINDOW = "settings.AvatarWin";
/// The village reports a new farm at every level-up up to this level.
constexpr double LAST_NEW_FARM_LEVEL = 40;

void OpenAvatar(const std::function<void()>& callback, bool withdefinition) {
  auto properties = std::make_shared<syscode::WinProperties>();
  if (withdefinition) {
    properties->values.Set("strdef", syscode::Sys::mydata.customavatar);
    properties->values.Set("previewmc", nullptr);
  }
  properties->callbackfunc = [callback](const rt::Value&) { callback(); };
  syscode::WinMgr::OpenWindow(AVATAR_WINDOW, properties);
}

TutorialHost Defaults() {
  TutorialHost host;
  host.open = [](const std::string& window) {
    syscode::WinMgr::OpenWindow(window, std::make_shared<syscode::WinProperties>());
  };
  host.open_avatar = &OpenAvatar;
  host.open_avatar_then = [](const std::function<void()>& callback) { OpenAvatar(callback, false); };
  host.avatar_window_available = [] { return syscode::WinClasses::Find(AVATAR_WINDOW) != nullptr; };
  host.send = [](const std::string& command, const rt::XmlAttributes& attributes) {
    syscode::Comm::SendCommand(command, attributes);
  };
  host.village_open = [] { return syscode::VillageApi::VillageShown(); };
  host.last_farm_state = [] { return syscode::Sys::mydata.xplevel <= LAST_NEW_FARM_LEVEL ? 1 : 0; };
  host.village_redraw = [] { syscode::VillageApi::RedrawVillage(); };
  return host;
}

}  // namespace

TutorialHost& TutorialHost::Current() {
  static TutorialHost host = Defaults();
  return host;
}

void TutorialHost::Reset() { Current() = Defaults(); }

}  // namespace tutorial
