/*
 * Packs a body behind its header word and reads such a word back, without judging whether the
 * length is sensible.
 */
#include "syscode/link/Frame.h"

#include "runtime/net/LittleEndian.h"

namespace syscode {

namespace {
constexpr int LENGTH_SHIFT = 8;
constexpr uint32_t FLAGS_MASK = 0xFF;
}  // namespace

std::optional<rt::Bytes> Frame::Pack(rt::ByteView body, uint8_t flags) {
  if (body.size() > MAX_LENGTH - HEADER_BYTES) return std::nullopt;
  const auto length = static_cast<uint32_t>(body.size() + HEADER_BYTES);
  rt::Bytes frame;
  frame.reserve(length);
  // A 10-byte body with flag 1 has length 14, so the word is 0x0E01 and goes out as 01 0E 00 00.
  rt::LittleEndian::Put32(frame, length << LENGTH_SHIFT | flags);
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

std::optional<FrameHeader> Frame::ReadHeader(rt::ByteView bytes) {
  const std::optional<uint32_t> word = rt::LittleEndian::Get32(bytes);
  if (!word) return std::nullopt;
  return FrameHeader{*word >> LENGTH_SHIFT, static_cast<uint8_t>(*word & FLAGS_MASK)};
}

}  // namespace syscode
