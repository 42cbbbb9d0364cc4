// A player that the server emulator knows: the client's own player, or one of the two robots
// of an emulated match. It holds the account data that the emulator's player-data and match
// tags carry, with defaults that a `SEMUPLAYER` element of the client params file overrides,
// and the seat data that the match works on.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "runtime/loop/Loop.h"
#include "runtime/value/Value.h"

namespace syscode {

class RuzaPlayer {
 public:
  static constexpr int BOOSTERS = 12;
  static constexpr int64_t DEFAULT_XPPOINTS = 14000;

  /// A record for `name`, overridden by the `SEMUPLAYER` element of that name when there is one.
  explicit RuzaPlayer(const std::string& name);
  /// The same, with the configured element given (a record without attributes when none).
  RuzaPlayer(std::string name, const rt::Value& configured);
  RuzaPlayer(const RuzaPlayer&) = delete;
  /// An empty seat's record, with nothing configured.
  static const RuzaPlayer& None();
  RuzaPlayer& operator=(const RuzaPlayer&) = delete;

  /// The seat data reset for a new match in `seat`; `ownsoldier` is the soldier of the client's
  /// shared player record, `robotsoldier` the one drawn for a robot seat.
  void InitGame(int seat, int ownsoldier, int robotsoldier);
  /// Forgets the pending command, once the match has carried it out.
  void ClearCommand();

  // Account data.
  std::string id = "-1";
  std::string name;
  std::string customavatar;
  int usecustomavatar = 0;
  std::string extavatar;
  int mycategory = 0;
  std::string country = "us";
  int64_t xppoints = DEFAULT_XPPOINTS;
  int xplevel = 15;
  int64_t xpactmin = DEFAULT_XPPOINTS;
  int64_t nextlevelxp = 18500;
  int64_t golds = 3000;
  int castlelevel = 1;
  int gamecount = 0;
  int sex = 0;
  int sndvol = 0;
  int flags = 32768;  // the out-of-energy notice has been seen
  int soldier = 1;
  int shieldmission = 0;
  int shieldmission_rt = 0;
  int starttowers = 3;
  int usecustom = 0;
  std::string custom;
  std::string imgurl;
  std::array<int, BOOSTERS> freehelps = {5, 3, 7, 6, 0, 0, 0, 0, 0, 0, 0, 0};
  std::array<int, BOOSTERS> helpprices = {1000, 1000, 900, 1000, 800, 1000, 900, 1000, 2000, 5000, 10000, 20000};

  // Seat data of the current match.
  int playernum = 0;
  int points = 0;
  int base = 0;
  int basestate = 0;
  int selection = 0;
  int answer = 0;
  int tipanswer = 0;
  int64_t tiptime = 0;
  int tipaccuracy = 0;
  bool passive = false;
  int64_t deadtime = 0;
  /// The server command pending for this seat: "SELECT", "ANSWER", "TIP" or "".
  std::string cmd;
  /// The `CMD` element sent with the pending command.
  std::string tag_cmd;
  /// A robot timer has been started for the pending command.
  bool commandstarted = false;
  /// The robot's timer; replacing or destroying the record stops it.
  rt::Timer robotcommandtimer;
  bool help_used_average = false, help_used_range = false, help_used_half = false, help_used_answers = false;
  int usedhelps = 0;

 private:
  void Configure(const rt::Value& configured);
  bool SetField(const std::string& lowername, const rt::Value& value);
};

}  // namespace syscode
