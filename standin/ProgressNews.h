// How the web side of the stand-in tells a logged-in player's game about a change it made (a
// reward earned, gold credited): the game server installs the sink, and the elements go out
// with the player's next listen answer. Without a game server nothing is sent.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "standin/Progress.h"

namespace standin {

using NewsSink = std::function<void(int64_t uid, std::string elements)>;
/// The game server's delivery; an empty sink drops the news.
void SetNewsSink(NewsSink sink);
void NewsFor(int64_t uid, std::string elements);

/// The `REWARD` element of a waiting reward, ending in CR LF.
std::string RewardTag(const PendingReward& reward);

}  // namespace standin
