// Cuts a received byte stream back into frames, however the stream was split or joined on the
// way. A header word that cannot describe a frame, or one larger than the cap, marks the
// stream as damaged before any of it is kept for the frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "runtime/codec/Bytes.h"
#include "syscode/link/Frame.h"

namespace syscode {

struct ReceivedFrame {
  uint8_t flags = 0;
  rt::Bytes body;  ///< the frame without its header word
};

class FrameReader {
 public:
  /// Far above any message the game exchanges, far below what the length field allows.
  static constexpr size_t DEFAULT_MAX_FRAME_BYTES = 4 * 1024 * 1024;

  explicit FrameReader(size_t max_frame_bytes = DEFAULT_MAX_FRAME_BYTES) : max_frame_(max_frame_bytes) {}

  /// Adds received bytes. Ignored once the stream is damaged.
  void Append(rt::ByteView bytes);
  /// The next whole frame, or nothing while it is incomplete or the stream is damaged.
  std::optional<ReceivedFrame> Next();
  /// A header word said less than 4 bytes or more than the cap; nothing more comes out.
  bool Damaged() const { return damaged_; }
  /// The length the damaging header word gave.
  uint32_t DamagedLength() const { return damaged_length_; }
  /// Bytes held that are not yet a whole frame.
  size_t Pending() const { return buffer_.size() - start_; }
  /// Drops everything held and forgets the damage, for a new connection.
  void Clear();

 private:
  rt::Bytes buffer_;
  size_t start_ = 0;  // bytes before this have been handed out
  size_t max_frame_;
  bool damaged_ = false;
  uint32_t damaged_length_ = 0;
};

}  // namespace syscode
