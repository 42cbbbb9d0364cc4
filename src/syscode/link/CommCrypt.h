// The frame cipher of the game-server link: turns a message text into a frame body (an 8-byte
// nonce in the clear, then the text enciphered) and back, choosing between the default key,
// shared with the server through the client's settings, and the per-login key that each
// LOGIN makes and sends under the server's RSA key. Static, as the link has one connection.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/codec/Bytes.h"

namespace syscode {

/// The two values that `LOGIN` carries as `KV` and `KD`.
struct SharedKeyOffer {
  std::string key_id;
  std::string key_hex;  ///< the per-login key under the server's RSA key, lower-case hex
};

class CommCrypt {
 public:
  static constexpr size_t KEY_BYTES = 32;
  static constexpr size_t NONCE_BYTES = 8;

  /// Runs on every deciphered body (nonce included) before its text is read; it may shorten
  /// the body. The question hiding installs itself here.
  using BodyFilter = std::function<void(rt::Bytes& body)>;

  /// The default key, from the settings; false, keeping the old one, unless it is 64 hex digits.
  static bool SetDefaultKey(std::string_view hex);
  /// The server's public key as "key id|modulus in hex" (exponent 65537); false, keeping the
  /// old one, when the text does not have that form.
  static bool SetServerKey(std::string_view text);
  static bool HasDefaultKey();
  static void SetBodyFilter(BodyFilter filter);

  /// A frame body for `text`: under the default key when `defkey` is set or no per-login key is
  /// in force. Throws std::logic_error when no default key has been set.
  static rt::Bytes BinaryEncrypt(std::string_view text, bool defkey = false);
  /// The text of a frame body, deciphered in place with the key that `BinaryEncrypt` would
  /// choose; "" for a body shorter than the nonce.
  static std::string BinaryDecrypt(rt::Bytes& body, bool defkey = false);

  /// Resets, makes a new pending per-login key and returns it enciphered for the server.
  /// Nothing when the server key is missing or unusable.
  static std::optional<SharedKeyOffer> GenerateSharedKey();
  /// Puts the pending per-login key into force unless one already is.
  static void StartEncryption();
  /// No pending key and none in force. The default key and the body filter stay.
  static void Reset();
  /// True from the moment a per-login key is in force.
  static bool Encrypted();

  /// Forgets the settings too, as at the start of a run; for tests.
  static void Forget();
};

}  // namespace syscode
