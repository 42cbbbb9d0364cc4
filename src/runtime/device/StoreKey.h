// The secret key of the encrypted record store: 32 random bytes made once per user and kept in
// the desktop's keyring, or, where there is no keyring, in a file that only the user can read.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace rt {

using StoreKeyBytes = std::array<uint8_t, 32>;

class StoreKey {
 public:
  enum class Keeper { KEYRING_OR_FILE, FILE_ONLY };

  /// The user's key, made on first use. A key already in the keyring wins; else a key already
  /// in `key_file`; else a new one goes to the keyring or, failing that, to `key_file` (mode
  /// 0600). Null only when no key can be kept anywhere.
  static std::optional<StoreKeyBytes> Obtain(const std::filesystem::path& key_file,
                                             Keeper keeper = Keeper::KEYRING_OR_FILE);

  /// The key kept in `key_file`, made there when the file is missing or damaged.
  static std::optional<StoreKeyBytes> FromFile(const std::filesystem::path& key_file);
};

}  // namespace rt
