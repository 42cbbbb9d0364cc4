// The waiting hall: the state behind the screens "WAIT", "MINITOUR" and "TOURNAMENT", where the
// player chooses a game and waits for a match. It keeps the game rooms the server lists, the room
// the player has entered and the short list of players the server sends, and after each server
// message of these screens it picks the one window the player sees: the start window with the
// room buttons, the waiting-for-match window, or a window of another module (minitournament,
// tournament, friendly game, wrong-question report, avatar editor, clan, lobby).
//
// Static: one hall for the whole run. The game module's tag loop feeds it and calls DrawScreen
// once the tags of a message are processed.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/loop/Signal.h"
#include "runtime/value/Value.h"

namespace velmora {

class Waithall {
 public:
  Waithall() = delete;

  /// Room types as the server numbers them.
  static constexpr int ROOM_GAME = 2;
  static constexpr int ROOM_MINITOURNAMENT = 10;
  static constexpr int ROOM_FRIENDLY = 11;
  static constexpr int ROOM_TOURNAMENT = 12;
  static constexpr const char* SCREEN_WAIT = "WAIT";
  static constexpr const char* SCREEN_MINITOUR = "MINITOUR";
  static constexpr const char* SCREEN_TOURNAMENT = "TOURNAMENT";

  /// The windows that take part in the choice, in the order in which an open one gives way.
  enum class Window { Start, Waiting, Minitournament, Tournament, FriendlyGame, WrongQuestion, Avatar, Clan, Lobby };
  static constexpr int WINDOWS = 9;

  /// A user of the short list.
  struct ListedUser {
    std::string id;
    std::string name;
  };

  /// The fixed rooms in arrival order: each `GAMEROOM` record, and the friendly room that the
  /// start window appends.
  static inline std::vector<rt::Value> fixgamerooms;
  static inline int64_t mainroomid = 1;
  static inline int64_t juniorroomid = 0;
  static inline int64_t longruleroomid = 0;
  static inline int64_t minitourroomid = 0;
  static inline rt::Value minitourroomtag;
  /// The room the player has entered, and the friendly room the player is in (0: none).
  static inline int64_t activefixroom = 0;
  static inline int64_t activeseproom = 0;
  static inline rt::Value waitstatetag;
  static inline std::vector<ListedUser> smalluserlist;

  /// What a window of another module does when the hall needs it, by its symbol
  /// ("tournament.TournamentWin"); that module puts its own in place. Without one, the
  /// minitournament, tournament and wrong-question windows open when they are not open and the
  /// others do nothing.
  static inline std::map<std::string, std::function<void()>> drawscreens;

  /// Once, at the first showing of the game module: notes which windows of other modules exist;
  /// a module not loaded now takes no part for the rest of the run.
  static void Init();
  /// Closes the start, minitournament and tournament windows; the waiting window stays.
  static void Hide();
  /// Empties the room list; `mainroomid` keeps its value.
  static void ResetRooms();
  /// Appends a room record and, on the WAIT screen, recognises what room it is.
  static void AddFixRoomTag(const rt::Value& tag);
  /// The `WAITSTATE` tag: the room and the friendly room the player is in.
  static void tagproc_WAITSTATE(const rt::Value& tag);
  /// The `SMALLUL` tag: "id^name" entries joined by "|".
  static void tagproc_SMALLUL(const rt::Value& tag);
  /// Chooses the window of the hall and shows it.
  static void DrawScreen();

  /// The window the present state asks for.
  static Window RequiredWindow();
  /// The window's symbol ("velmora.StartWindowMov").
  static const char* Symbol(Window window);
  /// True when the window took part at Init (the hall's own always do) and is open now.
  static bool IsOpen(Window window);

  /// Back to the state at the start of a run; for tests.
  static void Reset();

 private:
  static bool Available(Window window);
  static void DrawWindow(Window window);
  /// While a window that the player opened over the hall is in front (the name window, the
  /// clan, the lobby, the friendly match), the hall's own window has given way to it; once it
  /// has gone, the hall draws its window again, since no message of the server may come to ask.
  static void WatchThePlayersWindow();
  static void LookAtThePlayersWindow();
  static inline rt::ScopedConnection windowwatch_;
  static inline bool watching_ = false;
  static inline bool available_[WINDOWS] = {true, true};
  static inline bool initialized_ = false;
};

}  // namespace velmora
