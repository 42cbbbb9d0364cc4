/*
 * Generates the ChaCha key stream in 64-byte blocks and XORs it into data. KeySetup and IvSetup
 * fill the state words, and both must have succeeded before data is processed. Block derives one
 * block without changing the state; Apply steps the counter after each, so successive calls
 * continue the stream.
 */
#include "syscode/link/ChaCha.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace syscode {

namespace {

constexpr std::array<uint32_t, 4> SIGMA = {0x61707865, 0x3320646e, 0x79622d32, 0x6b206574};  // "expand 32-byte k"
constexpr std::array<uint32_t, 4> TAU = {0x61707865, 0x3120646e, 0x79622d36, 0x6b206574};    // "expand 16-byte k"
constexpr size_t LONG_KEY = 32;
constexpr size_t SHORT_KEY = 16;
constexpr size_t COUNTER_LOW = 12;
constexpr size_t COUNTER_HIGH = 13;

// Builds the word from single bytes, so the result does not depend on the host's byte order: 01 02
// 03 04 gives 0x04030201.
uint32_t ReadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void QuarterRound(std::array<uint32_t, 16>& x, int a, int b, int c, int d) {
  x[a] += x[b];
  x[d] = std::rotl(x[d] ^ x[a], 16);
  x[c] += x[d];
  x[b] = std::rotl(x[b] ^ x[c], 12);
  x[a] += x[b];
  x[d] = std::rotl(x[d] ^ x[a], 8);
  x[c] += x[d];
  x[b] = std::rotl(x[b] ^ x[c], 7);
}

}  // namespace

ChaCha::ChaCha(int rounds) : rounds_(rounds) {
  // Block does two rounds per pass, so an odd number could not be met exactly.
  if (rounds <= 0 || rounds % 2 != 0) throw std::invalid_argument("ChaCha needs an even, positive number of rounds");
}

bool ChaCha::KeySetup(rt::ByteView key) {
  if (key.size() != LONG_KEY && key.size() != SHORT_KEY) return false;
  const auto& constants = key.size() == LONG_KEY ? SIGMA : TAU;
  // A 16-byte key is used twice: state words 8 to 11 then repeat words 4 to 7.
  const uint8_t* second_half = key.size() == LONG_KEY ? key.data() + SHORT_KEY : key.data();
  for (size_t i = 0; i < 4; ++i) {
    state_[i] = constants[i];
    state_[4 + i] = ReadLe32(key.data() + 4 * i);
    state_[8 + i] = ReadLe32(second_half + 4 * i);
  }
  return true;
}

bool ChaCha::IvSetup(rt::ByteView iv) {
  if (iv.size() < IV_BYTES) return false;
  state_[COUNTER_LOW] = 0;
  state_[COUNTER_HIGH] = 0;
  state_[14] = ReadLe32(iv.data());
  state_[15] = ReadLe32(iv.data() + 4);
  return true;
}

void ChaCha::Block(std::array<uint8_t, BLOCK_BYTES>& out) const {
  std::array<uint32_t, 16> x = state_;
  // Each pass is a column round followed by a diagonal round, so 8 rounds take four passes.
  for (int i = 0; i < rounds_; i += 2) {
    QuarterRound(x, 0, 4, 8, 12);
    QuarterRound(x, 1, 5, 9, 13);
    QuarterRound(x, 2, 6, 10, 14);
    QuarterRound(x, 3, 7, 11, 15);
    QuarterRound(x, 0, 5, 10, 15);
    QuarterRound(x, 1, 6, 11, 12);
    QuarterRound(x, 2, 7, 8, 13);
    QuarterRound(x, 3, 4, 9, 14);
  }
  for (size_t i = 0; i < 16; ++i) {
    // Adding the input state back keeps the rounds from being simply run in reverse to recover the
    // key.
    const uint32_t word = x[i] + state_[i];
    for (size_t b = 0; b < 4; ++b) out[4 * i + b] = static_cast<uint8_t>(word >> (8 * b));
  }
}

void ChaCha::Apply(std::span<uint8_t> bytes, bool carry) {
  std::array<uint8_t, BLOCK_BYTES> stream{};
  for (size_t done = 0; done < bytes.size(); done += BLOCK_BYTES) {
    Block(stream);
    // The counter steps once per block begun, and the unused rest of a last block is dropped. 100
    // bytes take 64 and 36 and move the counter by 2, so the next call starts on a fresh block.
    if (++state_[COUNTER_LOW] == 0 && carry) ++state_[COUNTER_HIGH];
    const size_t n = std::min(BLOCK_BYTES, bytes.size() - done);
    for (size_t i = 0; i < n; ++i) bytes[done + i] ^= stream[i];
  }
}

void ChaCha::EncryptByteArray(std::span<uint8_t> buffer, size_t offset, size_t length) {
  if (offset >= buffer.size()) return;
  const size_t available = buffer.size() - offset;
  // The length is clamped to the bytes left after the offset, so a too large value cannot run past
  // the buffer.
  Apply(buffer.subspan(offset, length == 0 ? available : std::min(length, available)), false);
}

rt::Bytes ChaCha::Encrypt(rt::ByteView source, size_t start, size_t count) {
  if (start >= source.size()) return {};
  const size_t available = source.size() - start;
  const auto first = source.begin() + static_cast<std::ptrdiff_t>(start);
  rt::Bytes out(first, first + static_cast<std::ptrdiff_t>(count == 0 ? available : std::min(count, available)));
  Apply(out, true);
  return out;
}

}  // namespace syscode
