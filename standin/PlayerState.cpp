// What the first listen answer of a login tells the client: the screen to show and the
// player's record. The stand-in has no matches yet, so a login that asks to return to a match
// lands in the village; the village and the lobby are returned to as asked.
#include "standin/Commands.h"
#include "standin/Store.h"
#include "syscode/link/CommMessage.h"

namespace standin {

namespace {

constexpr const char* HOME_SCREEN = "VILLAGE";
constexpr const char* RETURNABLE_SCREENS[] = {"VILLAGE", "LOBBY"};
constexpr int PLAYERS_ONLINE = 1;

std::string ScreenFor(const std::string& asked) {
  for (const char* screen : RETURNABLE_SCREENS)
    if (asked == screen) return asked;
  return HOME_SCREEN;
}

}  // namespace

std::string WelcomeElements(const GameSession& session, const Store& store) {
  std::string elements =
      "<STATE SCR=\"" + ScreenFor(session.screen) + "\" PO=\"" + std::to_string(PLAYERS_ONLINE) + "\" />\r\n";
  const Player* player = store.FindById(session.uid);
  const std::string name = player ? player->name : session.name;
  elements += "<MYDATA ID=\"" + std::to_string(session.uid) + "\" NAME=\"" + syscode::CommMessage::EscapeAttr(name) +
              "\" COUNTRY=\"fr\" XPPACK=\"0,1,0,100\" GOLD=\"0\" ENERGYPACK=\"10,10,0,0,0,0\" />\r\n";
  return elements;
}

}  // namespace standin
