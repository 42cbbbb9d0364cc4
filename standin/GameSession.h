// One logged-in client of the game server: its connection id, its per-login key, what it asked
// last on each channel (so that a repeated request gets the same answer and is done once), the
// listen it holds open and the news waiting for it.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "standin/AnswerRoute.h"
#include "standin/Frame.h"

namespace standin {

/// The last request done on a channel and the answer it got.
struct ChannelMemory {
  int64_t last_mn = -1;
  std::string answer;
};

struct GameSession {
  std::string cid;
  int64_t uid = 0;
  std::string name;
  std::string cc;           ///< the client's random number, which `IDENTIFY` must repeat
  std::string screen;       ///< the screen the player is on, first the one a login returned to
  int room = 0;             ///< the game room entered in the waiting hall, 0 for none
  uint64_t room_entry = 0;  ///< counts room entries, so that a match start meant for an earlier one is dropped
  FrameKey key{};
  ChannelMemory command;
  ChannelMemory listen;

  struct HeldListen {
    int64_t mn = 0;
    std::vector<AnswerRoute> routes;  ///< every transmission of it that is still open
  };
  std::optional<HeldListen> held;
  bool first_listen_answered = false;
  std::deque<std::string> news;  ///< elements for the next listen answer
  int64_t energy_news_ms = 0;    ///< when the record goes out again for the next energy unit, 0 not planned
  std::set<uint64_t> sockets;    ///< connections identified for this session
};

}  // namespace standin
