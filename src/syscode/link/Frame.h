// The frame of the game-server link: a 4-byte little-endian header word (the total length,
// these 4 bytes included, in bits 8 to 31; flags in bits 0 to 7), then the frame body. Bit 0
// of the flags says that the body is enciphered with the per-login key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "runtime/codec/Bytes.h"

namespace syscode {

struct FrameHeader {
  uint32_t length = 0;  ///< the whole frame's length, header included
  uint8_t flags = 0;
};

class Frame {
 public:
  static constexpr size_t HEADER_BYTES = 4;
  /// What the 24-bit length field can say.
  static constexpr size_t MAX_LENGTH = 0xFFFFFF;
  static constexpr uint8_t FLAG_LOGIN_KEY = 1;

  /// The header word in front of `body`; nothing when the frame would not fit the length field.
  static std::optional<rt::Bytes> Pack(rt::ByteView body, uint8_t flags);
  /// The header word at the start of `bytes`; nothing when fewer than 4 bytes are given.
  static std::optional<FrameHeader> ReadHeader(rt::ByteView bytes);
};

}  // namespace syscode
