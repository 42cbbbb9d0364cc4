// AES-GCM authenticated encryption with a 128-, 192- or 256-bit key: sealing gives the
// ciphertext followed by its 16-byte tag; opening refuses anything altered.
#pragma once

#include <optional>

#include "runtime/codec/Bytes.h"

namespace rt {

class AesGcm {
 public:
  static constexpr size_t NONCE_SIZE = 12;
  static constexpr size_t TAG_SIZE = 16;

  /// Ciphertext and tag. Never seal two messages with one key and one nonce. Throws for a key
  /// of another size or an empty nonce.
  static Bytes Seal(ByteView key, ByteView nonce, ByteView plain, ByteView associated = {});
  /// The plain text, or nothing when the data is too short, altered, or sealed with another key,
  /// nonce or associated data.
  static std::optional<Bytes> Open(ByteView key, ByteView nonce, ByteView sealed, ByteView associated = {});
};

}  // namespace rt
