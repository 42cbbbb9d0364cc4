/*
 * Fills the two seams with calls to the window manager and the base dialogs, and keeps them in one
 * host built on first use. Reset assigns into that same object, so a held reference sees the
 * defaults again.
 */
#include "gameover/GameOverHost.h"

#include "syscode/windows/UIBase.h"
#include "syscode/windows/WinMgr.h"

namespace gameover {

namespace {

GameOverHost Defaults() {
  GameOverHost host;
  host.open_window = [](const std::string& window, const rt::Value& values) {
    auto properties = std::make_shared<syscode::WinProperties>();
    if (values.IsRecord()) properties->values = values;
    syscode::WinMgr::OpenWindow(window, properties);
  };
  host.show_message = [](const std::string& title, const std::string& text) {
    syscode::UIBase::ShowMessage(title, text);
  };
  return host;
}

}  // namespace

GameOverHost& GameOverHost::Current() {
  static GameOverHost host = Defaults();
  return host;
}

void GameOverHost::Reset() { Current() = Defaults(); }

}  // namespace gameover
