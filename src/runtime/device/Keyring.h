// The desktop's keyring (through libsecret): keeps one secret text per purpose for this
// user, locked with the user's login. Absent on many machines (no desktop bus, no keyring
// service); every call then reports that and returns quickly.
#pragma once

#include <optional>
#include <string>

namespace rt {

class Keyring {
 public:
  enum class Result { FOUND, MISSING, UNAVAILABLE };

  /// Looks up the secret kept for `purpose`.
  static Result Lookup(const std::string& purpose, std::string& secret);
  /// Keeps `secret` for `purpose`, labelled for the user's keyring manager; false when the
  /// keyring is unavailable or refuses.
  static bool Store(const std::string& purpose, const std::string& label, const std::string& secret);
};

}  // namespace rt
