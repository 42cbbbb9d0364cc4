#include "standin/Frame.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/codec/SecureRandom.h"

namespace standin {

namespace {

uint32_t ReadHeader(rt::ByteView bytes) {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

}  // namespace

rt::Bytes FrameCodec::Seal(std::string_view text, const FrameKey& key, uint8_t flags) {
  const size_t total = FRAME_HEADER_BYTES + ChaCha8::NONCE_BYTES + text.size();
  if (total > MAX_FRAME_BYTES) throw std::length_error("message too long for one frame");
  rt::Bytes frame(total);
  const uint32_t header = uint32_t(total) << 8 | flags;
  for (size_t i = 0; i < FRAME_HEADER_BYTES; ++i) frame[i] = uint8_t(header >> (8 * i));
  std::span<uint8_t> nonce(frame.data() + FRAME_HEADER_BYTES, ChaCha8::NONCE_BYTES);
  rt::SecureRandom::Fill(nonce);
  std::span<uint8_t> payload(frame.data() + FRAME_HEADER_BYTES + ChaCha8::NONCE_BYTES, text.size());
  std::copy(text.begin(), text.end(), payload.begin());
  ChaCha8::Apply(key, std::span<const uint8_t, ChaCha8::NONCE_BYTES>(nonce), payload);
  return frame;
}

std::optional<std::string> FrameCodec::Open(rt::ByteView body, const FrameKey& key) {
  if (body.size() < ChaCha8::NONCE_BYTES) return std::nullopt;
  rt::Bytes payload(body.begin() + ChaCha8::NONCE_BYTES, body.end());
  ChaCha8::Apply(key, body.first<ChaCha8::NONCE_BYTES>(), payload);
  return rt::AsText(payload);
}

std::optional<Frame> FrameCodec::Parse(rt::ByteView bytes) {
  if (bytes.size() < FRAME_HEADER_BYTES) return std::nullopt;
  const uint32_t header = ReadHeader(bytes);
  if ((header >> 8) != bytes.size()) return std::nullopt;
  return Frame{uint8_t(header & 0xff), rt::Bytes(bytes.begin() + FRAME_HEADER_BYTES, bytes.end())};
}

void FrameReader::Append(rt::ByteView bytes) {
  if (!broken_) buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

std::optional<Frame> FrameReader::Next() {
  if (broken_ || buffer_.size() < FRAME_HEADER_BYTES) return std::nullopt;
  const uint32_t header = ReadHeader(buffer_);
  const size_t length = header >> 8;
  if (length < FRAME_HEADER_BYTES) {
    broken_ = true;
    buffer_.clear();
    return std::nullopt;
  }
  if (length > buffer_.size()) return std::nullopt;
  Frame frame{uint8_t(header & 0xff), rt::Bytes(buffer_.begin() + FRAME_HEADER_BYTES, buffer_.begin() + length)};
  buffer_.erase(buffer_.begin(), buffer_.begin() + length);
  return frame;
}

}  // namespace standin
