// The checked readers of the game parameters.
#include "syscode/state/GameParams.h"

#include "syscode/state/TagReading.h"
#include "syscode/util/Util.h"

namespace syscode {

double GameParams::HelpPrice(int booster) const {
  // The booster number is the index itself, as position 0 is only a filler; 13 items therefore
  // serve boosters 1 to 12.
  if (booster < 1 || static_cast<size_t>(booster) >= helpprices.size()) return 0;
  return tagreading::InRange(Util::NumberVal(rt::Value(helpprices[static_cast<size_t>(booster)])));
}

double GameParams::BadgeBonus(std::string_view badge, int level) const {
  const auto found = badgebonuses.find(badge);
  // Levels count from 1, so a list of three accepts level 3 and reads index 2.
  if (found == badgebonuses.end() || level < 1 || static_cast<size_t>(level) > found->second.size()) return 0;
  return found->second[static_cast<size_t>(level) - 1];
}

std::string GameParams::MarketItem(int booster, int item) const {
  // Boosters count from 1 but items from 0: booster 2, item 0 reads marketdata[1][0].
  if (booster < 1 || static_cast<size_t>(booster) > marketdata.size() || item < 0) return {};
  const auto& offers = marketdata[static_cast<size_t>(booster) - 1];
  return static_cast<size_t>(item) < offers.size() ? offers[static_cast<size_t>(item)] : std::string();
}

}  // namespace syscode
