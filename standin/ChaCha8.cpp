/*
 * Builds a key stream block by block and XORs it into the data. Apply lays out constants, key,
 * counter and nonce as sixteen words, and Block mixes a copy of them into 64 bytes.
 */
#include "standin/ChaCha8.h"

#include <algorithm>
#include <bit>

namespace standin {

namespace {

constexpr int DOUBLE_ROUNDS = 4;
constexpr std::array<uint32_t, 4> SIGMA = {0x61707865, 0x3320646e, 0x79622d32, 0x6b206574};

// Assembles the word byte by byte, so the host's byte order has no effect: 01 02 03 04 gives
// 0x04030201.
uint32_t ReadLittle(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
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

std::array<uint8_t, ChaCha8::BLOCK_BYTES> Block(const std::array<uint32_t, 16>& state) {
  std::array<uint32_t, 16> x = state;
  for (int i = 0; i < DOUBLE_ROUNDS; ++i) {
    // The first four calls mix the columns of the 4 by 4 state, the next four its diagonals.
    QuarterRound(x, 0, 4, 8, 12);
    QuarterRound(x, 1, 5, 9, 13);
    QuarterRound(x, 2, 6, 10, 14);
    QuarterRound(x, 3, 7, 11, 15);
    QuarterRound(x, 0, 5, 10, 15);
    QuarterRound(x, 1, 6, 11, 12);
    QuarterRound(x, 2, 7, 8, 13);
    QuarterRound(x, 3, 4, 9, 14);
  }
  std::array<uint8_t, ChaCha8::BLOCK_BYTES> out{};
  for (size_t i = 0; i < 16; ++i) {
    // Adding the input state keeps the rounds from simply being run backwards.
    const uint32_t word = x[i] + state[i];
    for (size_t b = 0; b < 4; ++b) out[i * 4 + b] = uint8_t(word >> (8 * b));
  }
  return out;
}

}  // namespace

void ChaCha8::Apply(const FrameKey& key, std::span<const uint8_t, NONCE_BYTES> nonce, std::span<uint8_t> data) {
  std::array<uint32_t, 16> state{};
  std::copy(SIGMA.begin(), SIGMA.end(), state.begin());
  for (size_t i = 0; i < 8; ++i) state[4 + i] = ReadLittle(key.data() + 4 * i);
  state[14] = ReadLittle(nonce.data());
  state[15] = ReadLittle(nonce.data() + 4);
  for (size_t offset = 0; offset < data.size(); offset += BLOCK_BYTES) {
    const auto stream = Block(state);
    // The last block may be partial: 100 bytes take 64, then 36.
    const size_t n = std::min(BLOCK_BYTES, data.size() - offset);
    for (size_t i = 0; i < n; ++i) data[offset + i] ^= stream[i];
    // Words 12 and 13 form the 64-bit counter, so a wrap of the low word carries into the high
    // one.
    if (++state[12] == 0) ++state[13];
  }
}

}  // namespace standin
