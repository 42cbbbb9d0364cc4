/*
 * Finds the record store's key or makes one, trying the keyring before the key file. The keyring
 * holds it as 64 hex digits, the file as 32 raw bytes. A store sealed with one key cannot be
 * opened with another, so existing keys are looked for before a new one is made.
 */
#include "runtime/device/StoreKey.h"

#include <openssl/rand.h>

#include <cstdio>
#include <string>

#include "runtime/device/AtomicFile.h"
#include "runtime/device/Keyring.h"

namespace rt {

namespace {

constexpr const char* KEYRING_PURPOSE = "record-store-key";
constexpr const char* KEYRING_LABEL = "Velmora saved records";

std::optional<StoreKeyBytes> NewKey() {
  StoreKeyBytes key{};
  if (RAND_bytes(key.data(), int(key.size())) != 1) return std::nullopt;
  return key;
}

std::string ToHex(const StoreKeyBytes& key) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string hex;
  // High half first: the byte 47 becomes 2f.
  for (uint8_t b : key) hex += {DIGITS[b >> 4], DIGITS[b & 15]};
  return hex;
}

std::optional<StoreKeyBytes> FromHex(const std::string& hex) {
  // The exact length keeps each two-digit read below inside the text.
  if (hex.size() != 2 * sizeof(StoreKeyBytes)) return std::nullopt;
  StoreKeyBytes key{};
  for (size_t i = 0; i < key.size(); ++i) {
    unsigned value = 0;
    if (std::sscanf(hex.c_str() + 2 * i, "%2x", &value) != 1) return std::nullopt;
    key[i] = uint8_t(value);
  }
  return key;
}

std::optional<StoreKeyBytes> ReadKeyFile(const std::filesystem::path& key_file) {
  auto bytes = AtomicFile::Read(key_file, sizeof(StoreKeyBytes));
  if (!bytes || bytes->size() != sizeof(StoreKeyBytes)) return std::nullopt;
  StoreKeyBytes key{};
  std::copy(bytes->begin(), bytes->end(), key.begin());
  return key;
}

}  // namespace

std::optional<StoreKeyBytes> StoreKey::FromFile(const std::filesystem::path& key_file) {
  AtomicFile::ClearStaleTemporaries(key_file);  // left by a run that was killed while it wrote
  if (auto key = ReadKeyFile(key_file)) return key;
  auto key = NewKey();
  // A key that could not be written is not returned: a later run could not open what it had
  // sealed.
  if (!key || !AtomicFile::Write(key_file, *key)) return std::nullopt;
  return key;
}

std::optional<StoreKeyBytes> StoreKey::Obtain(const std::filesystem::path& key_file, Keeper keeper) {
  if (keeper == Keeper::FILE_ONLY) return FromFile(key_file);
  std::string secret;
  const Keyring::Result found = Keyring::Lookup(KEYRING_PURPOSE, secret);
  if (found == Keyring::Result::FOUND) {
    if (auto key = FromHex(secret)) return key;
  }
  // Read even when the keyring answers, so that a key made while there was none stays in use.
  if (auto key = ReadKeyFile(key_file)) return key;
  if (found != Keyring::Result::UNAVAILABLE) {
    auto key = NewKey();
    if (key && Keyring::Store(KEYRING_PURPOSE, KEYRING_LABEL, ToHex(*key))) return key;
  }
  return FromFile(key_file);
}

}  // namespace rt
