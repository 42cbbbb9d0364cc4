// The caption of a league as the windows show it, "3. Ligue des Ducs", from a league number that
// the server gives: the rankings' division and the result window's own league.
#pragma once

#include <string>

namespace syscode {

/// The leagues, numbered from 1, the highest.
inline constexpr int LEAGUES = 7;

/// "3. <name>"; a league the answer damaged (none of the leagues, or not a number) shows nothing
/// rather than a text id.
std::string LeagueCaption(double league);

}  // namespace syscode
