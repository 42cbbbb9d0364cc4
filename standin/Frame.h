// Frames of the game protocol as the stand-in seals and opens them: the client's own header
// word and cipher, here with the key chosen by the server for each answer. The nonce is fresh
// for every frame.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/codec/Bytes.h"
#include "syscode/link/ChaCha.h"
#include "syscode/link/Frame.h"
#include "syscode/link/FrameReader.h"

namespace standin {

using FrameKey = std::array<uint8_t, 32>;
using Frame = syscode::ReceivedFrame;
using FrameReader = syscode::FrameReader;

constexpr uint8_t FLAG_LOGIN_KEY = syscode::Frame::FLAG_LOGIN_KEY;
constexpr size_t FRAME_HEADER_BYTES = syscode::Frame::HEADER_BYTES;
constexpr size_t NONCE_BYTES = syscode::ChaCha::IV_BYTES;

class FrameCodec {
 public:
  /// A whole frame, header word included, for `text` under `key`. Throws for a text too long
  /// for the length field.
  static rt::Bytes Seal(std::string_view text, const FrameKey& key, uint8_t flags);
  /// The text of a frame body; nothing when the body is shorter than its nonce.
  static std::optional<std::string> Open(rt::ByteView body, const FrameKey& key);
  /// Reads a whole frame (as an HTTP body carries it); nothing when the length field disagrees.
  static std::optional<Frame> Parse(rt::ByteView bytes);
};

}  // namespace standin
