// The stream cipher of the game-server link: ChaCha in its first published form, with a 64-bit
// block counter and a 64-bit nonce. Eight rounds serve the frames; the number of rounds is a
// parameter so that the same code can be held against the published vectors of every form.
// Enciphering and deciphering are the same operation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/codec/Bytes.h"

namespace syscode {

class ChaCha {
 public:
  static constexpr int DEFAULT_ROUNDS = 8;
  static constexpr size_t BLOCK_BYTES = 64;
  static constexpr size_t IV_BYTES = 8;

  /// `rounds` must be even and above 0; the frame cipher uses 8.
  explicit ChaCha(int rounds = DEFAULT_ROUNDS);

  /// Sets the constants and the key words from a key of 16 or 32 bytes and returns true; any
  /// other length returns false and leaves the state as it was.
  bool KeySetup(rt::ByteView key);
  /// Sets the block counter to 0 and the nonce from the first 8 bytes of `iv`; false, with the
  /// state untouched, when `iv` is shorter.
  bool IvSetup(rt::ByteView iv);

  /// XORs the key stream into `buffer` in place from `offset`: to its end when `length` is 0,
  /// else for `length` bytes (never past the end). The low counter word steps once per block
  /// and does not carry into the high one.
  void EncryptByteArray(std::span<uint8_t> buffer, size_t offset = 0, size_t length = 0);
  /// The copying form: `count` bytes of `source` from `start` (all when 0), XORed with the key
  /// stream. Here the counter carries from the low word into the high one.
  rt::Bytes Encrypt(rt::ByteView source, size_t start = 0, size_t count = 0);

  /// The sixteen state words, for checks of the layout.
  const std::array<uint32_t, 16>& State() const { return state_; }

 private:
  void Block(std::array<uint8_t, BLOCK_BYTES>& out) const;
  void Apply(std::span<uint8_t> bytes, bool carry);

  int rounds_;
  std::array<uint32_t, 16> state_{};
};

}  // namespace syscode
