/*
 * Routes the tutorials' window requests to the window manager through a set of callables that is
 * built on first use. A reset assigns fresh defaults into that same object, so a reference taken
 * earlier stays valid and sees the restored hooks.
 */
#include "tutorial/TutorialHost.h"

#include <memory>

#include "syscode/state/Sys.h"
#include "syscode/windows/WinMgr.h"
#include "syscode/windows/WinObj.h"
#include "syscode/windows/WinProtocol.h"

namespace tutorial {

namespace {

constexpr const char* AVATAR_WINDOW = "settings.AvatarWin";

void OpenAvatar(const std::function<void()>& callback, bool withdefinition) {
  auto properties = std::make_shared<syscode::WinProperties>();
  if (withdefinition) {
    properties->values.Set("strdef", syscode::Sys::mydata.customavatar);
    properties->values.Set("previewmc", nullptr);
  }
  // The window's completion passes a value that tutorials have no use for; the wrapper drops it
  // and keeps its own copy of the callback.
  properties->callbackfunc = [callback](const rt::Value&) { callback(); };
  syscode::WinMgr::OpenWindow(AVATAR_WINDOW, properties);
}

TutorialHost Defaults() {
  TutorialHost host;
  host.open = [](const std::string& window) {
    syscode::WinMgr::OpenWindow(window, std::make_shared<syscode::WinProperties>());
  };
  host.open_avatar = &OpenAvatar;
  // Looked up again on each call, so the answer follows the classes registered at that moment.
  host.avatar_window_available = [] { return syscode::WinClasses::Find(AVATAR_WINDOW) != nullptr; };
  return host;
}

}  // namespace

TutorialHost& TutorialHost::Current() {
  static TutorialHost host = Defaults();
  return host;
}

void TutorialHost::Reset() { Current() = Defaults(); }

}  // namespace tutorial
