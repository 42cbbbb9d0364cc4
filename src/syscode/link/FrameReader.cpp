/*
 * Collects received bytes in a buffer and hands out whole frames from it; Append is followed by
 * calls of Next until it gives nothing.
 */
#include "syscode/link/FrameReader.h"

namespace syscode {

void FrameReader::Append(rt::ByteView bytes) {
  if (damaged_) return;
  if (start_ > 0) {  // frames handed out leave their bytes behind until more arrive
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
  }
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

std::optional<ReceivedFrame> FrameReader::Next() {
  if (damaged_) return std::nullopt;
  const rt::ByteView rest = rt::ByteView(buffer_).subspan(start_);
  const std::optional<FrameHeader> header = Frame::ReadHeader(rest);
  if (!header) return std::nullopt;
  // A length below 4 would put the end of the body before its start. Damage lasts until Clear, as
  // the next frame's start can no longer be known.
  if (header->length < Frame::HEADER_BYTES || header->length > max_frame_) {
    damaged_ = true;
    damaged_length_ = header->length;
    buffer_.clear();
    start_ = 0;
    return std::nullopt;
  }
  // start_ has not moved, so the same header is read again when more bytes have come.
  if (header->length > rest.size()) return std::nullopt;
  ReceivedFrame frame{header->flags, rt::Bytes(rest.begin() + Frame::HEADER_BYTES, rest.begin() + header->length)};
  start_ += header->length;
  if (start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  }
  return frame;
}

void FrameReader::Clear() {
  buffer_.clear();
  start_ = 0;
  damaged_ = false;
  damaged_length_ = 0;
}

}  // namespace syscode
