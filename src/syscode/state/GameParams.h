// The game parameters that the server sends ahead of the player data: energy costs, the booster
// market, booster prices, workshop upgrade steps and the bonus percentages of the badges. One
// record lives for the whole run; each game-parameters tag replaces its fields.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace syscode {

struct GameParams {
  /// The badges in the order in which their bonus lists arrive.
  static constexpr std::array<std::string_view, 8> BADGE_NAMES = {"CW1", "CW2", "XPT", "XPM",
                                                                  "RLP", "TWD", "USQ", "EXT"};

  double energycost = 0;
  double separatecost = 0;
  /// Entry n (from 0) belongs to booster n + 1: amount and gold price of three offers, as sent.
  std::vector<std::vector<std::string>> marketdata;
  /// Position k (1 to 12) is the gold price of one booster k as sent; position 0 holds "0".
  std::vector<std::string> helpprices;
  /// Item n describes the next upgrade of the workshop of booster n + 1: the next level minus 1,
  /// the production count, the cycle hours and the price, separated by commas.
  std::vector<std::string> forgeupgrades;
  /// By badge name: the bonus percentage at level 1, 2, and so on.
  std::map<std::string, std::vector<double>, std::less<>> badgebonuses;

  /// The gold price of one booster `booster`; 0 outside the list.
  double HelpPrice(int booster) const;
  /// The bonus percentage of a badge at a level (from 1); 0 for an unknown badge or level.
  double BadgeBonus(std::string_view badge, int level) const;
  /// Item `item` (0 to 5) of the market offers of booster `booster` (from 1); "" outside.
  std::string MarketItem(int booster, int item) const;
};

}  // namespace syscode
