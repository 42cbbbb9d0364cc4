// One row of the site table: a national edition of the game with its language, its game
// server's socket port, its application on the social network and its default match map.
#pragma once

#include <string>

namespace syscode {

struct Site {
  std::string siteid;
  std::string langid;
  /// 0: the site's game server has no socket port and every channel goes over HTTP.
  int xsocketport = 0;
  std::string fbappid;
  std::string fbnamespace;
  /// The default match map: the site id in capitals, the world map "WD" for the world sites.
  std::string map;
};

}  // namespace syscode
