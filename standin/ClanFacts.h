// What a player's user record tells of the player's clan, as the clan store knows it.
#pragma once

#include <cstdint>
#include <string>

namespace standin {

struct ClanFacts {
  int64_t clan_id = 0;  ///< 0 without a clan
  std::string name;
  int level = 0;
  int64_t xp = 0;
  int64_t days = 0;  ///< days since the player joined
  int rank = 0;      ///< 0 member, 1 admin, 2 founder
  int shield = 0;    ///< the packed shield
  bool invited = false;
  /// When the player has applied to the asking player's clan: the time of the application
  /// (Unix seconds); 0 otherwise.
  int64_t signup_uts = 0;
};

}  // namespace standin
