// The simulated social network's side of the stand-in: an account that belongs to it has a
// portrait there (one of a few drawn ones), which the web side serves as a PNG picture and the
// game server names in the player's data as `EXTAVATAR`.
#pragma once

#include <string>

namespace standin {

class WebQueries;

class SocialPortraits {
 public:
  SocialPortraits() = delete;

  /// Portraits are numbered 1 to COUNT; 0 is an account outside the social network.
  static constexpr int COUNT = 3;

  static bool Valid(int portrait) { return portrait >= 1 && portrait <= COUNT; }
  /// Where the pictures are served: the web side's own address, ending in "/".
  static void SetBase(std::string base);
  /// The picture's full address, or "" for a number outside 1 to COUNT.
  static std::string Address(int portrait);
  /// Serves "social/portrait-N.png".
  static void AddQueries(WebQueries& queries);
};

}  // namespace standin
