// The logged-in player's own account as the game server last sent it: identity, avatar,
// experience, league, win series, gold, energy, castle and tax, boosters and their workshops,
// unlocks, missions, soldiers, shield mission and sound settings. One record lives for the whole
// run; every player-data tag overwrites it field by field, and a field whose attribute a tag
// leaves out keeps its value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace syscode {

/// The workshop that makes one kind of booster, joined with its next upgrade step.
struct HelpForge {
  int id = 0;  ///< the booster number, 1 to 12
  std::string name;
  double level = 0;
  double prodcount = 0;      ///< boosters made per production cycle
  double prodtime = 0;       ///< the cycle in hours
  double remainingtime = 0;  ///< seconds, counted from `MyData::time`, until the running cycle ends
  double nextlevel = 0;      ///< 0 when there is no further level
  double nextlevelpc = 0;
  double nextlevelpt = 0;
  double upgradeprice = 0;  ///< gold; 0 means free
};

struct MyData {
  /// A field holding no player yet.
  static constexpr int64_t NO_PLAYER = -1;
  /// The user-flag bit of a player banned from chat.
  static constexpr uint32_t UF_CHATBANNED = 256;
  /// All 24 areas of the map: no shield mission runs.
  static constexpr uint32_t NO_SHIELD_MISSION = 0xFFFFFF;
  /// Every sound level at its highest.
  static constexpr int FULL_SOUND = 4095;
  static constexpr int SEX_FEMALE = 2;

  /// Whether a player-data tag has been read into the record since the start of the run.
  bool received = false;
  int64_t id = NO_PLAYER;
  std::string name;
  std::string country;
  int sex = 0;
  std::string birthday;
  double gamecount = 0;
  double gamecountsr = 0;
  uint32_t flags = 0;
  uint32_t windowflags = 0;
  double castlelevel = 0;
  double castlenextlevel = 0;
  double xppoints = 0;
  double xplevel = 0;
  double xpactmin = 0;
  double xptonextlevel = 0;
  double league = 0;
  double vep = 0;
  double mcq = 0;
  double guess = 0;
  double firstlogin = 0;
  double lastgame = 0;
  /// Positions 1 to 3 hold the placings as sent; position 0 is unused.
  std::vector<std::string> places;
  double gloriousvictory = 0;
  double fullmapvictory = 0;
  double usqaccepted = 0;
  /// Item k is "1" when unlock k is granted.
  std::vector<std::string> uls;
  std::string action;
  std::string tutorialmission;
  double gold = 0;
  double energy = 0;
  double energymax = 0;
  double energynextupdate = 0;
  double energyrefillsecs = 0;
  double energyrefillunits = 0;
  double energyfreetimeremain = 0;
  std::vector<std::string> mtcups;
  double soldier = 0;
  std::string customavatar;
  bool usecustomavatar = false;
  std::string extavatar;
  double mycategory = 0;
  double taxtotal = 0;
  double taxremaining = 0;
  double taxbasic = 0;
  double taxfamilies = 0;
  double taxcastle = 0;
  double badgebonus = 0;
  double badgepercent = 0;
  bool chatban = false;
  /// The millisecond clock when this record was built; remaining seconds count from it.
  int64_t time = 0;
  double maxlives = 0;
  double bonuslives = 0;
  /// Position k (1 to 12) holds the stock of booster k as sent; position 0 holds "0".
  std::vector<std::string> freehelps;
  /// Position k holds the workshop of booster k; position 0 is empty.
  std::vector<HelpForge> helpforges;
  std::vector<std::string> lastgametimes;
  double fh_life_expire = 0;
  double activemissions = 0;
  double shownmissions = 0;
  double completedmissions = 0;
  double curcwins = 0;
  double curcwins2 = 0;
  double prevcwins = 0;
  double prevcwins2 = 0;
  double maxcwins = 0;
  double maxcwins2 = 0;
  double shlevel = 0;
  /// Position k is 1 when soldier skin k is owned; position 0 is 0.
  std::vector<int> soldiers;
  double xpt = 0;
  double twd = 0;
  double xpm = 0;
  double cw1 = 0;
  double cw2 = 0;
  std::vector<int> lastplaces;
  /// Bit n - 1 is set for area n of the map.
  uint32_t shieldmission = NO_SHIELD_MISSION;
  uint32_t shieldmission_rt = 0;
  /// Effects in bits 0 to 3, voices in bits 4 to 7, music from bit 8 on; each a level 0 to 15.
  int sndvol = FULL_SOUND;

  // Readers for positions that callers take from the server's data; a position outside the
  // lists reads as nothing.

  /// The stock of booster `booster` (1 to 12); 0 outside.
  double FreeHelps(int booster) const;
  /// The workshop of booster `booster`; null outside the list.
  const HelpForge* Forge(int booster) const;
  /// Whether unlock `k` is granted.
  bool Unlocked(int k) const;
  /// Whether soldier skin `k` (from 1) is owned.
  bool OwnsSoldier(int k) const;
};

}  // namespace syscode
