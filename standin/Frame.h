// Frames of the game protocol: a little-endian header word (total length in bits 8 to 31, flags
// in bits 0 to 7), an 8-byte nonce in the clear, then the message text enciphered. Sealing and
// opening frames, and cutting a byte stream back into frames.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/codec/Bytes.h"
#include "standin/ChaCha8.h"

namespace standin {

/// Flag bit 0: the frame is enciphered with the per-login key rather than the default key.
constexpr uint8_t FLAG_LOGIN_KEY = 1;
constexpr size_t FRAME_HEADER_BYTES = 4;
/// The length field has 24 bits.
constexpr size_t MAX_FRAME_BYTES = (1u << 24) - 1;

struct Frame {
  uint8_t flags = 0;
  rt::Bytes body;  ///< nonce and cipher text, without the header word
};

class FrameCodec {
 public:
  /// A whole frame, header word included, for `text` under `key` with a fresh random nonce.
  /// Throws for a text too long for the length field.
  static rt::Bytes Seal(std::string_view text, const FrameKey& key, uint8_t flags);
  /// The text of a frame body; nothing when the body is shorter than its nonce.
  static std::optional<std::string> Open(rt::ByteView body, const FrameKey& key);
  /// Reads a whole frame (as an HTTP body carries it); nothing when the length field disagrees.
  static std::optional<Frame> Parse(rt::ByteView bytes);
};

/// Cuts the bytes of one connection into frames. A header word whose length cannot describe a
/// frame breaks the stream for good, so that the connection is closed rather than misread.
class FrameReader {
 public:
  void Append(rt::ByteView bytes);
  /// The next complete frame, or nothing until more bytes arrive.
  std::optional<Frame> Next();
  bool Broken() const { return broken_; }

 private:
  rt::Bytes buffer_;
  bool broken_ = false;
};

}  // namespace standin
