// What the match tells the client in its `STATE` tag: the state machine's position, whose turn
// it is, the map's areas and the areas on offer. The match flow fills one in for each message;
// the seats' scores, castles and picks come from the emulator's seat records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace syscode {

struct RuzaMatchState {
  /// The state in which a war runs: `CP` then names the defender too, and `WO` is written.
  static constexpr int STATE_WAR = 4;
  /// The state in which free areas are shared out: `FAO` is written.
  static constexpr int STATE_FREE_AREAS = 3;

  struct Area {
    int owner = 0;  ///< 0 free, else the seat
    int value = 0;  ///< points the area is worth
    bool fortress = false;
  };

  int state = 0, round = 0, phase = 0;
  int lpnum = 0, nextplayer = 0, defender = 0;
  std::string warorder;
  /// Areas 1 to n at positions 0 to n - 1.
  std::vector<Area> areas;
  uint32_t availableareas = 0;
  std::string freeareas_win_order;
};

}  // namespace syscode
