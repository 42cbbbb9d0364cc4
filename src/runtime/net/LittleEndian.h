// Little-endian numbers in byte buffers, as the game server's frames carry them.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/codec/Bytes.h"

namespace rt {

class LittleEndian {
 public:
  static void Put16(Bytes& out, uint16_t n) {
    out.push_back(static_cast<uint8_t>(n));
    out.push_back(static_cast<uint8_t>(n >> 8));
  }
  static void Put32(Bytes& out, uint32_t n) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(n >> shift));
  }
  /// The number at `offset`, or nothing when the buffer ends before it.
  static std::optional<uint16_t> Get16(ByteView in, size_t offset = 0) {
    if (offset > in.size() || in.size() - offset < 2) return std::nullopt;
    return static_cast<uint16_t>(in[offset] | in[offset + 1] << 8);
  }
  static std::optional<uint32_t> Get32(ByteView in, size_t offset = 0) {
    if (offset > in.size() || in.size() - offset < 4) return std::nullopt;
    uint32_t n = 0;
    for (int i = 3; i >= 0; --i) n = n << 8 | in[offset + static_cast<size_t>(i)];
    return n;
  }
};

}  // namespace rt
