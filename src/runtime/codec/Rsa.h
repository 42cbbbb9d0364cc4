// RSA public-key encryption under PKCS#1 v1.5 padding, for sending a fresh secret to a server
// that holds the private key. The key is given by its modulus and public exponent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/codec/Bytes.h"

namespace rt {

class Rsa {
 public:
  static constexpr uint32_t DEFAULT_EXPONENT = 65537;

  /// Encrypts `data` for the key (big-endian modulus); one block of the modulus's size comes
  /// out. Nothing, with the reason in `error`, for an unusable key or data too long for it.
  static std::optional<Bytes> EncryptPkcs1(ByteView modulus, uint32_t exponent, ByteView data,
                                           std::string* error = nullptr);
  /// Signs `data` with SHA-256 under PKCS#1 v1.5 with a private key in its PKCS#8 DER form
  /// (a simulated store signs its purchases so). Nothing, with the reason in `error`, for an
  /// unusable key.
  static std::optional<Bytes> SignSha256(ByteView private_key_der, ByteView data, std::string* error = nullptr);
};

}  // namespace rt
