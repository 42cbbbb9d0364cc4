// The waiting hall's state: the fixed game rooms and the separate rooms the server lists, the
// room the player waits in, the small user list, and the choice of the one window that a
// waiting-hall screen shows. Static: one hall for the run.
#pragma once

#include <vector>

#include "runtime/value/Value.h"

namespace velmora {

class Waithall {
 public:
  Waithall() = delete;

  /// The fixed rooms of the latest listing, as their `GAMEROOM` records.
  static inline std::vector<rt::Value> fixgamerooms;
  /// The room the player waits in, from `WAITSTATE`.
  static inline int activefixroom = 0;
  static inline int activeseproom = 0;
  static inline rt::Value waitstatetag = nullptr;

  /// Once, when the game module is first shown.
  static void Init();
  /// Closes the waiting hall's windows.
  static void Hide();
  /// Shows or redraws the one window that the current waiting-hall screen needs.
  static void DrawScreen();
  static void ResetRooms();
  static void AddFixRoomTag(const rt::Value& tag);
  static void tagproc_SMALLUL(const rt::Value& tag);
};

}  // namespace velmora
