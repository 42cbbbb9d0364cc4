// Writes Georgian and Armenian letters of player names in Latin letters, so that every player
// can read every other player's name; all other characters stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace syscode {

class Romanization {
 public:
  Romanization() = delete;

  /// Georgian, then Armenian letters transliterated.
  static std::string ToLatin(std::string_view text);
  static std::string GeorgianToLatin(std::string_view text);
  static std::string ArmanianToLatin(std::string_view text);
};

}  // namespace syscode
