/*
 * Calls the registration functions of the base UI's parts one after another, then joins them to
 * the core through hooks, so that the core can reach dialogs, notifications and the tutorial
 * without including their code.
 */
#include "app/BaseUiHooks.h"

#include "components/ComponentClasses.h"
#include "energy/Energy.h"
#include "friendlygame/FriendlyGame.h"
#include "help/Help.h"
#include "lobby/Lobby.h"
#include "syscode/avatar/AvatarClasses.h"
#include "syscode/avatar/AvatarMov.h"
#include "tutorial/Tutorial.h"
#include "uibase/dialogs/Dialogs.h"
#include "uibase/login/LoginScreen.h"
#include "uibase/notifications/Notifications.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/WidgetClasses.h"
#include "villagemap/VillageMap.h"

namespace app {

void BaseUiHooks::Install() {
  uibase::RegisterWidgetClasses();
  components::RegisterComponentClasses();
  uibase::Dialogs::Register();
  uibase::LoginScreen::Register();
  help::Help::Register();
  villagemap::VillageMap::Register();
  energy::Energy::Register();
  lobby::Lobby::Register();
  friendlygame::FriendlyGame::Register();
  uibase::Notifications::InstallHosts();
  uibase::Dialogs::ConnectCore();
  syscode::RegisterAvatarClasses();
  // A function rather than a copied value: each call reads the scroll bar's flag as it stands at
  // that moment.
  syscode::AvatarMov::scroll_dragging = [] { return uibase::ScrollBarMov::global_dragging; };
  tutorial::Tutorial::InstallHooks();
}

}  // namespace app
