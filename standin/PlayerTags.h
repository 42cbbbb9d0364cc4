// The player's record as the game server writes it: the game parameters and the player-data
// element, in the form that the client's readers take. The game parameters come first, since
// the client joins the workshops' next upgrade steps from them into the player's data.
#pragma once

#include <cstdint>
#include <string>

#include "standin/Store.h"

namespace standin {

class PlayerTags {
 public:
  PlayerTags() = delete;

  /// Energy a game room costs, and a friendly room.
  static constexpr int ROOM_ENERGY = 15;
  static constexpr int FRIENDLY_ROOM_ENERGY = 5;

  /// `GAMEPARAMS` followed by `MYDATA`, each ending in CR LF, as of `now_ms` (wall clock).
  static std::string Both(const Player& player, int64_t now_ms);
  /// `GAMEPARAMS`: energy costs, booster market and prices, the player's next workshop upgrades.
  static std::string GameParams(const PlayerRecord& record);
  /// `MYDATA`; the record must have been settled at `now_ms`.
  static std::string MyData(const Player& player, int64_t now_ms);
  /// The unlock list: item k is "1" when unlock k is granted at the record's level.
  static std::string UnlockList(const PlayerRecord& record);
};

}  // namespace standin
