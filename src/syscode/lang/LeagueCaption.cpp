/*
 * Builds a league's caption from its number and its translated name.
 */
#include "syscode/lang/LeagueCaption.h"

#include <cmath>

#include "syscode/lang/Lang.h"

namespace syscode {

std::string LeagueCaption(double league) {
  // Written as a negated range so that NaN, which fails every comparison, is rejected too; 3.5 is
  // stopped by the floor test.
  if (!(league >= 1 && league <= LEAGUES) || league != std::floor(league)) return "";
  const std::string n = std::to_string(static_cast<int>(league));
  return n + ". " + Lang::Get("league_name_" + n);
}

}  // namespace syscode
