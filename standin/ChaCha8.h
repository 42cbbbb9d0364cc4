// The stream cipher of the game protocol: ChaCha with 8 rounds in its first form, with a 64-bit
// block counter and a 64-bit nonce. Enciphering and deciphering are the same operation.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace standin {

using FrameKey = std::array<uint8_t, 32>;

class ChaCha8 {
 public:
  static constexpr size_t NONCE_BYTES = 8;
  static constexpr size_t BLOCK_BYTES = 64;

  /// XORs the key stream for `key` and `nonce`, starting at block 0, into `data` in place.
  static void Apply(const FrameKey& key, std::span<const uint8_t, NONCE_BYTES> nonce, std::span<uint8_t> data);
};

}  // namespace standin
