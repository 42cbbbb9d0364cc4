// The client's version, sent to the game server at login, to the web back end and in error
// reports, and shown on the settings page.
#pragma once

#include <string>

namespace syscode {

class Version {
 public:
  Version() = delete;

  static constexpr int value = 110310;

  /// The version as players read it: two digits, two digits and the rest, joined by points
  /// (11.03.10).
  static std::string Text();
};

}  // namespace syscode
