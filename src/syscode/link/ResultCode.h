// The result codes that the game server gives in the header tag of an answer (`R`), declared
// once for the client and for whatever answers in the server's place.
#pragma once

namespace syscode {

enum ResultCode : int {
  RESULT_OK = 0,
  RESULT_UNKNOWN_COMMAND = 1,
  RESULT_LOGIN_REFUSED = 2,
  RESULT_NO_SESSION = 3,  ///< the client logs in again
  RESULT_BAD_REQUEST = 5,
  RESULT_NOT_NOW = 8,  ///< the record does not allow it now: a run not finished, a locked booster...
  RESULT_LISTEN_NO_NEWS = 9,
  RESULT_ALREADY_LOGGED_IN = 12,
  RESULT_LISTEN_REPLACED = 22,
  RESULT_SUSPENDED = 23,
  RESULT_OPPONENT1_UNAVAILABLE = 68,  ///< a friendly room's first chosen opponent cannot play one
  RESULT_OPPONENT2_UNAVAILABLE = 69,
  RESULT_TOURNAMENT_LEVEL = 74,       ///< the player's level is below the tournament's lowest
  RESULT_TOURNAMENT_FULL = 75,        ///< every place of the tournament is taken
  RESULT_TOURNAMENT_NOT_JOINED = 76,  ///< leaving a tournament that the player is not in
  RESULT_NOT_ENOUGH_GOLD = 77,
  RESULT_NOT_ENOUGH_ENERGY = 79,
  RESULT_OUT_OF_ENERGY_NOTICE = 87,  ///< the first time: the energy was refilled for free
  RESULT_NO_NAME = 88,
};

}  // namespace syscode
