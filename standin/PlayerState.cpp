// What the first listen answer of a login tells the client: the screen to show and the
// player's record. A login that asks to return to a match lands in the village, since a match
// is not resumed from here; the village, the waiting hall and the lobby are returned to as asked.
#include "matchtags/Element.h"
#include "standin/Commands.h"
#include "standin/PlayerTags.h"
#include "standin/Store.h"
#include "standin/WaitHall.h"

namespace standin {

namespace {

constexpr const char* RETURNABLE_SCREENS[] = {WaitHall::VILLAGE, WaitHall::WAIT, "LOBBY"};

}  // namespace

std::string ReturnScreen(const std::string& asked) {
  for (const char* screen : RETURNABLE_SCREENS)
    if (asked == screen) return asked;
  return WaitHall::VILLAGE;
}

std::string WelcomeElements(const GameSession& session, Store& store, const rt::Clock& clock) {
  // The server's features: its friendly rooms.
  std::string elements = matchtags::Element("FEATURES").Attr("ENABLED", "SEPROOMS").Text() + "\r\n";
  elements += WaitHall::StateElement(session.screen);
  if (session.screen == WaitHall::WAIT) elements += WaitHall::HallElements(session);
  Player* player = store.Edit(session.uid);
  if (!player) return elements;
  const int64_t now = clock.EpochMs();
  player->record.Settle(now);
  return elements + PlayerTags::Both(*player, now);
}

}  // namespace standin
